// Writes seed recordings for the flight reader's fuzz target into the folder given: one with an
// event of every kind and a start with a value in every field, and the same cut at a few places;
// fuzz/run.sh adds the recorded flight of docs/flight.txt.
#include <cstdio>
#include <string>

#include "app/CFlightLog.h"

namespace {

FlightLog::Event event(FlightLog::Kind kind, std::int64_t after, int a = 0, int b = 0, int c = 0,
                       int d = 0, double share = 0) {
  FlightLog::Event e;
  e.kind = kind;
  e.after = after;
  e.a = a;
  e.b = b;
  e.c = c;
  e.d = d;
  e.share = share;
  return e;
}

bool write(const std::string& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  const bool whole = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && whole;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_flight_seeds FOLDER\n");
    return 2;
  }
  using K = FlightLog::Kind;
  FlightLog log;
  log.programVersion = "1.0.0";
  log.start.heldSteps[FlightLog::kArrowUp] = 40;
  log.start.heldModifiers = FlightLog::kShift;
  log.start.demoRunning = true;
  log.start.demoStage = FlightLog::DemoStage::kTouring;
  log.start.rotorClockSet[FlightLog::kTakeOffClock] = true;
  log.start.pause = FlightLog::Pause::kAsked;
  log.readings = {17, 0, 16};
  log.events = {event(K::kStep, 0, 0, 2),
                event(K::kStep, 16667, 2, 1),
                event(K::kKey, 5, 't'),
                event(K::kKey, 6, ' '),
                event(K::kSpecial, 7, 101, FlightLog::kShift),
                event(K::kButton, 8, 3),
                event(K::kDrag, 9, 10, 20, 11, 20),
                event(K::kMenu, 10, 1),
                event(K::kPad, 11, 6),
                event(K::kStick, 12, 1, 0, 0, 0, 0.5),
                event(K::kRelease, 13, 101),
                event(K::kModifiers, 14, FlightLog::kCtrl),
                event(K::kTakeOver, 15),
                event(K::kWindowHidden, 16),
                event(K::kWindowShown, 17)};
  const std::string folder = argv[1];
  const std::string text = log.text();
  bool ok = write(folder + "/every-event.txt", text);
  for (const std::size_t cut : {text.size() / 3, text.size() / 2, text.size() - 8}) {
    ok = write(folder + "/cut-" + std::to_string(cut) + ".txt", text.substr(0, cut)) && ok;
  }
  return ok ? 0 : 1;
}

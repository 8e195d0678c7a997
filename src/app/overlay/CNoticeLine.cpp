#include "app/overlay/CNoticeLine.h"

#include <GL/glut.h>

#include <algorithm>

#include "app/CNoticeBoard.h"
#include "app/overlay/COverlay.h"
#include "app/platform/clock.h"

namespace {

// What a word too long for its line begins with, in place of the part left out.
const char* const kCutMark = "...";

// One redraw timer at a time, however often the notice is drawn or a new one posted. GLUT's
// timers keep a clock of their own, whose whole milliseconds may turn up to one before or after the
// program's: a timer waits this much beyond the notice's end. One that finds a notice still shown,
// having fired early or a newer notice having come since, waits again for that one's end; it does
// not count on a frame to arm the next, as a covered window is not drawn.
constexpr NoticeBoard::Milliseconds kClockSlack = 2;  // milliseconds
bool gRedrawPending = false;

void armRedraw(NoticeBoard::Milliseconds now);

void redrawOnceTheNoticeIsGone(int /*unused*/) {
  const NoticeBoard::Milliseconds now = millisecondClock();
  if (!NoticeBoard::current(now).empty()) {
    armRedraw(now);
    return;
  }
  gRedrawPending = false;
  glutPostRedisplay();
}

void armRedraw(NoticeBoard::Milliseconds now) {
  gRedrawPending = true;
  const NoticeBoard::Milliseconds wait =
      std::max<NoticeBoard::Milliseconds>(NoticeBoard::expiry() - now, 0);
  glutTimerFunc(static_cast<unsigned int>(wait + kClockSlack), redrawOnceTheNoticeIsGone, 0);
}

// The end of `word` in `across` characters, after kCutMark: the end of a path names the file, so
// its beginning is left out, at a '/' where the folders' names allow it.
std::string keepTheEnd(const std::string& word, std::size_t across) {
  const std::size_t mark = std::string(kCutMark).size();
  if (across <= mark) {
    return word.substr(word.size() - across);
  }
  const std::size_t room = across - mark;
  std::size_t from = word.size() - room;
  const std::size_t slash = word.find('/', from);
  if (slash != std::string::npos && slash + 1 < word.size()) {
    from = slash;
  }
  return kCutMark + word.substr(from);
}

}  // namespace

int NoticeLine::charsAcross(int width) {
  return std::max(0, (width - 2 * (kMargin + kPadding)) / Overlay::kLineFont.charWidth);
}

std::vector<std::string> NoticeLine::linesFor(const std::string& text, int width) {
  const std::size_t across = static_cast<std::size_t>(charsAcross(width));
  std::vector<std::string> lines;
  if (across == 0) {
    return lines;
  }
  std::string line;
  std::size_t at = 0;
  while (at < text.size() && lines.size() < static_cast<std::size_t>(kMostLines)) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) {
      continue;
    }
    if (word.size() > across) {
      word = keepTheEnd(word, across);
    }
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= across) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty() && lines.size() < static_cast<std::size_t>(kMostLines)) {
    lines.push_back(line);
  }
  return lines;
}

void NoticeLine::draw(int bottom) {
  const NoticeBoard::Milliseconds now = millisecondClock();
  const std::string notice = NoticeBoard::current(now);
  if (notice.empty()) {
    return;
  }
  const Overlay overlay;
  const std::vector<std::string> lines = linesFor(notice, overlay.width());
  if (lines.empty()) {
    return;
  }
  overlay.centredLines(Overlay::kLineFont, Overlay::kTextColour, lines, bottom + kMargin, kPadding);
  // Nothing else may draw the window again once the notice has gone: a timer does.
  if (!gRedrawPending) {
    armRedraw(now);
  }
}

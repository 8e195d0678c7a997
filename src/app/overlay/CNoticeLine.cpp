#include "app/overlay/CNoticeLine.h"

#include <GL/glut.h>

#include <algorithm>

#include "app/CNoticeBoard.h"
#include "app/overlay/COverlay.h"
#include "app/platform/clock.h"

namespace {

// What a word too long for its line begins with, in place of the part left out.
const char* const kCutMark = "...";

// The expiry the redraw timer is armed for: one timer for each notice, however often it is drawn.
NoticeBoard::Milliseconds gRedrawArmedFor = 0;

void redrawOnceTheNoticeIsGone(int /*unused*/) {
  glutPostRedisplay();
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
      // The end of a path names the file; its beginning is left out.
      const std::size_t mark = std::string(kCutMark).size();
      word = across > mark ? kCutMark + word.substr(word.size() - (across - mark))
                           : word.substr(word.size() - across);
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
  // Nothing else may draw the window again once the notice has gone: a timer does, once.
  const NoticeBoard::Milliseconds expiry = NoticeBoard::expiry();
  if (expiry != gRedrawArmedFor) {
    gRedrawArmedFor = expiry;
    glutTimerFunc(static_cast<unsigned int>(std::max<NoticeBoard::Milliseconds>(expiry - now, 0)),
                  redrawOnceTheNoticeIsGone, 0);
  }
}

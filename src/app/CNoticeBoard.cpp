#include "app/CNoticeBoard.h"

namespace {

std::string gText;
bool gPosted = false;
NoticeBoard::Milliseconds gPostedAt = 0;

}  // namespace

void NoticeBoard::post(const std::string& text, Milliseconds now) {
  gText = text;
  gPosted = true;
  gPostedAt = now;
}

std::string NoticeBoard::current(Milliseconds now) {
  // A clock read before the post (a test that moves it back) shows the notice too.
  if (!gPosted || now - gPostedAt >= kShownFor) {
    return "";
  }
  return gText;
}

NoticeBoard::Milliseconds NoticeBoard::expiry() {
  return gPosted ? gPostedAt + kShownFor : 0;
}

void NoticeBoard::clear() {
  gText.clear();
  gPosted = false;
  gPostedAt = 0;
}

// Where the help panel's lines go in a window of a given size, so that the window's edges never
// cut the panel. The panel takes the first of these forms that fits whole:
//   1. the panel's font, each control's input and effect on a line, as it stands in the window's
//      default 600 x 600;
//   2. the status line's smaller font, likewise, with the usual room around it, then with less
//      room and its lines closer;
//   3. the controls in two columns, then in up to four;
//   4. each control's brief effect instead, in one column, then in more;
//   5. the brief effect under its input rather than beside it, in one column, then in more.
// An effect too long for the room beside its input wraps at its spaces. A window too small for
// every control even then shows the controls that fit, in the form that fits most, and a last
// line that says how many more there are; one too small for the title and a control shows one
// line, kTooSmall, or as many of its words (or letters) as fit, and only a window without room
// for one letter shows nothing.
//
// The layout knows no GL: the panel draws it (helppanel.cpp), and tests hold it to the window.
#ifndef HOVERDRIFT_APP_OVERLAY_CHELPLAYOUT_H
#define HOVERDRIFT_APP_OVERLAY_CHELPLAYOUT_H

#include <string>
#include <vector>

#include "app/controls.h"
#include "app/overlay/COverlay.h"

class HelpLayout {
 public:
  struct Line {
    int x;         // window pixels from the left to the first character's left edge
    int baseline;  // window pixels from the bottom
    std::string text;
    bool title;   // the panel's title, drawn in its own colour
    int control;  // the row of the table the line belongs to, or -1 (the title, the last line)
  };

  // Pixels from the window's edge to the panel, and from the panel's edge to its text: the usual
  // room, and the least the smaller forms keep.
  static constexpr int kMargin = 10;
  static constexpr int kPadding = 10;
  static constexpr int kTightMargin = 4;
  static constexpr int kTightPadding = 4;

  static const char* const kTitle;     // "Controls"
  static const char* const kTooSmall;  // "h shows more in a larger window"

  // The panel in the top left corner of a window of `width` x `height` pixels whose bottom
  // `bottomTaken` pixels are kept free (for the status line). It lists the rows of the table of
  // controls `table` in their order, a gamepad's rows (Control::pad) only when `padRows`.
  HelpLayout(const ControlTable& table, int width, int height, int bottomTaken = 0,
             bool padRows = false);

  const OverlayFont& font() const { return *font_; }
  // The veil behind the text, in window pixels: empty (left == right) when nothing is shown.
  int left() const { return left_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }
  int top() const { return top_; }
  const std::vector<Line>& lines() const { return lines_; }

  // How many of the controls the panel lists: every row with the pad's rows, fewer without.
  int controlsListed() const { return static_cast<int>(rows_.size()); }
  // How many of them are shown, the first ones listed: all unless the window is too small.
  int controlsShown() const { return controlsShown_; }
  // The form chosen: how many columns of controls, and whether their brief effects.
  int columns() const { return columns_; }
  bool brief() const { return brief_; }

 private:
  struct Choice;
  // The rows of `table` the panel lists, into rows_.
  void listRows(const ControlTable& table, bool padRows);
  // The first form that holds every control listed, or none.
  Choice formForEveryControl(const ControlTable& table, int width, int height,
                             int bottomTaken) const;
  // For a window too small for every control: the brief form that shows the most of the first
  // ones, with a line left below them for how many more there are; or none, when not even the
  // title and one control fit.
  Choice formForTheMost(const ControlTable& table, int width, int height, int bottomTaken) const;
  // The panel in the form chosen: its font and form, its veil and its lines, the title first and
  // then each column's controls, and with `more` the line of how many more there are.
  void place(const Choice& choice, bool more, int width, int height, int bottomTaken);
  // The one line of a window too small for the title and a control, where it fits.
  void tooSmallLine(int width, int height, int bottomTaken);

  const OverlayFont* font_ = &Overlay::kPanelFont;
  int left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
  std::vector<Line> lines_;
  std::vector<int> rows_;  // the rows of the table listed, in order
  int controlsShown_ = 0;
  int columns_ = 1;
  bool brief_ = false;
};

#endif  // HOVERDRIFT_APP_OVERLAY_CHELPLAYOUT_H

#include "app/overlay/CHelpLayout.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/controls.h"

const char* const HelpLayout::kTitle = "Controls";
const char* const HelpLayout::kTooSmall = "h shows more in a larger window";

namespace {

constexpr int kColumnGap = 2;    // characters between an input and its effect beside it
constexpr int kColumnsGap = 3;   // characters between two columns of controls
constexpr int kUnderIndent = 2;  // characters an effect under its input is indented

enum class Arrangement { kBeside, kUnder };

struct Form {
  const OverlayFont* font;
  int margin, padding;
  int columns;
  bool brief;
  Arrangement arrangement;
};

constexpr int kM = HelpLayout::kMargin, kP = HelpLayout::kPadding;
constexpr int kTm = HelpLayout::kTightMargin, kTp = HelpLayout::kTightPadding;
const OverlayFont* const kLarge = &Overlay::kPanelFont;
const OverlayFont* const kSmall = &Overlay::kLineFont;
const OverlayFont* const kTight = &Overlay::kTightFont;
constexpr Arrangement kBeside = Arrangement::kBeside;
constexpr Arrangement kUnder = Arrangement::kUnder;

// The most columns of controls a wide window gets.
constexpr int kMostColumns = 4;

// In the order they are tried: the first that holds every control wins. After the usual panel
// and the same in the smaller font, the tight forms: the effects in full, then brief, then brief
// under their inputs, each in one column and then in more.
std::vector<Form> formsInOrder() {
  std::vector<Form> forms = {{kLarge, kM, kP, 1, false, kBeside},
                             {kSmall, kM, kP, 1, false, kBeside}};
  for (int columns = 1; columns <= kMostColumns; columns++) {
    forms.push_back({kTight, kTm, kTp, columns, false, kBeside});
  }
  for (const Arrangement arrangement : {kBeside, kUnder}) {
    for (int columns = 1; columns <= kMostColumns; columns++) {
      forms.push_back({kTight, kTm, kTp, columns, true, arrangement});
    }
  }
  return forms;
}

// Where none holds them all: the brief forms, which show the most.
std::vector<Form> smallestForms() {
  std::vector<Form> forms;
  for (const Arrangement arrangement : {kBeside, kUnder}) {
    for (int columns = 1; columns <= kMostColumns; columns++) {
      forms.push_back({kTight, kTm, kTp, columns, true, arrangement});
    }
  }
  return forms;
}

// `text` in lines of at most `width` characters, broken at its spaces; no lines at all when one
// word is longer than that.
std::vector<std::string> wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) {
      continue;
    }
    if (static_cast<int>(word.size()) > width) {
      return {};
    }
    if (line.empty()) {
      line = word;
    } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

// One control's lines in its column: each piece on line `line` of the block, `column`
// characters from the column's left.
struct Piece {
  int line;
  int column;
  std::string text;
};
struct Block {
  int lines = 0;
  int width = 0;  // characters
  std::vector<Piece> pieces;
};

// The control's block in a column `columnChars` wide, or one with no lines when it does not fit.
Block blockOf(const Control& control, const Form& form, int inputWidth, int columnChars) {
  Block block;
  const std::string input = control.input;
  const std::string effect = form.brief ? control.brief : control.effect;
  const int effectColumn =
      form.arrangement == Arrangement::kBeside ? inputWidth + kColumnGap : kUnderIndent;
  const std::vector<std::string> effectLines = wrap(effect, columnChars - effectColumn);
  if (effectLines.empty() || static_cast<int>(input.size()) > columnChars) {
    return block;
  }
  block.pieces.push_back({0, 0, input});
  const int firstEffectLine = form.arrangement == Arrangement::kBeside ? 0 : 1;
  for (std::size_t i = 0; i < effectLines.size(); i++) {
    block.pieces.push_back({firstEffectLine + static_cast<int>(i), effectColumn, effectLines[i]});
  }
  block.lines = firstEffectLine + static_cast<int>(effectLines.size());
  for (const Piece& piece : block.pieces) {
    block.width = std::max(block.width, piece.column + static_cast<int>(piece.text.size()));
  }
  return block;
}

// The blocks of the controls in `rows` (of `table`) for a form in a window whose text may take
// `innerChars` characters across; empty when one of them does not fit.
std::vector<Block> blocksOf(const ControlTable& table, const Form& form, int innerChars,
                            const std::vector<int>& rows) {
  const int columnChars = (innerChars - (form.columns - 1) * kColumnsGap) / form.columns;
  int inputWidth = 0;
  for (int row : rows) {
    inputWidth = std::max(inputWidth, static_cast<int>(std::strlen(table[row].input)));
  }
  std::vector<Block> blocks;
  for (int row : rows) {
    Block block = blockOf(table[row], form, inputWidth, columnChars);
    if (block.lines == 0) {
      return {};
    }
    blocks.push_back(block);
  }
  return blocks;
}

// The first `count` blocks, in order, shared out over at most `columns` columns of at most
// `lines` lines each; the index of each column's first block, or nothing when they do not fit.
std::vector<int> shareOut(const std::vector<Block>& blocks, int count, int columns, int lines) {
  std::vector<int> starts;
  int used = lines;  // so that the first block opens a column
  for (int i = 0; i < count; i++) {
    if (blocks[i].lines > lines) {
      return {};
    }
    if (used + blocks[i].lines > lines) {
      if (static_cast<int>(starts.size()) == columns) {
        return {};
      }
      starts.push_back(i);
      used = 0;
    }
    used += blocks[i].lines;
  }
  return starts;
}

// The fewest lines the tallest column can have for the first `count` blocks in `columns`
// columns, and how they are shared out; 0 lines when not even `most` lines hold them.
int tallestColumn(const std::vector<Block>& blocks, int count, int columns, int most,
                  std::vector<int>* starts) {
  for (int lines = 1; lines <= most; lines++) {
    *starts = shareOut(blocks, count, columns, lines);
    if (!starts->empty() || count == 0) {
      return lines;
    }
  }
  return 0;
}

// The room a form leaves for text in the window: characters across and lines down.
struct Room {
  int chars = 0;
  int lines = 0;
};
Room roomFor(const Form& form, int width, int height, int bottomTaken) {
  const int room = 2 * (form.margin + form.padding);
  return {(width - room) / form.font->charWidth,
          std::max(0, height - bottomTaken - room) / form.font->lineHeight};
}

// The lines of the tallest column when `starts` shares the first `count` blocks out.
int tallestOf(const std::vector<Block>& blocks, const std::vector<int>& starts, int count) {
  int tallest = 0;
  for (std::size_t c = 0; c < starts.size(); c++) {
    const int end = c + 1 < starts.size() ? starts[c + 1] : count;
    int columnLines = 0;
    for (int i = starts[c]; i < end; i++) {
      columnLines += blocks[i].lines;
    }
    tallest = std::max(tallest, columnLines);
  }
  return tallest;
}

// The words of the last line of a panel that shows fewer than all: how many more a larger
// window shows, or only how many where the room is too narrow for that.
std::string moreText(int hidden, int chars) {
  std::string text = "+" + std::to_string(hidden) + " more in a larger window";
  if (static_cast<int>(text.size()) > chars) {
    text = "+" + std::to_string(hidden) + " more";
  }
  return text;
}

}  // namespace

// A form chosen: its controls' blocks, the first of each column, how many are shown and the lines
// of the tallest column. No form when none fits.
struct HelpLayout::Choice {
  const Form* form = nullptr;
  std::vector<Block> blocks;
  std::vector<int> starts;
  int shown = 0;
  int tallest = 0;
};

HelpLayout::HelpLayout(const ControlTable& table, int width, int height, int bottomTaken,
                       bool padRows) {
  listRows(table, padRows);
  Choice choice = formForEveryControl(table, width, height, bottomTaken);
  const bool more = choice.form == nullptr;
  if (more) {
    choice = formForTheMost(table, width, height, bottomTaken);
    if (choice.form == nullptr) {
      // Not even the title and one control: the one line that says there is more to see.
      tooSmallLine(width, height, bottomTaken);
      return;
    }
  }
  place(choice, more, width, height, bottomTaken);
}

void HelpLayout::listRows(const ControlTable& table, bool padRows) {
  for (int i = 0; i < static_cast<int>(table.size()); i++) {
    if (padRows || !table[i].pad) {
      rows_.push_back(i);
    }
  }
}

HelpLayout::Choice HelpLayout::formForEveryControl(const ControlTable& table, int width, int height,
                                                   int bottomTaken) const {
  static const std::vector<Form> kForms = formsInOrder();
  const int titleChars = static_cast<int>(std::strlen(kTitle));
  const int listed = controlsListed();
  for (const Form& form : kForms) {
    const Room room = roomFor(form, width, height, bottomTaken);
    // The title takes the first line.
    if (room.chars < titleChars || room.lines < 2) {
      continue;
    }
    std::vector<Block> blocks = blocksOf(table, form, room.chars, rows_);
    if (blocks.empty()) {
      continue;
    }
    std::vector<int> starts;
    const int tallest = tallestColumn(blocks, listed, form.columns, room.lines - 1, &starts);
    if (tallest > 0) {
      return {&form, std::move(blocks), std::move(starts), listed, tallest};
    }
  }
  return {};
}

HelpLayout::Choice HelpLayout::formForTheMost(const ControlTable& table, int width, int height,
                                              int bottomTaken) const {
  static const std::vector<Form> kSmallestForms = smallestForms();
  const int titleChars = static_cast<int>(std::strlen(kTitle));
  const int listed = controlsListed();
  // A later form is taken only when it shows more than the one before.
  Choice choice;
  for (const Form& form : kSmallestForms) {
    const Room room = roomFor(form, width, height, bottomTaken);
    // The title above the controls, the line of how many more below them.
    if (room.chars < titleChars || room.lines < 3) {
      continue;
    }
    std::vector<Block> blocks = blocksOf(table, form, room.chars, rows_);
    if (blocks.empty()) {
      continue;
    }
    for (int count = listed - 1; count > choice.shown; count--) {
      std::vector<int> starts = shareOut(blocks, count, form.columns, room.lines - 2);
      if (!starts.empty()) {
        const int tallest = tallestOf(blocks, starts, count);
        choice = {&form, blocks, std::move(starts), count, tallest};
        break;
      }
    }
  }
  return choice;
}

void HelpLayout::place(const Choice& choice, bool more, int width, int height, int bottomTaken) {
  const Form& form = *choice.form;
  font_ = form.font;
  columns_ = form.columns;
  brief_ = form.brief;
  controlsShown_ = choice.shown;
  const int cw = font_->charWidth;
  const int lh = font_->lineHeight;

  // Each column as wide as its widest block.
  std::vector<int> columnWidths;
  for (std::size_t c = 0; c < choice.starts.size(); c++) {
    const int end = c + 1 < choice.starts.size() ? choice.starts[c + 1] : choice.shown;
    int widest = 0;
    for (int i = choice.starts[c]; i < end; i++) {
      widest = std::max(widest, choice.blocks[i].width);
    }
    columnWidths.push_back(widest);
  }
  const std::string moreLine = more ? moreText(controlsListed() - choice.shown,
                                               roomFor(form, width, height, bottomTaken).chars)
                                    : std::string();
  int textChars =
      std::max(static_cast<int>(std::strlen(kTitle)), static_cast<int>(moreLine.size()));
  int across = 0;
  for (std::size_t c = 0; c < columnWidths.size(); c++) {
    across += columnWidths[c] + (c > 0 ? kColumnsGap : 0);
  }
  textChars = std::max(textChars, across);
  const int textLines = 1 + choice.tallest + (more ? 1 : 0);

  left_ = form.margin;
  top_ = height - form.margin;
  right_ = left_ + 2 * form.padding + textChars * cw;
  bottom_ = top_ - 2 * form.padding - textLines * lh;

  const int textLeft = left_ + form.padding;
  const auto baselineOf = [&](int line) {
    return top_ - form.padding - lh + font_->descent - line * lh;
  };
  lines_.push_back({textLeft, baselineOf(0), kTitle, true, -1});
  int columnLeft = textLeft;
  for (std::size_t c = 0; c < choice.starts.size(); c++) {
    const int end = c + 1 < choice.starts.size() ? choice.starts[c + 1] : choice.shown;
    int line = 1;
    for (int i = choice.starts[c]; i < end; i++) {
      for (const Piece& piece : choice.blocks[i].pieces) {
        lines_.push_back({columnLeft + piece.column * cw, baselineOf(line + piece.line), piece.text,
                          false, rows_[i]});
      }
      line += choice.blocks[i].lines;
    }
    columnLeft += (columnWidths[c] + kColumnsGap) * cw;
  }
  if (more) {
    lines_.push_back({textLeft, baselineOf(textLines - 1), moreLine, false, -1});
  }
}

void HelpLayout::tooSmallLine(int width, int height, int bottomTaken) {
  const OverlayFont& font = *kTight;
  // The tight room around the line, or none where even that leaves no room for it.
  for (const int room : {kTightMargin + kTightPadding, 0}) {
    const int chars = (width - 2 * room) / font.charWidth;
    if (chars < 1 || height - bottomTaken - 2 * room < font.lineHeight) {
      continue;
    }
    std::string text = kTooSmall;
    if (static_cast<int>(text.size()) > chars) {
      // As much as fits, cut after a whole word where one fits.
      const std::size_t space = text.rfind(' ', static_cast<std::size_t>(chars));
      text.resize(space != std::string::npos && space > 0 ? space
                                                          : static_cast<std::size_t>(chars));
    }
    const int margin = room == 0 ? 0 : kTightMargin;
    const int padding = room == 0 ? 0 : kTightPadding;
    font_ = &font;
    left_ = margin;
    top_ = height - margin;
    right_ = left_ + 2 * padding + static_cast<int>(text.size()) * font.charWidth;
    bottom_ = top_ - 2 * padding - font.lineHeight;
    lines_.push_back(
        {left_ + padding, top_ - padding - font.lineHeight + font.descent, text, false, -1});
    return;
  }
}

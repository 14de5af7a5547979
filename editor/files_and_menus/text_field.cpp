/*
 * Edits a fixed-width line of text on the screen one key at a time. EditField polls a key,
 * ApplyFieldKey changes the FieldState and tells whether to go on, and FieldView redraws the text
 * and cursor. Every edit keeps the text's length: a blank fills the place of a removed character,
 * and an insertion drops the last one. The width and the cursor limits rest on that. On Enter,
 * FieldResult trims or packs the text in the format asked for.
 */
#include "files_and_menus/text_field.h"

#include <algorithm>

#include "pc/keys.h"

namespace mozaiq {
namespace {

namespace keys = pc::keys;

char UpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char ApplyCase(char c, int caseMode) {
  if (caseMode == kCaseUpper) {
    return UpperCase(c);
  }
  if (caseMode == kCaseLower) {
    return LowerCase(c);
  }
  return c;
}

// Index 0-based of the cursor position.
std::size_t At(const FieldState& field) {
  return static_cast<std::size_t>(field.cursor - 1);
}

void ExtendedKey(FieldState& field, int scan_code) {
  switch (scan_code) {
    case keys::kScanRight:
      if (!field.CursorPastEnd()) {
        ++field.cursor;
      }
      break;
    case keys::kScanLeft:
      if (field.cursor > 1) {
        --field.cursor;
      }
      break;
    case keys::kScanIns:
      field.insert = !field.insert;
      break;
    case keys::kScanDel:
      // At width + 1 the erase would remove nothing and the added blank would lengthen the text.
      if (!field.CursorPastEnd()) {
        field.text.erase(At(field), 1);
        field.text.push_back(' ');
      }
      break;
    case keys::kScanHome:
      field.cursor = 1;
      break;
    case keys::kScanEnd:
      // Goes one past the last character that is not blank: "AB  " has last = 1, so the cursor
      // becomes 3. A full field gives width + 1; an all-blank one gives 1.
      if (field.cursor < field.Width()) {
        const std::size_t last = field.text.find_last_not_of(' ');
        field.cursor = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
      }
      break;
    default:
      break;
  }
}

// Puts one character at the cursor, or ignores it when the cursor is past the end or the character
// is not allowed. The list is searched for the upper-case form, so its letters must be upper case
// to match; an empty list allows everything.
FieldStep TypedCharacter(FieldState& field, char c, std::string_view allowed, int exitWhenFull,
                         int caseMode) {
  if (field.CursorPastEnd() ||
      (!allowed.empty() && allowed.find(UpperCase(c)) == std::string_view::npos)) {
    return FieldStep::Continue;
  }
  c = ApplyCase(c, caseMode);
  // With the cursor at 2, inserting X turns "ABC " into "AXBC"; overwriting gives "AXC ".
  if (field.insert) {
    field.text.insert(At(field), 1, c);
    field.text.pop_back();
  } else {
    field.text[At(field)] = c;
  }
  ++field.cursor;
  // The character that fills the last cell then ends the field as Enter does.
  if (field.CursorPastEnd() && exitWhenFull == kExitWhenFull) {
    return FieldStep::Enter;
  }
  return FieldStep::Continue;
}

}  // namespace

FieldStep ApplyFieldKey(FieldState& field, std::string_view key, std::string_view allowed,
                        int exitWhenFull, int caseMode) {
  if (key.size() == 2 && key[0] == '\0') {
    // Through unsigned char, so that a scan code above 127 does not turn negative.
    ExtendedKey(field, static_cast<unsigned char>(key[1]));
    return FieldStep::Continue;
  }
  if (key.size() != 1) {
    return FieldStep::Continue;
  }
  switch (key[0]) {
    case keys::kEscCode:
      return FieldStep::Escape;
    case keys::kEnterCode:
      return FieldStep::Enter;
    case keys::kBackspaceCode:
      // The cursor steps back first, so this also works from past the end, where it removes the
      // last character.
      if (field.cursor > 1) {
        --field.cursor;
        field.text.erase(At(field), 1);
        field.text.push_back(' ');
      }
      return FieldStep::Continue;
    case keys::CtrlCode('Y'):
      field.text.assign(field.text.size(), ' ');
      field.cursor = 1;
      return FieldStep::Continue;
    case keys::CtrlCode('T'):
      if (!field.CursorPastEnd()) {
        std::fill(field.text.begin() + static_cast<std::ptrdiff_t>(At(field)), field.text.end(),
                  ' ');
      }
      return FieldStep::Continue;
    case keys::CtrlCode('R'):
      field.text = field.entryText;
      field.cursor = 1;
      return FieldStep::Continue;
    default:
      return TypedCharacter(field, key[0], allowed, exitWhenFull, caseMode);
  }
}

// For " A B " formats 1 to 7 give " A B ", " A B", "A B ", "A B", "AB", "AB   " and "   AB". The
// last two keep the field width.
std::string FieldResult(std::string_view text, int resultFormat) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  std::string packed;
  std::copy_if(text.begin(), text.end(), std::back_inserter(packed),
               [](char c) { return c != ' '; });
  const std::size_t padding = text.size() - packed.size();
  switch (resultFormat) {
    case 1:
      return std::string(text);
    case 2:
      return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
    case 3:
      // substr throws when asked to start at npos, so all-blank text is caught first.
      return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
    case 4:
      return first == std::string_view::npos ? std::string()
                                             : std::string(text.substr(first, last - first + 1));
    case 5:
      return packed;
    case 6:
      return packed + std::string(padding, ' ');
    case 7:
      return std::string(padding, ' ') + packed;
    default:
      return std::string();
  }
}

CursorLines FieldCursorLines(bool insert) {
  return insert ? CursorLines{3, 7} : CursorLines{6, 7};
}

namespace {

// The field on the screen, with the cell under its cursor saved while the
// cursor covers it.
class FieldView {
 public:
  FieldView(PcAdapter& pc, int row, int column) : pc_(pc), row_(row), column_(column) {}
  FieldView(const FieldView&) = delete;
  FieldView& operator=(const FieldView&) = delete;
  // Puts the covered cell back when EditField returns, whichever key ended it.
  ~FieldView() { HideCursor(); }

  void Show(const FieldState& field) {
    // Must come before the print: restoring the saved cell afterwards would put the old character
    // over the new text.
    HideCursor();
    pc_.PrintText(row_, column_, field.text);
    ShowCursor(field);
  }

 private:
  void ShowCursor(const FieldState& field) {
    // Columns and cursor both count from 1 and a cell is 8 pixels wide: column 27 with cursor 1
    // gives 8 * 26 = 208. At width + 1 the cursor covers the cell right of the field.
    cursorX_ = 8 * (column_ + field.cursor - 2);
    cursorY_ = 8 * (row_ - 1);
    under_ = pc_.SaveBlock(cursorX_, cursorY_, cursorX_ + 7, cursorY_ + 7);
    // The cursor lines invert the cell, so the character under them stays
    // readable.
    const CursorLines lines = FieldCursorLines(field.insert);
    for (int line = lines.first; line <= lines.last; ++line) {
      for (int x = cursorX_; x < cursorX_ + 8; ++x) {
        const int y = cursorY_ + line;
        pc_.Line(x, y, x, y, pc_.Pixel(x, y) == 0 ? pc_.TextColour() : 0);
      }
    }
    cursorShown_ = true;
  }

  void HideCursor() {
    if (cursorShown_) {
      pc_.PutBlock(cursorX_, cursorY_, under_);
      cursorShown_ = false;
    }
  }

  PcAdapter& pc_;
  int row_;
  int column_;
  // True while under_ holds a cell to put back, so hiding twice does nothing the second time.
  bool cursorShown_ = false;
  int cursorX_ = 0;
  int cursorY_ = 0;
  pc::Block under_;
};

}  // namespace

std::string EditField(PcAdapter& pc, int row, int column, std::string& text, int colour,
                      std::string_view allowed, int resultFormat, int exitWhenFull, int caseMode) {
  pc.SetTextColour(colour);
  FieldState field(text);
  FieldView view(pc, row, column);
  view.Show(field);
  for (;;) {
    const FieldStep step = ApplyFieldKey(field, PollKey(pc), allowed, exitWhenFull, caseMode);
    // Copied out after each key, so the caller's text holds the edits even after Esc.
    text = field.text;
    view.Show(field);
    if (step == FieldStep::Escape) {
      return keys::kEsc;
    }
    if (step == FieldStep::Enter) {
      return FieldResult(text, resultFormat);
    }
  }
}

std::string PollKey(PcAdapter& pc) {
  for (;;) {
    std::string key = pc.ReadKeyNoWait();
    if (!key.empty()) {
      return key;
    }
  }
}

}  // namespace mozaiq

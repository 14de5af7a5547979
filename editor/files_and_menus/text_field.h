// The one-line text input field: a fixed-width text on the text grid, edited
// in place with the cursor keys, insert and overwrite and a few control keys,
// ended by Enter or Esc.
#pragma once

#include <string>
#include <string_view>

#include "shell/pc_adapter.h"

namespace mozaiq {

inline constexpr int kExitWhenFull = 2;
inline constexpr int kCaseAsTyped = 1;
inline constexpr int kCaseUpper = 2;
inline constexpr int kCaseLower = 3;

// What the field holds while it runs.
struct FieldState {
  std::string text;       // its length is the field width
  std::string entryText;  // the text at entry, for Ctrl-R
  int cursor = 1;         // 1 .. width + 1
  bool insert = false;

  explicit FieldState(std::string_view initial) : text(initial), entryText(initial) {}
  int Width() const { return static_cast<int>(text.size()); }
  bool CursorPastEnd() const { return cursor > Width(); }
};

enum class FieldStep { Continue, Enter, Escape };

// One key of DOS key text: one character, or NUL and a scan code.
FieldStep ApplyFieldKey(FieldState& field, std::string_view key, std::string_view allowed,
                        int exitWhenFull, int caseMode);

// The result text of a field ended by Enter (formats 1..7; others give "").
std::string FieldResult(std::string_view text, int resultFormat);

// The cell rows the cursor covers: 6..7 in overwrite mode, 3..7 in insert mode.
struct CursorLines {
  int first;
  int last;
};
CursorLines FieldCursorLines(bool insert);

// Edits text in place in a field of its width at (row, column) of the text
// grid, in colour, which stays the text colour afterwards. The cursor shows
// as an underline in overwrite mode and a taller block in insert mode.
// Returns pc::keys::kEsc for Esc, otherwise the result in resultFormat.
std::string EditField(PcAdapter& pc, int row, int column, std::string& text, int colour,
                      std::string_view allowed, int resultFormat, int exitWhenFull, int caseMode);

// Polls the keyboard until a key arrives; a window paces idle polls to its
// frames.
std::string PollKey(PcAdapter& pc);

}  // namespace mozaiq

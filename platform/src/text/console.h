// Text-mode output on standard output; cursor control only on a terminal, so
// redirected output holds exactly the text printed.
#pragma once

#include <string_view>

namespace pc::detail {

class Console {
 public:
  Console();

  bool IsTerminal() const { return terminal_; }
  void Print(std::string_view text);
  void Clear();
  void SetCursor(int row, int column);
  void SetCursorShape(int start_line, int end_line);
  // Before any wait, so what was printed shows.
  void Flush();

 private:
  void Control(std::string_view sequence);

  bool terminal_;
  bool pending_ = false;
};

}  // namespace pc::detail

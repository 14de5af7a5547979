#include "shell/pc_adapter.h"

namespace mozaiq {

void PcAdapter::SetPaletteEntry(int index, int red, int green, int blue) {
  // The casts keep only the low eight bits of each component; nothing is limited to a range here.
  Display().SetPaletteEntry(
      index, pc::Rgb6{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                      static_cast<std::uint8_t>(blue)});
}

void PcAdapter::Line(int x1, int y1, int x2, int y2, int index) {
  Display().Line(x1, y1, x2, y2, static_cast<std::uint8_t>(index));
}

void PcAdapter::FloodFill(int x, int y, int fill, int border) {
  Display().FloodFill(x, y, static_cast<std::uint8_t>(fill), static_cast<std::uint8_t>(border));
}

void PcAdapter::PutBlock(int x, int y, const pc::Block& block) {
  // Replace overwrites what is there, zero pixels included, which restoring a saved background
  // depends on; OrBlock is the blending counterpart.
  Display().PutBlock(x, y, block, pc::PutMode::Replace);
}

void PcAdapter::PrintText(int row, int column, std::string_view text) {
  // Uses the colour last given to SetTextColour, or 15 before the first call.
  Display().PrintText(row, column, text, text_colour_);
}

namespace {

class MachineAdapter final : public PcAdapter {
 public:
  explicit MachineAdapter(pc::Machine& machine) : machine_(machine) {}

  void ClearText() override { machine_.ClearText(); }
  void Print(std::string_view text) override { machine_.Print(text); }
  void PrintLine(std::string_view text) override { machine_.PrintLine(text); }
  void SetTextCursor(int row, int column) override { machine_.SetTextCursor(row, column); }
  bool ConsoleIsTerminal() const override { return machine_.ConsoleIsTerminal(); }

  void SetGraphicsMode() override { machine_.SetGraphicsMode(); }
  void CheckDisplay() override { machine_.CheckDisplay(); }
  pc::Screen& Display() override { return machine_.Display(); }
  void SetWindowTitle(std::string_view title) override { machine_.SetWindowTitle(title); }

  std::string ReadKeyNoWait() override { return machine_.ReadKeyNoWait(); }
  void MouseCall(pc::MouseRegisters& registers) override { machine_.MouseCall(registers); }

  bool Scripted() const override { return machine_.Scripted(); }
  std::uint64_t Milliseconds() const override { return machine_.Milliseconds(); }
  void NextChangeAt(std::uint64_t milliseconds) override { machine_.NextChangeAt(milliseconds); }

 private:
  pc::Machine& machine_;
};

}  // namespace

// The caller owns the adapter but not the machine, which must outlive it.
std::unique_ptr<PcAdapter> MakeMachineAdapter(pc::Machine& machine) {
  return std::make_unique<MachineAdapter>(machine);
}

}  // namespace mozaiq

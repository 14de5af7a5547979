#include "pc_adapter.h"

#include "pc/machine.h"

namespace quadtone {

void PcAdapter::FillRow(int y, int x1, int x2, std::uint8_t colour) {
  for (int x = x1; x <= x2; ++x) {
    PutPixel(x, y, colour);
  }
}

// The default for adapters without a bulk load: one virtual call per entry, in index order.
void PcAdapter::LoadDisplayPalette(const pc::Palette6& palette) {
  for (int i = 0; i < 256; ++i) {
    SetPaletteEntry(i, palette[i]);
  }
}

namespace {

class MachineAdapter final : public PcAdapter {
 public:
  explicit MachineAdapter(pc::Machine& machine) : machine_(machine) {}

  void PrintLine(std::string_view text) override { machine_.PrintLine(text); }
  void SetCursorShape(int start_line, int end_line) override {
    machine_.SetCursorShape(start_line, end_line);
  }
  void SetGraphicsMode() override { machine_.SetGraphicsMode(); }
  void SetTextMode() override { machine_.SetTextMode(); }
  quadtone::Canvas Canvas() override { return machine_.Display().Memory(); }
  void PutPixel(int x, int y, std::uint8_t value) override {
    machine_.Display().SetPixel(x, y, value);
  }
  void FillRow(int y, int x1, int x2, std::uint8_t colour) override {
    machine_.Display().Line(x1, y, x2, y, colour);
  }
  void SetPaletteEntry(int index, pc::Rgb6 colour) override {
    machine_.Display().SetPaletteEntry(index, colour);
  }
  void LoadDisplayPalette(const pc::Palette6& palette) override {
    machine_.Display().LoadPalette(palette);
  }
  void WaitForRetrace() override { machine_.WaitForRetrace(); }
  bool KeyPressed() override { return machine_.KeyPressed(); }
  std::string ReadKey() override { return machine_.ReadKey(); }

 private:
  pc::Machine& machine_;
};

}  // namespace

std::unique_ptr<PcAdapter> MakeMachineAdapter(pc::Machine& machine) {
  return std::make_unique<MachineAdapter>(machine);
}

}  // namespace quadtone

// The key codes the programs compare with, pinned byte by byte: the names of
// pc/keys.h and what a script's `key NAME` line gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "script/script.h"

namespace pc::detail {
namespace {

std::vector<int> Bytes(const std::string& text) {
  std::vector<int> bytes;
  for (const char c : text) {
    bytes.push_back(static_cast<unsigned char>(c));
  }
  return bytes;
}

// The one key of a script line; empty when the line gives anything else.
std::string ScriptKey(const std::string& line) {
  ScriptReader reader(line);
  std::optional<ScriptEvent> event = reader.Next();
  if (!event || event->kind != ScriptEvent::Kind::Key || reader.Next()) {
    return {};
  }
  return event->text;
}

struct KeyCodeCase {
  std::string name;  // in a script's key line
  std::string key;   // from pc/keys.h
  std::vector<int> bytes;
};

TEST(KeyCodes, NamedKeysAreTheirDosBytes) {
  const std::vector<KeyCodeCase> cases = {
      {"Enter", keys::kEnter, {13}},
      {"Esc", keys::kEsc, {27}},
      {"Backspace", keys::kBackspace, {8}},
      {"Tab", keys::kTab, {9}},
      {"Ctrl+A", std::string(1, keys::CtrlCode('A')), {1}},
      {"Ctrl+Y", std::string(1, keys::CtrlCode('Y')), {25}},
      {"Ctrl+Z", std::string(1, keys::CtrlCode('Z')), {26}},
      {"Up", keys::kUp, {0, 72}},
      {"Down", keys::kDown, {0, 80}},
      {"Left", keys::kLeft, {0, 75}},
      {"Right", keys::kRight, {0, 77}},
      {"Home", keys::kHome, {0, 71}},
      {"End", keys::kEnd, {0, 79}},
      {"PgUp", keys::kPgUp, {0, 73}},
      {"PgDn", keys::kPgDn, {0, 81}},
      {"Ins", keys::kIns, {0, 82}},
      {"Del", keys::kDel, {0, 83}},
      {"CtrlHome", keys::kCtrlHome, {0, 119}},
      {"CtrlEnd", keys::kCtrlEnd, {0, 117}},
      {"F1", keys::FunctionKey(1), {0, 59}},
      {"F2", keys::FunctionKey(2), {0, 60}},
      {"F9", keys::FunctionKey(9), {0, 67}},
      {"F10", keys::FunctionKey(10), {0, 68}},
  };
  for (const KeyCodeCase& c : cases) {
    EXPECT_EQ(Bytes(c.key), c.bytes) << c.name;
    EXPECT_EQ(Bytes(ScriptKey("key " + c.name)), c.bytes) << c.name;
  }
}

TEST(KeyCodes, KeysWithoutAScriptNameAreTheirDosBytes) {
  EXPECT_EQ(Bytes(keys::Extended(keys::kScanShiftTab)), (std::vector<int>{0, 15}));
  EXPECT_EQ(Bytes(keys::Extended(keys::kScanF11)), (std::vector<int>{0, 133}));
}

}  // namespace
}  // namespace pc::detail

// Keys as the keyboard gives them: one character, or NUL followed by the
// scan code of an extended key. Programs compare the key text they read
// with these names.
#pragma once

#include <string>

namespace pc::keys {

// Character codes.
inline constexpr char kBackspaceCode = 8;
inline constexpr char kTabCode = 9;
inline constexpr char kEnterCode = 13;
inline constexpr char kEscCode = 27;

// The code Ctrl and a letter type: Ctrl+A is 1, Ctrl+Z 26.
constexpr char CtrlCode(char letter) {
  return static_cast<char>(letter - 'A' + 1);
}

// Scan codes of the extended keys.
inline constexpr int kScanShiftTab = 15;
inline constexpr int kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanIns = 82;
inline constexpr int kScanDel = 83;
inline constexpr int kScanCtrlEnd = 117;
inline constexpr int kScanCtrlHome = 119;
inline constexpr int kScanF11 = 133;

// The key text of an extended key.
inline std::string Extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

// F1..F10 by number.
inline std::string FunctionKey(int number) {
  return Extended(kScanF1 + number - 1);
}

// The key text of the named keys.
inline const std::string kBackspace(1, kBackspaceCode);
inline const std::string kTab(1, kTabCode);
inline const std::string kEnter(1, kEnterCode);
inline const std::string kEsc(1, kEscCode);
inline const std::string kCtrlY(1, CtrlCode('Y'));
inline const std::string kCtrlZ(1, CtrlCode('Z'));
inline const std::string kHome = Extended(kScanHome);
inline const std::string kUp = Extended(kScanUp);
inline const std::string kPgUp = Extended(kScanPgUp);
inline const std::string kLeft = Extended(kScanLeft);
inline const std::string kRight = Extended(kScanRight);
inline const std::string kEnd = Extended(kScanEnd);
inline const std::string kDown = Extended(kScanDown);
inline const std::string kPgDn = Extended(kScanPgDn);
inline const std::string kIns = Extended(kScanIns);
inline const std::string kDel = Extended(kScanDel);
inline const std::string kCtrlEnd = Extended(kScanCtrlEnd);
inline const std::string kCtrlHome = Extended(kScanCtrlHome);

}  // namespace pc::keys

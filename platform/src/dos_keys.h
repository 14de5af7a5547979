// DOS key text: one character, or NUL followed by the scan code of an
// extended key.
#pragma once

#include <string>

namespace pc::detail {

inline constexpr int kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr int kScanF11 = 133;
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;
inline constexpr int kScanCtrlEnd = 117;
inline constexpr int kScanCtrlHome = 119;
inline constexpr int kScanShiftTab = 15;

inline std::string Extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

}  // namespace pc::detail

// An independent reader of ".DB " source, for checking what the editor
// writes against its binary files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace mozaiq::testing {

// Reads ".DB " source back into bytes, insisting on the exact layout: CR LF
// line ends, twelve values a line but the last, "$" and upper-case hex
// without leading zeros.
inline std::vector<std::uint8_t> ReadDbSource(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
  bool shortLineSeen = false;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "line without CR LF at " << at;
      break;
    }
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    EXPECT_FALSE(shortLineSeen) << "a short line before the last";
    EXPECT_EQ(line.rfind(".DB ", 0), 0u) << line;
    std::stringstream values(line.substr(4));
    std::string value;
    int count = 0;
    while (std::getline(values, value, ',')) {
      ++count;
      EXPECT_TRUE(value.size() == 2 || value.size() == 3) << value;
      EXPECT_EQ(value[0], '$') << value;
      EXPECT_TRUE(value.size() == 2 || value[1] != '0') << "leading zero " << value;
      const std::string digits = value.substr(1);
      EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << value;
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits, nullptr, 16)));
    }
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 12);
    shortLineSeen = count < 12;
  }
  return bytes;
}

}  // namespace mozaiq::testing

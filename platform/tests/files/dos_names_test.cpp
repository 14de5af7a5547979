// Typed names in the PC's character codes and UTF-8 names on disk, and the
// listing of a folder.
#include "pc/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos_file.h"
#include "pc_test/file_fixtures.h"

namespace pc::dos {
namespace {

namespace fs = std::filesystem;

void MakeFile(const fs::path& file, std::size_t size) {
  std::ofstream(file, std::ios::binary) << std::string(size, 'x');
}

TEST(DosNames, TypedNamesFindAndMakeUtf8Names) {
  const test::TempFolder folder("dos_names");
  const test::CurrentFolder in_folder(folder.Path());
  MakeFile("caf\xc3\xa9.bin", 3);  // café.bin
  EXPECT_EQ(DiskName("CAF\x82.BIN"), "CAF\xc3\xa9.BIN");
  EXPECT_EQ(Find(DiskName("CAF\x82.BIN")), fs::path("caf\xc3\xa9.bin"));
  EXPECT_EQ(Size(DiskName("caf\x82.bin")), 3u);
  EXPECT_FALSE(Find(DiskName("CAF\x90.BIN")));  // É: only a to z match either case
  ASSERT_TRUE(WriteAll(DiskName("\x82\x9c.bin"), std::vector<std::uint8_t>{1, 2}));
  EXPECT_TRUE(fs::exists("\xc3\xa9\xc2\xa3.bin"));  // é£.bin
  EXPECT_EQ(ReadAll(DiskName("\x82\x9c.BIN"), 2), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(DiskName("sub\\\x81.map"), "sub\\\xc3\xbc.map");
}

TEST(DosNames, NamesOnDiskAsTypedNames) {
  EXPECT_EQ(TypedName("caf\xc3\xa9.bin"), "caf\x82.bin");
  EXPECT_EQ(TypedName("\xe2\x95\x94\xc3\x9f"), "\xc9\xe1");  // ╔ß
  EXPECT_EQ(TypedName("\xe6\x97\xa5.bin"), "?.bin");         // 日 has no code
  EXPECT_EQ(TypedName("l\xe9gende.bin"), "l?gende.bin");     // Latin-1, not UTF-8
  for (const std::string typed : {"TILES.BIN", "\x80\x9f\xa0\xfe", "a\\b/c"}) {
    EXPECT_EQ(TypedName(DiskName(typed)), typed);
  }
}

// Control codes typed into a name become the symbols the PC shows for them,
// so no name on disk holds a control character; they read back as codes.
TEST(DosNames, ControlCodesAreTheirSymbolsOnDisk) {
  const struct {
    std::string typed;
    std::string on_disk;
  } cases[] = {
      {"A\x01.BIN", "A\u263A.BIN"},  // Ctrl+A
      {"\t\n", "\u25CB\u25D9"},      // Tab, Ctrl+J
      {"\x1f\x7f\x14", "\u25BC\u2302\u00B6"},
      {"\x0d\x82", "\u266A\u00E9"},  // beside a code beyond ASCII
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DiskName(c.typed), c.on_disk);
    EXPECT_EQ(TypedName(c.on_disk), c.typed);
  }
  for (char code = 1; code < 32; ++code) {
    const std::string name = DiskName(std::string(1, code));
    EXPECT_TRUE(std::ranges::none_of(name, [](char c) { return c >= 0 && c < 32; })) << +code;
  }
}

TEST(DosNames, TheListingHoldsFilesAndFoldersSortedIgnoringCase) {
  const test::TempFolder folder("dos_names");
  const test::CurrentFolder in_folder(folder.Path());
  MakeFile("b.bin", 1000);
  MakeFile("A.MAP", 0);
  MakeFile("a.map", 7);
  MakeFile("\xc3\xbc.asm", 5);  // ü
  MakeFile(".hidden", 1);
  fs::create_directory("Art");
  fs::create_symlink("b.bin", "link.bin");
  fs::create_symlink("missing", "broken");
  const std::optional<std::vector<FolderEntry>> entries = ListCurrentFolder();
  ASSERT_TRUE(entries);
  struct Listed {
    std::string name;
    std::uintmax_t size;
    bool is_folder;
  };
  const std::vector<Listed> expected = {
      {"A.MAP", 0, false},    {"a.map", 7, false},       {"Art", 0, true},
      {"b.bin", 1000, false}, {"link.bin", 1000, false}, {"\xc3\xbc.asm", 5, false},
  };
  ASSERT_EQ(entries->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*entries)[i].name, expected[i].name) << i;
    EXPECT_EQ((*entries)[i].size, expected[i].size) << expected[i].name;
    EXPECT_EQ((*entries)[i].is_folder, expected[i].is_folder) << expected[i].name;
  }
}

}  // namespace
}  // namespace pc::dos

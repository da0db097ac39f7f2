// The bundle's icon file, as brisk-app-icon writes it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/app-icon/icns.h"

namespace brisk::tools {
namespace {

// Reads four bytes, most significant first, so 00 00 00 1b gives 27. The cast to unsigned char
// keeps bytes above 0x7f from being sign-extended over the higher bits, and at() throws when the
// bytes end too early.
std::uint32_t bigEndian(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t index = 0; index < 4; ++index)
    value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + index));
  return value;
}

TEST(IcnsFile, lays_out_the_magic_the_total_length_and_each_image_with_its_length) {
  const std::string bytes = icnsFile({{{'i', 'c', '0', '7'}, "abc"}, {{'i', 'c', '1', '0'}, ""}});
  // Each length includes its own 8 byte header: "abc" takes 11 (0x0b), the empty image 8, and the
  // whole file 8 + 11 + 8 = 27 (0x1b). The explicit sizes are needed because the literals contain
  // zero bytes.
  EXPECT_EQ(bytes, std::string("icns\0\0\0\x1b", 8) +
                       std::string("ic07\0\0\0\x0b"
                                   "abc",
                                   11) +
                       std::string("ic10\0\0\0\x08", 8));
}

TEST(AppIcon, the_icns_holds_a_png_of_the_expected_size_in_every_slot_and_leaves_nothing_beside_it) {
  // mkdtemp replaces the X's in place, so it needs a writable string.
  std::string directoryPattern = (std::filesystem::temp_directory_path() / "brisk-icon-XXXXXX").string();
  ASSERT_NE(::mkdtemp(directoryPattern.data()), nullptr);
  const std::filesystem::path directory = directoryPattern;
  const std::filesystem::path output = directory / "Brisk Demo.icns";
  // Under the leak checker, fontconfig's process-long configuration is the one known exception, as in
  // the paint layer; the tool does not always link the paint layer's own note of it.
  const std::filesystem::path suppressions = directory / "leaks.supp";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool starts.
  std::ofstream(suppressions) << "leak:libfontconfig.so\n";
  // The single quotes keep the space in "Brisk Demo.icns" from splitting the path into two
  // arguments.
  const std::string command = "LSAN_OPTIONS=suppressions='" + suppressions.string() +
                              "' '" BRISK_APP_ICON "' '" + output.string() + "' 673AB7";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream stream(output, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  const std::string bytes = contents.str();
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "icns");
  EXPECT_EQ(bigEndian(bytes, 4), bytes.size());

  std::size_t offset = 8;
  for (const IcnsSlot& slot : kIcnsSlots) {
    const std::string type(slot.type.data(), slot.type.size());
    ASSERT_LE(offset + 8, bytes.size()) << "missing " << type;
    EXPECT_EQ(bytes.substr(offset, 4), type);
    // The length covers the entry's type and length fields too, hence 8 less for the image itself
    // and the full length for the step to the next entry.
    const std::uint32_t length = bigEndian(bytes, offset + 4);
    const std::string png = bytes.substr(offset + 8, length - 8);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << type;
    // A PNG starts with an 8 byte signature and a 4 byte chunk length, which puts the IHDR type at
    // 12, the width at 16 and the height at 20.
    EXPECT_EQ(png.substr(12, 4), "IHDR") << type;
    EXPECT_EQ(bigEndian(png, 16), static_cast<std::uint32_t>(slot.pixels)) << type << " width";
    EXPECT_EQ(bigEndian(png, 20), static_cast<std::uint32_t>(slot.pixels)) << type << " height";
    offset += length;
  }
  EXPECT_EQ(offset, bytes.size());

  // The test's own file has to go first, so that the icon is the one entry left to count.
  std::filesystem::remove(suppressions);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1)
      << "the PNGs drawn on the way are removed";
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace brisk::tools

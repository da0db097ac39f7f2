#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::tools {

/// One image of a macOS icon file: its four-character type and its PNG data.
struct IcnsImage {
  std::array<char, 4> type;
  std::string png;
};

/// An image type of the .icns format and the pixel size macOS expects in it.
struct IcnsSlot {
  std::array<char, 4> type;
  int pixels;
};

/// Every PNG slot that macOS 12 reads, from 16×16 to 512×512@2x, so the icon is sharp at every size
/// Finder and the Dock draw it.
inline constexpr std::array<IcnsSlot, 11> kIcnsSlots{{
    {{'i', 'c', 'p', '4'}, 16},
    {{'i', 'c', '1', '1'}, 32},  // 16×16@2x
    {{'i', 'c', 'p', '5'}, 32},
    {{'i', 'c', '1', '2'}, 64},  // 32×32@2x
    {{'i', 'c', 'p', '6'}, 64},
    {{'i', 'c', '0', '7'}, 128},
    {{'i', 'c', '1', '3'}, 256},  // 128×128@2x
    {{'i', 'c', '0', '8'}, 256},
    {{'i', 'c', '1', '4'}, 512},  // 256×256@2x
    {{'i', 'c', '0', '9'}, 512},
    {{'i', 'c', '1', '0'}, 1024},  // 512×512@2x
}};

/// The bytes of an .icns file holding `images` in order: the magic "icns" and the file's length, then
/// each image as its type, its length with the 8-byte header, and its data; lengths are big-endian.
std::string icnsFile(const std::vector<IcnsImage>& images);

}  // namespace brisk::tools

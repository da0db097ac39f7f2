/*
 * Writes the header, a table with each chunk's offset, and then the chunks in the same order. The
 * offsets are computed before any chunk exists, so the table's arithmetic must match what the
 * second loop writes.
 */
#include "testing/xcursor_file.h"

#include <fstream>

namespace brisk::testing {
namespace {

// Writes the lowest byte first whatever the host's byte order: 16 becomes 10 00 00 00.
void putWord(std::ofstream& out, std::uint32_t word) {
  const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16),
                         static_cast<char>(word >> 24)};
  out.write(bytes, 4);
}

}  // namespace

void writeXcursorFile(const std::filesystem::path& path, const std::vector<XcursorImage>& images) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  constexpr std::uint32_t kImageType = 0xFFFD0002;
  putWord(out, 0x72756358);  // "Xcur"
  putWord(out, 16);
  putWord(out, 0x10000);
  putWord(out, static_cast<std::uint32_t>(images.size()));
  // Chunks start after 16 header bytes and 12 per table entry: with two images, at 40.
  std::uint32_t position = 16 + 12 * static_cast<std::uint32_t>(images.size());
  for (const XcursorImage& image : images) {
    putWord(out, kImageType);
    putWord(out, static_cast<std::uint32_t>(image.size));
    putWord(out, position);
    // Nine words and the pixels: size 24 takes 36 + 2304 = 2340 bytes.
    position += 36 + 4 * static_cast<std::uint32_t>(image.size * image.size);
  }
  for (const XcursorImage& image : images) {
    for (const std::uint32_t word :
         {36u, kImageType, static_cast<std::uint32_t>(image.size), 1u, static_cast<std::uint32_t>(image.size),
          static_cast<std::uint32_t>(image.size), static_cast<std::uint32_t>(image.hotspotX),
          static_cast<std::uint32_t>(image.hotspotY), 0u}) {
      putWord(out, word);
    }
    for (int i = 0; i < image.size * image.size; ++i) putWord(out, image.pixel);
  }
}

}  // namespace brisk::testing

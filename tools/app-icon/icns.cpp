/*
 * Builds an .icns file in memory, adding up the total length first because the header that holds
 * it comes before the images.
 */
#include "tools/app-icon/icns.h"

#include <cstdint>
#include <stdexcept>

namespace brisk::tools {
namespace {

constexpr std::size_t kHeaderBytes = 8;

void appendBigEndian(std::string& out, std::size_t value) {
  if (value > UINT32_MAX) throw std::length_error("an .icns file holds at most 4 GiB");
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

std::string icnsFile(const std::vector<IcnsImage>& images) {
  // One image with 100 bytes of PNG gives a total of 8 + 8 + 100 = 116 and a record length of 108.
  std::size_t total = kHeaderBytes;
  for (const IcnsImage& image : images) total += kHeaderBytes + image.png.size();
  std::string out = "icns";
  appendBigEndian(out, total);
  for (const IcnsImage& image : images) {
    out.append(image.type.data(), image.type.size());
    appendBigEndian(out, kHeaderBytes + image.png.size());
    out += image.png;
  }
  return out;
}

}  // namespace brisk::tools

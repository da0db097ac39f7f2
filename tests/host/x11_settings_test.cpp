// What the X11 host reads of the desktop's settings: an XSETTINGS manager's blob, the X resources, and the
// pixel ratio that follows from either.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/decimal_number.h"
#include "host/pixel_ratio.h"
#include "host/x11/x_resources.h"
#include "host/x11/xsettings.h"

namespace brisk::x11 {
namespace {

/// Writes an XSETTINGS blob as a manager does, in either byte order.
class Blob {
 public:
  // The header is 12 bytes: the byte order, three of padding, the serial and the count. The count
  // is written as given and not tallied from what is added later, so a test can announce more
  // settings than it writes.
  explicit Blob(bool bigEndian, std::uint32_t count) : _bigEndian(bigEndian) {
    bytes.push_back(bigEndian ? 1 : 0);
    bytes.insert(bytes.end(), 3, 0);
    word(7);  // serial
    word(count);
  }
  Blob& integer(const std::string& name, std::int32_t value) {
    header(0, name);
    word(static_cast<std::uint32_t>(value));
    return *this;
  }
  Blob& string(const std::string& name, const std::string& value) {
    header(1, name);
    // The length is that of the bare value; the padding text() adds after it is not counted.
    word(static_cast<std::uint32_t>(value.size()));
    text(value);
    return *this;
  }
  Blob& color(const std::string& name, std::uint16_t red, std::uint16_t green, std::uint16_t blue,
              std::uint16_t alpha) {
    header(2, name);
    // The format puts blue before green, so the arguments 0x1111, 0x2222, 0x3333 go out as 0x1111,
    // 0x3333, 0x2222 and a reader has to swap them back.
    for (const std::uint16_t channel : {red, blue, green, alpha}) half(channel);
    return *this;
  }

  std::vector<std::uint8_t> bytes;

 private:
  // Starts a setting: type, a padding byte, the name's length in two bytes, the padded name and a
  // serial. The value must follow directly. For "Xft/DPI" this takes 1 + 1 + 2 + 8 + 4 = 16 bytes.
  void header(std::uint8_t type, const std::string& name) {
    bytes.push_back(type);
    bytes.push_back(0);
    half(static_cast<std::uint16_t>(name.size()));
    text(name);
    word(3);  // last change
  }
  void text(const std::string& value) {
    bytes.insert(bytes.end(), value.begin(), value.end());
    // Pads to a multiple of four: 7 bytes get 1 and 13 get 3. The outer remainder turns the 4 that
    // a length of 8 would get into 0.
    bytes.insert(bytes.end(), (4 - value.size() % 4) % 4, 0);
  }
  void half(std::uint16_t value) {
    const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
    const std::uint8_t low = static_cast<std::uint8_t>(value);
    bytes.push_back(_bigEndian ? high : low);
    bytes.push_back(_bigEndian ? low : high);
  }
  void word(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      // 147456 is 0x00024000, so it is written 00 02 40 00 with the most significant byte first
      // and 00 40 02 00 otherwise.
      const int shift = _bigEndian ? 24 - 8 * i : 8 * i;
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }

  bool _bigEndian;
};

Blob desktopSettings(bool bigEndian) {
  // The count has to match the four settings added below, or the blob is malformed.
  Blob blob(bigEndian, 4);
  // Xft/DPI is in 1024ths of a dot per inch: 147456 / 1024 = 144.
  blob.integer("Xft/DPI", 147456)
      .string("Net/ThemeName", "Adwaita")
      .color("Gtk/Colour", 0x1111, 0x2222, 0x3333, 0xFFFF)
      .integer("Gtk/EnableAnimations", 0);
  return blob;
}

TEST(XSettings, reads_integers_strings_and_colours_in_either_byte_order) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "MSB first" : "LSB first");
    const auto settings = parseSettings(desktopSettings(bigEndian).bytes);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->size(), 4u);
    EXPECT_EQ(integerSetting(*settings, "Xft/DPI"), 147456);
    EXPECT_EQ(integerSetting(*settings, "Gtk/EnableAnimations"), 0);
    EXPECT_EQ(std::get<std::string>(settings->at("Net/ThemeName")), "Adwaita");
    EXPECT_EQ(std::get<SettingColor>(settings->at("Gtk/Colour")),
              (SettingColor{0x1111, 0x2222, 0x3333, 0xFFFF}));
    EXPECT_EQ(integerSetting(*settings, "Net/ThemeName"), std::nullopt) << "a string is not an integer";
    EXPECT_EQ(integerSetting(*settings, "Xft/Antialias"), std::nullopt);
  }
  // This checks that there is a result at all: no settings is a valid answer, distinct from the
  // nullopt of a refused blob.
  EXPECT_TRUE(parseSettings(Blob(false, 0).bytes)) << "a manager with no settings";
}

TEST(XSettings, a_malformed_blob_is_refused_whole) {
  const std::vector<std::uint8_t> whole = desktopSettings(false).bytes;
  // Cut anywhere short of the end.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // The last setting is an integer with no padding after it, so even a cut of one byte loses
    // part of a value.
    EXPECT_EQ(parseSettings(std::span(whole.data(), size)), std::nullopt) << "cut at " << size;
  }
  std::vector<std::uint8_t> badOrder = whole;
  badOrder[0] = 2;
  EXPECT_EQ(parseSettings(badOrder), std::nullopt) << "a byte order that is neither";
  std::vector<std::uint8_t> unknownType = whole;
  // Byte 12 is the first after the header, the type of the first setting.
  unknownType[12] = 3;
  EXPECT_EQ(parseSettings(unknownType), std::nullopt) << "a type that is none of the three";
  Blob tooMany(false, 5);
  tooMany.integer("Xft/DPI", 98304);
  EXPECT_EQ(parseSettings(tooMany.bytes), std::nullopt) << "more settings announced than given";
  Blob hugeString(false, 1);
  hugeString.string("Net/ThemeName", "x");
  // The value's length, after the header (12 bytes), the name's (20) and its last change (4): 0xFFFFFF01.
  for (const std::size_t at : {37, 38, 39}) hugeString.bytes[at] = 0xFF;
  EXPECT_EQ(parseSettings(hugeString.bytes), std::nullopt) << "a length beyond the end";
}

TEST(XResources, the_most_specific_and_latest_binding_of_a_resource_wins) {
  struct Case {
    const char* resources;
    std::optional<std::string> dpi;
  };
  for (const Case& c : {
           // A name given in full beats a wildcard wherever it stands, so 192 survives the later
           // *dpi of 72; between equal bindings the later one wins, so 144 replaces 96. Lines
           // starting with ! or lacking a colon bind nothing, and names must match whole, which
           // rules out XXft and dpix.
           Case{"Xft.dpi:\t144\n", "144"},
           Case{"Xcursor.size:\t24\nXft.dpi:  120 \nXft.antialias:\t1\n", "120"},
           Case{"*dpi:\t96\nXft.dpi:\t192\n*dpi:\t72\n", "192"},
           Case{"Xft*dpi:\t110\n*dpi:\t72\n", "110"},
           Case{"*dpi:\t72\n", "72"},
           Case{"Xft.dpi:\t96\nXft.dpi:\t144\n", "144"},
           Case{"! Xft.dpi: 144\nXft.hinting: 1\n", std::nullopt},
           Case{"Xft.dpi 144\n", std::nullopt},
           Case{"", std::nullopt},
           Case{"XXft.dpi:\t144\nXft.dpix:\t144\n", std::nullopt},
       }) {
    SCOPED_TRACE(c.resources);
    EXPECT_EQ(resourceValue(c.resources, "Xft", "dpi"), c.dpi);
  }
}

TEST(PixelRatio, dots_per_inch_become_a_ratio_in_quarter_steps_within_bounds) {
  struct Case {
    const char* value;
    std::optional<double> ratio;
  };
  // The ratio is the value over 96, to the nearest quarter: 100 gives 1.04 and so 1.0, while 110.5
  // gives 1.15, past the midpoint of 1.125, and so 1.25. 9600 would be 100 and is capped at 8.
  for (const Case& c :
       {Case{"96", 1.0}, Case{"144", 1.5}, Case{"120", 1.25}, Case{"192", 2.0}, Case{"100", 1.0},
        Case{"110.5", 1.25}, Case{"10", std::nullopt}, Case{"-96", std::nullopt}, Case{"96dpi", std::nullopt},
        Case{"", std::nullopt}, Case{" 96", std::nullopt}, Case{"96,5", std::nullopt},
        // Beyond any screen: capped, or refused when not a finite number.
        Case{"768", 8.0}, Case{"9600", 8.0}, Case{"1e300", 8.0}, Case{"1e400", std::nullopt},
        Case{"inf", std::nullopt}, Case{"-inf", std::nullopt}, Case{"nan", std::nullopt}}) {
    SCOPED_TRACE(c.value);
    const auto dpi = parseDecimal(c.value);
    // Either step may refuse a value, and the table does not tell which one did.
    EXPECT_EQ(dpi ? devicePixelRatioFromDpi(*dpi) : std::nullopt, c.ratio);
  }
}

}  // namespace
}  // namespace brisk::x11

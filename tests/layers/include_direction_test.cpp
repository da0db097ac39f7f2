// Every library has the repository root on its include path, so an upward include of a header-only piece
// would build. This reads the sources instead: each folder includes only from itself and the layers below
// it, and a private header (`x_p.h`) is included only by its own layer's sources and that layer's tests.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brisk {
namespace {

// The README's table of layers, lowest first, and the folders above them. Folders of one rank are
// siblings, and neither includes the other: the tests' and the benchmarks' shared code is `testing/`.
const std::vector<std::vector<std::string_view>> kRanks = {
    {"color"},    {"core"},           {"platform"}, {"paint"}, {"render"},
    {"material"}, {"plugins"},        {"host"},     {"app"},   {"testing", "examples"},
    {"tools"},    {"bench", "tests"},
};

std::optional<std::size_t> rankOf(std::string_view folder) {
  for (std::size_t rank = 0; rank < kRanks.size(); ++rank) {
    for (std::string_view name : kRanks[rank]) {
      if (name == folder) return rank;
    }
  }
  return std::nullopt;
}

// "paint/canvas.h" → "paint"; "render/x/y.h" → "render".
std::string_view topFolder(std::string_view path) {
  return path.substr(0, path.find('/'));
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool isPrivateHeader(std::string_view path) {
  return endsWith(path, "_p.h");
}

bool isPublicHeader(std::string_view path) {
  return (endsWith(path, ".h") || endsWith(path, ".hpp")) && !isPrivateHeader(path);
}

/// Why `file` (a path from the repository root) may not include `header` (as the include names it), or
/// nothing when it may. Headers outside the layers (the system's, generated ones) are not judged.
std::optional<std::string> violation(std::string_view file, std::string_view header) {
  const std::string_view from = topFolder(file);
  const std::string_view to = topFolder(header);
  const std::optional<std::size_t> fromRank = rankOf(from);
  const std::optional<std::size_t> toRank = rankOf(to);
  if (!fromRank || !toRank || header.find('/') == std::string_view::npos) return std::nullopt;
  if (from != to && *toRank >= *fromRank) {
    return std::string(file) + " includes " + std::string(header) + ": " + std::string(to) +
           (*toRank == *fromRank ? " is beside " : " is above ") + std::string(from);
  }
  if (isPrivateHeader(header)) {
    // A layer's tests and benchmarks are in tests/<layer>/ and bench/<layer>/.
    const std::string layerTests = "tests/" + std::string(to) + "/";
    const std::string layerBenchmarks = "bench/" + std::string(to) + "/";
    const bool ownSource = from == to && !isPublicHeader(file);
    if (!ownSource && !file.starts_with(layerTests) && !file.starts_with(layerBenchmarks)) {
      return std::string(file) + " includes " + std::string(header) + ", which is private to " +
             std::string(to) + "'s sources" + (from == to ? " (not for its public headers)" : "");
    }
  }
  return std::nullopt;
}

struct IncludeCase {
  const char* file;
  const char* header;
  bool allowed;
};

void expectJudged(std::span<const IncludeCase> cases) {
  for (const IncludeCase& c : cases) {
    EXPECT_EQ(!violation(c.file, c.header).has_value(), c.allowed) << c.file << " including " << c.header;
  }
}

TEST(IncludeDirection, allows_includes_down_the_layers_and_refuses_them_up_or_sideways) {
  const IncludeCase cases[] = {
      {"render/node.cpp", "paint/canvas.h", true},
      {"render/node.cpp", "render/node.h", true},
      {"material/icon.cpp", "render/glyph.h", true},
      {"tests/paint/text_test.cpp", "paint/text_layout.h", true},
      {"tests/app/counter_app_test.cpp", "testing/golden.h", true},
      {"tests/apple/app_icon_test.cpp", "tools/app-icon/icns.h", true},
      {"paint/canvas.cpp", "cairo.h", true},
      {"host/wayland/window.cpp", "xdg-shell-client-protocol.h", true},
      {"paint/canvas.cpp", "render/node.h", false},
      {"render/glyph.h", "material/icon.h", false},
      {"core/element.cpp", "color/hct.h", true},
      {"color/hct.cpp", "core/geometry.h", false},
      {"host/desktop_main.cpp", "plugins/plugin_registrant.h", true},
      {"plugins/preferences/preferences.cpp", "host/host.h", false},
      {"examples/plain_counter.cpp", "testing/golden.h", false},
      {"bench/core/frame_bench.cpp", "tests/render/probe.h", false},
  };
  expectJudged(cases);
}

TEST(IncludeDirection, keeps_private_headers_to_their_own_layers_sources_and_tests) {
  const IncludeCase cases[] = {
      {"paint/canvas.cpp", "paint/canvas_p.h", true},
      {"paint/canvas_p.h", "paint/pixel_blend_p.h", true},
      {"tests/paint/shape_coverage_test.cpp", "paint/shape_coverage_p.h", true},
      {"bench/paint/paint_bench.cpp", "paint/shape_coverage_p.h", true},
      {"paint/canvas.h", "paint/shape_coverage_p.h", false},
      {"render/view_tree.cpp", "paint/canvas_p.h", false},
      {"tests/render/damage_test.cpp", "paint/canvas_p.h", false},
      {"tools/snapshot/main.cpp", "paint/text_layout_p.h", false},
  };
  expectJudged(cases);
}

bool isSource(const std::filesystem::path& path) {
  static constexpr std::array<std::string_view, 7> kExtensions = {".h",   ".hpp", ".c", ".cc",
                                                                  ".cpp", ".m",   ".mm"};
  const std::string extension = path.extension().string();
  for (std::string_view known : kExtensions) {
    if (extension == known) return true;
  }
  return false;
}

TEST(IncludeDirection, no_source_in_the_repository_includes_against_the_layers) {
  const std::filesystem::path root = BRISK_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*(include|import)\s*["<]([^">]+)[">])");
  std::vector<std::string> violations;
  std::size_t sources = 0;
  for (const auto& rank : kRanks) {
    for (std::string_view folder : rank) {
      const std::filesystem::path top = root / folder;
      if (!std::filesystem::is_directory(top)) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        ++sources;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
          if (!std::regex_search(line, match, include)) continue;
          if (std::optional<std::string> reason = violation(file, match[2].str())) {
            violations.push_back(std::move(*reason));
          }
        }
      }
    }
  }
  EXPECT_GT(sources, 100u) << "the sources were not found under " << root;
  for (const std::string& reason : violations) ADD_FAILURE() << reason;
}

}  // namespace
}  // namespace brisk

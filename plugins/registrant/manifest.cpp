/*
 * Turns manifest text into a Manifest in stages and throws ManifestError at the first problem
 * found: syntax and repeated fields, then the top-level type, unknown fields and finally the
 * values of the two known ones. Messages start with the manifest's file name and a place in it,
 * such as a line and column or a field. requirePackages is a separate step for a manifest already
 * parsed, and the only one that looks at the disk.
 */
#include "plugins/registrant/manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

namespace brisk::plugins::registrant {
namespace {

constexpr std::size_t kMaxApplicationIdLength = 255;

[[noreturn]] void fail(const std::filesystem::path& file, std::string_view where, std::string_view what) {
  throw ManifestError(file.string() + ": " + std::string(where) + ": " + std::string(what));
}

/// `text` as a JSON string literal in ASCII, so that a line break, an escape sequence or a stray byte in
/// the manifest shows as such in the message instead of reaching the terminal.
std::string jsonQuoted(const std::string& text) {
  // The text must be valid UTF-8, as dump() throws otherwise; strings that came through the parser
  // are.
  return nlohmann::json(text).dump(-1, ' ', /*ensure_ascii=*/true);
}

/// "line L, column C" of the byte at `offset`, both counted from 1 as editors do.
std::string placeOf(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column =
      lineStart == std::string_view::npos ? before.size() + 1 : before.size() - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// nlohmann's message without its "[json.exception…] parse error at …:" prefix, which placeOf replaces,
/// and without the raw bytes it quotes as "last read", which may be anything the file holds.
std::string syntaxProblem(const nlohmann::json::exception& error) {
  std::string message = error.what();
  if (const std::size_t separator = message.find(": "); separator != std::string::npos) {
    message.erase(0, separator + 2);
  }
  // Cuts just the middle part: "unexpected '}'; last read: 'x}'; expected string literal" becomes
  // "unexpected '}'; expected string literal". With no "; expected" after it, everything to the
  // end goes.
  if (const std::size_t lastRead = message.find("; last read: "); lastRead != std::string::npos) {
    const std::size_t expected = message.find("; expected", lastRead + 1);
    message.erase(lastRead, expected == std::string::npos ? std::string::npos : expected - lastRead);
  }
  return message;
}

/// One JSON document and nothing after it. A field given twice in an object is an error here, where the
/// parser alone would keep the last.
nlohmann::json parseDocument(std::string_view text, const std::filesystem::path& file) {
  std::vector<std::set<std::string>> fieldsOfOpenObjects;
  auto rejectRepeatedFields = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      fieldsOfOpenObjects.emplace_back();
    } else if (event == Event::object_end) {
      fieldsOfOpenObjects.pop_back();
    } else if (event == Event::key && !fieldsOfOpenObjects.back().insert(parsed.get<std::string>()).second) {
      fail(file, jsonQuoted(parsed.get<std::string>()), "given twice");
    }
    // Returning false would make the parser drop the value.
    return true;
  };
  try {
    return nlohmann::json::parse(text, rejectRepeatedFields, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/false);
  } catch (const nlohmann::json::parse_error& error) {
    // The parser counts bytes from 1 and placeOf takes an offset from 0, so byte 5 becomes offset
    // 4. Zero is kept as it is, since subtracting from it would wrap round.
    fail(file, placeOf(text, error.byte == 0 ? 0 : error.byte - 1),
         "not valid JSON: " + syntaxProblem(error));
  } catch (const nlohmann::json::exception& error) {
    // A number too large for a double, such as 1e400, is reported by another exception type that
    // carries no byte position, so the message cannot give a line and column.
    fail(file, "a number", "not valid JSON: " + syntaxProblem(error));
  }
}

bool isReverseDnsName(std::string_view id) {
  if (id.empty() || id.size() > kMaxApplicationIdLength) return false;
  std::size_t parts = 0;
  // parts counts the parts completed before the current one. "dev.brisk.demo" reaches its end with
  // parts at 2, making three, while "demo" ends with 0, making one, and is refused.
  for (std::size_t start = 0;; ++parts) {
    const std::size_t end = std::min(id.find('.', start), id.size());
    const std::string_view part = id.substr(start, end - start);
    // Also catches a leading dot, two dots in a row and a trailing dot: in "dev." the last part
    // starts at the end of the id and is empty.
    if (part.empty() || (part.front() >= '0' && part.front() <= '9')) return false;
    const bool allowed = std::all_of(part.begin(), part.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
             c == '-';
    });
    if (!allowed) return false;
    if (end == id.size()) return parts + 1 >= 2;
    start = end + 1;
  }
}

bool isPackageIdentifier(std::string_view id) {
  // Without '/' or '.', an accepted id is a single directory name, which requirePackages relies on
  // when it joins the id to the plug-ins directory.
  return !id.empty() && id.front() >= 'a' && id.front() <= 'z' &&
         std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::string applicationIdOf(const nlohmann::json& document, const std::filesystem::path& file) {
  // Relies on parseManifest having checked for an object; on another type find() would return
  // end() and the message would wrongly say "missing".
  const auto found = document.find("applicationId");
  if (found == document.end()) fail(file, "applicationId", "missing");
  if (!found->is_string()) {
    fail(file, "applicationId",
         std::string("must be a string such as \"dev.brisk.demo\", not ") + found->type_name());
  }
  const std::string id = found->get<std::string>();
  if (!isReverseDnsName(id)) {
    fail(file, "applicationId",
         jsonQuoted(id) +
             " is not a reverse-DNS name: two or more parts joined by '.', each of letters, digits, '_' "
             "and '-' and not starting with a digit, 255 characters at most");
  }
  return id;
}

std::vector<std::string> pluginsOf(const nlohmann::json& document, const std::filesystem::path& file) {
  const auto found = document.find("plugins");
  if (found == document.end()) fail(file, "plugins", "missing");
  if (!found->is_array()) {
    fail(file, "plugins", std::string("must be a list of package identifiers, not ") + found->type_name());
  }
  std::vector<std::string> plugins;
  std::unordered_map<std::string, std::size_t> firstIndex;
  // An empty list passes and gives no plug-ins; otherwise the manifest's order is kept.
  for (std::size_t index = 0; index < found->size(); ++index) {
    const nlohmann::json& entry = (*found)[index];
    const std::string where = "plugins[" + std::to_string(index) + "]";
    if (!entry.is_string())
      fail(file, where, std::string("must be a package identifier, not ") + entry.type_name());
    std::string id = entry.get<std::string>();
    if (!isPackageIdentifier(id)) {
      fail(file, where,
           jsonQuoted(id) +
               " is not a package identifier: a lower-case letter, then lower-case letters, digits "
               "and '_'");
    }
    // emplace leaves an existing entry alone, so previous holds the first index: for ["a","b","a"]
    // the error is at plugins[2] and names plugins[0]. The map takes a copy of id, which is moved
    // from only afterwards.
    if (const auto [previous, isNew] = firstIndex.emplace(id, index); !isNew) {
      fail(file, where,
           jsonQuoted(id) + " is listed twice (also plugins[" + std::to_string(previous->second) + "])");
    }
    plugins.push_back(std::move(id));
  }
  return plugins;
}

}  // namespace

Manifest parseManifest(std::string_view text, const std::filesystem::path& file) {
  const nlohmann::json document = parseDocument(text, file);
  if (!document.is_object()) {
    fail(file, "top level",
         std::string("must be an object with applicationId and plugins, not ") + document.type_name());
  }
  // Done before the required fields are looked up, so a misspelt "plugin" is reported by that name
  // and not as a missing "plugins".
  for (const auto& [field, value] : document.items()) {
    if (field != "applicationId" && field != "plugins") {
      fail(file, jsonQuoted(field), "unknown field; a manifest has applicationId and plugins only");
    }
  }
  // Braced initialisers run left to right, so a fault in applicationId is reported before one in
  // plugins.
  return Manifest{.applicationId = applicationIdOf(document, file), .plugins = pluginsOf(document, file)};
}

void requirePackages(const Manifest& manifest, const std::filesystem::path& file,
                     const std::filesystem::path& pluginsDirectory) {
  for (std::size_t index = 0; index < manifest.plugins.size(); ++index) {
    const std::string& id = manifest.plugins[index];
    // With an error code passed in, a lookup that fails, for example for lack of permission,
    // returns false and is reported as a missing package instead of throwing a filesystem error
    // without the manifest's name.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(pluginsDirectory / id / "register_platform.h", ignored)) {
      fail(file, "plugins[" + std::to_string(index) + "]",
           "no plug-in package " + jsonQuoted(id) + " in " + pluginsDirectory.string());
    }
  }
}

}  // namespace brisk::plugins::registrant

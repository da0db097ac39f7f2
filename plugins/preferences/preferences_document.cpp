#include "plugins/preferences/preferences_document.h"

#include <vector>

namespace brisk::plugins::preferences {
namespace {

using Json = nlohmann::json;

/// nlohmann's error for a number it cannot hold as a double.
constexpr int kNumberOverflowError = 406;

/// Stands in for the i-th out-of-range number while the file is parsed; never a key, as keys are
/// strings already. The NUL and the name make a clash with a real string all but impossible.
const std::string kPlaceholderPrefix = std::string("\0brisk-out-of-range-number-", 27);

/// Walks a file without building anything: checks the nesting and, when the parser stops, records where
/// and why.
class StructureCheck {
 public:
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool key(std::string&) { return true; }
  bool start_object(std::size_t) { return enter(); }
  bool start_array(std::size_t) { return enter(); }
  bool end_object() { return leave(); }
  bool end_array() { return leave(); }
  bool parse_error(std::size_t position, const std::string& token, const Json::exception& error) {
    _errorEnd = position;
    _errorToken = token;
    _errorId = error.id;
    return false;
  }

  bool tooDeep() const { return _tooDeep; }
  int errorId() const { return _errorId; }
  /// Where the token the parser stopped at begins in the input, and that token.
  std::size_t errorStart() const { return _errorEnd - std::min(_errorEnd, _errorToken.size()); }
  const std::string& errorToken() const { return _errorToken; }

 private:
  bool enter() {
    _tooDeep = ++_depth > kMaxNesting;
    return !_tooDeep;
  }
  bool leave() {
    --_depth;
    return true;
  }

  std::size_t _depth = 0;
  bool _tooDeep = false;
  std::size_t _errorEnd = 0;
  std::string _errorToken;
  int _errorId = 0;
};

/// How a placeholder string looks inside dump()'s output, up to its index.
const std::string& dumpedPlaceholderPrefix() {
  static const std::string dumped = [] {
    std::string text = Json(kPlaceholderPrefix).dump();
    text.pop_back();  // the closing quote
    return text;
  }();
  return dumped;
}

/// `value`'s JSON text with each placeholder put back as the number text it replaced.
std::string restoreNumbers(const Json& value, const std::vector<std::string>& numbers) {
  const std::string dumped = value.dump();
  const std::string& prefix = dumpedPlaceholderPrefix();
  std::string text;
  std::size_t copied = 0;
  for (std::size_t found; (found = dumped.find(prefix, copied)) != std::string::npos;) {
    const std::size_t digits = found + prefix.size();
    const std::size_t end = dumped.find('"', digits);
    text.append(dumped, copied, found - copied);
    text += numbers.at(std::stoul(dumped.substr(digits, end - digits)));
    copied = end + 1;
  }
  text.append(dumped, copied);
  return text;
}

}  // namespace

std::optional<PreferencesDocument> PreferencesDocument::parse(std::string_view text) {
  // The parser stops at a number it cannot hold. Each such number is swapped for a placeholder string
  // and the file checked again, so that one odd entry does not cost the others.
  std::string input(text);
  std::vector<std::string> numbers;
  for (;;) {
    StructureCheck check;
    if (Json::sax_parse(input, &check)) break;
    if (check.tooDeep() || check.errorId() != kNumberOverflowError ||
        numbers.size() == kMaxOutOfRangeNumbers ||
        input.compare(check.errorStart(), check.errorToken().size(), check.errorToken()) != 0) {
      return std::nullopt;
    }
    const std::string placeholder = Json(kPlaceholderPrefix + std::to_string(numbers.size())).dump();
    input.replace(check.errorStart(), check.errorToken().size(), placeholder);
    numbers.push_back(check.errorToken());
  }

  Json values = Json::parse(input);
  if (!values.is_object()) return std::nullopt;
  PreferencesDocument document;
  if (!numbers.empty()) {
    for (auto entry = values.begin(); entry != values.end();) {
      if (entry->dump().find(dumpedPlaceholderPrefix()) == std::string::npos) {
        ++entry;
        continue;
      }
      document._keptAsText.emplace(entry.key(), restoreNumbers(*entry, numbers));
      entry = values.erase(entry);
    }
  }
  document._values = std::move(values);
  return document;
}

const nlohmann::json* PreferencesDocument::find(const std::string& key) const {
  const auto found = _values.find(key);
  return found == _values.end() ? nullptr : &*found;
}

bool PreferencesDocument::contains(const std::string& key) const {
  return _values.contains(key) || _keptAsText.contains(key);
}

void PreferencesDocument::set(const std::string& key, nlohmann::json value) {
  _keptAsText.erase(key);
  _values[key] = std::move(value);
}

void PreferencesDocument::remove(const std::string& key) {
  _keptAsText.erase(key);
  _values.erase(key);
}

std::string PreferencesDocument::serialize() const {
  std::string text = _values.dump();
  for (const auto& [key, value] : _keptAsText) {
    text.pop_back();  // the closing brace
    if (text.size() > 1) text += ',';
    text += Json(key).dump() + ':' + value + '}';
  }
  return text + '\n';
}

}  // namespace brisk::plugins::preferences

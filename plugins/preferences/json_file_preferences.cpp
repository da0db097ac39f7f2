#include "plugins/preferences/json_file_preferences.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "plugins/preferences/atomic_file.h"

namespace brisk::plugins::preferences {

struct JsonFilePreferences::Document {
  nlohmann::json values = nlohmann::json::object();
};

namespace {

bool isValidUtf8(std::string_view text) {
  try {
    // dump() checks UTF-8 strictly; this is the same check the writer will make later.
    (void)nlohmann::json(std::string(text)).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

void requireUtf8(std::string_view text, std::string_view what) {
  if (!isValidUtf8(text)) throw std::invalid_argument(std::string(what) + " is not valid UTF-8");
}

nlohmann::json toJson(const PreferenceValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>) {
          if (!std::isfinite(v)) throw std::invalid_argument("preference value is not a finite number");
        } else if constexpr (std::is_same_v<T, std::string>) {
          requireUtf8(v, "preference value");
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          for (const std::string& item : v) requireUtf8(item, "preference value");
        }
        return v;
      },
      value);
}

std::optional<PreferenceValue> fromJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return json.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned:
      if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return json.get<std::int64_t>();
    case nlohmann::json::value_t::number_float:
      return json.get<double>();
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      std::vector<std::string> items;
      for (const nlohmann::json& item : json) {
        if (!item.is_string()) return std::nullopt;
        items.push_back(item.get<std::string>());
      }
      return items;
    }
    default:
      return std::nullopt;
  }
}

/// Removes `key` from `values` and returns what it held.
std::optional<nlohmann::json> take(nlohmann::json& values, const std::string& key) {
  auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  nlohmann::json previous = std::move(*found);
  values.erase(found);
  return previous;
}

/// Writes `values` to `file`; on failure puts `previous` back under `key` so memory matches the file.
void saveOrRestore(const std::filesystem::path& file, nlohmann::json& values, const std::string& key,
                   std::optional<nlohmann::json> previous) {
  try {
    writeFileAtomically(file, values.dump(2) + "\n");
  } catch (...) {
    values.erase(key);
    if (previous) values[key] = std::move(*previous);
    throw;
  }
}

std::string utcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::filesystem::path moveAside(const std::filesystem::path& file) {
  std::filesystem::path aside = file.string() + ".corrupt-" + utcTimestamp();
  for (int suffix = 2; std::filesystem::exists(aside); ++suffix) {
    aside = file.string() + ".corrupt-" + utcTimestamp() + "-" + std::to_string(suffix);
  }
  if (std::rename(file.c_str(), aside.c_str()) != 0) {
    throw std::runtime_error("preferences file " + file.string() +
                             " is corrupt and cannot be moved aside: " + std::strerror(errno));
  }
  return aside;
}

}  // namespace

JsonFilePreferences::JsonFilePreferences(std::filesystem::path file) : _file(std::move(file)) {}

JsonFilePreferences::~JsonFilePreferences() = default;

JsonFilePreferences::Document& JsonFilePreferences::loaded() {
  if (_document) return *_document;

  std::error_code ignored;
  if (!std::filesystem::exists(_file, ignored)) {
    _document = std::make_unique<Document>();
    return *_document;
  }
  std::ifstream stream(_file, std::ios::binary);
  if (!stream) {
    throw std::runtime_error("cannot read preferences file " + _file.string() + ": " + std::strerror(errno));
  }
  std::ostringstream contents;
  contents << stream.rdbuf();

  nlohmann::json values = nlohmann::json::parse(contents.str(), nullptr, /*allow_exceptions=*/false);
  if (!values.is_object()) {
    const std::filesystem::path aside = moveAside(_file);
    _document = std::make_unique<Document>();
    throw std::runtime_error("preferences file " + _file.string() + " is corrupt; moved it aside to " +
                             aside.string() + " and started empty");
  }
  _document = std::make_unique<Document>(Document{std::move(values)});
  return *_document;
}

std::optional<PreferenceValue> JsonFilePreferences::value(std::string_view key) {
  requireUtf8(key, "preference key");
  std::lock_guard lock(_mutex);
  const nlohmann::json& values = loaded().values;
  auto found = values.find(std::string(key));
  if (found == values.end()) return std::nullopt;
  return fromJson(*found);
}

void JsonFilePreferences::setValue(std::string_view key, const PreferenceValue& value) {
  requireUtf8(key, "preference key");
  nlohmann::json json = toJson(value);
  std::lock_guard lock(_mutex);
  nlohmann::json& values = loaded().values;
  const std::string name(key);
  std::optional<nlohmann::json> previous = take(values, name);
  values[name] = std::move(json);
  saveOrRestore(_file, values, name, std::move(previous));
}

void JsonFilePreferences::remove(std::string_view key) {
  requireUtf8(key, "preference key");
  std::lock_guard lock(_mutex);
  nlohmann::json& values = loaded().values;
  const std::string name(key);
  std::optional<nlohmann::json> previous = take(values, name);
  if (!previous) return;
  saveOrRestore(_file, values, name, std::move(previous));
}

}  // namespace brisk::plugins::preferences

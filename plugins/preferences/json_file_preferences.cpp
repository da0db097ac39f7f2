#include "plugins/preferences/json_file_preferences.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "plugins/preferences/file_lock.h"
#include "plugins/preferences/preferences_document.h"
#include "plugins/preferences/preferences_file.h"

namespace brisk::plugins::preferences {

struct JsonFilePreferences::Loaded {
  PreferencesDocument document;
  /// The file's contents the document was read from or last written as; nullopt when there was no file.
  std::optional<std::string> contents;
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

std::filesystem::path lockFileOf(const std::filesystem::path& target) {
  return target.string() + ".lock";
}

}  // namespace

JsonFilePreferences::JsonFilePreferences(std::filesystem::path file, AtomicWriteObserver observer)
    : _file(std::move(file)), _observer(std::move(observer)) {}

JsonFilePreferences::~JsonFilePreferences() = default;

void JsonFilePreferences::removeStaleTemporaries(const std::filesystem::path& target, bool lockHeld) {
  if (_temporariesChecked) return;
  _temporariesChecked = true;
  if (temporaryFilesOf(target).empty()) return;
  // Only with the lock held is no other writer half-way through one of these. Tidying is best effort:
  // where the lock cannot be had, neither could the files be removed.
  std::optional<FileLock> lock;
  try {
    if (!lockHeld) lock.emplace(lockFileOf(target));
  } catch (const std::runtime_error&) {
    return;
  }
  for (const std::filesystem::path& temporary : temporaryFilesOf(target)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
}

JsonFilePreferences::Loaded& JsonFilePreferences::refresh(const std::filesystem::path& target,
                                                          bool lockHeld) {
  // The file is read whole each time and compared with what the document came from. What stat() tells
  // cannot stand in for that: file times move in ticks and a freed inode is reused at once, so another
  // process's same-size write within one tick can leave every field as it was, and this store would
  // then write its stale document over that process's key.
  std::optional<std::string> contents = readContents(target);
  if (_loaded && contents == _loaded->contents) return *_loaded;
  if (!contents) {
    _loaded = std::make_unique<Loaded>();
    return *_loaded;
  }
  if (std::optional<PreferencesDocument> document = PreferencesDocument::parse(*contents)) {
    _loaded = std::make_unique<Loaded>(Loaded{std::move(*document), std::move(contents)});
    return *_loaded;
  }

  // Corrupt. Moving it aside under the lock makes sure it is still the file that was read, and not one
  // a writer has put in its place since.
  std::optional<FileLock> lock;
  if (!lockHeld) lock.emplace(lockFileOf(target));
  if (readContents(target) != contents) return refresh(target, /*lockHeld=*/true);
  const std::filesystem::path aside = moveAside(target);
  _loaded = std::make_unique<Loaded>();
  throw std::runtime_error("preferences file " + target.string() + " is corrupt; moved it aside to " +
                           aside.string() + " and started empty");
}

void JsonFilePreferences::change(const std::function<bool(PreferencesDocument&)>& edit) {
  const std::filesystem::path target = resolveSymlinks(_file);
  requireReplaceable(target);
  createPrivateDirectories(target.parent_path());
  FileLock lock(lockFileOf(target));
  removeStaleTemporaries(target, /*lockHeld=*/true);
  Loaded& loaded = refresh(target, /*lockHeld=*/true);
  if (!edit(loaded.document)) return;
  std::string contents = loaded.document.serialize();
  std::optional<std::string> unsynced;
  try {
    unsynced = writeFileAtomically(target, contents, _observer);
  } catch (...) {
    // The document no longer matches the file: read the file again next time.
    _loaded.reset();
    throw;
  }
  loaded.contents = std::move(contents);
  // The new file is in place and every reader sees it, so the change stands; only a crash before the
  // system writes the directory out could still bring the old file back.
  if (unsynced) {
    std::fprintf(stderr, "brisk: saved the preferences in %s, but %s: a crash soon could lose the change\n",
                 target.c_str(), unsynced->c_str());
  }
}

std::optional<PreferenceValue> JsonFilePreferences::value(std::string_view key) {
  requireUtf8(key, "preference key");
  std::lock_guard lock(_mutex);
  const std::filesystem::path target = resolveSymlinks(_file);
  removeStaleTemporaries(target, /*lockHeld=*/false);
  const nlohmann::json* found = refresh(target, /*lockHeld=*/false).document.find(std::string(key));
  if (found == nullptr) return std::nullopt;
  return fromJson(*found);
}

void JsonFilePreferences::setValue(std::string_view key, const PreferenceValue& value) {
  requireUtf8(key, "preference key");
  nlohmann::json json = toJson(value);
  const std::string name(key);
  std::lock_guard lock(_mutex);
  change([&](PreferencesDocument& document) {
    document.set(name, std::move(json));
    return true;
  });
}

void JsonFilePreferences::remove(std::string_view key) {
  requireUtf8(key, "preference key");
  const std::string name(key);
  std::lock_guard lock(_mutex);
  // Nothing to remove from a file that is not there, and no reason to create its directory and lock.
  std::error_code ignored;
  if (!std::filesystem::exists(resolveSymlinks(_file), ignored)) return;
  change([&](PreferencesDocument& document) {
    if (!document.contains(name)) return false;
    document.remove(name);
    return true;
  });
}

}  // namespace brisk::plugins::preferences

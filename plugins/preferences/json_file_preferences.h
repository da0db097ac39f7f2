#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "plugins/preferences/preferences.h"

namespace brisk::plugins::preferences {

/// Preferences kept as one JSON object in a file, written atomically with mode 0600 on every change.
///
/// The file is read on first use, never at construction. A file that does not parse as a JSON object
/// is moved aside to `<file>.corrupt-<UTC time>` and reported once as std::runtime_error; the store
/// then starts empty. It is never overwritten in place. Entries of other JSON types are kept as they
/// are. Safe to use from several threads; between processes the last writer wins.
class JsonFilePreferences final : public Preferences {
 public:
  explicit JsonFilePreferences(std::filesystem::path file);
  ~JsonFilePreferences() override;

  const std::filesystem::path& file() const { return _file; }

  std::optional<PreferenceValue> value(std::string_view key) override;
  void setValue(std::string_view key, const PreferenceValue& value) override;
  void remove(std::string_view key) override;

 private:
  struct Document;

  Document& loaded();

  std::filesystem::path _file;
  std::mutex _mutex;
  std::unique_ptr<Document> _document;
};

}  // namespace brisk::plugins::preferences

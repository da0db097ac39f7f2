#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "plugins/preferences/atomic_file.h"
#include "plugins/preferences/preferences.h"

namespace brisk::plugins::preferences {

class PreferencesDocument;

/// Preferences kept as one JSON object in a file, written atomically (mode 0600, compact) on every
/// change.
///
/// Several processes may share the file. A change takes an exclusive flock on `<file>.lock` beside the
/// file, reads what is on disk, applies its one key and writes the result, so only the same key written
/// twice has a last writer. A read sees the file as it is now: it reads the file whole and parses it again
/// when the contents differ from what it last read or wrote. A change whose file is in place but whose
/// directory cannot be synced stands, and says so on stderr in one line.
///
/// When the file is a symbolic link, writes go through to the file it leads to and the link stays: a
/// user who keeps settings elsewhere and links them in expects the link to keep working. A directory, a
/// FIFO or another non-regular file in its place is an error on every call and is left alone. So is a
/// read-only file on every change.
///
/// The file is read on first use, never at construction; that first use also removes temporary files
/// that killed writers left. A file that is not one JSON object, or nests deeper than kMaxNesting, is
/// corrupt: it is moved aside to `<file>.corrupt-<UTC time>` and reported once as std::runtime_error,
/// and the store starts empty. Entries of other JSON types, numbers beyond a double's range included,
/// are kept as they are. Safe to use from several threads.
class JsonFilePreferences final : public Preferences {
 public:
  /// `observer`, when set, is told the steps of each write (for tests that stop a writer at one).
  explicit JsonFilePreferences(std::filesystem::path file, AtomicWriteObserver observer = {});
  ~JsonFilePreferences() override;

  const std::filesystem::path& file() const { return _file; }

  std::optional<PreferenceValue> value(std::string_view key) override;
  void setValue(std::string_view key, const PreferenceValue& value) override;
  void remove(std::string_view key) override;

 private:
  struct Loaded;

  /// Brings the loaded document up to date with `target` and returns it. `lockHeld`: the caller holds
  /// the file's lock; otherwise it is taken only to move a corrupt file aside or remove stale temporaries.
  Loaded& refresh(const std::filesystem::path& target, bool lockHeld);
  void removeStaleTemporaries(const std::filesystem::path& target, bool lockHeld);
  /// Applies `edit` to what is on disk and writes the result, all under the file's lock. `edit` returns
  /// false when it changed nothing, and then nothing is written.
  void change(const std::function<bool(PreferencesDocument&)>& edit);

  std::filesystem::path _file;
  AtomicWriteObserver _observer;
  std::mutex _mutex;
  std::unique_ptr<Loaded> _loaded;
  bool _temporariesChecked = false;
};

}  // namespace brisk::plugins::preferences

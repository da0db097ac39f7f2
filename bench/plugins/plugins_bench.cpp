// Costs of the plug-in layer: registration at start-up, and the preferences store's reads, durable
// writes and first load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "plugins/plugin_registrant.h"
#include "plugins/preferences/json_file_preferences.h"

namespace {

using brisk::plugins::preferences::JsonFilePreferences;

// Creates a directory of its own and deletes it with its contents at the end of the scope. Declare
// it before the store that writes there: locals are destroyed in reverse order, so the store goes
// first.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brisk-plugins-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, hence the writable string.
    _path = ::mkdtemp(pattern.data());
  }
  ~ScratchDirectory() { std::filesystem::remove_all(_path); }
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Stores "key 0" up to "key keys-1", with one setValue() call for each.
void fill(JsonFilePreferences& preferences, int keys) {
  for (int index = 0; index < keys; ++index) {
    preferences.setValue("key " + std::to_string(index), "value " + std::to_string(index));
  }
}

void registerAllPlugins(benchmark::State& state) {
  ScratchDirectory directory;
  ::setenv("XDG_CONFIG_HOME", directory.path().c_str(), 1);
  for (auto _ : state) brisk::plugins::PluginRegistrant::register_();
}
BENCHMARK(registerAllPlugins);

void readPreference(benchmark::State& state) {
  ScratchDirectory directory;
  JsonFilePreferences preferences(directory.path() / "preferences.json");
  fill(preferences, static_cast<int>(state.range(0)));
  // With 10 keys the fill stores "key 0" to "key 9", so "key 7" is found at both sizes.
  for (auto _ : state) benchmark::DoNotOptimize(preferences.value("key 7"));
}
BENCHMARK(readPreference)->Arg(10)->Arg(1000);

/// Each write renames a synced file into place and syncs the directory, so disk latency dominates.
void writePreference(benchmark::State& state) {
  ScratchDirectory directory;
  JsonFilePreferences preferences(directory.path() / "preferences.json");
  fill(preferences, static_cast<int>(state.range(0)));
  std::int64_t count = 0;
  // Counting up gives each write a value that differs from the one before, so none repeats what is
  // already stored.
  for (auto _ : state) preferences.setValue("counter", ++count);
}
BENCHMARK(writePreference)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void firstLoad(benchmark::State& state) {
  ScratchDirectory directory;
  const auto file = directory.path() / "preferences.json";
  {
    // This store ends with its block, before timing starts, which leaves the file as the source
    // for the stores in the loop.
    JsonFilePreferences preferences(file);
    fill(preferences, static_cast<int>(state.range(0)));
  }
  for (auto _ : state) {
    JsonFilePreferences preferences(file);
    // Reading a value is part of the measurement: it needs the file's contents even if
    // construction alone does not load them.
    benchmark::DoNotOptimize(preferences.value("key 0"));
  }
}
BENCHMARK(firstLoad)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

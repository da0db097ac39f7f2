#pragma once

#include <cstdint>
#include <string>

namespace brisk::testing {

/// Direct access to the user defaults, past the store under test, for what only other programs write.

/// Writes entries that the store does not hold into `domain`: "date" (a date), "data" (bytes),
/// "dictionary", "numbers" (an array of numbers) and "huge" (an unsigned integer above the largest int64).
void writeForeignEntries(const std::string& domain);

/// How many entries `domain` holds (0 when it does not exist).
std::size_t entryCount(const std::string& domain);

/// Removes `domain` with everything in it.
void removeDomain(const std::string& domain);

/// Whether the application object exists: it connects to the window server when it is created.
bool applicationExists();

}  // namespace brisk::testing

#pragma once

namespace brisk {

/// Adopts the locale the user's environment names (LC_ALL, LC_CTYPE and the other LC_ variables, LANG)
/// for the C library, as desktop programs do at start: character handling and the messages of the system
/// and its libraries follow it. The toolkit's own texts and numbers do not depend on it. When the named
/// locale is not installed, says so on stderr in one line and keeps the "C" locale. Call it once, first
/// thing in the process, before any other thread starts.
void adoptUserLocale();

}  // namespace brisk

#pragma once

typedef struct _PangoFontMap PangoFontMap;

namespace brisk {

/// The font map that lays out and draws text on this thread, and that fonts are looked up in: on Apple
/// platforms Core Text's, elsewhere fontconfig's. Throws std::runtime_error when it cannot be made.
PangoFontMap* sharedFontMap();

}  // namespace brisk

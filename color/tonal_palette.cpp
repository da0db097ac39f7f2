/*
 * Looks up a tone and claims its cache slot in one step, calling the solver only when the slot is
 * new.
 */
#include "color/tonal_palette.h"

#include "color/hct_solver.h"

namespace brisk::color {

Argb TonalPalette::tone(double tone) const {
  const auto [entry, inserted] = _cache.try_emplace(tone, 0);
  if (inserted) entry->second = solveHct(_hue, _chroma, tone);
  return entry->second;
}

}  // namespace brisk::color

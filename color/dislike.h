#pragma once

#include "color/hct.h"

namespace brisk::color {

/// True for the dark yellow-greens people widely find unpleasant: hue 90–111, chroma above 16 and tone
/// below 65 (each rounded to a whole number first).
bool isDisliked(const Hct& hct);

/// A disliked colour lightened to tone 70, where it reads as a pleasant yellow-green; others unchanged.
Hct fixIfDisliked(const Hct& hct);

}  // namespace brisk::color

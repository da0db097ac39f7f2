#pragma once

namespace brisk::color {

/// Contrast ratio (1–21) between two tones (L*, clamped to 0–100), as (Ylight + 5) / (Ydark + 5).
double ratioOfTones(double toneA, double toneB);

/// The darkest tone that is lighter than `tone` (0–100) with at least `ratio` (1–21) contrast, or −1 when no
/// tone up to 100 reaches it. Errs 0.4 lighter so that rounding to 8 bits keeps the ratio.
double lighter(double tone, double ratio);

/// The lightest tone that is darker than `tone` (0–100) with at least `ratio` (1–21) contrast, or −1 when no
/// tone down to 0 reaches it. Errs 0.4 darker so that rounding to 8 bits keeps the ratio.
double darker(double tone, double ratio);

/// lighter(), or 100 when the ratio cannot be reached.
double lighterUnsafe(double tone, double ratio);

/// darker(), or 0 when the ratio cannot be reached.
double darkerUnsafe(double tone, double ratio);

}  // namespace brisk::color

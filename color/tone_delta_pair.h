#pragma once

namespace brisk::color {

struct DynamicColor;

/// Which member of a pair sits closer to the background.
enum class TonePolarity {
  darker,   ///< role A is darker than role B
  lighter,  ///< role A is lighter than role B
  nearer,   ///< role A is nearer the background's tone than role B
};

/// Two roles whose tones must stay at least `delta` apart as contrast changes, e.g. a container and
/// the role drawn beside it.
struct ToneDeltaPair {
  const DynamicColor* roleA = nullptr;
  const DynamicColor* roleB = nullptr;
  double delta = 0.0;  ///< Minimum tone difference, L* units.
  TonePolarity polarity = TonePolarity::nearer;
  /// Keep both roles on the same side of the 50–59 band that reads neither light nor dark.
  bool stayTogether = false;
};

}  // namespace brisk::color

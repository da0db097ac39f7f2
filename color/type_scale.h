#pragma once

namespace brisk::color {

/// One text style of the type scale.
struct TypeStyle {
  double size;           ///< Font size, logical pixels.
  double lineHeight;     ///< Line height, logical pixels.
  double letterSpacing;  ///< Extra space between letters, logical pixels.
  int weight = 400;      ///< Font weight, 100–900.
};

/// The fifteen text styles of a Material type scale.
struct TypeScale {
  TypeStyle displayLarge, displayMedium, displaySmall;
  TypeStyle headlineLarge, headlineMedium, headlineSmall;
  TypeStyle titleLarge, titleMedium, titleSmall;
  TypeStyle labelLarge, labelMedium, labelSmall;
  TypeStyle bodyLarge, bodyMedium, bodySmall;
};

/// The Material 3 type scale of 2021.
inline constexpr TypeScale kTypeScale2021 = {
    .displayLarge = {57, 64, -0.25},
    .displayMedium = {45, 52, 0},
    .displaySmall = {36, 44, 0},
    .headlineLarge = {32, 40, 0},
    .headlineMedium = {28, 36, 0},
    .headlineSmall = {24, 32, 0},
    .titleLarge = {22, 28, 0},
    .titleMedium = {16, 24, 0.15, 500},
    .titleSmall = {14, 20, 0.1, 500},
    .labelLarge = {14, 20, 0.1, 500},
    .labelMedium = {12, 16, 0.5, 500},
    .labelSmall = {11, 16, 0.5, 500},
    .bodyLarge = {16, 24, 0.5},
    .bodyMedium = {14, 20, 0.25},
    .bodySmall = {12, 16, 0.4},
};

}  // namespace brisk::color

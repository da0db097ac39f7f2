/*
 * Checks the proportions inside each group of the type scale, then a handful of its exact values.
 */
#include "color/type_scale.h"

#include <gtest/gtest.h>

namespace brisk::color {
namespace {

TEST(ColorTypeScale, each_group_shrinks_from_large_to_small_with_room_between_lines) {
  const TypeScale& scale = kTypeScale2021;
  // Each row must run large, medium, small, because the loop compares neighbours by position.
  const TypeStyle groups[][3] = {
      {scale.displayLarge, scale.displayMedium, scale.displaySmall},
      {scale.headlineLarge, scale.headlineMedium, scale.headlineSmall},
      {scale.titleLarge, scale.titleMedium, scale.titleSmall},
      {scale.labelLarge, scale.labelMedium, scale.labelSmall},
      {scale.bodyLarge, scale.bodyMedium, scale.bodySmall},
  };
  for (const auto& group : groups) {
    EXPECT_GT(group[0].size, group[1].size);
    EXPECT_GT(group[1].size, group[2].size);
    for (const TypeStyle& style : group) EXPECT_GT(style.lineHeight, style.size);
  }
}

TEST(ColorTypeScale, medium_weight_titles_and_labels_and_the_styles_the_app_reads_match_the_2021_scale) {
  // Weight is not uniform within a group: the large title is 400 while the medium one is 500.
  EXPECT_EQ(kTypeScale2021.titleLarge.weight, 400);
  EXPECT_EQ(kTypeScale2021.titleMedium.weight, 500);
  EXPECT_EQ(kTypeScale2021.labelSmall.weight, 500);
  EXPECT_EQ(kTypeScale2021.bodyMedium.weight, 400);
  // Exact comparison works here because 28, 36 and 0.25 have exact binary representations.
  EXPECT_EQ(kTypeScale2021.headlineMedium.size, 28.0);
  EXPECT_EQ(kTypeScale2021.headlineMedium.lineHeight, 36.0);
  EXPECT_EQ(kTypeScale2021.bodyMedium.letterSpacing, 0.25);
}

}  // namespace
}  // namespace brisk::color

/*
 * Uses a cache of two entries and a factory that counts its calls to check that a hit makes
 * nothing and renews its entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "paint/recently_used_p.h"

namespace brisk {
namespace {

TEST(RecentlyUsed, makes_a_value_once_and_forgets_the_least_recently_used_first) {
  RecentlyUsed<int, std::string, 2> kept;
  int made = 0;
  const auto make = [&made](int key) {
    ++made;
    return std::to_string(key);
  };
  EXPECT_EQ(kept.find(1, make), "1");
  EXPECT_EQ(kept.find(2, make), "2");
  // This hit decides the eviction below: by order of insertion, 1 would go instead of 2.
  EXPECT_EQ(kept.find(1, make), "1") << "kept";
  EXPECT_EQ(made, 2);
  // 2 is now the least recently used, and makes room for 3.
  EXPECT_EQ(kept.find(3, make), "3");
  EXPECT_EQ(kept.find(1, make), "1");
  EXPECT_EQ(made, 3);
  EXPECT_EQ(kept.find(2, make), "2");
  EXPECT_EQ(made, 4) << "2 was made again";
}

}  // namespace
}  // namespace brisk

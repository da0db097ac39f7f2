// The Apple sides' tests run with the user defaults in a temporary home.

#include <gtest/gtest.h>

#include "defaults_home.h"

int main(int argc, char** argv) {
  return brisk::testing::runWithTemporaryDefaults(argv, [&] {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
  });
}

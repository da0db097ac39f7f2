#pragma once

#include <cstdio>
#include <cstdlib>

/// Checks a programmer error in every build type. The message should say what to do instead.
#define BRISK_ASSERT(condition, message)                                                                     \
  do {                                                                                                       \
    if (!(condition)) {                                                                                      \
      std::fprintf(stderr, "brisk: assertion failed: %s\n  %s\n  at %s:%d\n", #condition, message, __FILE__, \
                   __LINE__);                                                                                \
      std::abort();                                                                                          \
    }                                                                                                        \
  } while (false)

// Linked into test programs whose views outlive the build that made them: under the address sanitizer,
// a read of a frame that has returned is reported instead of passing by luck.

// GCC says it checks addresses with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISK_CHECKS_ADDRESSES
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRISK_CHECKS_ADDRESSES
#endif

#ifdef BRISK_CHECKS_ADDRESSES
extern "C" const char* __asan_default_options() {
  return "detect_stack_use_after_return=1";
}
#endif

// Compiled into each program of the Linux check that runs GNUstep.

// GCC says it checks addresses with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISK_CHECKS_LEAKS
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRISK_CHECKS_LEAKS
#endif

#ifdef BRISK_CHECKS_LEAKS
// GNUstep's Objective-C runtime and Foundation keep their class tables and caches for the life of the
// process and never free them; every program that sends a message would otherwise fail the leak check.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libobjc.so\nleak:libgnustep-base.so\nleak:libgnustep-gui.so\n";
}
#endif

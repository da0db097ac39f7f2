// Fontconfig keeps its font configuration for the life of the process; freeing it while Pango still holds
// fonts is not allowed, so the leak checker is told to expect it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

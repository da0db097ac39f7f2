// Fontconfig keeps its font configuration for the life of the process (Pango holds fonts from it), so the
// leak checker is told to expect that block.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

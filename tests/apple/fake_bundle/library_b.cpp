// The library that the fake bundle's other library loads.
int fakeBundleB() {
  return 2;
}

// The library that the fake bundle's program loads, and that loads library_b.
int fakeBundleB();

int fakeBundleA() {
  return fakeBundleB() + 1;
}

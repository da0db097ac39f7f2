// The fake bundle's program: loads library_a, which loads library_b.
int fakeBundleA();

int main() {
  return fakeBundleA() == 3 ? 0 : 1;
}

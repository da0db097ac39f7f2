#include <gtest/gtest.h>

#include "test_views.h"

namespace brisk::test {
namespace {

TEST(ElementTest, ViewsCanBeCompileTimeConstants) {
  static constexpr Probe kProbe("constant");
  static_assert(kProbe.key() == Key());
  const Child child = kProbe;
  EXPECT_EQ(child.get(), &kProbe) << "a named constant is referred to, not copied";
}

TEST(ElementTest, ATemporaryViewIsOwnedByItsHandle) {
  const Child child = Probe("temporary");
  ASSERT_TRUE(child);
  const View& view = *child;
  EXPECT_EQ(typeid(view), typeid(Probe));
}

TEST(ElementTest, CanUpdateNeedsTheSameTypeAndKey) {
  const Probe plain("a");
  const Probe keyed("a", Key(1));
  const Probe otherKey("a", Key(2));
  const Wrapper wrapper{Child()};
  EXPECT_TRUE(Element::canReuse(plain, Probe("b")));
  EXPECT_TRUE(Element::canReuse(keyed, Probe("b", Key(1))));
  EXPECT_FALSE(Element::canReuse(keyed, otherKey));
  EXPECT_FALSE(Element::canReuse(plain, keyed));
  EXPECT_FALSE(Element::canReuse(plain, wrapper));
}

TEST(ElementTest, KeysFromEqualNamesAreEqual) {
  static_assert(Key("row") == Key("row"));
  static_assert(Key("row") != Key("column"));
  static_assert(Key(3) == Key(3));
  static_assert(!Key().present());
}

TEST(ElementTest, UnmountingTearsDownTheSubtree) {
  Harness h;
  // Child(...) spelled out: a view built from a prvalue of its own type would just be that view.
  h.mount(Wrapper(Child(Wrapper(Probe("leaf")))));
  Element* leaf = h.find<Probe>();
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->depth(), 2);
  h.root->unmount();
  EXPECT_FALSE(h.root->mounted());
  h.root.reset();
}

}  // namespace
}  // namespace brisk::test

#include <gtest/gtest.h>

#include "test_views.h"

namespace brisk::testing {
namespace {

TEST(ElementTest, views_can_be_compile_time_constants_that_a_handle_refers_to_when_asked_to) {
  static constexpr Probe kProbe("constant");
  static_assert(kProbe.key() == Key());
  const Child child = Child::constant(kProbe);
  EXPECT_EQ(child.get(), &kProbe) << "a constant is referred to in place";
}

TEST(ElementTest, a_handle_owns_its_view_whether_named_or_temporary) {
  const Probe named("named");
  const Child fromName = named;
  ASSERT_TRUE(fromName);
  EXPECT_NE(fromName.get(), &named) << "a named view is copied, so the handle may outlive it";
  const View& copy = *fromName;
  EXPECT_EQ(typeid(copy), typeid(Probe));

  const Child fromTemporary = Probe("temporary");
  ASSERT_TRUE(fromTemporary);
  const View& moved = *fromTemporary;
  EXPECT_EQ(typeid(moved), typeid(Probe));
}

/// Builds around a named local, as builds do; the local is gone by the time the probe's element builds.
class LocalLabel final : public StatelessView {
 public:
  Child build(BuildContext&) const override {
    const Probe label("local");
    return Wrapper(label);
  }
};

TEST(ElementTest, a_build_may_return_views_made_from_its_named_locals) {
  // Under the address sanitizer (stack_use_after_return.cpp turns that check on) a handle that referred
  // to the local would be reported here; without it, it reads a dead frame.
  Harness h;
  h.mount(LocalLabel());
  EXPECT_EQ(h.log.entries, std::vector<std::string>{"local"});
  ASSERT_NE(h.find<Probe>(), nullptr);
  const View& shown = h.find<Probe>()->view();
  EXPECT_EQ(typeid(shown), typeid(Probe));
}

TEST(ElementTest, can_update_needs_the_same_type_and_key) {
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

TEST(ElementTest, keys_from_equal_names_are_equal) {
  static_assert(Key("row") == Key("row"));
  static_assert(Key("row") != Key("column"));
  static_assert(Key(3) == Key(3));
  static_assert(!Key().present());
}

TEST(ElementTest, unmounting_tears_down_the_subtree) {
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
}  // namespace brisk::testing

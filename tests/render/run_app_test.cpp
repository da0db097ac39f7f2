// Starting an application, and what happens when a build fails.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/stateless_view.h"
#include "examples/plain_counter.h"
#include "host/headless/headless_host.h"
#include "render/align.h"
#include "render/error_box.h"
#include "render/fixed_size.h"
#include "testing/node_lookup.h"

namespace brisk {
namespace {

TEST(RunAppTest, run_app_returns_at_once_and_the_loop_attaches_then_paints) {
  HeadlessHost host({400, 300});
  // Attaching waits for the loop, so the view has static storage and outlives the call that hands
  // it over.
  static constexpr examples::PlainCounter kApp;
  runApplication(kApp);

  EXPECT_FALSE(host.viewTree().attached()) << "nothing is built before the loop runs";
  EXPECT_EQ(host.viewTree().buildCount(), 0u);
  EXPECT_EQ(host.frameCount(), 0);

  host.pump();
  EXPECT_TRUE(host.viewTree().attached());
  EXPECT_EQ(host.frameCount(), 1);
  EXPECT_NE(testing::findNode(host.viewTree().rootNode(), "0"), nullptr);
}

/// Throws from its build while `gFail` is set.
bool gFail = true;
// The class name is part of the test, which looks for it in the error report.
class Fragile final : public StatelessView {
 public:
  Child build(BuildContext&) const override {
    if (gFail) throw std::logic_error("no coffee");
    return FixedSize(10, 10);
  }
};

// Gives the test something it can rebuild on demand, since the stateless child has no setState of
// its own.
class Holder final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};
class HolderState final : public State<Holder> {
 public:
  // Centred in 400 by 300, the box spans x 150 to 250 and y 100 to 200. So (200, 150) is inside it
  // and (10, 10) is outside.
  Child build(BuildContext&) override { return Center(FixedSize(100, 100, Fragile())); }
  void poke() {
    // The edit is empty because only the rebuild matters: it makes a new child view, whose build
    // reads the flag again.
    setState([] {});
  }
};
std::shared_ptr<StateBase> Holder::createState() const {
  return std::make_shared<HolderState>();
}

TEST(RunAppTest, a_build_that_throws_paints_the_error_box_and_later_frames_still_work) {
  HeadlessHost host({400, 300});
  // The test leaves the flag false, so it is set here for the sake of repeated runs in one
  // process.
  gFail = true;
  ::testing::internal::CaptureStderr();
  host.viewTree().attach(Holder());
  host.pump();
  const std::string report = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(report.find("Fragile"), std::string::npos) << report;
  EXPECT_NE(report.find("no coffee"), std::string::npos) << report;
  EXPECT_EQ(host.pixel(200, 150), ErrorBox::kBackground) << "the error box stands where the subtree would";
  EXPECT_EQ(host.pixel(10, 10), Color(0xFFFFFFFF)) << "the rest of the window is untouched";

  gFail = false;
  // Looks exactly two levels below the root and keeps the last element visited. The dynamic_cast
  // to a reference throws std::bad_cast if that is not a stateful element, so an extra wrapper
  // around the attached view would break this lookup.
  auto& holder = static_cast<HolderState&>(dynamic_cast<StatefulViewElement&>(*[&] {
                                             Element* found = nullptr;
                                             host.viewTree().rootElement()->visitChildren([&](Element& e) {
                                               e.visitChildren([&](Element& f) { found = &f; });
                                             });
                                             return found;
                                           }())
                                               .state());
  holder.poke();
  host.pump();
  EXPECT_NE(host.pixel(200, 150), ErrorBox::kBackground) << "a later good build replaces the error box";
}

}  // namespace
}  // namespace brisk

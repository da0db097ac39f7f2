// The order in which keys reach the view tree while screen readers are asked about each first, on a clock
// the test moves: one key at a time, a consumed key never, nothing before its bound runs out, and a stuck
// registry costs one bound rather than one bound a key.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "host/atspi/key_offers.h"

namespace brisk::atspi {
namespace {

using namespace std::chrono_literals;

constexpr Duration kBound = 1500ms;

class KeyOffersTest : public ::testing::Test {
 protected:
  struct Sent {
    std::string key;
    std::function<void(KeyAnswer)> answered;
  };

  /// Offers the key named by one letter, recording the letter when it reaches the tree.
  void offer(char name) {
    keys.offer({.keysym = static_cast<std::uint32_t>(name)}, [this, name] { delivered += name; });
  }
  /// The letters offered to the registry, in order.
  std::string offered() const {
    std::string names;
    for (const Sent& offer : sent) names += offer.key;
    return names;
  }
  void answer(std::size_t offer, KeyAnswer answer) { sent.at(offer).answered(answer); }
  void advance(Duration duration) {
    now += duration;
    scheduler.runDueTimers();
  }

  TimePoint now{std::chrono::hours(1)};
  Scheduler scheduler{[this] { return now; }};
  std::vector<Sent> sent;
  std::string delivered;
  KeyOffers keys{scheduler, kBound, [this](const DeviceKey& key, std::function<void(KeyAnswer)> answered) {
                   sent.push_back({std::string(1, static_cast<char>(key.keysym)), std::move(answered)});
                 }};
};

TEST_F(KeyOffersTest, without_screen_readers_keys_are_delivered_at_once_and_offered_to_nobody) {
  offer('a');
  offer('b');
  EXPECT_EQ(delivered, "ab");
  EXPECT_TRUE(sent.empty());
}

TEST_F(KeyOffersTest, keys_are_offered_one_at_a_time_in_order_and_a_consumed_key_is_never_delivered) {
  keys.setListening(true);
  offer('a');
  offer('b');
  offer('c');
  EXPECT_EQ(offered(), "a") << "the others wait behind it";
  answer(0, KeyAnswer::consumed);
  EXPECT_EQ(delivered, "");
  EXPECT_EQ(offered(), "ab");
  answer(1, KeyAnswer::passed);
  EXPECT_EQ(delivered, "b");
  answer(2, KeyAnswer::passed);
  EXPECT_EQ(delivered, "bc");

  // A key offered while accessibility turns off waits behind those before it, then goes the same way.
  offer('d');
  keys.setListening(false);
  offer('e');
  EXPECT_EQ(delivered, "bc");
  answer(3, KeyAnswer::passed);
  EXPECT_EQ(delivered, "bcd");
  answer(4, KeyAnswer::passed);
  EXPECT_EQ(delivered, "bcde");
  EXPECT_EQ(offered(), "abcde");
  offer('f');
  EXPECT_EQ(delivered, "bcdef") << "and then keys go straight to the tree";
}

TEST_F(KeyOffersTest, a_stuck_registry_holds_keys_for_one_bound_and_later_keys_not_at_all) {
  keys.setListening(true);
  offer('a');
  offer('b');
  advance(kBound - 1ms);
  EXPECT_EQ(delivered, "") << "nothing before the bound runs out";
  EXPECT_EQ(offered(), "a");
  advance(1ms);
  EXPECT_EQ(delivered, "ab") << "the held key and those queued behind it, at once";
  EXPECT_EQ(offered(), "ab") << "still offered, in order, for a screen reader that wakes up";

  offer('c');
  offer('d');
  EXPECT_EQ(delivered, "abcd") << "with no time passing: later keys do not wait";
  EXPECT_EQ(offered(), "abcd");

  // Answers that come too late (the given-up key's, or one after the bound) do not make keys wait again,
  // and a late consumed answer takes nothing back.
  advance(kBound);
  answer(0, KeyAnswer::consumed);
  answer(2, KeyAnswer::passed);
  answer(3, KeyAnswer::none);
  offer('e');
  EXPECT_EQ(delivered, "abcde");
}

TEST_F(KeyOffersTest, keys_wait_again_once_the_registry_answers_within_the_bound) {
  keys.setListening(true);
  offer('a');
  advance(kBound);
  offer('b');
  advance(kBound - 1ms);
  answer(1, KeyAnswer::consumed);  // in time, though nobody waited: b was delivered already
  EXPECT_EQ(delivered, "ab");
  offer('c');
  EXPECT_EQ(delivered, "ab") << "c waits for its answer";
  answer(2, KeyAnswer::consumed);
  offer('d');
  answer(3, KeyAnswer::passed);
  EXPECT_EQ(delivered, "abd");
}

TEST_F(KeyOffersTest, a_call_that_times_out_before_the_bound_counts_as_the_bound_running_out) {
  keys.setListening(true);
  offer('a');
  offer('b');
  answer(0, KeyAnswer::none);
  EXPECT_EQ(delivered, "ab");
  advance(kBound);  // the bound's timer went with the offer
  EXPECT_EQ(delivered, "ab");
  offer('c');
  EXPECT_EQ(delivered, "abc");
}

TEST_F(KeyOffersTest, accessibility_turned_on_again_trusts_the_registry_again) {
  keys.setListening(true);
  offer('a');
  advance(kBound);
  keys.setListening(false);
  keys.setListening(true);
  offer('b');
  EXPECT_EQ(delivered, "a") << "b waits for its answer";
  answer(1, KeyAnswer::passed);
  EXPECT_EQ(delivered, "ab");
}

}  // namespace
}  // namespace brisk::atspi

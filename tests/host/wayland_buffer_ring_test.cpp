#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <vector>

#include "host/wayland/buffer_ring.h"

namespace brisk {
namespace {

constexpr PixelSize kSize{8, 6};
constexpr PixelRect kWhole{0, 0, 8, 6};

/// Begins a frame as the host does: a buffer the ring asks for is made at once.
std::optional<BufferRing::Frame> begin(BufferRing& ring, PixelSize size) {
  auto frame = ring.beginFrame(size);
  if (frame && frame->allocate) ring.allocated(frame->slot, size);
  return frame;
}

TEST(BufferRing, the_first_frame_paints_everything_into_a_new_buffer) {
  BufferRing ring;
  const auto frame = begin(ring, kSize);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->slot, 0);
  EXPECT_TRUE(frame->allocate);
  EXPECT_TRUE(frame->repaintAll);
  EXPECT_FALSE(frame->copyFrom);
}

// A buffer that could not be made (no memory for it) must be asked for again, not taken for made.
TEST(BufferRing, a_slot_whose_buffer_was_not_made_is_asked_for_again) {
  BufferRing ring;
  const auto failed = ring.beginFrame(kSize);
  ASSERT_TRUE(failed && failed->allocate);
  EXPECT_EQ(ring.count(), 0);
  const auto retried = ring.beginFrame(kSize);
  ASSERT_TRUE(retried);
  EXPECT_EQ(retried->slot, failed->slot);
  EXPECT_TRUE(retried->allocate);
  EXPECT_TRUE(retried->repaintAll);
}

// The host drops a slot's old buffer before it makes the one of the new size. When that fails, the slot
// holds nothing: a later frame at the old size must make a buffer again, not paint into the dropped one,
// nor copy from it.
TEST(BufferRing, a_slot_whose_buffer_was_not_remade_on_a_resize_holds_nothing) {
  const PixelSize larger{10, 7};
  struct Case {
    const char* what;
    bool otherHeld;  // slot 1 exists at the old size, newest and held, so the resize picks slot 0
  };
  for (const Case& c :
       {Case{"the only buffer, and the newest", false}, Case{"a buffer beside the newest", true}}) {
    SCOPED_TRACE(c.what);
    BufferRing ring;
    begin(ring, kSize);
    ring.presented(0, std::vector{kWhole});
    if (c.otherHeld) {
      begin(ring, kSize);
      ring.presented(1, std::vector{kWhole});
    }
    ring.released(0);

    const auto failed = ring.beginFrame(larger);
    ASSERT_TRUE(failed && failed->allocate);
    ASSERT_EQ(failed->slot, 0);
    EXPECT_EQ(ring.count(), c.otherHeld ? 1 : 0);

    const auto frame = ring.beginFrame(kSize);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->slot, 0);
    EXPECT_TRUE(frame->allocate) << "the slot's buffer was dropped and never remade";
    if (c.otherHeld) {
      EXPECT_EQ(frame->copyFrom, 1);
      EXPECT_EQ(frame->copy, std::vector{kWhole});
    } else {
      EXPECT_FALSE(frame->copyFrom) << "nothing is left to copy from";
      EXPECT_TRUE(frame->repaintAll);
    }
  }
}

TEST(BufferRing, a_frame_never_paints_into_a_buffer_the_compositor_holds) {
  BufferRing ring;
  for (int slot = 0; slot < BufferRing::kMaxBuffers; ++slot) {
    const auto frame = begin(ring, kSize);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->slot, slot) << "a held buffer was chosen, or a free one skipped";
    ring.presented(frame->slot, std::vector{kWhole});
  }
  EXPECT_FALSE(begin(ring, kSize)) << "every buffer is held: the frame must wait for a release";
  EXPECT_FALSE(ring.anyFree());

  ring.released(1);
  const auto frame = begin(ring, kSize);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->slot, 1);
  EXPECT_FALSE(frame->allocate);
  EXPECT_EQ(ring.count(), BufferRing::kMaxBuffers);
}

TEST(BufferRing, a_reused_buffer_catches_up_on_exactly_what_newer_frames_painted) {
  BufferRing ring;
  begin(ring, kSize);
  ring.presented(0, std::vector{kWhole});
  ring.released(0);
  // The compositor let go at once: the same buffer again, with nothing to catch up on.
  auto frame = begin(ring, kSize);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->slot, 0);
  EXPECT_TRUE(frame->copy.empty());
  ring.presented(0, std::vector{PixelRect{1, 1, 2, 2}});

  // Held now: a second buffer is made and copies everything from the newest.
  frame = begin(ring, kSize);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->slot, 1);
  EXPECT_TRUE(frame->allocate);
  EXPECT_EQ(frame->copyFrom, 0);
  EXPECT_EQ(frame->copy, std::vector{kWhole});
  ring.presented(1, std::vector{PixelRect{5, 0, 3, 1}, PixelRect{0, 5, 1, 1}});
  ring.released(0);

  frame = begin(ring, kSize);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->slot, 0);
  EXPECT_FALSE(frame->allocate);
  EXPECT_EQ(frame->copyFrom, 1);
  EXPECT_EQ(frame->copy, (std::vector{PixelRect{5, 0, 3, 1}, PixelRect{0, 5, 1, 1}}));
}

TEST(BufferRing, after_a_resize_buffers_are_remade_and_the_first_frame_repaints_everything) {
  BufferRing ring;
  begin(ring, kSize);
  ring.presented(0, std::vector{kWhole});
  ring.released(0);

  const PixelSize larger{10, 7};
  auto frame = begin(ring, larger);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->allocate);
  EXPECT_TRUE(frame->repaintAll) << "no buffer of the new size holds anything to copy";
  ring.presented(frame->slot, std::vector{PixelRect{0, 0, 10, 7}});

  frame = begin(ring, larger);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->allocate);
  EXPECT_FALSE(frame->repaintAll);
  EXPECT_EQ(frame->copy, std::vector{(PixelRect{0, 0, 10, 7})});
}

// Plays a long random run against a model of the pixels: each frame paints its damage with its number,
// and whatever the compositor is handed must equal every frame's damage painted onto one canvas. Stale
// areas that are lost, merged wrongly or copied from the wrong buffer show up as a wrong pixel.
TEST(BufferRing, every_presented_buffer_shows_all_frames_so_far_in_a_random_run) {
  using Pixels = std::array<int, kSize.width * kSize.height>;
  const auto paint = [](Pixels& pixels, const PixelRect& rect, int value) {
    for (int y = rect.y; y < rect.bottom(); ++y) {
      for (int x = rect.x; x < rect.right(); ++x) pixels[y * kSize.width + x] = value;
    }
  };
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution(low, high)(random);
  };

  BufferRing ring;
  Pixels truth{};
  std::array<Pixels, BufferRing::kMaxBuffers> buffers{};
  for (int frameNumber = 1; frameNumber <= 2000; ++frameNumber) {
    for (int slot = 0; slot < BufferRing::kMaxBuffers; ++slot) {
      if (ring.held(slot) && between(0, 2) == 0) ring.released(slot);
    }
    const auto frame = begin(ring, kSize);
    if (!frame) continue;
    ASSERT_FALSE(ring.held(frame->slot));
    Pixels& target = buffers[frame->slot];
    if (frame->allocate) target.fill(-1);
    if (frame->copyFrom) {
      for (const PixelRect& rect : frame->copy) {
        for (int y = rect.y; y < rect.bottom(); ++y) {
          for (int x = rect.x; x < rect.right(); ++x)
            target[y * kSize.width + x] = buffers[*frame->copyFrom][y * kSize.width + x];
        }
      }
    }
    std::vector<PixelRect> damage;
    if (frame->repaintAll) damage.push_back(kWhole);
    for (int count = between(1, 3); count > 0; --count) {
      const int x = between(0, kSize.width - 1);
      const int y = between(0, kSize.height - 1);
      damage.push_back({x, y, between(1, kSize.width - x), between(1, kSize.height - y)});
    }
    for (const PixelRect& rect : damage) {
      paint(target, rect, frameNumber);
      paint(truth, rect, frameNumber);
    }
    ring.presented(frame->slot, damage);
    ASSERT_EQ(target, truth) << "frame " << frameNumber << " in buffer " << frame->slot;
  }
}

}  // namespace
}  // namespace brisk

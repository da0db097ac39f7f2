#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "core/one_shot_timer.h"
#include "core/scheduler.h"
#include "host/window_accessibility.h"

namespace brisk::atspi {

/// What the registry said of a key offered to it.
enum class KeyAnswer {
  consumed,  ///< a screen reader took it: the view tree must not see it
  passed,    ///< nobody took it, or there is nobody to ask
  none,      ///< no answer within the bound
};

/// The order in which keys reach the view tree while screen readers are asked about each first, on the UI
/// thread. Keys are offered one at a time, each waiting at most `bound` (by the scheduler's clock) for its
/// answer, with the keys behind it queued in order; a consumed key is never delivered.
///
/// A registry that lets a key's bound run out is taken to be stuck: that key and every key queued behind it
/// are delivered at once, and later keys are delivered as they come, still offered to the registry in
/// order (so that a screen reader that wakes up hears them) but without waiting for the answer. Keys wait
/// again once the registry answers one of those offers within the bound. So a stuck registry costs one
/// bound, not one bound a key; its price is that a key a waking screen reader takes reaches the tree too.
class KeyOffers {
 public:
  /// Offers a key to the registry. `answered` must run on the UI thread, at most once, and not after
  /// this object is gone; it may never run.
  using Send = std::function<void(const DeviceKey& key, std::function<void(KeyAnswer)> answered)>;

  KeyOffers(Scheduler& scheduler, Duration bound, Send send);
  KeyOffers(const KeyOffers&) = delete;
  KeyOffers& operator=(const KeyOffers&) = delete;

  /// Whether keys go to screen readers at all: while not, a key is delivered at once, unless keys offered
  /// before still wait (they keep their order). Turning it on trusts the registry again.
  void setListening(bool listening);
  /// Runs `deliver` now or later, in the order keys came, unless a screen reader consumes the key.
  void offer(const DeviceKey& key, std::function<void()> deliver);

 private:
  struct Waiting {
    DeviceKey key;
    std::function<void()> deliver;
  };

  void offerFirst();
  /// Sends `key`; `serial` names the offer the first waiting key holds, 0 for one nobody waits on.
  void send(const DeviceKey& key, std::uint64_t serial);
  void answered(std::uint64_t serial, TimePoint sentAt, KeyAnswer answer);
  void giveUp();

  Scheduler& _scheduler;
  Duration _bound;
  Send _send;
  bool _listening = false;
  bool _registryAnswers = true;   // false once a bound ran out, until an answer comes within the bound
  std::deque<Waiting> _waiting;   // the first is with the registry
  std::uint64_t _heldSerial = 0;  // the first waiting key's offer; 0 when none waits
  std::uint64_t _lastSerial = 0;
  OneShotTimer _boundTimer;
};

}  // namespace brisk::atspi

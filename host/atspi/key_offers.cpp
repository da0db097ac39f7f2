#include "host/atspi/key_offers.h"

#include <utility>

namespace brisk::atspi {

KeyOffers::KeyOffers(Scheduler& scheduler, Duration bound, Send send)
    : _scheduler(scheduler), _bound(bound), _send(std::move(send)) {}

void KeyOffers::setListening(bool listening) {
  _listening = listening;
  if (listening) _registryAnswers = true;
}

void KeyOffers::offer(const DeviceKey& key, std::function<void()> deliver) {
  if (!_listening && _waiting.empty()) return deliver();
  if (!_registryAnswers) {
    // Nothing waits while the registry is stuck, so this key is next in order.
    send(key, 0);
    return deliver();
  }
  _waiting.push_back({key, std::move(deliver)});
  if (_waiting.size() == 1) offerFirst();
}

void KeyOffers::offerFirst() {
  _heldSerial = ++_lastSerial;
  send(_waiting.front().key, _heldSerial);
  _boundTimer.start(_scheduler, _bound, [this] { giveUp(); });
}

void KeyOffers::send(const DeviceKey& key, std::uint64_t serial) {
  _send(key,
        [this, serial, sentAt = _scheduler.now()](KeyAnswer answer) { answered(serial, sentAt, answer); });
}

void KeyOffers::answered(std::uint64_t serial, TimePoint sentAt, KeyAnswer answer) {
  if (serial != 0 && serial == _heldSerial) {
    if (answer == KeyAnswer::none) return giveUp();
    _boundTimer.cancel();
    _heldSerial = 0;
    Waiting answeredKey = std::move(_waiting.front());
    _waiting.pop_front();
    if (answer != KeyAnswer::consumed) answeredKey.deliver();
    if (!_waiting.empty()) offerFirst();
    return;
  }
  // An offer nobody waited on, or one given up on: the registry is back only if it kept to the bound.
  if (answer != KeyAnswer::none && _scheduler.now() - sentAt < _bound) _registryAnswers = true;
}

void KeyOffers::giveUp() {
  _boundTimer.cancel();
  _heldSerial = 0;
  _registryAnswers = false;
  std::deque<Waiting> keys = std::exchange(_waiting, {});
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The first was offered already; the rest still go to the registry, in order, to be heard.
    if (i > 0) send(keys[i].key, 0);
    keys[i].deliver();
  }
}

}  // namespace brisk::atspi

/*
 * Sleeps in poll(2) on the caller's descriptors followed by two of its own, so that an index into
 * the caller's span also fits the polled list. The scheduler's wake-up writes to the event
 * descriptor, which stays readable until wait() reads it, so work posted between two sleeps ends
 * the next one at once.
 */
#include "host/descriptor_wait.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/event_loop_host.h"

namespace brisk {
DescriptorWait::DescriptorWait(Scheduler& scheduler, int signalsFd)
    : _scheduler(scheduler), _wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), _signalsFd(signalsFd) {
  if (_wakeFd < 0)
    throw std::runtime_error(std::string("could not make an event descriptor: ") + std::strerror(errno));
  _scheduler.setWakeUp([fd = _wakeFd] {
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then the loop is woken already.
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
  });
}

DescriptorWait::~DescriptorWait() {
  // Unset before the close, or a late wake-up would write to a closed or reused descriptor.
  _scheduler.setWakeUp(nullptr);
  close(_wakeFd);
}

void DescriptorWait::wait(std::span<pollfd> watched, std::optional<TimePoint> deadline) {
  _polled.assign(watched.begin(), watched.end());
  _polled.push_back({_wakeFd, POLLIN, 0});
  _polled.push_back({_signalsFd, POLLIN, 0});
  const int ready = poll(_polled.data(), _polled.size(), millisecondsUntil(deadline, _scheduler.now()));
  // After a timeout or a failed poll, such as one interrupted by a signal, nothing counts as
  // ready.
  for (std::size_t i = 0; i < watched.size(); ++i) watched[i].revents = ready > 0 ? _polled[i].revents : 0;
  if (ready > 0 && (_polled[watched.size()].revents & POLLIN) != 0) {
    // Reading resets the counter to zero; left unread, it would end every later sleep immediately.
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(_wakeFd, &count, sizeof count);
  }
}

}  // namespace brisk

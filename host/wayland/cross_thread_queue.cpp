/*
 * Tasks wait in a vector guarded by the mutex, while an eventfd counter makes the polling loop
 * wake up.
 */
#include "host/wayland/cross_thread_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace brisk {

CrossThreadQueue::CrossThreadQueue() : _fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (_fd < 0)
    throw std::runtime_error(std::string("could not make an event descriptor: ") + std::strerror(errno));
}

CrossThreadQueue::~CrossThreadQueue() {
  close(_fd);
}

void CrossThreadQueue::post(std::function<void()> task) {
  {
    std::lock_guard lock(_mutex);
    _tasks.push_back(std::move(task));
  }
  const std::uint64_t one = 1;
  // Fails only when the counter is full, and then the loop is woken already.
  [[maybe_unused]] const ssize_t written = write(_fd, &one, sizeof one);
}

void CrossThreadQueue::runPosted() {
  // The read resets the counter before the tasks are taken. A post landing in between leaves the
  // descriptor readable, which costs at most an empty run; the other order could lose its wake-up.
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(_fd, &count, sizeof count);
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(_mutex);
    tasks.swap(_tasks);
  }
  // The lock is free here, so a task may post another, which waits for the next call.
  for (auto& task : tasks) task();
}

}  // namespace brisk

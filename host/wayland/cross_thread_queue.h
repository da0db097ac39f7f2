#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace brisk {

/// Work that other threads hand to the UI thread. post() may be called from any thread; the event loop
/// polls fd() along with the display and calls runPosted() when it becomes readable.
class CrossThreadQueue {
 public:
  /// Throws std::runtime_error when no event descriptor can be made.
  CrossThreadQueue();
  CrossThreadQueue(const CrossThreadQueue&) = delete;
  CrossThreadQueue& operator=(const CrossThreadQueue&) = delete;
  ~CrossThreadQueue();

  /// Readable while work is waiting.
  int fd() const { return _fd; }
  void post(std::function<void()> task);
  /// Runs, on the calling thread, what was posted so far.
  void runPosted();

 private:
  int _fd;
  std::mutex _mutex;
  std::vector<std::function<void()>> _tasks;
};

}  // namespace brisk

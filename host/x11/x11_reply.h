#pragma once

#include <cstdlib>
#include <memory>

namespace brisk::x11 {

/// XCB's replies, events and errors are malloc()ed by XCB and freed by the caller.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Message>
using Reply = std::unique_ptr<Message, FreeReply>;

}  // namespace brisk::x11

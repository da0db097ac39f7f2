/*
 * Turns a callback's standard exceptions into return values.
 */
#include "plugins/apple/objective_c_errors.h"

namespace brisk::plugins::apple {

std::exception_ptr standardExceptionOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception&) {
    // Keeps the exception's dynamic type for a later rethrow.
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace brisk::plugins::apple

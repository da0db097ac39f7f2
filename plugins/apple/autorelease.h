#pragma once

// Objective-C++ only: object lifetimes that read the same with and without ARC, so that the plug-ins'
// Apple sides never retain or release anything themselves.

#import <Foundation/Foundation.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "plugins/apple/objective_c_errors.h"

namespace brisk::plugins::apple {

/// Hands an object made with alloc/init to the innermost autorelease pool when ARC is off, and returns it
/// untouched under ARC.
template <class Object>
Object* autoreleased(Object* object) {
#if __has_feature(objc_arc)
  return object;
#else
  return [object autorelease];
#endif
}

/// Runs `work` inside an autorelease pool and returns what it returns. An exception leaves only after the
/// pool is drained: one thrown straight through @autoreleasepool would skip the drain. An Objective-C
/// exception leaves as std::runtime_error (withObjectiveCExceptionsAsErrors). `work` must return C++
/// values, never objects that the pool owns.
template <class Work>
auto withAutoreleasePool(Work&& work) -> std::invoke_result_t<Work&> {
  using Result = std::invoke_result_t<Work&>;
  std::exception_ptr failure;
  if constexpr (std::is_void_v<Result>) {
    @autoreleasepool {
      try {
        withObjectiveCExceptionsAsErrors(work);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<Result> result;
    @autoreleasepool {
      try {
        result.emplace(withObjectiveCExceptionsAsErrors(work));
      } catch (...) {
        failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }
}

}  // namespace brisk::plugins::apple

#pragma once

// Where Objective-C exceptions become C++ errors, for the Objective-C++ sources. A `catch (...)` catches an
// NSException, but as an exception C++ cannot name, so one must never reach C++ code that keeps or
// passes on failures.

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace brisk::plugins::apple {

/// Runs `body` and returns nullopt, or the one-line description of an Objective-C exception it raised:
/// its name and reason. C++ exceptions must not leave `body`: the GNU Objective-C runtime, which the
/// Linux check of these sources runs on, cannot pass them through the Objective-C handler.
std::optional<std::string> objectiveCExceptionOf(const std::function<void()>& body);

/// Runs `body` and returns nullptr, or the exception derived from std::exception that it threw. Anything
/// else goes on. Defined in a C++ file: C++ handlers in Objective-C++ files use the Objective-C runtime's
/// rules, under which the GNU runtime cannot match C++ types.
std::exception_ptr standardExceptionOf(const std::function<void()>& body);

/// Runs `work` and returns what it returns; an Objective-C exception it raises leaves as
/// std::runtime_error with its name and reason. Exceptions derived from std::exception pass through as
/// they are; the plug-ins throw no others.
template <class Work>
auto withObjectiveCExceptionsAsErrors(Work&& work) -> std::invoke_result_t<Work&> {
  using Result = std::invoke_result_t<Work&>;
  std::exception_ptr failure;
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
  const std::optional<std::string> raised = objectiveCExceptionOf([&] {
    failure = standardExceptionOf([&] {
      if constexpr (std::is_void_v<Result>) {
        work();
      } else {
        result.emplace(work());
      }
    });
  });
  if (failure) std::rethrow_exception(failure);
  if (raised) throw std::runtime_error(*raised);
  if constexpr (!std::is_void_v<Result>) return std::move(*result);
}

}  // namespace brisk::plugins::apple

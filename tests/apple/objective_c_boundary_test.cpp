// An Objective-C exception raised inside the plug-ins' helpers reaches the caller as a C++ error, as one
// that Foundation raises would from the file opener's -fileSystemRepresentation.

#include "objective_c_boundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace brisk::testing {
namespace {

/// The message of the std::runtime_error that `call` throws, or a failure naming `what`.
std::string runtimeErrorOf(const std::function<void()>& call, const std::string& what) {
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  } catch (...) {
    ADD_FAILURE() << what << " threw something other than std::runtime_error";
    return "";
  }
  ADD_FAILURE() << what << " threw nothing";
  return "";
}

TEST(ObjectiveCBoundary, an_exception_raised_inside_arrives_as_a_cxx_error_with_its_name_and_reason) {
  const std::string expected = "NSCharacterConversionException: cannot represent the path";
  EXPECT_EQ(runtimeErrorOf(raiseInsideAutoreleasePool, "work that returns nothing"), expected);
  EXPECT_EQ(runtimeErrorOf([] { (void)raiseInsideAutoreleasePoolForAValue(); }, "work that returns a value"),
            expected);
  EXPECT_EQ(runtimeErrorOf(raiseOnMainThread, "work on the main thread"), expected);
}

TEST(ObjectiveCBoundary, cxx_errors_and_values_pass_through_as_they_are) {
  EXPECT_THROW(throwInvalidArgumentInsideAutoreleasePool(), std::invalid_argument);
  EXPECT_EQ(passThroughAutoreleasePool(42), 42);
}

}  // namespace
}  // namespace brisk::testing

#pragma once

#include <string>

namespace brisk::testing {

/// The plug-ins' Objective-C boundary run with work that raises an NSException named
/// NSCharacterConversionException with the reason "cannot represent the path", as Foundation's
/// -fileSystemRepresentation does for a path it cannot convert. From C++: under the GNU runtime, C++
/// handlers in Objective-C++ files cannot match C++ types, so the tests that catch are C++ files.

/// Inside withAutoreleasePool, work that returns nothing.
void raiseInsideAutoreleasePool();
/// Inside withAutoreleasePool, work that returns a value.
std::string raiseInsideAutoreleasePoolForAValue();
/// Through runOnMainThread.
void raiseOnMainThread();

/// Inside withAutoreleasePool, work that throws std::invalid_argument("bad input").
void throwInvalidArgumentInsideAutoreleasePool();
/// Inside withAutoreleasePool, work that returns `value`.
int passThroughAutoreleasePool(int value);

}  // namespace brisk::testing

#include "objective_c_boundary.h"

#import <Foundation/Foundation.h>

#include <stdexcept>

#include "plugins/apple/autorelease.h"
#include "plugins/apple/main_thread.h"

namespace brisk::testing {
namespace {

using plugins::apple::withAutoreleasePool;

[[noreturn]] void raiseConversionFailure() {
  [NSException raise:NSCharacterConversionException format:@"cannot represent %@", @"the path"];
  __builtin_unreachable();
}

}  // namespace

void raiseInsideAutoreleasePool() {
  withAutoreleasePool([] { raiseConversionFailure(); });
}

std::string raiseInsideAutoreleasePoolForAValue() {
  return withAutoreleasePool([]() -> std::string { raiseConversionFailure(); });
}

void raiseOnMainThread() {
  plugins::apple::runOnMainThread([] { raiseConversionFailure(); });
}

void throwInvalidArgumentInsideAutoreleasePool() {
  withAutoreleasePool([] { throw std::invalid_argument("bad input"); });
}

int passThroughAutoreleasePool(int value) {
  return withAutoreleasePool([value] { return value; });
}

}  // namespace brisk::testing

#include "plugins/apple/main_thread.h"

#import <Foundation/Foundation.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "plugins/apple/ns_string.h"

namespace {

struct MainThreadCall {
  const std::function<void()>* work;
  std::exception_ptr failure;
};

void runCapturingFailure(MainThreadCall& call) {
  @autoreleasepool {
    try {
      std::optional<std::string> objectiveCFailure;
      @try {
        (*call.work)();
      } @catch (NSException* exception) {
        objectiveCFailure = brisk::plugins::apple::utf8String([exception reason]).value_or("");
      }
      if (objectiveCFailure) {
        throw std::runtime_error(objectiveCFailure->empty() ? "AppKit raised an exception"
                                                            : *objectiveCFailure);
      }
    } catch (...) {
      call.failure = std::current_exception();
    }
  }
}

}  // namespace

// The class object itself receives the call, so no instance has to be created and owned.
@interface BriskMainThreadCall : NSObject
+ (void)run:(NSValue*)call;
@end

@implementation BriskMainThreadCall
+ (void)run:(NSValue*)call {
  runCapturingFailure(*static_cast<MainThreadCall*>([call pointerValue]));
}
@end

namespace brisk::plugins::apple {

void runOnMainThread(const std::function<void()>& work) {
  MainThreadCall call{&work, nullptr};
  if ([NSThread isMainThread]) {
    runCapturingFailure(call);
  } else {
    @autoreleasepool {
      [BriskMainThreadCall performSelectorOnMainThread:@selector(run:)
                                            withObject:[NSValue valueWithPointer:&call]
                                         waitUntilDone:YES];
    }
  }
  if (call.failure) std::rethrow_exception(call.failure);
}

}  // namespace brisk::plugins::apple

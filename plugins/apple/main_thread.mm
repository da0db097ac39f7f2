#include "plugins/apple/main_thread.h"

#import <Foundation/Foundation.h>

#include <exception>

#include "plugins/apple/autorelease.h"

namespace {

struct MainThreadCall {
  const std::function<void()>* work;
  std::exception_ptr failure;
};

void runCapturingFailure(MainThreadCall& call) {
  try {
    brisk::plugins::apple::withAutoreleasePool(*call.work);
  } catch (...) {
    call.failure = std::current_exception();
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

#include "testing/nested_cage.h"

#include <unistd.h>

#include <vector>

namespace brisk::testing {

NestedCage::NestedCage(const std::string& xDisplay) : NestedCompositor("cage") {
  // cage ends when its application does, but not the other way round: this one goes when cage does.
  std::vector<std::string> argv{"cage", "--", "setpriv", "--pdeathsig", "TERM", "sleep", "infinity"};
  // cage refuses to run as root, as sway does: there it runs in a user namespace of its own, where it is
  // nobody and still reaches the root-owned runtime directory and X socket as their owner.
  if (geteuid() == 0) argv.insert(argv.begin(), {"unshare", "--user"});
  start(xDisplay,
        {.argv = argv,
         .environment = {{"WLR_BACKENDS", "x11"}, {"WLR_RENDERER", "pixman"}, {"WAYLAND_DEBUG", "server"}},
         .width = kWidth,
         .height = kHeight});
}

}  // namespace brisk::testing

/*
 * Replaces one field in a copy of the tree's settings, so the others keep their values.
 */
#include "host/desktop_brightness.h"

#include <utility>

namespace brisk {

void setBrightness(ViewTree& tree, Brightness brightness) {
  PlatformSettings settings = tree.platformSettings();
  settings.brightness = brightness;
  tree.setPlatformSettings(std::move(settings));
}

std::function<void(Brightness)> brightnessFromAnyThread(ViewTree& tree) {
  // Holds the tree by reference, so the tree must outlive this function and the tasks it posts.
  return [&tree](Brightness brightness) {
    tree.scheduler().postFromAnyThread([&tree, brightness] { setBrightness(tree, brightness); });
  };
}

}  // namespace brisk

// Image lists: equal-sized images with masks, added from icons and drawn by index.
#pragma once

namespace vorn::controls {

// Destroys every image list, as the end of a process would.
void destroyImageListsForTests();

}  // namespace vorn::controls

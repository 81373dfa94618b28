// What the auxiliary audio devices keep per process: the CD audio volume.
#pragma once

namespace vorn::media {

// Full volume again, as a fresh process starts.
void resetAuxVolumeForTests();

}  // namespace vorn::media

// What PlaySound keeps per process: whether a sound it started is still playing.
#pragma once

namespace vorn::media {

// Forgets the sound in progress, as a fresh process would start. For test harnesses that run
// many cases in one process on hosts whose clocks start over.
void resetSoundsForTests();

}  // namespace vorn::media

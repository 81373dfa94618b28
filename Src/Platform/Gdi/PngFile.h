// Pixel buffers to PNG files (libpng), for captures and the headless screenshot step.
#pragma once

#include <string>

#include "PixelBuffer.h"

namespace vorn::gdi {

// An opaque RGB image; false when the file cannot be written.
bool writePng(const std::string& path, const PixelBuffer& pixels);

}  // namespace vorn::gdi

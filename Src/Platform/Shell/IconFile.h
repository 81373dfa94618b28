// Icons from picture files: theme icons (PNG, SVG, XPM) and the pictures desktop entries name.
#pragma once

#include <string>

#include "../Api/Types.h"

namespace vorn::shell {

// A new icon of size x size from a picture file: an SVG drawn at that size, any other picture
// scaled to fit it; NULL when the file is no picture that can be read here. Each file is read
// once at each size while it stays as it was.
HICON loadIconFile(const std::string& path, int size);

// The pictures read so far, for harnesses and benchmarks that want the first read again.
void forgetIconFiles();

}  // namespace vorn::shell

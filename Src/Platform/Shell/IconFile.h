// Icons from picture files of an icon theme.
#pragma once

#include <string>

#include "../Api/Types.h"

namespace vorn::shell {

// A new icon of size x size from a PNG file, scaled when the file has another size; NULL when
// the file is not a PNG the reader takes.
HICON loadIconFile(const std::string& path, int size);

}  // namespace vorn::shell

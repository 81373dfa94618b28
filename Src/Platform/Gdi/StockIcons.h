// The system's own icons (IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
// IDI_WINLOGO), painted by code at 32 x 32 and 16 x 16.
#pragma once

#include <vector>

#include "IconTable.h"

namespace vorn::gdi {

// Both sizes of the picture, the larger first; empty for an id that is not a stock icon.
std::vector<IconImage> stockIconImages(WORD id);

}  // namespace vorn::gdi

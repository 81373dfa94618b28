// The system's own icons (IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
// IDI_WINLOGO), painted by code at the system's large and small icon sizes (SM_CXICON,
// SM_CXSMICON), and at 32 x 32 and 16 x 16 when the DPI makes those others.
#pragma once

#include <vector>

#include "IconTable.h"

namespace vorn::gdi {

// The picture at those sizes, the large icon's first; empty for an id that is not a stock icon.
std::vector<IconImage> stockIconImages(WORD id);

}  // namespace vorn::gdi

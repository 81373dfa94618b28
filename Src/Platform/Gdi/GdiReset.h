// Returns GDI to its state at start for test harnesses: no device contexts, no objects or icons
// but the stock ones. Realised fonts stay cached.
#pragma once

namespace vorn::gdi {

void resetGdiForTests();

}  // namespace vorn::gdi

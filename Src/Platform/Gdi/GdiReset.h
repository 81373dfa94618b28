// Returns GDI to its state at start for test harnesses: no device contexts, no objects or icons
// but the stock ones. Realised fonts stay cached.
#pragma once

namespace vorn::gdi {

void resetGdiForTests();

// How many GetTextExtentPoint32A and GetTextExtentExPointA calls were made so far, so that a
// test can show that painting measures nothing.
unsigned long textMeasureCount();

}  // namespace vorn::gdi

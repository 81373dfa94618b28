// The system DPI, which the host reads from the desktop, and the classic look's sizes at it:
// every size made for 96 dots per inch grows with it, as Windows scales its own.
#pragma once

namespace vorn::gdi {

int systemDpi();

// A length made for 96 dpi, at the system DPI (rounded as MulDiv rounds).
int scaledForDpi(int designPixels);

}  // namespace vorn::gdi

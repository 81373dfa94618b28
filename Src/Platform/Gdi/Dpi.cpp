/*
 * Reads the DPI from the current host at each call and scales 96-dpi lengths by it.
 */
#include "Dpi.h"

#include "../Api/Kernel.h"
#include "../Host/Host.h"

namespace vorn::gdi {

int systemDpi() {
    return vorn::host::current().dotsPerInch();
}

int scaledForDpi(int designPixels) {
    return MulDiv(designPixels, systemDpi(), vorn::host::kDesignDpi);
}

}  // namespace vorn::gdi

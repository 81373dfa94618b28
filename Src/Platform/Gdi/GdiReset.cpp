/*
 * Clears device contexts first, then the objects they may hold, and finally icons.
 */
#include "GdiReset.h"

#include "DeviceContext.h"
#include "GdiObjects.h"
#include "IconTable.h"

namespace vorn::gdi {

void resetGdiForTests() {
    deleteDcsForTests();
    deleteObjectsForTests();
    deleteIconsForTests();
}

}  // namespace vorn::gdi

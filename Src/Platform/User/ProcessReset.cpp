#include "ProcessReset.h"

#include "../Kernel/KernelHandles.h"
#include "../Kernel/SessionDir.h"
#include "../Media/PlaySound.h"
#include "ExternalChannel.h"
#include "MessageQueue.h"
#include "Timers.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace vorn::user {

void resetProcessForTests() {
    windows().clear();
    classes().clear();
    queue().clear();
    timers().clear();
    modalLoops().clear();
    inputState() = InputState();
    ExternalChannel::instance().resetForTests();
    vorn::kernel::closeAllHandlesForTests();
    vorn::kernel::resetSessionDirectoryForTests();
    vorn::media::resetSoundsForTests();
}

}  // namespace vorn::user

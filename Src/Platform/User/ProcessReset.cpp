/*
 * Puts process-wide state back by calling the reset of each module in turn, from controls and GDI
 * through windows, input and kernel to media and shell, so that nothing one test leaves behind
 * reaches the next.
 */
#include "ProcessReset.h"

#include "../Controls/AnimationPlayer.h"
#include "../Controls/ImageList.h"
#include "../Gdi/GdiReset.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/KernelHandles.h"
#include "../Kernel/Libraries.h"
#include "../Kernel/SessionDir.h"
#include "../Media/AuxVolume.h"
#include "../Media/CdAudioDevice.h"
#include "../Media/PlaySound.h"
#include "../Shell/AppBar.h"
#include "../Shell/FileIcon.h"
#include "Clipboard.h"
#include "ExternalChannel.h"
#include "MessageQueue.h"
#include "Timers.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace vorn::user {

void resetProcessForTests() {
    resetClipboardForTests();
    vorn::controls::destroyImageListsForTests();
    vorn::controls::destroyAnimationsForTests();
    vorn::gdi::resetGdiForTests();
    // Windows refer to their class through cls, so they go before the classes.
    windows().clear();
    classes().clear();
    queue().clear();
    timers().clear();
    modalLoops().clear();
    // Assigning a fresh InputState drops the capture and the cursor directly, without the host
    // notifications or messages that ReleaseCapture() and SetCursor() would cause.
    inputState() = InputState();
    ExternalChannel::instance().resetForTests();
    vorn::kernel::closeAllHandlesForTests();
    vorn::kernel::unloadLibrariesForTests();
    vorn::kernel::resetSessionDirectoryForTests();
    vorn::media::resetSoundsForTests();
    vorn::media::resetCdAudioForTests();
    vorn::media::resetAuxVolumeForTests();
    vorn::shell::resetAppBarsForTests();
    vorn::kernel::setActiveCodePage(vorn::kernel::kCodePageWindows1252);
    vorn::shell::forgetFileIcons();
}

}  // namespace vorn::user

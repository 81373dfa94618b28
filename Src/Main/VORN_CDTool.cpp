// The CD player tool. Start at CDTool_Probe, which the tool box calls at every rebuild.
// FIXME: the player itself (CDTool_Create, _Resize, _WndProc, _Destroy over the "cdaudio" MCI
// device) is still to come; until then no device is reported, so the player is never offered.
#include "VORN_CDTool.h"

int CDTool_Probe(void) {
    return 0;
}

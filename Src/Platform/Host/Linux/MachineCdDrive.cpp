// The machine's CD drive: the first drive libcdio finds, heard through the sound server.
#include "CdioDevice.h"
#include "LinuxCdDrive.h"
#include "PulsePcmStream.h"

namespace vorn::host {

CdDrive& machineCdDrive() {
    // Never destroyed: its worker may still be reading the disc when the process ends.
    static auto* drive = new LinuxCdDrive(LinuxCdDriveParts{
        .probe = cdioDrives,
        .open = openCdioDrive,
        .makeSink = [] { return std::make_unique<PulsePcmStream>(); },
    });
    return *drive;
}

}  // namespace vorn::host

// The CD drive through libcdio: the table of contents and track types, ejecting and closing the
// tray, and the audio read digitally by libcdio's paranoia reader. The same code reads a disc
// image (a CUE sheet with its BIN file), which has a disc and no tray.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CdDevice.h"

namespace vorn::host {

// The CD drives libcdio finds on the machine (/dev/sr0, ...); none on a machine without one.
std::vector<std::string> cdioDrives();

// Opens a drive for shared use. Busy when another program holds it for itself alone (it opened
// it exclusively); NoDrive when it cannot be opened at all.
std::unique_ptr<CdDevice> openCdioDrive(const std::string& device, CdClaim& outcome);
// A disc image, for tests: the CUE sheet's tracks as the disc.
std::unique_ptr<CdDevice> openCdioImage(const std::string& cueSheet);

}  // namespace vorn::host

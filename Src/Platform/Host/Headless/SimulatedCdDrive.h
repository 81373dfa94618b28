// The headless host's CD drive, as the script describes it: whether the machine has one, the
// disc in it (audio tracks of given lengths, or a data track among them), the tray, and another
// program holding it. Play moves on with the virtual clock, and each effect on the drive is
// recorded, so that every state of a CD player can be reached without hardware.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "../../Api/Types.h"
#include "../CdDrive.h"
#include "../Event.h"

namespace vorn::host {

class SimulatedCdDrive final : public CdDrive {
public:
    // A disc put in takes this long to spin up and be read.
    static constexpr DWORD kSpinUpMs = 2000;

    SimulatedCdDrive(std::function<DWORD()> clock, std::function<void(const Event&)> record);

    bool present() override { return present_; }
    CdClaim claim() override;
    void release() override;
    CdDriveState state() override;
    bool play(std::uint32_t from, std::uint32_t to) override;
    void stop() override;
    void seek(std::uint32_t frame) override;
    void openTray() override;
    void closeTray() override;
    void setVolume(std::uint16_t left, std::uint16_t right) override;

    // What the script does to the machine. A disc put in with ready = false spins up first.
    void setPresent(bool present);
    void setBusy(bool busy) { busy_ = busy; }
    void insertDisc(CdDisc disc, bool ready);
    void removeDisc();
    void userOpensTray() { openTray(); }
    void userClosesTray() { closeTray(); }

    std::uint16_t leftVolume() const { return left_; }
    std::uint16_t rightVolume() const { return right_; }
    int claims() const { return claims_; }

private:
    bool readable();
    // The frame heard now; ends play when it has reached the end of its range.
    std::uint32_t advance();
    void recordOp(const char* op);

    std::function<DWORD()> clock_;
    std::function<void(const Event&)> record_;
    bool present_ = false;
    bool busy_ = false;
    bool trayOpen_ = false;
    std::optional<CdDisc> disc_;
    std::optional<DWORD> readyAt_;  // while spinning up
    std::uint32_t serial_ = 0;
    bool playing_ = false;
    std::uint32_t playFrom_ = 0;
    std::uint32_t playEnd_ = 0;
    DWORD playStart_ = 0;
    std::uint32_t position_ = 0;
    std::uint16_t left_ = 0xFFFF;
    std::uint16_t right_ = 0xFFFF;
    int claims_ = 0;
};

}  // namespace vorn::host

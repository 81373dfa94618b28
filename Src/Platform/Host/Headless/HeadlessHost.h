// The headless host: a fixed screen, a virtual clock that moves only when the loop waits, input
// taken from a script, and a record of every outside effect.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../Host.h"
#include "../TranscriptFile.h"
#include "HeadlessDesktop.h"
#include "HeadlessShell.h"
#include "Script.h"
#include "ScriptKeyboard.h"
#include "ScriptedStatistics.h"
#include "SimulatedCdDrive.h"

namespace vorn::host {

struct HeadlessOptions {
    std::string script;          // the text of the script, not a file name
    std::string transcriptPath;  // "" for none
    bool endProcessWhenIdle = false;
    bool keepEvents = true;  // keep the record in memory, for tests
    // Where sounds are also heard; none: they are only recorded.
    std::shared_ptr<SoundOutput> soundOutput;
};

class HeadlessHost : public Host {
public:
    // Throws ScriptError for a bad script, std::runtime_error when the transcript cannot be
    // written.
    explicit HeadlessHost(HeadlessOptions options);

    std::string_view name() const override { return "headless"; }
    DWORD tickCount() override { return tick_; }
    // One monitor, of the script's size until a display step changes it.
    ScreenMetrics screenMetrics() override;
    // The script's dpi setting, 96 without one.
    int dotsPerInch() const override { return script_.dpi; }
    Desktop& desktop() override { return desktop_; }
    bool waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) override;
    void frameElapsed() override { tick_ += kFrameMs; }
    // The record of effects already tells of windows; there is no display to keep in step.
    void windowChanged(WindowChange, const TopLevelWindow&) override {}
    // Nothing to show: a screenshot step reads the windows' buffers instead.
    void present(HWND, const PixelView&, const RECT&) override {}
    bool endsProcessWhenIdle() const override { return options_.endProcessWhenIdle; }
    void record(const Event& event) override;
    bool playSound(const SoundClip& clip) override;
    DesktopShell& shell() override { return shell_; }
    SystemStatistics& statistics() override { return statistics_; }
    // The script's telephony: the library there or not, and each call answered with the
    // script's code, else as the desktop would, without starting anything.
    bool hasTelephony() override { return telephonyInstalled_; }
    LONG placeCall(const CallRequest& call) override;
    // None until the script puts one in the machine (cdrom).
    CdDrive& cdDrive() override { return cdDrive_; }
    SimulatedCdDrive& simulatedCdDrive() { return cdDrive_; }
    // Recorded, never carried out.
    DWORD endSession(UINT flags) override;
    // Kept here, where a clipboard step of the script puts text as another program would; what
    // the program puts there is recorded.
    void setClipboardText(std::optional<std::string> utf8) override;
    std::optional<std::string> clipboardText() override { return clipboard_; }
    bool clipboardIsOurs() override { return clipboardIsOurs_; }

    const std::vector<Event>& events() const { return events_; }

    static constexpr DWORD kStartTick = 1000;
    static constexpr DWORD kFrameMs = 16;

private:
    void perform(const ScriptStep& step, int externalFd, InputSink& sink);
    void scriptError(const ScriptStep& step, const std::string& text);
    void clickAt(const ScriptStep& step, std::optional<POINT> point, const std::string& missing);
    // Carries out a desktop step; returns what changed, or nothing for other steps.
    std::optional<std::vector<DesktopChange>> changeDesktop(const ScriptStep& step);
    // Carries out a step that sets the machine's figures; false for other steps.
    bool changeStatistics(const ScriptStep& step);
    // Carries out a telephony step; false for other steps.
    bool changeTelephony(const ScriptStep& step);
    // Carries out a step on the CD drive; false for other steps. A disc put in before the
    // program starts is ready at once.
    bool changeCdDrive(const ScriptStep& step, bool atStart);

    HeadlessOptions options_;
    Script script_;
    HeadlessDesktop desktop_;
    HeadlessShell shell_;
    ScriptedStatistics statistics_;
    ScriptKeyboard keyboard_;
    SimulatedCdDrive cdDrive_;
    size_t next_ = 0;
    std::deque<ScriptStep> pending_;  // steps expanded at run time (clickwin)
    std::optional<DWORD> waitUntil_;
    DWORD tick_ = kStartTick;
    TranscriptFile transcript_;
    std::vector<Event> events_;
    std::optional<std::string> clipboard_;
    bool clipboardIsOurs_ = false;
    bool telephonyInstalled_ = true;
    std::optional<LONG> callAnswer_;
};

}  // namespace vorn::host

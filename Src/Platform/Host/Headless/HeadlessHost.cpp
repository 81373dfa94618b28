// The headless host's loop side: each call of waitForEvents either lets the virtual clock run to
// the next due timer or to the end of a scripted wait, or performs one script step.
#include "HeadlessHost.h"

#include <poll.h>

#include <stdexcept>
#include <utility>

#include "../../Api/Kernel.h"
#include "../../Api/Shell.h"
#include "../../Api/Tapi.h"
#include "../../Api/User.h"
#include "../../Kernel/CodePage.h"

namespace vorn::host {

// Plays a parsed script against a simulated desktop, machine and CD drive, and records the
// program's outside effects as events. The members' order matters: the script is parsed from the
// stored options, and the desktop takes its size from the script. After the opening set-up steps,
// each waitForEvents call serves a running wait, then a queued click step, then the next script
// step. perform offers a step to the change functions first and turns the others into input for
// the sink, a wait or a clipboard text. tick_ is the only clock, and a wait advances it without
// real time passing.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)),
      script_(parseScript(options_.script)),
      desktop_(script_.screen),
      cdDrive_([this] { return tick_; }, [this](const Event& event) { record(event); }) {
    // An empty path means no transcript; a path that cannot be opened throws before the first
    // event is recorded.
    if (!options_.transcriptPath.empty() && !transcript_.open(options_.transcriptPath)) {
        throw std::runtime_error("cannot write the transcript " + options_.transcriptPath);
    }
    record(Event("start")
               .add("host", "headless")
               .add("width", script_.screen.cx)
               .add("height", script_.screen.cy));
    // Desktop and machine steps ahead of every other step set up the desktop and the machine
    // the program starts on; no one is told, as no appbar can exist yet.
    while (next_ < script_.steps.size() &&
           (changeStatistics(script_.steps[next_]) || changeTelephony(script_.steps[next_]) ||
            changeDesktop(script_.steps[next_]) || changeCdDrive(script_.steps[next_], true))) {
        // The loop ends at the first step that none of the four takes, so a desktop step further
        // down is performed in its turn and the listener is told. A desktop step that changes
        // nothing still counts as taken, because changeDesktop then returns an empty list, not
        // nullopt.
        ++next_;
    }
}

ScreenMetrics HeadlessHost::screenMetrics() {
    RECT screen = desktop_.screenRect();
    return singleScreen(SIZE{screen.right - screen.left, screen.bottom - screen.top});
}

void HeadlessHost::record(const Event& event) {
    transcript_.write(event);
    // The transcript gets the event either way; keepEvents governs only the copy in memory.
    if (options_.keepEvents) {
        events_.push_back(event);
    }
}

DWORD HeadlessHost::endSession(UINT flags) {
    record(Event("exitwindows").add("flags", static_cast<std::int64_t>(flags)));
    return ERROR_SUCCESS;
}

void HeadlessHost::setClipboardText(std::optional<std::string> utf8) {
    Event event("clipboard");
    // Clearing the clipboard gives an event without a text field, while an empty text gives one
    // with "". The text is copied here, before the move below empties it.
    if (utf8) event.add("text", *utf8);
    record(event);
    clipboard_ = std::move(utf8);
    clipboardIsOurs_ = true;
}

bool HeadlessHost::playSound(const SoundClip& clip) {
    record(Event("sound").add("file", clip.source).add("ms", clip.lengthMs()));
    // Without an output the sound counts as played. The event is already recorded, so a sound that
    // fails to play still appears in the record.
    return options_.soundOutput == nullptr || options_.soundOutput->play(clip);
}

bool HeadlessHost::waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) {
    // A wait may take several calls. From tick 1000 with a wait until 1500 and a timer due at
    // 1200, the first call stops at 1200 and keeps the wait; the next, with no earlier deadline,
    // goes on to 1500 and ends it.
    if (waitUntil_) {
        if (deadline && tickBefore(*deadline, *waitUntil_)) {
            // A deadline already behind the clock, which frameElapsed also advances, must not turn
            // it back.
            if (tickBefore(tick_, *deadline)) {
                tick_ = *deadline;
            }
            return true;
        }
        tick_ = *waitUntil_;
        waitUntil_.reset();
        return true;
    }
    // The parts of a click come before the next script step, one per call, so the program can
    // react between them.
    if (!pending_.empty()) {
        // Copied, since pop_front destroys the element and perform may queue new ones.
        ScriptStep step = pending_.front();
        pending_.pop_front();
        perform(step, externalFd, sink);
        return true;
    }
    if (next_ >= script_.steps.size()) {
        // Reached only with no wait running, no step queued and the script used up; a deadline
        // still set does not change that.
        return false;
    }
    // next_ moves on before the step runs, so a call that comes back here from within the sink
    // takes the following step, not the same one again.
    perform(script_.steps[next_++], externalFd, sink);
    return true;
}

std::optional<std::vector<DesktopChange>> HeadlessHost::changeDesktop(const ScriptStep& step) {
    using K = ScriptStep::Kind;
    std::vector<DesktopChange> changes;
    switch (step.kind) {
        case K::Taskbar:
            return desktop_.setTaskbar(step.edge, step.size, (step.code & ABS_AUTOHIDE) != 0,
                                       (step.code & ABS_ALWAYSONTOP) != 0);
        case K::AppBar:
            if (!desktop_.addForeign(step.text, step.edge, step.size)) {
                // A failed step is recorded and the script goes on; the empty list returned still
                // marks the step as handled.
                scriptError(step, "there is already a dock named " + step.text);
            } else {
                changes.push_back(DesktopChange::Strips);
            }
            return changes;
        case K::AppBarRemove:
            if (!desktop_.removeForeign(step.text)) {
                scriptError(step, "no dock named " + step.text);
            } else {
                changes.push_back(DesktopChange::Strips);
            }
            return changes;
        case K::FullScreen:
            // Opening when already open returns false, so the listener hears of each change once.
            if (desktop_.setFullScreen(step.code != 0)) {
                changes.push_back(step.code != 0 ? DesktopChange::FullScreenOpened
                                                 : DesktopChange::FullScreenClosed);
            }
            return changes;
        case K::Display:
            if (desktop_.setScreen(step.screen)) {
                changes.push_back(DesktopChange::Screen);
            }
            return changes;
        default: return std::nullopt;
    }
}

bool HeadlessHost::changeStatistics(const ScriptStep& step) {
    using K = ScriptStep::Kind;
    switch (step.kind) {
        case K::Cpu: statistics_.setProcessorUsage(static_cast<int>(step.code)); return true;
        case K::Memory: statistics_.setMemory({step.total, step.amount}); return true;
        case K::Drive: {
            std::optional<DiskFigures> space;
            // A unit of zero stands for no figures: the drive is set with an empty optional.
            if (step.unit != 0) space = DiskFigures{step.unit, step.amount, step.total};
            statistics_.setDrive(step.text[0], static_cast<DriveKind>(step.code), space);
            return true;
        }
        case K::NoDrive: statistics_.removeDrive(step.text[0]); return true;
        case K::NoDynamicData: statistics_.setDynamicData(false); return true;
        default: return false;
    }
}

bool HeadlessHost::changeTelephony(const ScriptStep& step) {
    if (step.kind != ScriptStep::Kind::Telephony) return false;
    // Both values are replaced together, so an answer from an earlier telephony step does not
    // linger.
    telephonyInstalled_ = step.telephonyInstalled;
    callAnswer_ = step.callAnswer;
    return true;
}

LONG HeadlessHost::placeCall(const CallRequest& call) {
    // The optional is tested, not its value, so a scripted answer of 0 is returned too.
    if (callAnswer_) return *callAnswer_;
    return call.handler ? TAPIERR_CONNECTED : TAPIERR_NOREQUESTRECIPIENT;
}

bool HeadlessHost::changeCdDrive(const ScriptStep& step, bool atStart) {
    using K = ScriptStep::Kind;
    switch (step.kind) {
        case K::CdRom:
            cdDrive_.setPresent(step.code != 1);
            // Code 1 takes the drive away and leaves the busy state alone; 2 gives a busy drive,
            // and other codes an idle one.
            if (step.code != 1) cdDrive_.setBusy(step.code == 2);
            return true;
        case K::Disc:
            if (!cdDrive_.present()) {
                scriptError(step, "there is no CD drive to put a disc in");
            } else {
                cdDrive_.insertDisc(step.disc, atStart);
            }
            return true;
        case K::NoDisc: cdDrive_.removeDisc(); return true;
        case K::Tray:
            if (step.code != 0) {
                cdDrive_.userOpensTray();
            } else {
                cdDrive_.userClosesTray();
            }
            return true;
        default: return false;
    }
}

void HeadlessHost::perform(const ScriptStep& step, int externalFd, InputSink& sink) {
    // Each function leaves steps of other kinds untouched and returns false, so trying them in
    // turn carries out a step once.
    if (changeStatistics(step) || changeTelephony(step) || changeCdDrive(step, false)) {
        return;
    }
    if (auto changes = changeDesktop(step)) {
        // The order of the list is kept: a taskbar that starts to autohide is told as
        // TaskbarState, then Strips.
        for (DesktopChange change : *changes) {
            if (change == DesktopChange::Screen) {
                screenChanged(sink);
            } else {
                notifyDesktopChanged(change);
            }
        }
        return;
    }
    using K = ScriptStep::Kind;
    switch (step.kind) {
        case K::Wait:
            // A wait of zero sets nothing, so the next call goes straight to the next step.
            // Otherwise the clock stands still here and is moved by later waitForEvents calls,
            // which can stop at timers on the way.
            if (step.ms > 0) {
                waitUntil_ = tick_ + step.ms;
            }
            break;
        case K::WaitPost:
            // Real time: another process is expected to post to one of our windows.
            if (externalFd >= 0) {
                // Returns once the descriptor is readable or after step.ms of real time; tick_
                // does not move, so this brings no timer nearer.
                pollfd fd{externalFd, POLLIN, 0};
                poll(&fd, 1, static_cast<int>(step.ms));
            }
            break;
        case K::Move: sink.mouse(MouseAction::Move, step.point); break;
        case K::Press: sink.mouse(MouseAction::Press, step.point); break;
        case K::Release: sink.mouse(MouseAction::Release, step.point); break;
        case K::RightPress: sink.mouse(MouseAction::Press, step.point, MouseButton::Right); break;
        case K::RightRelease:
            sink.mouse(MouseAction::Release, step.point, MouseButton::Right);
            break;
        case K::Wheel: sink.wheel(step.point, step.delta); break;
        case K::ClickWin:
            // The window is looked up when the step runs, so the click goes to where it stands by
            // then.
            clickAt(step, sink.windowCentre(step.text, step.controlId), "no visible window named ");
            break;
        case K::ClickClose:
            clickAt(step, sink.closeBoxCentre(step.text),
                    "no visible window with a close box named ");
            break;
        // The argument is evaluated first, so the keyboard has taken the press before the sink
        // hears of it.
        case K::KeyDown: sink.key(step.code, true, keyboard_.press(step.code)); break;
        case K::KeyUp:
            keyboard_.release(step.code);
            sink.key(step.code, false, {});
            break;
        case K::Type:
            // Each character of the program's code page as a key of its own, as Windows types
            // injected text.
            for (const vorn::kernel::AnsiChar& c : vorn::kernel::decodeAnsi(step.text)) {
                // The text goes with the key's press; its release carries none.
                std::u32string typed(1, c.code);
                sink.key(VK_PACKET, true, typed);
                sink.key(VK_PACKET, false, {});
            }
            break;
        case K::Clipboard:
            // Set directly and not through setClipboardText, which would record it as the
            // program's own and claim ownership.
            clipboard_ = step.text;
            clipboardIsOurs_ = false;
            break;
        case K::Post:
            if (!sink.postAsOutsider(step.text, step.code, step.wParam, step.lParam)) {
                scriptError(step, "no window of class " + step.text);
            }
            break;
        case K::Screenshot:
            if (!sink.screenshot(step.text)) {
                scriptError(step, "cannot write the screenshot " + step.text);
            }
            break;
        // The kinds from here on have returned above. They are listed, with no default, so that a
        // compiler can warn when a new kind is left out.
        case K::Taskbar:
        case K::AppBar:
        case K::AppBarRemove:
        case K::FullScreen:
        case K::Display: break;  // done by changeDesktop
        case K::Cpu:
        case K::Memory:
        case K::Drive:
        case K::NoDrive:
        case K::NoDynamicData: break;  // done by changeStatistics
        case K::Telephony: break;      // done by changeTelephony
        case K::CdRom:
        case K::Disc:
        case K::NoDisc:
        case K::Tray: break;  // done by changeCdDrive
    }
}

// A click found at run time: the pointer moves there, presses and releases, as the next steps.
void HeadlessHost::clickAt(const ScriptStep& step, std::optional<POINT> point,
                           const std::string& missing) {
    if (!point) {
        scriptError(step, missing + step.text);
        return;
    }
    using K = ScriptStep::Kind;
    // Listed backwards because each goes to the front: the queue then reads Move, Press, Release,
    // ahead of whatever was waiting.
    for (K kind : {K::Release, K::Press, K::Move}) {
        pending_.push_front({.kind = kind, .line = step.line, .point = *point});
    }
}

void HeadlessHost::scriptError(const ScriptStep& step, const std::string& text) {
    record(Event("script-error").add("line", step.line).add("text", text));
}

}  // namespace vorn::host

// What an animation control plays: its clip's bytes and decoder, the range and repeat count,
// and when each frame is due. Frames are drawn at the frame clock's doors (User/FrameClock.h)
// straight into the control's pixels, with the colours the parent gave at the last paint or
// play, so that showing a frame sends no message.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "../Api/Gdi.h"
#include "../Media/AviFile.h"
#include "../User/FrameClock.h"

namespace vorn::controls {

class AnimationPlayer : public user::FrameSource {
public:
    explicit AnimationPlayer(HWND hwnd) : hwnd_(hwnd) {}
    ~AnimationPlayer() override;
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    // False for bytes that are no clip this player can show; the old clip is gone either way.
    bool open(std::vector<std::uint8_t> bytes);
    void close();
    bool hasClip() const { return clip_ != nullptr; }
    SIZE clipSize() const;

    // Plays frames from..to (0xFFFF: the last) repeat times (-1 for ever, 0 once), starting with
    // from at once; from == to only shows that frame. False without a clip or for a range
    // outside it.
    bool play(int repeat, UINT from, UINT to);
    // False when nothing was playing.
    bool stop();
    bool playing() const { return playing_; }

    // The window's colours, asked of its parent at a paint or a play: the background brush and
    // the colour that stands in for the clip's own background under ACS_TRANSPARENT.
    void setColours(COLORREF brush, COLORREF background);
    // The current frame where the window's style puts it, the rest in the brush's colour.
    void paint(HDC hdc) const;

    std::optional<DWORD> nextFrameDue() const override;
    void showFrame(DWORD now) override;

private:
    struct Clip {
        std::vector<std::uint8_t> bytes;
        media::AviClip avi;
        std::unique_ptr<media::AviDecoder> decoder;
        std::uint32_t key = 0;  // the first frame's corner pixel
        DWORD frameMs = 0;
    };

    std::size_t frameCount() const { return clip_->avi.frameCount; }
    // The step of the play (frames since it started, counting repeats) due at now.
    std::uint64_t stepAt(DWORD now) const;
    UINT frameOfStep(std::uint64_t step) const;
    bool lastStep(std::uint64_t step) const;
    void seek(UINT frame);
    void draw();
    void notify(WORD code) const;

    HWND hwnd_;
    std::unique_ptr<Clip> clip_;
    bool playing_ = false;
    int repeat_ = 0;
    UINT from_ = 0;
    UINT to_ = 0;
    DWORD started_ = 0;
    std::uint64_t step_ = 0;  // the step shown
    COLORREF brush_ = 0;
    COLORREF background_ = 0;
};

// The player of an animation control, made with it and gone with it.
AnimationPlayer& createPlayer(HWND hwnd);
AnimationPlayer* playerOf(HWND hwnd);
void destroyPlayer(HWND hwnd);

// Reads a clip file named as the program names it, within a size limit; nothing when it cannot.
std::optional<std::vector<std::uint8_t>> readClipFile(const char* dosPath);

// Drops every player, as the end of a process would.
void destroyAnimationsForTests();

}  // namespace vorn::controls

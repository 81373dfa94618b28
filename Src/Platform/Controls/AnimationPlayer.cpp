/*
 * Runs the clips of animation controls, with one player per window in a table. Opening parses the
 * bytes and decodes the first frame; playing sets a range and start time and joins the frame
 * clock, whose calls to showFrame turn elapsed time into a step, the step into a frame, and then
 * seek and draw. Seeking moves the decoder's current picture and painting copies it, so a seek has
 * to come before the draw that shows it.
 */
#include "AnimationPlayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "../Api/CommCtrl.h"
#include "../Api/User.h"
#include "../Gdi/GdiObjects.h"
#include "../Host/Host.h"
#include "../Kernel/DosPath.h"
#include "../User/WindowSurface.h"

namespace vorn::controls {

namespace {

// Clips are small pictures; a file beyond this is not read at all.
constexpr off_t kMaxClipBytes = 32 * 1024 * 1024;
// A clip that gives no rate plays at ten frames a second.
constexpr DWORD kDefaultFrameMs = 100;
constexpr UINT kLastFrame = 0xFFFF;

std::map<HWND, std::unique_ptr<AnimationPlayer>>& players() {
    static std::map<HWND, std::unique_ptr<AnimationPlayer>> table;
    return table;
}

// Rounds to the nearest millisecond: 66667 gives 67. A rate such as 400 would round to 0 and is
// raised to 1, because stepAt divides by the result.
DWORD frameMsOf(std::uint32_t microsPerFrame) {
    if (microsPerFrame == 0) return kDefaultFrameMs;
    return std::max<DWORD>(1, (microsPerFrame + 500) / 1000);
}

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

// A read may return fewer bytes than asked, so it repeats until the buffer is full. Reaching the
// end of the file early counts as failure.
bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Leaves the clock, which was given this pointer, without posting ACN_STOP.
AnimationPlayer::~AnimationPlayer() {
    user::frameClock().remove(this);
}

bool AnimationPlayer::open(std::vector<std::uint8_t> bytes) {
    close();
    // Built on the heap and later moved only as a pointer, so bytes and avi keep the addresses
    // they had when the decoder was given them.
    auto clip = std::make_unique<Clip>();
    clip->bytes = std::move(bytes);
    std::optional<media::AviClip> avi = media::parseAvi(clip->bytes);
    if (!avi) return false;
    clip->avi = std::move(*avi);
    clip->decoder = std::make_unique<media::AviDecoder>(clip->avi, clip->bytes);
    clip->decoder->next();
    clip->key = clip->decoder->picture().empty() ? 0 : clip->decoder->picture()[0];
    clip->frameMs = frameMsOf(clip->avi.microsPerFrame);
    clip_ = std::move(clip);
    return true;
}

void AnimationPlayer::close() {
    stop();
    clip_.reset();
}

SIZE AnimationPlayer::clipSize() const {
    return clip_ ? SIZE{clip_->avi.width, clip_->avi.height} : SIZE{0, 0};
}

bool AnimationPlayer::play(int repeat, UINT from, UINT to) {
    if (!clip_) return false;
    // The checks come before stop(), so a refused range leaves a running play untouched. In a clip
    // of 10 frames, 0xFFFF becomes 9 and a from of 12 is refused.
    UINT last = static_cast<UINT>(frameCount() - 1);
    if (to == kLastFrame) to = last;
    if (from > to || to > last) return false;
    stop();
    if (from == to) {
        seek(from);
        draw();
        return true;
    }
    repeat_ = repeat;
    from_ = from;
    to_ = to;
    started_ = host::current().tickCount();
    step_ = 0;
    playing_ = true;
    user::frameClock().add(this);
    notify(ACN_START);
    seek(from);
    draw();
    return true;
}

bool AnimationPlayer::stop() {
    if (!playing_) return false;
    playing_ = false;
    user::frameClock().remove(this);
    notify(ACN_STOP);
    return true;
}

void AnimationPlayer::setColours(COLORREF brush, COLORREF background) {
    brush_ = brush;
    background_ = background;
}

std::uint64_t AnimationPlayer::stepAt(DWORD now) const {
    // The unsigned subtraction survives the tick count wrapping: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // A late call skips frames: 250 ms at 100 ms a frame is step 2.
    return static_cast<DWORD>(now - started_) / clip_->frameMs;
}

// For frames 2 to 5 the span is 4, so step 5 shows frame 3. From the last step on it stays at to_,
// however late the call.
UINT AnimationPlayer::frameOfStep(std::uint64_t step) const {
    std::uint64_t span = to_ - from_ + 1;
    if (lastStep(step)) return to_;
    return from_ + static_cast<UINT>(step % span);
}

// A play of n rounds ends on its last frame; -1 (or any other negative count) never ends.
bool AnimationPlayer::lastStep(std::uint64_t step) const {
    if (repeat_ < 0) return false;
    std::uint64_t rounds = repeat_ == 0 ? 1 : static_cast<std::uint64_t>(repeat_);
    // Three rounds of frames 2 to 5 make 12 steps, so step 11 is the last.
    return step + 1 >= rounds * (to_ - from_ + 1);
}

std::optional<DWORD> AnimationPlayer::nextFrameDue() const {
    if (!playing_) return std::nullopt;
    // Counted from the start of the play and not from the last drawing, so delays do not add up.
    return static_cast<DWORD>(started_ + (step_ + 1) * clip_->frameMs);
}

void AnimationPlayer::showFrame(DWORD now) {
    if (!playing_) return;
    step_ = stepAt(now);
    seek(frameOfStep(step_));
    draw();
    if (lastStep(step_)) {
        playing_ = false;
        user::frameClock().remove(this);
        notify(ACN_STOP);
    }
}

// RLE8 frames build on the ones before: going back means starting again from the first.
void AnimationPlayer::seek(UINT frame) {
    media::AviDecoder& decoder = *clip_->decoder;
    // frameIndex is compared as a count of decoded frames, one more than the frame shown. At index
    // 5, frame 4 needs no work, while frame 2 rewinds and decodes three.
    if (frame + 1 < decoder.frameIndex()) decoder.rewind();
    while (decoder.frameIndex() < frame + 1) {
        std::size_t before = decoder.frameIndex();
        decoder.next();
        if (decoder.frameIndex() == before) break;  // the clip ends early
    }
}

// The frame into the window's pixels, which then go to the host; a window that cannot be seen
// or is being painted now is left to its paint.
void AnimationPlayer::draw() {
    if (!IsWindowVisible(hwnd_)) return;
    HDC hdc = GetDC(hwnd_);
    if (hdc == nullptr) return;
    paint(hdc);
    ReleaseDC(hwnd_, hdc);
    user::presentWindowOf(hwnd_);
}

void AnimationPlayer::paint(HDC hdc) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    HBRUSH brush = CreateSolidBrush(brush_);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
    if (!clip_) return;
    const media::AviClip& avi = clip_->avi;
    auto pixels = std::make_shared<gdi::PixelBuffer>(avi.width, avi.height);
    bool transparent = (styleOf(hwnd_) & ACS_TRANSPARENT) != 0;
    gdi::Pixel stand = gdi::pixelFromColor(background_);
    const std::vector<std::uint32_t>& picture = clip_->decoder->picture();
    for (std::size_t i = 0; i < picture.size(); ++i) {
        pixels->pixels[i] = transparent && picture[i] == clip_->key ? stand : picture[i];
    }
    int x = 0, y = 0;
    if ((styleOf(hwnd_) & ACS_CENTER) != 0) {
        // A clip larger than the window gets a negative offset and loses both edges: 60 wide in a
        // client of 40 starts at -10.
        x = (client.right - avi.width) / 2;
        y = (client.bottom - avi.height) / 2;
    }
    HBITMAP bitmap = gdi::createBitmap(std::move(pixels));
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(hdc, x, y, avi.width, avi.height, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the device context before it can be deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// Posted, as a control that plays on a thread of its own would have it arrive: the parent hears
// of it when it next looks at its messages.
void AnimationPlayer::notify(WORD code) const {
    HWND parent = GetParent(hwnd_);
    if (parent == nullptr) return;
    auto id = static_cast<WORD>(GetDlgCtrlID(hwnd_));
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd_));
}

AnimationPlayer& createPlayer(HWND hwnd) {
    auto& slot = players()[hwnd];
    slot = std::make_unique<AnimationPlayer>(hwnd);
    return *slot;
}

AnimationPlayer* playerOf(HWND hwnd) {
    auto it = players().find(hwnd);
    return it != players().end() ? it->second.get() : nullptr;
}

void destroyPlayer(HWND hwnd) {
    // Erasing destroys the player, and does nothing for a window that has none, which the window
    // procedure relies on.
    players().erase(hwnd);
}

std::optional<std::vector<std::uint8_t>> readClipFile(const char* dosPath) {
    std::optional<std::string> path = kernel::toLinuxPath(dosPath);
    if (!path || path->empty()) return std::nullopt;
    // O_NONBLOCK keeps the open from waiting on a FIFO before fstat can refuse it as no regular
    // file.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::vector<std::uint8_t>> bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxClipBytes) {
        bytes.emplace(static_cast<std::size_t>(info.st_size));
        if (!readAll(fd, *bytes)) bytes.reset();
    }
    ::close(fd);
    return bytes;
}

void destroyAnimationsForTests() {
    players().clear();
}

}  // namespace vorn::controls

// AVI clips as the animation control plays them: the RIFF structure read within the file's
// bytes, the first video stream's size, rate and palette, and its frames decoded in order
// (uncompressed 8, 24 or 32 bits a pixel, or RLE8), with palette changes between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorn::media {

// One chunk of the video stream in the movi list, in file order.
struct AviChunk {
    enum class Kind { Frame, PaletteChange };
    Kind kind = Kind::Frame;
    std::size_t offset = 0;  // of the chunk's data in the file
    std::size_t size = 0;
};

struct AviClip {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;  // 0 uncompressed, 1 RLE8
    std::uint32_t microsPerFrame = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, 256 entries for 8-bit video
    std::vector<AviChunk> chunks;
    std::size_t frameCount = 0;
};

inline constexpr std::uint32_t kAviUncompressed = 0;
inline constexpr std::uint32_t kAviRle8 = 1;

// Nothing for bytes that are not an AVI file with a video stream this reader can play.
std::optional<AviClip> parseAvi(std::span<const std::uint8_t> file);

// Plays a clip's frames in order onto one picture (0x00RRGGBB, rows top to bottom); RLE8
// frames change only what they say, so each builds on the one before.
class AviDecoder {
public:
    AviDecoder(const AviClip& clip, std::span<const std::uint8_t> file);

    // Decodes the next frame; false after the last one or for a frame that is damaged (the
    // picture keeps what the frame had drawn by then).
    bool next();
    void rewind();
    std::size_t frameIndex() const { return frame_; }  // frames decoded so far
    const std::vector<std::uint32_t>& picture() const { return picture_; }

private:
    void applyPaletteChange(std::span<const std::uint8_t> data);
    bool decodeUncompressed(std::span<const std::uint8_t> data);
    bool decodeRle8(std::span<const std::uint8_t> data);
    void put(int x, int bottomUpRow, std::uint32_t colour);

    const AviClip& clip_;
    std::span<const std::uint8_t> file_;
    std::vector<std::uint32_t> palette_;
    std::vector<std::uint32_t> picture_;
    std::size_t next_ = 0;
    std::size_t frame_ = 0;
};

}  // namespace vorn::media

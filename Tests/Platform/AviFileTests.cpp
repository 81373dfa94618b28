// AVI clips built by the test: the first video stream's size, rate and palette, its frames in
// movi order (also inside rec lists), uncompressed and RLE8 frames decoded onto one picture with
// palette changes between them, and files that lie about their sizes refused within their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/AviFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vorn::media::AviClip;
using vorn::media::AviDecoder;
using vorn::media::parseAvi;

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

Bytes chunk(const std::string& id, const Bytes& data) {
    Bytes out(id.begin(), id.end());
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
    return out;
}

Bytes list(const std::string& type, const std::vector<Bytes>& parts) {
    Bytes data(type.begin(), type.end());
    for (const Bytes& part : parts) data.insert(data.end(), part.begin(), part.end());
    return chunk("LIST", data);
}

// A clip of width x height at 10 frames a second (scale 1, rate 10), 8 bits a pixel with a grey
// palette (index i is i, i, i) unless bits says otherwise, and the given movi chunks.
struct ClipSpec {
    int width = 4;
    int height = 2;
    int bits = 8;
    std::uint32_t compression = 0;
    std::vector<Bytes> movie;
    std::vector<Bytes> streams;  // extra stream lists before the video one
};

Bytes videoStreamList(const ClipSpec& spec) {
    Bytes strh = {'v', 'i', 'd', 's', 'D', 'I', 'B', ' '};
    put32(strh, 0);   // flags
    put32(strh, 0);   // priority, language
    put32(strh, 0);   // initial frames
    put32(strh, 1);   // scale
    put32(strh, 10);  // rate
    strh.resize(48, 0);
    Bytes strf;
    put32(strf, 40);
    put32(strf, static_cast<std::uint32_t>(spec.width));
    put32(strf, static_cast<std::uint32_t>(spec.height));
    put16(strf, 1);
    put16(strf, static_cast<std::uint16_t>(spec.bits));
    put32(strf, spec.compression);
    strf.resize(40, 0);
    if (spec.bits == 8) {
        for (int i = 0; i < 256; ++i) {
            for (int k = 0; k < 3; ++k) strf.push_back(static_cast<std::uint8_t>(i));
            strf.push_back(0);
        }
    }
    return list("strl", {chunk("strh", strh), chunk("strf", strf)});
}

Bytes avi(const ClipSpec& spec) {
    Bytes avih;
    put32(avih, 250000);  // 4 frames a second, overridden by the stream's rate
    avih.resize(56, 0);
    std::vector<Bytes> headers = {chunk("avih", avih)};
    headers.insert(headers.end(), spec.streams.begin(), spec.streams.end());
    headers.push_back(videoStreamList(spec));
    Bytes body = {'A', 'V', 'I', ' '};
    for (const Bytes& part : {list("hdrl", headers), list("movi", spec.movie)}) {
        body.insert(body.end(), part.begin(), part.end());
    }
    Bytes file = {'R', 'I', 'F', 'F'};
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::uint32_t grey(int i) {
    return static_cast<std::uint32_t>(i) * 0x010101u;
}

TEST(AviFileTest, TheVideoStreamsSizeRateAndFramesInMovieOrder) {
    ClipSpec spec;
    spec.streams = {list("strl", {chunk("strh", Bytes(48, 0))})};  // an audio-less other stream
    const std::string frame = "01db";                              // the video stream is the second
    spec.movie = {chunk(frame, Bytes(8, 1)), chunk("00wb", Bytes(6, 9)),
                  list("rec ", {chunk(frame, Bytes(8, 2)), chunk(frame, Bytes(8, 3))})};
    Bytes file = avi(spec);
    std::optional<AviClip> clip = parseAvi(file);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->width, 4);
    EXPECT_EQ(clip->height, 2);
    EXPECT_EQ(clip->microsPerFrame, 100000u);
    EXPECT_EQ(clip->frameCount, 3u);

    AviDecoder decoder(*clip, file);
    for (int expected : {1, 2, 3}) {
        ASSERT_TRUE(decoder.next());
        EXPECT_EQ(decoder.picture()[0], grey(expected));
    }
    EXPECT_FALSE(decoder.next());
    decoder.rewind();
    ASSERT_TRUE(decoder.next());
    EXPECT_EQ(decoder.picture()[7], grey(1));
}

// Rows are stored bottom up, padded to four bytes; 24-bit pixels are blue, green, red.
TEST(AviFileTest, UncompressedRowsComeBottomUp) {
    ClipSpec spec;
    spec.width = 3;
    spec.bits = 24;
    Bytes pixels = {
        0x10, 0x20, 0x30, 0, 0, 0, 0,    0,    0,    0, 0, 0,  // bottom row, padded to 12
        0,    0,    0,    0, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0};
    spec.movie = {chunk("00db", pixels)};
    Bytes file = avi(spec);
    std::optional<AviClip> clip = parseAvi(file);
    ASSERT_TRUE(clip.has_value());
    AviDecoder decoder(*clip, file);
    ASSERT_TRUE(decoder.next());
    EXPECT_EQ(decoder.picture()[3 + 0], 0x302010u) << "the bottom row's first pixel";
    EXPECT_EQ(decoder.picture()[2], 0x030201u) << "the top row's last pixel";
}

// A run, an absolute run, a delta and the end of the picture; the second frame changes only
// what it names, after a palette change that turns index 5 red.
TEST(AviFileTest, Rle8FramesBuildOnTheOneBeforeAndPaletteChangesTakeEffect) {
    ClipSpec spec;
    spec.compression = vorn::media::kAviRle8;
    Bytes first = {4, 5, 0, 0, 0, 3, 7, 8, 9, 0, 0, 1};  // bottom: 5 5 5 5; top: 7 8 9 _
    Bytes palette = {5, 1, 0, 0, 0xFF, 0, 0, 0};         // entry 5 becomes red
    Bytes second = {0, 2, 1, 1, 1, 5, 0, 1};             // skip to (1, top), one 5
    spec.movie = {chunk("00dc", first), chunk("00pc", palette), chunk("00dc", second)};
    Bytes file = avi(spec);
    std::optional<AviClip> clip = parseAvi(file);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->frameCount, 2u);
    AviDecoder decoder(*clip, file);
    ASSERT_TRUE(decoder.next());
    const std::vector<std::uint32_t> top1 = {grey(7), grey(8), grey(9), 0};
    EXPECT_EQ(std::vector<std::uint32_t>(decoder.picture().begin(), decoder.picture().begin() + 4),
              top1);
    EXPECT_EQ(decoder.picture()[4], grey(5));
    ASSERT_TRUE(decoder.next());
    EXPECT_EQ(decoder.picture()[1], 0xFF0000u) << "the new colour where the frame drew";
    EXPECT_EQ(decoder.picture()[0], grey(7)) << "what it skipped stays";
    EXPECT_EQ(decoder.picture()[4], grey(5)) << "the old frame's pixels keep their colour";
}

// Files that lie, cut anywhere, or hold nothing this reader plays are refused; a frame that
// runs past its chunk fails that frame only.
TEST(AviFileTest, DamagedOrUnplayableFilesAreRefused) {
    ClipSpec good;
    good.movie = {chunk("00db", Bytes(8, 1))};
    const Bytes file = avi(good);
    for (std::size_t cut = 0; cut < file.size(); cut += 7) {
        Bytes shorter(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        std::optional<AviClip> clip = parseAvi(shorter);
        if (clip) {
            AviDecoder decoder(*clip, shorter);
            decoder.next();  // within the bytes there are, whatever it finds
        }
    }
    struct Case {
        const char* what;
        ClipSpec spec;
    };
    ClipSpec huge = good;
    huge.width = 100000;
    ClipSpec sixteenBits = good;
    sixteenBits.bits = 16;
    ClipSpec noFrames = good;
    noFrames.movie = {chunk("01db", Bytes(8, 1))};
    ClipSpec rleTopDown = good;
    rleTopDown.compression = vorn::media::kAviRle8;
    rleTopDown.height = -2;
    for (const Case& c : {Case{"a huge picture", huge}, Case{"16 bits a pixel", sixteenBits},
                          Case{"no frame of the video stream", noFrames},
                          Case{"RLE8 stored top down", rleTopDown}}) {
        EXPECT_FALSE(parseAvi(avi(c.spec)).has_value()) << c.what;
    }
    Bytes lying = file;
    lying[lying.size() - 12] = 0xFF;  // the frame chunk's size, far past the file's end
    EXPECT_FALSE(parseAvi(lying).has_value()) << "a chunk larger than what holds it";

    ClipSpec shortFrame = good;
    shortFrame.movie = {chunk("00db", Bytes(5, 1))};
    Bytes shortFile = avi(shortFrame);
    std::optional<AviClip> clip = parseAvi(shortFile);
    ASSERT_TRUE(clip.has_value());
    AviDecoder decoder(*clip, shortFile);
    EXPECT_FALSE(decoder.next()) << "a frame shorter than its picture";
}

}  // namespace

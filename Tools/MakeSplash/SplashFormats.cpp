/*
 * Turns palette pictures into the bytes of BMP and AVI files, held in memory until writeFile puts
 * them on disk. The small put functions append little-endian fields to a byte vector, and the file
 * encoders build on them. encodeAvi works from the inside out: it encodes the frames first, since
 * both of its headers carry the size of the largest one, then wraps headers, frames and index in
 * chunks whose lengths are known by then. The RLE8 code follows the place a decoder would have
 * reached, with rows counted from the bottom.
 */
#include "SplashFormats.h"

#include <algorithm>
#include <fstream>

namespace vorn::splashart {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putText(Bytes& out, const char* fourcc) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(fourcc[i]));
}

// The 40-byte BITMAPINFOHEADER, used by BMP files and by the AVI stream format alike; its first
// field is its own size. A negative height, cast to unsigned, keeps its two's complement bits and
// tells readers that the rows run top down. Compression is 0 for plain rows and 1 for RLE8.
void putInfoHeader(Bytes& out, int width, int height, int bits, std::uint32_t compression,
                   std::uint32_t imageSize, std::uint32_t colours) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bits));
    put32(out, compression);
    put32(out, imageSize);
    put32(out, 2835);  // 72 dots per inch
    put32(out, 2835);
    put32(out, colours);
    put32(out, 0);
}

void putPalette(Bytes& out, const Palette& palette, std::size_t entries) {
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries past the end of the palette come out black. The file's order is blue, green,
        // red, zero, so 0x00123456 is written as 56 34 12 00.
        std::uint32_t c = i < palette.size() ? palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(0);
    }
}

// Bytes in a row, rounded up to whole 32-bit units: 33 pixels at 1 bit give (33 + 31) / 32 * 4 =
// 8, and 5 pixels at 4 bits give 51 / 32 * 4 = 4.
std::size_t strideOf(int width, int bits) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

// The rows of a palette picture, packed bits bits an index, padded to four bytes, bottom up.
Bytes packedRows(const IndexedPicture& p, int bits, bool topDown) {
    std::size_t stride = strideOf(p.width, bits);
    Bytes out(stride * static_cast<std::size_t>(p.height), 0);
    for (int row = 0; row < p.height; ++row) {
        int y = topDown ? row : p.height - 1 - row;
        std::uint8_t* line = out.data() + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < p.width; ++x) {
            auto bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
            // The leftmost pixel goes into the highest bits of a byte. At 4 bits, x = 0 is shifted
            // by 4 and x = 1 by 0; at 8 bits the shift is 0 throughout. This works for bit counts
            // that divide 8, as an index must not straddle two bytes.
            unsigned shift = 8 - static_cast<unsigned>(bits) - bit % 8;
            unsigned mask = (1u << bits) - 1;
            line[bit / 8] =
                static_cast<std::uint8_t>(line[bit / 8] | ((p.at(x, y) & mask) << shift));
        }
    }
    return out;
}

// A chunk: its id, size and data, padded to an even length.
void putChunk(Bytes& out, const char* id, const Bytes& data) {
    putText(out, id);
    // The size field leaves out the pad byte, as RIFF wants: 5 bytes of data are stored with size
    // 5 but take 8 + 5 + 1 = 14 bytes in the file.
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
}

// A LIST chunk's data begins with its four-letter type, so the stored size counts those four bytes
// as well.
Bytes list(const char* type, const Bytes& body) {
    Bytes data;
    putText(data, type);
    data.insert(data.end(), body.begin(), body.end());
    Bytes out;
    putChunk(out, "LIST", data);
    return out;
}

// One row's indexes as RLE8: runs of three or more as runs, what lies between in absolute runs
// (which need three or more indexes; shorter ones go as runs of one or two).
void encodeRow(Bytes& out, const std::uint8_t* row, int width) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
        if (run >= 3) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // Here fewer than three equal indexes start at x, so the loop below takes at least one and
        // the outer loop moves on. Example: 5 5 5 5 7 8 9 9 becomes the run 04 05 and then the
        // absolute run 00 04 07 08 09 09; the two nines are too few to break the stretch.
        int end = x;  // the literal stretch: up to the next run of three
        while (end < width && end - x < 255 &&
               !(end + 2 < width && row[end] == row[end + 1] && row[end] == row[end + 2])) {
            ++end;
        }
        int count = end - x;
        if (count < 3) {
            for (int i = 0; i < count; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            // A zero followed by 0, 1 or 2 is an escape in RLE8 (line end, picture end, delta),
            // which is why an absolute run can't carry a count below three. The indexes are padded
            // to an even number of bytes, and the pad isn't counted.
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(count));
            out.insert(out.end(), row + x, row + end);
            if (count % 2 != 0) out.push_back(0);
        }
        x = end;
    }
}

// Moves the decoder's place from (x, row) to (toX, toRow), rows counted from the bottom: a line
// end when it has to go left, then deltas of at most 255 each way.
void skipTo(Bytes& out, int& x, int& row, int toX, int toRow) {
    // A delta's bytes are unsigned and can't go left, so the target must lie on a later row or, on
    // the same row, at or beyond x. From (310, 0) to (20, 3) the line end leads to (0, 1) and one
    // delta of (20, 2) does the rest; from (0, 0) to (300, 2) it takes deltas of (255, 2) and (45,
    // 0).
    if (toRow > row && toX < x) {
        out.insert(out.end(), {0, 0});
        x = 0;
        ++row;
    }
    while (x != toX || row != toRow) {
        int dx = std::min(toX - x, 255), dy = std::min(toRow - row, 255);
        out.insert(out.end(), {0, 2, static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)});
        x += dx;
        row += dy;
    }
}

Bytes mainHeader(const ClipRecipe& clip, std::uint32_t largest) {
    Bytes avih;
    put32(avih, clip.microsPerFrame);
    put32(avih, 0);     // max bytes a second
    put32(avih, 0);     // padding granularity
    put32(avih, 0x10);  // AVIF_HASINDEX
    put32(avih, static_cast<std::uint32_t>(clip.frames.size()));
    put32(avih, 0);  // initial frames
    put32(avih, 1);  // streams
    put32(avih, largest);
    put32(avih, static_cast<std::uint32_t>(clip.frames[0].width));
    put32(avih, static_cast<std::uint32_t>(clip.frames[0].height));
    // The fields above fill 40 bytes; the zeros added here are the header's reserved words, which
    // bring it to its fixed 56.
    avih.resize(56, 0);
    return avih;
}

Bytes streamHeader(const ClipRecipe& clip, std::uint32_t largest) {
    Bytes strh;
    putText(strh, "vids");
    putText(strh, clip.rle8 ? "mrle" : "DIB ");
    put32(strh, 0);                    // flags
    put32(strh, 0);                    // priority, language
    put32(strh, 0);                    // initial frames
    // Rate divided by scale is the number of frames a second: 1000000 / 125000 = 8.
    put32(strh, clip.microsPerFrame);  // scale over rate: the frame's time in microseconds
    put32(strh, 1000000);
    put32(strh, 0);  // start
    put32(strh, static_cast<std::uint32_t>(clip.frames.size()));
    put32(strh, largest);
    put32(strh, 0xFFFFFFFF);  // quality: the default
    put32(strh, 0);           // sample size: varies
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, static_cast<std::uint32_t>(clip.frames[0].width));
    put16(strh, static_cast<std::uint32_t>(clip.frames[0].height));
    return strh;
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const IndexedPicture& picture, const Palette& palette, int bits,
                                    bool topDown) {
    std::size_t colours = std::size_t{1} << bits;
    Bytes rows = packedRows(picture, bits, topDown);
    // Where the pixels start: after the file header of 14 bytes, the info header of 40 and four
    // bytes a colour. With 256 colours that is 14 + 40 + 1024 = 1078.
    auto offset = static_cast<std::uint32_t>(14 + 40 + colours * 4);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + static_cast<std::uint32_t>(rows.size()));
    put32(out, 0);
    put32(out, offset);
    putInfoHeader(out, picture.width, topDown ? -picture.height : picture.height, bits, 0,
                  static_cast<std::uint32_t>(rows.size()), static_cast<std::uint32_t>(colours));
    putPalette(out, palette, colours);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

std::vector<std::uint8_t> encodeRle8(const IndexedPicture& picture) {
    Bytes out;
    for (int y = picture.height - 1; y >= 0; --y) {
        encodeRow(out, picture.index.data() + static_cast<std::size_t>(y) * picture.width,
                  picture.width);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);  // the end of the picture after the top row
    }
    return out;
}

// Both pictures must have the same size, as the rows of the earlier one are read with this one's
// width and height. Two equal frames give just the two bytes that end the picture.
std::vector<std::uint8_t> encodeRle8Change(const IndexedPicture& picture,
                                           const IndexedPicture& before) {
    // Changed stretches closer than this are written as one, the same pixels between included:
    // a skip costs four bytes.
    constexpr int kJoin = 4;
    Bytes out;
    // The decoder's place, kept across rows: skipTo moves it to the next change and encodeRow's
    // output leaves it just after the stretch. Rows without changes write nothing, and a later
    // skip passes over them.
    int x = 0, row = 0;
    for (int r = 0; r < picture.height; ++r) {
        int y = picture.height - 1 - r;
        const std::uint8_t* now =
            picture.index.data() + static_cast<std::size_t>(y) * picture.width;
        const std::uint8_t* was = before.index.data() + static_cast<std::size_t>(y) * picture.width;
        for (int start = 0; start < picture.width;) {
            while (start < picture.width && now[start] == was[start]) ++start;
            if (start == picture.width) break;
            // Looks ahead for the last change before kJoin equal pixels in a row. If pixels 10 and
            // 13 differ, the two equal ones between them are counted, then 13 resets the count and
            // moves end to 14, so one stretch covers 10 to 13.
            int end = start + 1, same = 0;
            for (int i = end; i < picture.width && same < kJoin; ++i) {
                same = now[i] == was[i] ? same + 1 : 0;
                if (same == 0) end = i + 1;
            }
            skipTo(out, x, row, start, r);
            encodeRow(out, now + start, end - start);
            x = end;
            start = end;
        }
    }
    out.insert(out.end(), {0, 1});
    return out;
}

std::vector<std::uint8_t> encodeAvi(const ClipRecipe& clip) {
    std::vector<Bytes> frames;
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < clip.frames.size(); ++i) {
        const IndexedPicture& frame = clip.frames[i];
        if (!clip.rle8) {
            frames.push_back(packedRows(frame, 8, false));
        } else if (i > 0 && clip.changesOnly) {
            frames.push_back(encodeRle8Change(frame, clip.frames[i - 1]));
        } else {
            frames.push_back(encodeRle8(frame));
        }
        largest = std::max(largest, static_cast<std::uint32_t>(frames.back().size()));
    }
    // Throws std::out_of_range for a clip without frames, before the header functions below read
    // frames[0] unchecked.
    const IndexedPicture& first = clip.frames.at(0);
    Bytes strf;
    putInfoHeader(strf, first.width, first.height, 8, clip.rle8 ? 1 : 0, largest,
                  static_cast<std::uint32_t>(clip.palette.size()));
    putPalette(strf, clip.palette, clip.palette.size());
    Bytes strl;
    putChunk(strl, "strh", streamHeader(clip, largest));
    putChunk(strl, "strf", strf);
    Bytes hdrl;
    putChunk(hdrl, "avih", mainHeader(clip, largest));
    Bytes streams = list("strl", strl);
    hdrl.insert(hdrl.end(), streams.begin(), streams.end());

    // The index gives each chunk's place from the movi list's type, as writers do.
    Bytes movi;
    Bytes idx1;
    const char* id = clip.rle8 ? "00dc" : "00db";
    for (const Bytes& frame : frames) {
        // idx1 is still empty for the first frame only, so that one is a key frame in any clip.
        // Later frames are key frames unless they hold changes alone.
        bool key = idx1.empty() || !clip.rle8 || !clip.changesOnly;
        putText(idx1, id);
        put32(idx1, key ? 0x10 : 0);  // AVIIF_KEYFRAME
        // Taken before the frame is appended. The first frame has place 4, just after the type; if
        // it holds 101 bytes, its chunk takes 8 + 101 + 1 = 110 and the second frame's place is
        // 114.
        put32(idx1, static_cast<std::uint32_t>(movi.size() + 4));
        put32(idx1, static_cast<std::uint32_t>(frame.size()));
        putChunk(movi, id, frame);
    }
    Bytes body;
    putText(body, "AVI ");
    for (const Bytes& part : {list("hdrl", hdrl), list("movi", movi)}) {
        body.insert(body.end(), part.begin(), part.end());
    }
    putChunk(body, "idx1", idx1);
    Bytes out;
    putText(out, "RIFF");
    // body already begins with the form type, so its length is what RIFF asks for: the file's
    // length less the first 8 bytes.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Replaces a file that is already there. If the file can't be opened, the stream stays in its
// failed state through the write and the result is false.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace vorn::splashart

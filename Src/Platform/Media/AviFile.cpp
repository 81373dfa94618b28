/*
 * Turns the bytes of a clip into an index of its video chunks, then draws those chunks one by one
 * onto a picture. parseAvi walks the nested chunks with chunkAt, which keeps each step inside its
 * parent, and a Reader gathers format, palette and chunk offsets into the clip. The decoder keeps
 * only references to that clip and the same file bytes, so both must outlive it. Its picture and
 * palette carry over from frame to frame, hence frames can only be taken in order, and going back
 * means rewind.
 */
#include "AviFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vorn::media {

namespace {

constexpr int kMaxSide = 4096;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kMainHeaderSize = 56;
constexpr std::size_t kStreamHeaderSize = 48;
constexpr std::size_t kBitmapHeaderSize = 40;

// Does not check the range: callers first make sure that four bytes lie at the offset. The copy
// allows any alignment and takes the bytes in the host's order, which is the file's on a
// little-endian machine.
std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::int32_t i32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(u32(bytes, at));
}

std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The view points into the file's bytes and is not terminated, so it lives only as long as they
// do.
std::string_view fourcc(std::span<const std::uint8_t> bytes, std::size_t at) {
    return {reinterpret_cast<const char*>(bytes.data() + at), 4};
}

// A chunk within [begin, end): its id, where its data is and how long; the next one starts after
// the data padded to an even length.
struct Chunk {
    // Offsets count from the start of the file, not of the enclosing list, so they can be stored
    // in the clip as they are.
    std::string_view id;
    std::size_t data = 0;
    std::size_t size = 0;
    std::size_t next = 0;
};

std::optional<Chunk> chunkAt(std::span<const std::uint8_t> file, std::size_t at, std::size_t end) {
    // Testing at > end first keeps the unsigned subtraction from wrapping; the size is compared
    // with what is left for the same reason.
    if (at > end || end - at < kChunkHeader) return std::nullopt;
    std::size_t size = u32(file, at + 4);
    std::size_t data = at + kChunkHeader;
    if (size > end - data) return std::nullopt;
    // A chunk at 12 with 5 bytes of data has them at 20 to 24, and the next starts at 26. The cap
    // at end covers a last odd chunk without its padding byte. As next lies at least 8 bytes
    // further on, the loops over chunks come to an end.
    std::size_t next = data + size + (size & 1);
    return Chunk{fourcc(file, at), data, size, std::min(next, end)};
}

// The two digits of a stream number as the movi chunks carry them ("00db").
bool isStreamChunk(std::string_view id, int stream, std::string_view kind) {
    // Two digits hold streams 0 to 99 only; parseAvi turns down a clip outside that range before
    // this is asked.
    char digits[3] = {static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10),
                      0};
    return id.substr(0, 2) == std::string_view(digits, 2) && id.substr(2) == kind;
}

struct Reader {
    std::span<const std::uint8_t> file;
    AviClip clip;
    int streams = 0;
    int videoStream = -1;
    bool haveFormat = false;

    bool readMainHeader(const Chunk& c) {
        if (c.size < kMainHeaderSize) return false;
        clip.microsPerFrame = u32(file, c.data);
        return true;
    }

    // A stream list: its header and, for the first video stream, its format.
    bool readStreamList(std::size_t at, std::size_t end) {
        // Every stream list takes a number, sound included, because the movi chunks name streams
        // by that count: a video list after one sound list is stream 1.
        int number = streams++;
        bool video = false;
        for (std::optional<Chunk> c = chunkAt(file, at, end); c; c = chunkAt(file, c->next, end)) {
            if (c->id == "strh" && c->size >= kStreamHeaderSize) {
                // Remembered for the strf chunk that follows, whose layout depends on the stream's
                // type. Once a video stream has been accepted, later ones are passed over.
                video = fourcc(file, c->data) == "vids" && videoStream < 0;
                std::uint32_t scale = u32(file, c->data + 20), rate = u32(file, c->data + 24);
                if (video && rate != 0 && scale != 0) {
                    // The stream's own rate replaces the main header's when neither part is zero.
                    // Scale 1 and rate 15 give 1000000 / 15 = 66666 microseconds; the 64-bit
                    // product keeps a large scale from overflowing.
                    clip.microsPerFrame =
                        static_cast<std::uint32_t>(std::uint64_t{scale} * 1000000 / rate);
                }
            } else if (c->id == "strf" && video) {
                if (!readFormat(*c)) return false;
                videoStream = number;
            }
        }
        return true;
    }

    // A BITMAPINFOHEADER with the colour table of an 8-bit picture.
    bool readFormat(const Chunk& c) {
        if (c.size < kBitmapHeaderSize) return false;
        std::size_t headerSize = u32(file, c.data);
        std::int32_t width = i32(file, c.data + 4), height = i32(file, c.data + 8);
        int bits = u16(file, c.data + 14);
        std::uint32_t compression = u32(file, c.data + 16);
        std::uint32_t used = u32(file, c.data + 32);
        // RLE8 is taken only with a positive height, that is, with its rows stored bottom-up.
        bool known = (compression == kAviUncompressed && (bits == 8 || bits == 24 || bits == 32)) ||
                     (compression == kAviRle8 && bits == 8 && height > 0);
        // The height's lower bound is tested before the sign is dropped below, so the negation
        // cannot overflow. The limit on both sides also bounds the picture the decoder allocates.
        if (!known || headerSize < kBitmapHeaderSize || headerSize > c.size || width <= 0 ||
            width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) {
            return false;
        }
        clip.width = width;
        clip.height = height < 0 ? -height : height;
        clip.topDown = height < 0;
        clip.bitsPerPixel = bits;
        clip.compression = compression;
        if (bits == 8) {
            // Zero used colours stands for a full table. With a 40-byte header that takes 40 + 256
            // * 4 = 1064 bytes of chunk.
            std::size_t colours = used == 0 || used > 256 ? 256 : used;
            if (colours * 4 > c.size - headerSize) return false;  // a short colour table
            // Always 256 entries, black where the file gives none, so that any byte of pixel data
            // is a valid index and decoding need not check it.
            clip.palette.assign(256, 0);
            for (std::size_t i = 0; i < colours; ++i) {
                std::size_t at = c.data + headerSize + i * 4;
                clip.palette[i] = (std::uint32_t{file[at + 2]} << 16) |
                                  (std::uint32_t{file[at + 1]} << 8) | file[at];
            }
        }
        haveFormat = true;
        return true;
    }

    // The movi list's chunks, also those grouped in "rec " lists (one level, as writers make
    // them; deeper nesting is no AVI's).
    void readMovie(std::size_t at, std::size_t end, int depth = 0) {
        for (std::optional<Chunk> c = chunkAt(file, at, end); c; c = chunkAt(file, c->next, end)) {
            if (c->id == "LIST" && c->size >= 4 && fourcc(file, c->data) == "rec ") {
                // Lists met at depths 0 and 1 are entered and those at depth 2 skipped, which
                // bounds the recursion whatever the file holds.
                if (depth < 2) readMovie(c->data + 4, c->data + c->size, depth + 1);
            } else if (isStreamChunk(c->id, videoStream, "db") ||
                       isStreamChunk(c->id, videoStream, "dc")) {
                clip.chunks.push_back({AviChunk::Kind::Frame, c->data, c->size});
                ++clip.frameCount;
            } else if (isStreamChunk(c->id, videoStream, "pc")) {
                // Kept in one sequence with the frames, since a palette change applies to the
                // frames that come after it.
                clip.chunks.push_back({AviChunk::Kind::PaletteChange, c->data, c->size});
            }
        }
    }

    bool readHeaders(std::size_t at, std::size_t end) {
        for (std::optional<Chunk> c = chunkAt(file, at, end); c; c = chunkAt(file, c->next, end)) {
            if (c->id == "avih" && !readMainHeader(*c)) return false;
            if (c->id == "LIST" && c->size >= 4 && fourcc(file, c->data) == "strl" &&
                !readStreamList(c->data + 4, c->data + c->size)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

std::optional<AviClip> parseAvi(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || fourcc(file, 0) != "RIFF" || fourcc(file, 8) != "AVI ") {
        return std::nullopt;
    }
    // Bytes after the RIFF chunk are ignored, and a RIFF size larger than the file is cut to what
    // is there.
    std::size_t end = std::min<std::size_t>(file.size(), std::size_t{u32(file, 4)} + 8);
    Reader reader{file, {}};
    std::optional<std::size_t> movie;
    std::size_t movieEnd = 0;
    for (std::optional<Chunk> c = chunkAt(file, 12, end); c; c = chunkAt(file, c->next, end)) {
        if (c->id != "LIST" || c->size < 4) continue;
        std::string_view list = fourcc(file, c->data);
        if (list == "hdrl" && !reader.readHeaders(c->data + 4, c->data + c->size)) {
            return std::nullopt;
        }
        // Only noted here and read after the loop, because picking out its chunks needs the video
        // stream's number, which the header list gives. The first movi list counts.
        if (list == "movi" && !movie) {
            movie = c->data + 4;
            movieEnd = c->data + c->size;
        }
    }
    if (!reader.haveFormat || reader.videoStream < 0 || reader.videoStream > 99 || !movie) {
        return std::nullopt;
    }
    reader.readMovie(*movie, movieEnd);
    if (reader.clip.frameCount == 0) return std::nullopt;
    return reader.clip;
}

AviDecoder::AviDecoder(const AviClip& clip, std::span<const std::uint8_t> file)
    : clip_(clip), file_(file) {
    // Sets up palette and picture, which are empty until then.
    rewind();
}

void AviDecoder::rewind() {
    // Starts from the clip's own palette, undoing the changes applied while playing, and from a
    // black picture, as the first frame may leave pixels undrawn.
    palette_ = clip_.palette;
    picture_.assign(static_cast<std::size_t>(clip_.width) * static_cast<std::size_t>(clip_.height),
                    0);
    next_ = 0;
    frame_ = 0;
}

bool AviDecoder::next() {
    while (next_ < clip_.chunks.size()) {
        // Moves on before decoding, so a damaged frame is not tried again: the next call goes on
        // with the chunk after it. Such a frame still counts in frame_, while running out of
        // chunks leaves frame_ as it was, which tells the two false results apart.
        const AviChunk& chunk = clip_.chunks[next_++];
        std::span<const std::uint8_t> data = file_.subspan(chunk.offset, chunk.size);
        if (chunk.kind == AviChunk::Kind::PaletteChange) {
            applyPaletteChange(data);
            continue;
        }
        ++frame_;
        if (data.empty()) return true;  // a frame the same as the one before
        return clip_.compression == kAviRle8 ? decodeRle8(data) : decodeUncompressed(data);
    }
    return false;
}

// AVIPALCHANGE: the first entry, how many (0 for 256), flags, then red, green, blue, flags each.
void AviDecoder::applyPaletteChange(std::span<const std::uint8_t> data) {
    // Video without a colour table has nothing to change.
    if (data.size() < 4 || palette_.empty()) return;
    std::size_t first = data[0];
    std::size_t count = data[1] == 0 ? 256 : data[1];
    // Stops at the table's end or the data's, whichever comes first: from entry 250 with count 0,
    // at most entries 250 to 255 are set. Pixels already drawn hold colours, not indices, and keep
    // them.
    for (std::size_t i = 0; i < count && first + i < 256 && 4 + i * 4 + 3 <= data.size(); ++i) {
        std::size_t at = 4 + i * 4;
        palette_[first + i] =
            (std::uint32_t{data[at]} << 16) | (std::uint32_t{data[at + 1]} << 8) | data[at + 2];
    }
}

void AviDecoder::put(int x, int bottomUpRow, std::uint32_t colour) {
    int y = clip_.topDown ? bottomUpRow : clip_.height - 1 - bottomUpRow;
    picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(clip_.width) +
             static_cast<std::size_t>(x)] = colour;
}

bool AviDecoder::decodeUncompressed(std::span<const std::uint8_t> data) {
    std::size_t bytesPerPixel = static_cast<std::size_t>(clip_.bitsPerPixel) / 8;
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    std::size_t stride =
        (static_cast<std::size_t>(clip_.width) * bytesPerPixel + 3) & ~std::size_t{3};
    // Checked for the whole picture at once, so a short frame draws nothing and the loops read
    // without tests.
    if (data.size() < stride * static_cast<std::size_t>(clip_.height)) return false;
    for (int row = 0; row < clip_.height; ++row) {
        const std::uint8_t* line = data.data() + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < clip_.width; ++x) {
            const std::uint8_t* p = line + static_cast<std::size_t>(x) * bytesPerPixel;
            std::uint32_t colour = bytesPerPixel == 1 ? palette_[p[0]]
                                                      : (std::uint32_t{p[2]} << 16) |
                                                            (std::uint32_t{p[1]} << 8) | p[0];
            put(x, row, colour);
        }
    }
    return true;
}

// Runs of one index, absolute runs padded to a word, ends of line and of picture, and deltas
// that skip pixels, which keep what the frame before drew there.
bool AviDecoder::decodeRle8(std::span<const std::uint8_t> data) {
    int x = 0, row = 0;
    std::size_t at = 0;
    while (at + 1 < data.size()) {
        std::uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            // A run does not wrap onto the next row; what passes the right edge is dropped.
            for (int i = 0; i < count && x < clip_.width && row < clip_.height; ++i) {
                put(x++, row, palette_[value]);
            }
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (at + 1 >= data.size()) return false;
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else {
            // The run must fit in the remaining data, but its padding byte may be absent: at then
            // passes the end by one and the loop stops.
            if (value > data.size() - at) return false;
            for (int i = 0; i < value; ++i) {
                if (x < clip_.width && row < clip_.height) put(x++, row, palette_[data[at + i]]);
            }
            // Three indices take four bytes, four take four.
            at += value + (value & 1);
        }
        // An end of line or a delta can move below the picture; nothing more can be drawn then,
        // and the frame counts as complete.
        if (row >= clip_.height) return true;
    }
    // Data that runs out without an end-of-picture code is accepted as well.
    return true;
}

}  // namespace vorn::media

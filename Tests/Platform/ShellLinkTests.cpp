// Shell links: the reader on files the writer makes and on damaged ones, the shell link object,
// and the ANSI and UTF-8 conversions underneath.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/Kernel/DosPath.h"
#include "Platform/Shell/ShellLinkFile.h"
#include "Platform/Shell/ShellLinkObject.h"
#include "Platform/Win32.h"

namespace {

namespace fs = std::filesystem;
using vorn::kernel::ansiToWide;
using vorn::kernel::kMbComposite;
using vorn::kernel::kMbErrInvalidChars;
using vorn::kernel::kMbPrecomposed;
using vorn::kernel::kWcCompositeCheck;
using vorn::kernel::kWcErrInvalidChars;
using vorn::kernel::kWcNoBestFitChars;
using vorn::shell::parseShellLink;
using vorn::shell::ShellLinkData;
using vorn::shell::ShellLinkRecipe;
using vorn::shell::writeShellLink;
using Bytes = std::vector<std::uint8_t>;

// Where the fields of the file lie, for damaging them on purpose.
constexpr std::size_t kLinkInfo = 0x4C;  // with no ID list before it
// The offsets from here to kInfoWideSuffix count from the start of LinkInfo, not from the start of
// the file, so they need kLinkInfo added, as setInfo does. Offset 0 of the block holds its own
// total size.
constexpr std::size_t kInfoHeaderSize = 4;
constexpr std::size_t kInfoFlags = 8;
constexpr std::size_t kInfoVolumeId = 12;
constexpr std::size_t kInfoLocalBasePath = 16;
constexpr std::size_t kInfoSuffix = 24;
// The two UTF-16 offsets exist only in the longer LinkInfo header. With the short header of 0x1C
// bytes, position 28 is already the first byte of the VolumeID, so writing here would damage that
// instead.
constexpr std::size_t kInfoWideLocalBasePath = 28;
constexpr std::size_t kInfoWideSuffix = 32;
// Counts from the start of the VolumeID, so it goes with volumeId() and not with setInfo().
constexpr std::size_t kVolumeLabel = 12;

// Reads little-endian, with no check that four bytes are left. The top byte becomes a DWORD before
// the shift because a plain byte is promoted to int, where a value of 0x80 or more shifted by 24
// would not fit.
DWORD get32(const Bytes& file, std::size_t at) {
    return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (DWORD{file[at + 3]} << 24);
}

// Stores the low byte first, so 0x4B becomes 4B 00 00 00. It overwrites bytes that must already be
// there and never makes the file longer.
void put32(Bytes& file, std::size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The 16-bit form is what the counts in front of the strings need.
void put16(Bytes& file, std::size_t at, WORD value) {
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Built from iterators and not from a C string, since link files are full of zero bytes that would
// end the text early.
std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A link with everything the reader knows, its strings in UTF-16, without an ID list so that
// LinkInfo starts right after the header.
ShellLinkRecipe everything() {
    ShellLinkRecipe recipe;
    // The base path keeps its closing backslash because the reader joins base and suffix without
    // adding one: "C:\Vornbar\" and "Media\Hide.wav" come back as "C:\Vornbar\Media\Hide.wav".
    recipe.target = "C:\\Vornbar\\";
    recipe.pathSuffix = "Media\\Hide.wav";
    recipe.description = "Hide";
    recipe.relativePath = ".\\Media\\Hide.wav";
    recipe.workingDir = "C:\\Vornbar";
    recipe.arguments = "/quiet";
    // The icon location is the last string in the file. The entry of kDamages that breaks the last
    // string's count works out its place from the length of this very text, so the two must change
    // together.
    recipe.iconLocation = "C:\\Vornbar\\Vornbar.ico";
    recipe.unicode = true;
    // Gives LinkInfo the long header with the UTF-16 offsets, which the damages to
    // kInfoWideLocalBasePath and kInfoWideSuffix need to have something to hit.
    recipe.unicodeLinkInfo = true;
    return recipe;
}

// ---- the file format ----------------------------------------------------------------------

struct RoundTrip {
    const char* name;
    ShellLinkRecipe recipe;
    // The flags for UTF-16 strings and for an ID list are left out here; the test adds them for
    // the variants that use them.
    ShellLinkData expected;  // as read from the ANSI form without an ID list
};

std::vector<RoundTrip> roundTrips() {
    using namespace vorn::shell;
    std::vector<RoundTrip> cases;

    // Even an empty recipe is read back with the archive attribute, so each expectation that sets
    // no other attributes has to name it.
    cases.push_back({"nothing at all", {}, {.fileAttributes = kFileAttributeArchive}});

    RoundTrip target{"target only"};
    target.recipe.target = "C:\\Vornbar\\Media\\Hide.wav";
    target.expected = {.linkFlags = kHasLinkInfo,
                       .fileAttributes = kFileAttributeArchive,
                       .localBasePath = "C:\\Vornbar\\Media\\Hide.wav"};
    cases.push_back(target);

    RoundTrip split{"target split into base path and suffix"};
    split.recipe.target = "C:\\Vornbar\\";
    split.recipe.pathSuffix = "Media\\Hide.wav";
    // The same expectation as for the unsplit target: the reader hands out the joined path, and
    // where the writer cut it leaves no trace.
    split.expected = target.expected;
    cases.push_back(split);

    RoundTrip relative{"relative path only"};
    relative.recipe.relativePath = ".\\Sounds\\Hide.wav";
    // No kHasLinkInfo here: without a target there is no LinkInfo block, and the strings have to
    // be found without it.
    relative.expected = {.linkFlags = kHasRelativePath,
                         .fileAttributes = kFileAttributeArchive,
                         .relativePath = ".\\Sounds\\Hide.wav"};
    cases.push_back(relative);

    // Bytes of 0x80-0x9F and above check that UTF-16 strings are really converted back.
    RoundTrip strings{"every string, the header's numbers"};
    // In the UTF-16 variants byte 0x80 travels as U+20AC and has to come back as 0x80, while 0x8D,
    // which stands for no printable character, travels as U+008D. The negative icon index shows
    // that the sign survives.
    strings.recipe = {.target = "C:\\Caf\xE9\\\x80.exe",
                      .relativePath = "..\\Caf\xE9\\\x80.exe",
                      .workingDir = "C:\\Caf\xE9",
                      .arguments = "",
                      .description = "Tea \x96 \x9F\x8D",
                      .iconLocation = "C:\\Caf\xE9\\Icons.dll",
                      .iconIndex = -3,
                      .showCommand = SW_SHOWMINNOACTIVE,
                      .hotkey = 0x0341,
                      .fileAttributes = 0x21};
    // kHasArguments is expected although the arguments are empty: a string given as "" is present
    // in the file, unlike one the recipe doesn't mention, as in the cases above.
    strings.expected = {.linkFlags = kHasLinkInfo | kHasName | kHasRelativePath | kHasWorkingDir |
                                     kHasArguments | kHasIconLocation,
                        .fileAttributes = 0x21,
                        .localBasePath = "C:\\Caf\xE9\\\x80.exe",
                        .description = "Tea \x96 \x9F\x8D",
                        .relativePath = "..\\Caf\xE9\\\x80.exe",
                        .workingDir = "C:\\Caf\xE9",
                        .arguments = "",
                        .iconLocation = "C:\\Caf\xE9\\Icons.dll",
                        .iconIndex = -3,
                        .showCommand = SW_SHOWMINNOACTIVE,
                        .hotkey = 0x0341};
    cases.push_back(strings);

    RoundTrip maximized{"maximized window"};
    maximized.recipe.showCommand = SW_SHOWMAXIMIZED;
    maximized.expected = {.fileAttributes = kFileAttributeArchive, .showCommand = SW_SHOWMAXIMIZED};
    cases.push_back(maximized);

    // Windows takes any other value for a normal window.
    RoundTrip odd{"unknown show command"};
    odd.recipe.showCommand = SW_SHOWMINIMIZED;
    // SW_SHOWMINIMIZED comes back as SW_SHOWNORMAL, whereas SW_SHOWMINNOACTIVE in the strings case
    // and SW_SHOWMAXIMIZED just above come back as they were.
    odd.expected = {.fileAttributes = kFileAttributeArchive, .showCommand = SW_SHOWNORMAL};
    cases.push_back(odd);
    return cases;
}

TEST(ShellLinkFile, ReadsWhatTheWriterWrites) {
    for (const RoundTrip& trip : roundTrips()) {
        // The three low bits of variant switch one option each, so the eight rounds cover every
        // combination. Variant 5, binary 101, has UTF-16 strings and an ID list but an ANSI
        // LinkInfo.
        for (int variant = 0; variant < 8; ++variant) {
            ShellLinkRecipe recipe = trip.recipe;
            recipe.unicode = (variant & 1) != 0;
            recipe.unicodeLinkInfo = (variant & 2) != 0;
            recipe.idList = (variant & 4) != 0;
            SCOPED_TRACE(testing::Message()
                         << trip.name << ", unicode " << recipe.unicode << ", unicode LinkInfo "
                         << recipe.unicodeLinkInfo << ", ID list " << recipe.idList);
            ShellLinkData expected = trip.expected;
            // Only two of the three options show in the header's flags. A UTF-16 LinkInfo is told
            // by the size of its own header, so it must leave linkFlags as they are.
            expected.linkFlags |= recipe.unicode ? vorn::shell::kIsUnicode : 0;
            expected.linkFlags |= recipe.idList ? vorn::shell::kHasLinkTargetIdList : 0;

            std::optional<ShellLinkData> link = parseShellLink(writeShellLink(recipe));
            // Has to be fatal: the lines below dereference the optional, which is undefined when
            // it is empty.
            ASSERT_TRUE(link.has_value());
            // The flags and strings are compared one by one first so that a failure names the
            // field; the comparison of the whole at the end covers what is left.
            EXPECT_EQ(link->linkFlags, expected.linkFlags);
            EXPECT_EQ(link->localBasePath, expected.localBasePath);
            EXPECT_EQ(link->relativePath, expected.relativePath);
            EXPECT_EQ(link->description, expected.description);
            EXPECT_EQ(link->workingDir, expected.workingDir);
            EXPECT_EQ(link->arguments, expected.arguments);
            EXPECT_EQ(link->iconLocation, expected.iconLocation);
            EXPECT_EQ(*link, expected);  // and the numbers
        }
    }
}

// The layout of the example file Windows' documentation takes apart, a link to C:\test\a.txt.
TEST(ShellLinkFile, WritesLinkInfoAsWindowsDoes) {
    Bytes file = writeShellLink({.target = "C:\\test\\a.txt"});
    // The header takes 0x4C bytes, LinkInfo 0x3C and the terminal block 4, which makes 140 bytes.
    ASSERT_EQ(file.size(), 0x4Cu + 0x3C + 4);
    EXPECT_EQ(get32(file, 0), 0x4Cu);
    EXPECT_EQ(get32(file, 0x14), vorn::shell::kHasLinkInfo);
    // The sum of the parts checked below: 0x1C of header, 0x11 of VolumeID, 14 bytes for the 13
    // characters of the path with their NUL, and one byte for the empty suffix.
    EXPECT_EQ(get32(file, kLinkInfo), 0x3Cu);
    EXPECT_EQ(get32(file, kLinkInfo + kInfoHeaderSize), 0x1Cu);
    // Bit 0 announces a VolumeID and a local base path. Bit 1 would announce a network share,
    // which one of the damages sets without supplying one.
    EXPECT_EQ(get32(file, kLinkInfo + kInfoFlags), 1u);
    EXPECT_EQ(get32(file, kLinkInfo + kInfoVolumeId), 0x1Cu);
    // The path follows the VolumeID directly: 0x1C + 0x11 = 0x2D.
    EXPECT_EQ(get32(file, kLinkInfo + kInfoLocalBasePath), 0x2Du);
    // 0x2D plus the 14 bytes of the path is 0x3B. The suffix is empty but still has its NUL there,
    // the last byte of the block.
    EXPECT_EQ(get32(file, kLinkInfo + kInfoSuffix), 0x3Bu);
    // Four fields of four bytes and the NUL of an empty label: 16 + 1 = 17.
    EXPECT_EQ(get32(file, kLinkInfo + 0x1C), 0x11u);   // VolumeID size
    EXPECT_EQ(get32(file, kLinkInfo + 0x1C + 4), 3u);  // a fixed drive
    EXPECT_EQ(get32(file, file.size() - 4), 0u);       // the terminal block
}

TEST(ShellLinkFile, PrefersTheUtf16PathsOfLinkInfo) {
    Bytes file = writeShellLink(everything());
    std::size_t ansiBase = kLinkInfo + get32(file, kLinkInfo + kInfoLocalBasePath);
    std::size_t ansiSuffix = kLinkInfo + get32(file, kLinkInfo + kInfoSuffix);
    // Only the ANSI copies are changed. A reader that took them would return
    // "C:\Xornbar\Xedia\Hide.wav", and one that mixed the two forms would show a single X.
    file[ansiBase + 3] = 'X';
    file[ansiSuffix] = 'X';
    std::optional<ShellLinkData> link = parseShellLink(file);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->localBasePath, "C:\\Vornbar\\Media\\Hide.wav");
}

TEST(ShellLinkFile, IgnoresLinkInfoWhenTheFlagsSaySo) {
    Bytes file = writeShellLink(everything());
    // 0x14 is where the header keeps its link flags. kHasLinkInfo stays set next to the new flag,
    // so the block is still in the file and still has to be stepped over.
    put32(file, 0x14, get32(file, 0x14) | vorn::shell::kForceNoLinkInfo);
    std::optional<ShellLinkData> link = parseShellLink(file);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->localBasePath, "");
    // The description lies behind LinkInfo. Reading it correctly proves that the block was skipped
    // by its size and not treated as absent.
    EXPECT_EQ(link->description, "Hide");
}

TEST(ShellLinkFile, IgnoresExtraDataAfterTheStrings) {
    Bytes file = writeShellLink(everything());
    std::optional<ShellLinkData> plain = parseShellLink(file);
    // Takes off the four zero bytes that end the file. The reader accepts a file that stops right
    // after its last string.
    file.resize(file.size() - 4);  // no terminal block
    EXPECT_EQ(parseShellLink(file), plain);
    // One extra block of 12 bytes (its size 0x0C, a four-byte signature and four bytes of
    // content), followed by a new terminal block of four zeros.
    file.insert(file.end(), {0x0C, 0, 0, 0, 0x02, 0, 0, 0xA0, 1, 2, 3, 4, 0, 0, 0, 0});
    EXPECT_EQ(parseShellLink(file), plain);
}

TEST(ShellLinkFile, RejectsEveryTruncation) {
    // The four recipes differ in what comes last or is left out: ANSI strings, UTF-16 strings, an
    // ID list in front of everything else, and an ID list with nothing after it.
    ShellLinkRecipe ansi{.target = "C:\\x.wav", .description = "x", .hotkey = 1};
    ShellLinkRecipe withIdList = everything();
    withIdList.idList = true;
    ShellLinkRecipe idListOnly{.idList = true};
    for (const ShellLinkRecipe& recipe : {ansi, everything(), withIdList, idListOnly}) {
        Bytes file = writeShellLink(recipe);
        std::optional<ShellLinkData> whole = parseShellLink(file);
        // Without this check a reader that refused every file would pass, because the comparison
        // at the end would then find two empty optionals equal.
        ASSERT_TRUE(whole.has_value());
        // Only the terminal block may go missing; every shorter file lacks something it announces.
        for (std::size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(testing::Message() << "first " << length << " of " << file.size());
            Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
            std::optional<ShellLinkData> link = parseShellLink(prefix);
            // The last four lengths cut only into the terminal block, leaving 0 to 3 bytes of it,
            // and must read like the whole file. The subtraction can't wrap, as a link has at
            // least its header of 0x4C bytes.
            if (length < file.size() - 4) {
                EXPECT_FALSE(link.has_value());
            } else {
                EXPECT_EQ(link, whole);
            }
        }
    }
}

struct Damage {
    const char* name;
    // Edits the bytes in place and may change their number. The offsets used fit only a file with
    // the long LinkInfo header and no ID list, which is what everything() gives.
    std::function<void(Bytes&)> apply;  // on the file of everything()
};

// Reads the size the file states, so it has to be called before a damage overwrites that field.
std::size_t infoSize(const Bytes& file) {
    return get32(file, kLinkInfo);
}

// Turns the stored offset, which counts from LinkInfo, into a position in the file. It follows
// whatever offset is stored, so it is of use only while that one is intact.
std::size_t volumeId(const Bytes& file) {
    return kLinkInfo + get32(file, kLinkInfo + kInfoVolumeId);
}

// Field 0 is the size of the block itself, which the damages to the LinkInfo size use.
void setInfo(Bytes& file, std::size_t field, DWORD value) {
    put32(file, kLinkInfo + field, value);
}

// Many values sit just beyond a limit. 0x1B is one less than the short LinkInfo header and 0x20
// lies between the two header forms, 0x1C and 0x24. A LinkInfo size of f.size() - kLinkInfo + 1 is
// one byte more than the file has left. 0xFFFFFFFF catches sums that wrap: in 32 bits 0x4C +
// 0xFFFFFFFF is 0x4B, which looks well inside the file. A label offset of 0x14 is the format's
// sign that a separate UTF-16 label offset follows.
const Damage kDamages[] = {
    {"header size one short", [](Bytes& f) { put32(f, 0, 0x4B); }},
    {"header size one long", [](Bytes& f) { put32(f, 0, 0x4D); }},
    {"class ID, first byte", [](Bytes& f) { f[4] ^= 1; }},
    {"class ID, last byte", [](Bytes& f) { f[19] ^= 0x80; }},
    {"ID list longer than the file",
     [](Bytes& f) {
         // The sound file has no ID list, so the flag has to be set as well, or the two bytes
         // inserted below would be taken for the start of LinkInfo.
         put32(f, 0x14, get32(f, 0x14) | vorn::shell::kHasLinkTargetIdList);
         // FF 7F is the little-endian count 0x7FFF, 32767 bytes of list, far more than this small
         // file holds.
         f.insert(f.begin() + kLinkInfo, {0xFF, 0x7F});
     }},
    {"LinkInfo longer than the file",
     [](Bytes& f) { setInfo(f, 0, static_cast<DWORD>(f.size() - kLinkInfo + 1)); }},
    {"LinkInfo size 4 GiB", [](Bytes& f) { setInfo(f, 0, 0xFFFFFFFF); }},
    {"LinkInfo smaller than its header", [](Bytes& f) { setInfo(f, 0, 0x1B); }},
    {"LinkInfo header size between the two forms",
     [](Bytes& f) { setInfo(f, kInfoHeaderSize, 0x20); }},
    {"LinkInfo header size past its block",
     [](Bytes& f) { setInfo(f, kInfoHeaderSize, static_cast<DWORD>(infoSize(f) + 4)); }},
    {"VolumeID offset past LinkInfo",
     [](Bytes& f) { setInfo(f, kInfoVolumeId, static_cast<DWORD>(infoSize(f))); }},
    {"VolumeID offset inside the LinkInfo header", [](Bytes& f) { setInfo(f, kInfoVolumeId, 8); }},
    {"VolumeID offset zero", [](Bytes& f) { setInfo(f, kInfoVolumeId, 0); }},
    {"VolumeID larger than LinkInfo", [](Bytes& f) { put32(f, volumeId(f), 0x400); }},
    {"VolumeID too small for its fields", [](Bytes& f) { put32(f, volumeId(f), 8); }},
    {"VolumeID without room for a label", [](Bytes& f) { put32(f, volumeId(f), 0x10); }},
    {"volume label past the VolumeID",
     [](Bytes& f) { put32(f, volumeId(f) + kVolumeLabel, 0x11); }},
    {"volume label over the VolumeID fields",
     [](Bytes& f) { put32(f, volumeId(f) + kVolumeLabel, 4); }},
    {"UTF-16 volume label past the VolumeID",
     [](Bytes& f) { put32(f, volumeId(f) + kVolumeLabel, 0x14); }},
    {"LocalBasePath offset past LinkInfo",
     [](Bytes& f) { setInfo(f, kInfoLocalBasePath, static_cast<DWORD>(infoSize(f))); }},
    {"LocalBasePath offset zero", [](Bytes& f) { setInfo(f, kInfoLocalBasePath, 0); }},
    {"LocalBasePath offset inside the LinkInfo header",
     [](Bytes& f) { setInfo(f, kInfoLocalBasePath, kInfoHeaderSize); }},
    {"CommonPathSuffix offset past LinkInfo",
     [](Bytes& f) { setInfo(f, kInfoSuffix, static_cast<DWORD>(infoSize(f))); }},
    {"CommonPathSuffix offset 4 GiB", [](Bytes& f) { setInfo(f, kInfoSuffix, 0xFFFFFFFF); }},
    {"UTF-16 LocalBasePath offset past LinkInfo",
     [](Bytes& f) { setInfo(f, kInfoWideLocalBasePath, static_cast<DWORD>(infoSize(f))); }},
    {"UTF-16 CommonPathSuffix offset on the last byte",
     [](Bytes& f) { setInfo(f, kInfoWideSuffix, static_cast<DWORD>(infoSize(f) - 1)); }},
    {"last LinkInfo string without its NUL",
     [](Bytes& f) { f[kLinkInfo + infoSize(f) - 1] = 'x'; }},
    {"network share announced, none there", [](Bytes& f) { setInfo(f, kInfoFlags, 3); }},
    {"first string's count past the end",
     [](Bytes& f) { put16(f, kLinkInfo + infoSize(f), 0xFFFF); }},
    {"last string's count past the end",
     [](Bytes& f) {
         // The length in characters, 22. The string takes twice as many bytes, since everything()
         // writes UTF-16.
         std::size_t icon = std::strlen("C:\\Vornbar\\Vornbar.ico");
         // Counts back from the end over the terminal block (4), the text (44) and the count
         // itself (2). Three characters too many ask for six bytes where only the four of the
         // terminal block follow. Two too many would just use up that block and leave a file the
         // reader may accept, as a missing terminal block is allowed.
         put16(f, f.size() - 4 - 2 * icon - 2, static_cast<WORD>(icon + 3));
     }},
};

TEST(ShellLinkFile, RejectsDamagedFiles) {
    const Bytes sound = writeShellLink(everything());
    // Shows that the undamaged file is accepted, so that each refusal below is due to its damage.
    ASSERT_TRUE(parseShellLink(sound).has_value());
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // A fresh copy for each entry keeps the damages from adding up.
        Bytes file = sound;
        damage.apply(file);
        EXPECT_FALSE(parseShellLink(file).has_value());
    }
}

// ---- the shell link object ----------------------------------------------------------------

// {0000010C-0000-0000-C000-000000000046}
constexpr IID kIidPersist = {0x0000010C, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// An ID the object has no interface for, used to see both creation and QueryInterface refuse it.
constexpr IID kIidUnheardOf = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// Both interfaces of one new object; released at the end of the test.
class ShellLinkObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The object comes with one reference, held by link. QueryInterface adds a second for
        // file, so each test starts at a count of two.
        ASSERT_EQ(vorn::shell::createShellLink(IID_IShellLinkA, reinterpret_cast<void**>(&link)),
                  S_OK);
        ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    }
    void TearDown() override {
        // googletest calls TearDown even after SetUp has failed, so either pointer may still be
        // null.
        if (file != nullptr) {
            file->Release();
        }
        if (link != nullptr) {
            // The last reference must bring the count to zero. A test that forgets a Release, or
            // an object that miscounts, fails here.
            EXPECT_EQ(link->Release(), 0u);
        }
    }

    // Writes a link at a DOS-style name below the test's directory, making its folders.
    void place(const std::string& dosName, const Bytes& bytes) const {
        // The name must be one toLinuxPath can map, since the result is used unchecked. It must
        // also be relative: joining an absolute path to dir.path() would drop the test's
        // directory.
        fs::path linuxName = *vorn::kernel::toLinuxPath(dosName);
        // A name without a folder has an empty parent path, and then this only meets the directory
        // that is already there.
        fs::create_directories(dir.path() / linuxName.parent_path());
        dir.write(linuxName.string(), text(bytes));
    }
    HRESULT load(const std::string& dosName) const {
        // Relative names work only because they are looked up from the directory place() writes
        // to. The interface takes UTF-16, hence the conversion.
        return file->Load(ansiToWide(dosName).c_str(), STGM_READ);
    }
    std::string target(DWORD flags = 0) const {
        // Filled beforehand so that a call that reports success without writing anything shows up
        // as "unchanged".
        char buffer[MAX_PATH] = "unchanged";
        // SUCCEEDED also lets S_FALSE through, the answer for a link without a target. Tests that
        // care about the difference call GetPath themselves.
        EXPECT_TRUE(SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, flags)));
        return buffer;
    }

    vorn::test::TempDir dir;
    // Both pointers own a reference to the same object; TearDown gives them back.
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
};

// The name a module would write for a file: drive C:, backslashes.
std::string dosName(const fs::path& path) {
    // Drive C: stands for the Linux root, so /tmp/a/Hide.lnk becomes C:\tmp\a\Hide.lnk. The path
    // has to be absolute, as "C:" before a relative one would not name a full path.
    std::string name = "C:" + path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

TEST_F(ShellLinkObjectTest, KeepsOneIdentityAndCountsReferences) {
    EXPECT_EQ(link->AddRef(), 3u);  // the test's two pointers and this one
    EXPECT_EQ(link->Release(), 2u);
    EXPECT_EQ(file->AddRef(), 3u);  // one count for the whole object
    EXPECT_EQ(file->Release(), 2u);

    IUnknown* fromLink = nullptr;
    IUnknown* fromFile = nullptr;
    ASSERT_EQ(link->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromLink)), S_OK);
    ASSERT_EQ(file->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromFile)), S_OK);
    // COM tells whether two interfaces belong to one object by comparing their IUnknown pointers,
    // so both ways of asking must give the same address.
    EXPECT_EQ(fromLink, fromFile);
    // The two queries raised the count from 2 to 4; these releases bring it back to 3 and then 2.
    EXPECT_EQ(fromLink->Release(), 3u);
    EXPECT_EQ(fromFile->Release(), 2u);

    IShellLinkA* backToLink = nullptr;
    IPersist* persist = nullptr;
    ASSERT_EQ(file->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&backToLink)), S_OK);
    ASSERT_EQ(link->QueryInterface(kIidPersist, reinterpret_cast<void**>(&persist)), S_OK);
    EXPECT_EQ(backToLink, link);
    // The cast gives the IPersist part of the same IPersistFile pointer, so the query must not
    // hand out a separate object.
    EXPECT_EQ(persist, static_cast<IPersist*>(file));
    backToLink->Release();
    persist->Release();

    // Starts as a non-null pointer so that the next check can see a refused query clear it.
    void* none = link;
    EXPECT_EQ(link->QueryInterface(kIidUnheardOf, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(file->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // AddRef serves as a probe, since it returns the new count: 3 means that the test's two
    // references were the only ones. The Release below undoes it.
    EXPECT_EQ(link->AddRef(), 3u);  // nothing above kept a reference
    link->Release();
}

TEST(ShellLinkObject, CreatesOnlyInterfacesItHas) {
    // Points at itself just to be non-null before the refused creation.
    void* object = &object;
    EXPECT_EQ(vorn::shell::createShellLink(kIidUnheardOf, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);  // and nothing left alive for the leak checker
    EXPECT_EQ(vorn::shell::createShellLink(IID_IShellLinkA, nullptr), E_POINTER);

    ASSERT_EQ(vorn::shell::createShellLink(IID_IUnknown, &object), S_OK);
    // A single Release must destroy the object, which shows that creation hands over exactly one
    // reference and keeps none of its own.
    EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
}

struct RelativeCase {
    const char* linkName;
    const char* relativePath;
    // Relative like linkName, unless the relative path in the link names a drive itself.
    const char* expected;
};

TEST_F(ShellLinkObjectTest, ResolvesTheRelativePathAgainstTheLinksFolder) {
    // The folder of the link is put before the relative path, then "." parts, double separators
    // and ".." are folded and slashes become backslashes: "Media\Deep" and "..\Sounds\.\Hide.wav"
    // give "Media\Sounds\Hide.wav". A ".." with no folder left to cancel stays, so "Media" and
    // "..\..\Hide.wav" give "..\Hide.wav". A path with a drive doesn't use the link's folder at
    // all.
    const RelativeCase cases[] = {
        {"Media\\Hide.wav.lnk", ".\\Sounds\\Hide.wav", "Media\\Sounds\\Hide.wav"},
        {"Media\\Hide.wav.lnk", "Sounds\\Hide.wav", "Media\\Sounds\\Hide.wav"},
        {"Media/Hide.wav.lnk", "Sounds/Hide.wav", "Media\\Sounds\\Hide.wav"},
        {"Media\\Deep\\Hide.wav.lnk", "..\\Sounds\\.\\Hide.wav", "Media\\Sounds\\Hide.wav"},
        {"Media\\Deep\\Hide.wav.lnk", "..\\\\Sounds\\\\Hide.wav", "Media\\Sounds\\Hide.wav"},
        {"Hide.wav.lnk", ".\\Media\\Hide.wav", "Media\\Hide.wav"},
        {"Hide.wav.lnk", "Hide.wav", "Hide.wav"},
        {"Media\\Hide.wav.lnk", "..\\..\\Hide.wav", "..\\Hide.wav"},
        {"Hide.wav.lnk", "..\\..\\Hide.wav", "..\\..\\Hide.wav"},
        {"Media\\Hide.wav.lnk", "C:\\Sounds\\..\\Hide.wav", "C:\\Hide.wav"},
    };
    for (const RelativeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linkName << " -> " << c.relativePath);
        // The target in LinkInfo points elsewhere, so the expected result shows that the relative
        // path takes precedence.
        place(c.linkName, writeShellLink({.target = "C:\\Elsewhere\\Hide.wav",
                                          .relativePath = c.relativePath}));
        ASSERT_EQ(load(c.linkName), S_OK);
        EXPECT_EQ(target(), c.expected);
        // Asking for the short form changes nothing; the long path is returned.
        EXPECT_EQ(target(SLGP_SHORTPATH), c.expected);
    }
}

TEST_F(ShellLinkObjectTest, ResolvesFromAFullLinkName) {
    place("Media\\Deep\\Hide.wav.lnk", writeShellLink({.relativePath = "..\\Sounds\\Hide.wav"}));
    ASSERT_EQ(load(dosName(dir.path() / "Media" / "Deep" / "Hide.wav.lnk")), S_OK);
    // The Sounds folder is never created: GetPath works on the names alone and doesn't need the
    // target to exist.
    EXPECT_EQ(target(), dosName(dir.path() / "Media" / "Sounds" / "Hide.wav"));

    // SetRelativePath names the link file the relative path starts from; above the root is
    // the root.
    ASSERT_EQ(link->SetRelativePath("C:\\Vornbar.lnk", 0), S_OK);
    EXPECT_EQ(target(), "C:\\Sounds\\Hide.wav");
}

TEST_F(ShellLinkObjectTest, ResolveLooksForTheTarget) {
    place("Media\\Hide.wav.lnk", writeShellLink({.relativePath = "Sounds\\Hide.wav"}));
    ASSERT_EQ(load("Media\\Hide.wav.lnk"), S_OK);
    // The target doesn't exist yet. With any of these flags that is S_FALSE, a success code, so
    // callers that test only for failure won't notice.
    for (DWORD flags : {0, SLR_NO_UI, SLR_ANY_MATCH | SLR_UPDATE}) {
        EXPECT_EQ(link->Resolve(nullptr, flags), S_FALSE);
    }
    fs::create_directories(dir.path() / "Media" / "Sounds");
    dir.write("Media/Sounds/Hide.wav", "RIFF");
    // The link isn't loaded again: Resolve looks at the disk at the time of the call and not at
    // what was there during Load.
    EXPECT_EQ(link->Resolve(nullptr, SLR_NO_UI), S_OK);

    place("Empty.lnk", writeShellLink({}));
    ASSERT_EQ(load("Empty.lnk"), S_OK);
    // A link that names no path at all gets the same answer as one whose target is missing.
    EXPECT_EQ(link->Resolve(nullptr, SLR_NO_UI), S_FALSE);
}

TEST_F(ShellLinkObjectTest, GivesTheLinkInfoPathWithoutARelativeOne) {
    place("Hide.lnk",
          writeShellLink(
              {.target = "C:\\Vornbar\\Media\\Hide.wav", .fileAttributes = 0x21, .unicode = true}));
    ASSERT_EQ(load("Hide.lnk"), S_OK);
    WIN32_FIND_DATAA found;
    // Filled with a pattern so that a field GetPath leaves unwritten can't pass for zero.
    std::memset(&found, 0xAB, sizeof found);
    char buffer[MAX_PATH];
    ASSERT_EQ(link->GetPath(buffer, MAX_PATH, &found, SLGP_UNCPRIORITY), S_OK);
    EXPECT_STREQ(buffer, "C:\\Vornbar\\Media\\Hide.wav");
    // Only the last part of the path goes here, while the buffer gets all of it.
    EXPECT_STREQ(found.cFileName, "Hide.wav");
    // The attributes are those stored in the link, 0x21 as the recipe says. Size and times, which
    // the recipe doesn't give, have to be zero.
    EXPECT_EQ(found.dwFileAttributes, 0x21u);
    EXPECT_EQ(found.nFileSizeLow, 0u);
    EXPECT_EQ(found.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_EQ(found.cAlternateFileName[0], '\0');
}

TEST_F(ShellLinkObjectTest, SaysSoWhenThereIsNoTarget) {
    place("Bare.lnk", writeShellLink({.description = "nothing to start"}));
    ASSERT_EQ(load("Bare.lnk"), S_OK);
    WIN32_FIND_DATAA found;
    std::memset(&found, 0xAB, sizeof found);
    char buffer[MAX_PATH] = "unchanged";
    // S_FALSE and not an error. Buffer and find data must still be written, both emptied, so a
    // caller that ignores the result doesn't read stale contents.
    EXPECT_EQ(link->GetPath(buffer, MAX_PATH, &found, 0), S_FALSE);
    EXPECT_STREQ(buffer, "");
    EXPECT_STREQ(found.cFileName, "");
    EXPECT_EQ(found.dwFileAttributes, 0u);
}

TEST_F(ShellLinkObjectTest, CutsLongTextsToTheBuffer) {
    const std::string target = "C:\\Vornbar\\Hide.wav";
    place("Cut.lnk", writeShellLink({.target = target, .description = "Description"}));
    ASSERT_EQ(load("Cut.lnk"), S_OK);
    // The path has 19 characters. Room for 1 leaves only the NUL, 4 leaves "C:\", 19 loses just
    // the last letter, and 20 is the first size that holds everything.
    for (std::size_t cch : {std::size_t{1}, std::size_t{4}, target.size(), target.size() + 1}) {
        SCOPED_TRACE(cch);
        // Eight extra characters behind the stated room act as a guard that must still be '#'
        // afterwards.
        std::string buffer(cch + 8, '#');
        // A cut text still gives S_OK, so the caller isn't told that something is missing.
        EXPECT_EQ(link->GetPath(buffer.data(), static_cast<int>(cch), nullptr, 0), S_OK);
        std::size_t kept = std::min(cch - 1, target.size());
        // Compares one character more than was kept, to include the NUL, which always takes the
        // last place of the room.
        EXPECT_EQ(buffer.substr(0, kept + 1), target.substr(0, kept) + '\0');
        EXPECT_EQ(buffer.substr(cch), std::string(8, '#'));  // nothing written past cch

        buffer.assign(cch + 8, '#');
        EXPECT_EQ(link->GetDescription(buffer.data(), static_cast<int>(cch)), S_OK);
        // "Description" is shorter than the path, so from 12 characters of room on it comes back
        // whole; with 4 it is "Des".
        EXPECT_EQ(std::string(buffer.c_str()), std::string("Description").substr(0, cch - 1));
        EXPECT_EQ(buffer.substr(cch), std::string(8, '#'));
    }
}

struct LoadFailure {
    const char* name;
    const char* linkName;
    HRESULT expected;
};

TEST_F(ShellLinkObjectTest, ReportsWhyALinkCannotBeLoaded) {
    const Bytes sound = writeShellLink({.target = "C:\\x.wav"});
    fs::create_directories(dir.path() / "Media");
    // Ends after the header (0x4C bytes) and the size field of LinkInfo, which then announces a
    // block that isn't there.
    Bytes truncated(sound.begin(), sound.begin() + 0x50);
    Bytes atLimit = sound;
    atLimit.resize(std::size_t{1} << 20);  // zeros after the terminal block: still a link
    Bytes overLimit = atLimit;
    // Differs from the accepted file by a single zero byte after the terminal block, so only the
    // size limit can be the reason for refusing it.
    overLimit.push_back(0);
    place("Media\\Cut.lnk", truncated);
    place("Media\\Text.lnk", Bytes{'h', 'e', 'l', 'l', 'o'});
    place("Media\\Empty.lnk", {});
    place("Media\\Big.lnk", overLimit);
    place("Media\\Limit.lnk", atLimit);
    place("Media\\Good.lnk", sound);

    // Failures to reach or open the file carry a Win32 error wrapped in an HRESULT, and a missing
    // file is told apart from a missing folder. A file that opens but isn't usable as a link gives
    // E_FAIL.
    const LoadFailure cases[] = {
        {"missing file", "Media\\None.lnk", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"missing folder", "None\\x.lnk", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {"a folder", "Media", HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {"unmapped drive", "Q:\\x.lnk", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {"network name", "\\\\server\\share\\x.lnk", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {"truncated", "Media\\Cut.lnk", E_FAIL},
        {"not a link", "Media\\Text.lnk", E_FAIL},
        {"empty", "Media\\Empty.lnk", E_FAIL},
        {"over 1 MiB", "Media\\Big.lnk", E_FAIL},
        {"exactly 1 MiB", "Media\\Limit.lnk", S_OK},
    };
    for (const LoadFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from the same loaded link, whatever the case before it left behind.
        ASSERT_EQ(load("Media\\Good.lnk"), S_OK);
        // A mark that is only in the object and not in any file, so a Load that cleared or
        // replaced the strings before failing would lose it.
        ASSERT_EQ(link->SetDescription("before"), S_OK);
        EXPECT_EQ(load(c.linkName), c.expected);
        if (FAILED(c.expected)) {  // a failed load leaves the object as it was
            char description[16];
            ASSERT_EQ(link->GetDescription(description, 16), S_OK);
            EXPECT_STREQ(description, "before");
        }
        // Holds after success too, because the link of exactly 1 MiB has the same target as the
        // good one.
        EXPECT_EQ(target(), "C:\\x.wav");
    }
    EXPECT_EQ(file->Load(nullptr, STGM_READ), E_POINTER);
}

TEST_F(ShellLinkObjectTest, ReportsAnUnreadableLink) {
    // The superuser isn't held back by permission bits, so the load would succeed and the test
    // would fail for no reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    place("Locked.lnk", writeShellLink({.target = "C:\\x.wav"}));
    ASSERT_EQ(chmod((dir.path() / "Locked.lnk").c_str(), 0), 0);
    EXPECT_EQ(load("Locked.lnk"), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
}

TEST_F(ShellLinkObjectTest, GivesTheLoadedStrings) {
    place("All.lnk", writeShellLink({.target = "C:\\Vornbar\\Vornbar.exe",
                                     .workingDir = "C:\\Vornbar",
                                     .arguments = "/tray",
                                     .description = "Caf\xE9",
                                     .iconLocation = "C:\\Vornbar\\Vornbar.ico",
                                     .iconIndex = 4,
                                     .showCommand = SW_SHOWMAXIMIZED,
                                     .hotkey = 0x0656,
                                     .unicode = true}));
    ASSERT_EQ(load("All.lnk"), S_OK);
    char buffer[MAX_PATH];
    ASSERT_EQ(link->GetWorkingDirectory(buffer, MAX_PATH), S_OK);
    EXPECT_STREQ(buffer, "C:\\Vornbar");
    ASSERT_EQ(link->GetArguments(buffer, MAX_PATH), S_OK);
    EXPECT_STREQ(buffer, "/tray");
    ASSERT_EQ(link->GetDescription(buffer, MAX_PATH), S_OK);
    // Stored as U+00E9 in the file, since the recipe asks for UTF-16, and turned back into the
    // single byte 0xE9 by the time it is returned.
    EXPECT_STREQ(buffer, "Caf\xE9");
    int icon = -1;
    ASSERT_EQ(link->GetIconLocation(buffer, MAX_PATH, &icon), S_OK);
    EXPECT_STREQ(buffer, "C:\\Vornbar\\Vornbar.ico");
    EXPECT_EQ(icon, 4);
    int show = 0;
    WORD hotkey = 0;
    ASSERT_EQ(link->GetShowCmd(&show), S_OK);
    ASSERT_EQ(link->GetHotkey(&hotkey), S_OK);
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);
    EXPECT_EQ(hotkey, 0x0656);
    // Loading doesn't count as a change, nor does reading the values. S_FALSE means that there is
    // nothing to save.
    EXPECT_EQ(file->IsDirty(), S_FALSE);
}

TEST_F(ShellLinkObjectTest, KeepsWhatIsSet) {
    EXPECT_EQ(file->IsDirty(), S_FALSE);
    // Starts with a relative path so that SetPath has one to drop. If it stayed, target() below
    // would prefer it and return "Sounds\Hide.wav".
    place("Rel.lnk", writeShellLink({.relativePath = "Sounds\\Hide.wav"}));
    ASSERT_EQ(load("Rel.lnk"), S_OK);

    ASSERT_EQ(link->SetPath("C:\\Vornbar\\Show.wav"), S_OK);  // and the relative path is gone
    ASSERT_EQ(link->SetWorkingDirectory("C:\\Vornbar"), S_OK);
    ASSERT_EQ(link->SetArguments("-x"), S_OK);
    ASSERT_EQ(link->SetDescription("Show"), S_OK);
    ASSERT_EQ(link->SetIconLocation("Show.ico", 7), S_OK);
    ASSERT_EQ(link->SetShowCmd(SW_SHOWMINNOACTIVE), S_OK);
    ASSERT_EQ(link->SetHotkey(0x0241), S_OK);
    // S_OK is the "yes" of IsDirty.
    EXPECT_EQ(file->IsDirty(), S_OK);

    EXPECT_EQ(target(), "C:\\Vornbar\\Show.wav");
    char buffer[MAX_PATH];
    ASSERT_EQ(link->GetWorkingDirectory(buffer, MAX_PATH), S_OK);
    EXPECT_STREQ(buffer, "C:\\Vornbar");
    ASSERT_EQ(link->GetArguments(buffer, MAX_PATH), S_OK);
    EXPECT_STREQ(buffer, "-x");
    ASSERT_EQ(link->GetDescription(buffer, MAX_PATH), S_OK);
    EXPECT_STREQ(buffer, "Show");
    int icon = 0;
    ASSERT_EQ(link->GetIconLocation(buffer, MAX_PATH, &icon), S_OK);
    EXPECT_STREQ(buffer, "Show.ico");
    EXPECT_EQ(icon, 7);
    int show = 0;
    WORD hotkey = 0;
    link->GetShowCmd(&show);
    link->GetHotkey(&hotkey);
    EXPECT_EQ(show, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(hotkey, 0x0241);

    CLSID classId{};
    ASSERT_EQ(file->GetClassID(&classId), S_OK);
    EXPECT_TRUE(IsEqualCLSID(classId, CLSID_ShellLink));
    // Save is refused with and without a name, so the values set above live only in the object.
    EXPECT_EQ(file->Save(ansiToWide("Saved.lnk").c_str(), TRUE), E_NOTIMPL);
    EXPECT_EQ(file->Save(nullptr, FALSE), E_NOTIMPL);
}

TEST_F(ShellLinkObjectTest, ChecksItsPointers) {
    char buffer[8];
    int number = 0;
    // The calls are wrapped in functions so that each runs in the loop below under its own name.
    // Every one has a null pointer where the object has to read or write, and its other arguments
    // are acceptable.
    const std::pair<const char*, std::function<HRESULT()>> calls[] = {
        {"GetPath, no buffer", [&] { return link->GetPath(nullptr, 8, nullptr, 0); }},
        {"GetDescription, no buffer", [&] { return link->GetDescription(nullptr, 8); }},
        {"GetWorkingDirectory, no buffer", [&] { return link->GetWorkingDirectory(nullptr, 8); }},
        {"GetArguments, no buffer", [&] { return link->GetArguments(nullptr, 8); }},
        {"GetIconLocation, no buffer", [&] { return link->GetIconLocation(nullptr, 8, &number); }},
        {"GetIconLocation, no index", [&] { return link->GetIconLocation(buffer, 8, nullptr); }},
        {"GetHotkey", [&] { return link->GetHotkey(nullptr); }},
        {"GetShowCmd", [&] { return link->GetShowCmd(nullptr); }},
        {"GetIDList", [&] { return link->GetIDList(nullptr); }},
        {"SetIDList", [&] { return link->SetIDList(nullptr); }},
        {"SetPath", [&] { return link->SetPath(nullptr); }},
        {"SetDescription", [&] { return link->SetDescription(nullptr); }},
        {"SetWorkingDirectory", [&] { return link->SetWorkingDirectory(nullptr); }},
        {"SetArguments", [&] { return link->SetArguments(nullptr); }},
        {"SetIconLocation", [&] { return link->SetIconLocation(nullptr, 0); }},
        {"SetRelativePath", [&] { return link->SetRelativePath(nullptr, 0); }},
        {"GetClassID", [&] { return file->GetClassID(nullptr); }},
        {"GetCurFile", [&] { return file->GetCurFile(nullptr); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), E_POINTER);
    }
    // Even an empty text needs room for its NUL, so a size of 0 is refused like a negative one.
    // The buffers are valid here, which leaves the size as the only thing wrong.
    for (int cch : {0, -1}) {
        EXPECT_EQ(link->GetPath(buffer, cch, nullptr, 0), E_INVALIDARG);
        EXPECT_EQ(link->GetDescription(buffer, cch), E_INVALIDARG);
        EXPECT_EQ(link->GetIconLocation(buffer, cch, &number), E_INVALIDARG);
    }
    // A setter that marked the object as changed before checking its pointer would be caught here.
    EXPECT_EQ(file->IsDirty(), S_FALSE);  // none of it changed anything
}

// ---- code pages ---------------------------------------------------------------------------

TEST(CodePage, EveryAnsiByteSurvivesTheRoundTrip) {
    char bytes[256];
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<char>(i);
    }
    WCHAR wide[256];
    // The length is given as 256 because the first byte is itself a NUL; with -1 the conversion
    // would end right there.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, 256, wide, 256), 256);
    // Bytes the code page assigns to nothing, such as 0x81, 0x8D and 0x9D, become the control
    // character of the same number, while 0x80 and 0x96 become U+20AC and U+2013.
    const std::pair<int, char16_t> known[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x96, 0x2013},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& [byte, character] : known) {
        EXPECT_EQ(wide[byte], character) << "byte " << byte;
    }
    // All 256 results differ, without which no conversion back could restore every byte.
    EXPECT_EQ(std::set<char16_t>(wide, wide + 256).size(), 256u);

    char back[256];
    // Starts as TRUE so that the check below sees the call clear it.
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 256, back, 256, nullptr, &usedDefault), 256);
    EXPECT_EQ(std::memcmp(back, bytes, 256), 0);
    EXPECT_EQ(usedDefault, FALSE);
    // The string versions have to carry the NUL at the front as well, so the length is passed
    // explicitly here too.
    EXPECT_EQ(vorn::kernel::wideToAnsi(ansiToWide(std::string(bytes, 256))),
              std::string(bytes, 256));
}

TEST(CodePage, ReplacesCharactersAnsiLacks) {
    // U+0100 has no byte; U+4E2D not even a look-alike; U+1F600 is a pair taking one '?'; the
    // C1 controls U+0080 and U+0099 are not the bytes 0x80 and 0x99, which read as other
    // characters.
    const std::u16string wide = u"a\u0100\u4E2D\U0001F600\xD800\u0080\u0099z";
    char out[16] = {};
    BOOL usedDefault = FALSE;
    // Nine bytes: 'a', six replacements, 'z' and the NUL, which -1 includes. The ten units of the
    // source become fewer bytes because the pair takes only one.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out, 16, nullptr, &usedDefault), 9);
    EXPECT_STREQ(out, "a??????z");
    EXPECT_EQ(usedDefault, TRUE);
    ASSERT_EQ(
        WideCharToMultiByte(CP_ACP, kWcNoBestFitChars, wide.c_str(), -1, out, 16, "*", nullptr), 9);
    EXPECT_STREQ(out, "a******z");
    // usedDefault is still TRUE from the first call, so FALSE afterwards shows that it is written
    // on every conversion and not only when something is replaced.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\x20AC", 1, out, 16, nullptr, &usedDefault), 1);
    EXPECT_EQ(out[0], '\x80');
    EXPECT_EQ(usedDefault, FALSE);
}

struct SizeCase {
    const char* name;
    UINT codePage;
    std::string multiByte;  // what converts to wide, both ways; no NUL inside
    std::u16string wide;
    bool nulTerminated;  // passed with -1: the NUL is converted and counted too
};

TEST(CodePage, AnswersSizeQueriesAndRefusesShortBuffers) {
    const SizeCase cases[] = {
        {"empty, NUL-terminated", CP_ACP, "", u"", true},
        {"ANSI, NUL-terminated", CP_ACP, "Caf\xE9\x80", u"Caf\u00E9\u20AC", true},
        {"ANSI, counted", CP_ACP, "Hide.wav", u"Hide.wav", false},
        {"UTF-8, NUL-terminated", CP_UTF8, "\xE2\x82\xAC\xC3\xA9", u"\u20AC\u00E9", true},
        {"UTF-8, four bytes to a pair", CP_UTF8, "x\xF0\x9F\x98\x80", u"x\U0001F600", false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string multiByte = c.multiByte;
        std::u16string wide = c.wide;
        // A source passed with -1 has its NUL converted and counted, so the expected texts get one
        // as well. The empty case therefore has size 1 and not 0.
        if (c.nulTerminated) {
            multiByte += '\0';
            wide += u'\0';
        }
        int mbIn = c.nulTerminated ? -1 : static_cast<int>(multiByte.size());
        int wideIn = c.nulTerminated ? -1 : static_cast<int>(wide.size());
        // Counts UTF-16 units and not characters: 'x' with U+1F600 is 3 units here and 5 bytes in
        // UTF-8.
        int wideSize = static_cast<int>(wide.size());
        int mbSize = static_cast<int>(multiByte.size());

        // A room of 0 asks only for the size, and the answer must match what the real conversion
        // below writes.
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, multiByte.data(), mbIn, nullptr, 0), wideSize);
        std::u16string wideOut(wide.size(), u'#');
        EXPECT_EQ(
            MultiByteToWideChar(c.codePage, 0, multiByte.data(), mbIn, wideOut.data(), wideSize),
            wideSize);
        EXPECT_EQ(wideOut, wide);

        EXPECT_EQ(
            WideCharToMultiByte(c.codePage, 0, wide.data(), wideIn, nullptr, 0, nullptr, nullptr),
            mbSize);
        std::string mbOut(multiByte.size(), '#');
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, wide.data(), wideIn, mbOut.data(), mbSize,
                                      nullptr, nullptr),
                  mbSize);
        EXPECT_EQ(mbOut, multiByte);

        // One short; a room of 0 would be a size query.
        if (wideSize > 1) {
            // Cleared first, so the code checked afterwards must come from this call.
            SetLastError(0);
            EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, multiByte.data(), mbIn, wideOut.data(),
                                          wideSize - 1),
                      0);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        }
        if (mbSize > 1) {
            SetLastError(0);
            EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, wide.data(), wideIn, mbOut.data(),
                                          mbSize - 1, nullptr, nullptr),
                      0);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        }
    }
}

struct Utf8Case {
    const char* name;
    std::string utf8;
    // The second half of a pair without its first counts as ill-formed too, but can't appear on
    // this side; the lone unit after the loop covers it in the other direction.
    std::u16string wide;  // each maximal ill-formed run becomes one U+FFFD
    bool wellFormed;
};

TEST(CodePage, DecodesUtf8AtItsEdgesAndReplacesIllFormedParts) {
    // How many U+FFFD appear depends on how far a sequence could still have become valid. E2 82 is
    // a proper beginning, so cut short it gives one. After E0 the next byte must be at least A0,
    // so in E0 80 AF each byte fails alone and gives three. In the same way ED allows at most 9F
    // next, which keeps surrogates out, and F4 at most 8F, which ends the range at U+10FFFF.
    const Utf8Case cases[] = {
        {"first of three bytes", "\xE0\xA0\x80", u"\u0800", true},
        {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF", true},
        {"first after the surrogates", "\xEE\x80\x80", u"\uE000", true},
        {"first of four bytes", "\xF0\x90\x80\x80", u"\U00010000", true},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
        {"lone continuation byte", "a\x80z", u"a\uFFFDz", false},
        {"sequence cut short", "a\xE2\x82z", u"a\uFFFDz", false},
        {"sequence cut short at the end", "a\xF0\x9F\x98", u"a\uFFFD", false},
        {"overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD", false},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"invalid lead byte", "\xFF", u"\uFFFD", false},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        int size = static_cast<int>(c.utf8.size());
        WCHAR out[16];
        int got = MultiByteToWideChar(CP_UTF8, 0, c.utf8.data(), size, out, 16);
        // A negative result would turn into a huge length in the cast, so it is taken as 0.
        EXPECT_EQ(std::u16string(out, static_cast<std::size_t>(std::max(got, 0))), c.wide);
        SetLastError(0);
        // With this flag the same input must be refused as a whole instead of repaired.
        got = MultiByteToWideChar(CP_UTF8, kMbErrInvalidChars, c.utf8.data(), size, out, 16);
        if (c.wellFormed) {
            EXPECT_EQ(got, static_cast<int>(c.wide.size()));
            char back[16];
            int length = static_cast<int>(c.wide.size());
            // The way back is strict as well, which shows that a proper surrogate pair isn't
            // mistaken for lone halves.
            got = WideCharToMultiByte(CP_UTF8, kWcErrInvalidChars, c.wide.data(), length, back, 16,
                                      nullptr, nullptr);
            EXPECT_EQ(std::string(back, static_cast<std::size_t>(std::max(got, 0))), c.utf8);
        } else {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(GetLastError(), vorn::kernel::kErrorNoUnicodeTranslation);
        }
    }

    const std::u16string lone = u"a\xDC00z";
    char out[8];
    // Without the flag the lone half becomes U+FFFD, three bytes in UTF-8, so 1 + 3 + 1 = 5.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone.data(), 3, out, 8, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(out, 5), "a\xEF\xBF\xBDz");
    EXPECT_EQ(
        WideCharToMultiByte(CP_UTF8, kWcErrInvalidChars, lone.data(), 3, out, 8, nullptr, nullptr),
        0);
    EXPECT_EQ(GetLastError(), vorn::kernel::kErrorNoUnicodeTranslation);
}

struct BadCall {
    const char* name;
    std::function<int()> call;
    // ERROR_INVALID_FLAGS is for flags that the code page doesn't take; the other refusals give
    // ERROR_INVALID_PARAMETER.
    DWORD error;
};

TEST(CodePage, RefusesBadArguments) {
    char bytes[8] = "abc";
    WCHAR wide[8] = u"abc";
    BOOL used = FALSE;
    // Each call has one thing wrong and is otherwise valid, so the error can be put down to it.
    // The functions share the three variables above by reference.
    const BadCall calls[] = {
        {"no source", [&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 3, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"empty source", [&] { return MultiByteToWideChar(CP_ACP, 0, bytes, 0, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"count below -1", [&] { return MultiByteToWideChar(CP_ACP, 0, bytes, -2, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"negative room", [&] { return MultiByteToWideChar(CP_ACP, 0, bytes, 3, wide, -1); },
         ERROR_INVALID_PARAMETER},
        {"room but no buffer", [&] { return MultiByteToWideChar(CP_ACP, 0, bytes, 3, nullptr, 8); },
         ERROR_INVALID_PARAMETER},
        {"same buffer both ways",
         [&] {
             // Source and destination are the same address. The room of 4 units is the true size
             // of the 8 bytes, so only the overlap is at fault.
             return MultiByteToWideChar(CP_ACP, 0, bytes, 3, reinterpret_cast<LPWSTR>(bytes), 4);
         },
         ERROR_INVALID_PARAMETER},
        {"unknown code page", [&] { return MultiByteToWideChar(12345, 0, bytes, 3, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"composition",
         [&] { return MultiByteToWideChar(CP_ACP, kMbComposite, bytes, 3, wide, 8); },
         ERROR_INVALID_FLAGS},
        {"UTF-8 with ANSI flags",
         [&] { return MultiByteToWideChar(CP_UTF8, kMbPrecomposed, bytes, 3, wide, 8); },
         ERROR_INVALID_FLAGS},
        {"wide: no source",
         [&] { return WideCharToMultiByte(CP_ACP, 0, nullptr, 3, bytes, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide: empty source",
         [&] { return WideCharToMultiByte(CP_ACP, 0, wide, 0, bytes, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide: room but no buffer",
         [&] { return WideCharToMultiByte(CP_ACP, 0, wide, 3, nullptr, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide: UTF-8 with a default character",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, wide, 3, bytes, 8, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide: UTF-8 asking about defaults",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, wide, 3, bytes, 8, nullptr, &used); },
         ERROR_INVALID_PARAMETER},
        {"wide: ANSI with the UTF-8 flag",
         [&] {
             // The flag that the UTF-8 conversion accepts in the test above is refused for the
             // ANSI code page.
             return WideCharToMultiByte(CP_ACP, kWcErrInvalidChars, wide, 3, bytes, 8, nullptr,
                                        nullptr);
         },
         ERROR_INVALID_FLAGS},
        {"wide: composition check",
         [&] {
             return WideCharToMultiByte(CP_ACP, kWcCompositeCheck, wide, 3, bytes, 8, nullptr,
                                        nullptr);
         },
         ERROR_INVALID_FLAGS},
    };
    for (const BadCall& c : calls) {
        SCOPED_TRACE(c.name);
        // Reset for each entry, since most of them expect the same code and the one left by the
        // previous call would otherwise pass.
        SetLastError(0);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

}  // namespace

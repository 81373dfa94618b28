/*
 * Turns a LOGFONT into a font file by way of fontconfig, and finds further files for characters
 * the first one lacks. Both entry points reduce the LOGFONT to the same key, turn its face name
 * into a list of families and build the same pattern; matchFontFile takes the single best match,
 * fallbackFontFile the whole sorted list. Each keeps its answers in a cache of its own for the
 * life of the process. Results are copied out of fontconfig's patterns and character sets before
 * these are destroyed, so no cached entry points into its memory.
 */
#include "FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "../Kernel/CodePage.h"

namespace vorn::gdi {

namespace {

struct FaceAlias {
    const char* windowsName;
    std::vector<const char*> families;  // installed families, best first
};

const char* const kSans = "sans-serif";
const char* const kSerif = "serif";
const char* const kMono = "monospace";

// Liberation has the metrics of Arial, Times New Roman and Courier New; DejaVu Sans is Verdana's
// near twin.
const std::vector<FaceAlias>& aliases() {
    // Allocated once and never deleted, so references to it stay good even while the process
    // exits.
    static const auto* table = new std::vector<FaceAlias>{
        {"System", {"Liberation Sans", "DejaVu Sans", kSans}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", kSans}},
        {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans", kSans}},
        {"MS Shell Dlg", {"Liberation Sans", "DejaVu Sans", kSans}},
        {"MS Shell Dlg 2", {"Liberation Sans", "DejaVu Sans", kSans}},
        {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans", kSans}},
        {"Helvetica", {"Liberation Sans", "DejaVu Sans", kSans}},
        {"Tahoma", {"DejaVu Sans", "Liberation Sans", kSans}},
        {"Verdana", {"DejaVu Sans", "Liberation Sans", kSans}},
        {"Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif", kSerif}},
        {"Times", {"Liberation Serif", "DejaVu Serif", kSerif}},
        {"MS Serif", {"Liberation Serif", "DejaVu Serif", kSerif}},
        {"Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono", kMono}},
        {"Courier", {"Liberation Mono", "DejaVu Sans Mono", kMono}},
        {"Fixedsys", {"DejaVu Sans Mono", "Liberation Mono", kMono}},
        {"Terminal", {"DejaVu Sans Mono", "Liberation Mono", kMono}},
        {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono", kMono}},
    };
    return *table;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters for names with bytes above 0x7F: where char is signed they would be
        // negative, and std::tolower is undefined for such values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

const char* genericFamily(BYTE pitchAndFamily) {
    // The high four bits hold the family and the low two the pitch. Pitch is looked at only when
    // the family is neither roman nor modern, so FF_SWISS with FIXED_PITCH gives the monospaced
    // family.
    switch (pitchAndFamily & 0xF0) {
        case FF_ROMAN: return kSerif;
        case FF_MODERN: return kMono;
        default: return (pitchAndFamily & 0x03) == FIXED_PITCH ? kMono : kSans;
    }
}

std::vector<std::string> familiesFor(const LOGFONTA& lf) {
    // strnlen keeps the read inside the array when the name fills it without a terminator.
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    for (const FaceAlias& alias : aliases()) {
        if (sameName(face, alias.windowsName)) {
            // A known Windows name is replaced by its list and is not itself among the families
            // returned. The lists end in a generic family, so there is something to fall back on.
            return {alias.families.begin(), alias.families.end()};
        }
    }
    std::vector<std::string> families;
    // fontconfig names its families in UTF-8.
    if (!face.empty()) families.push_back(vorn::kernel::ansiToUtf8(face));
    // Added after the name, as earlier families are preferred: an unlisted "Garamond" with
    // FF_ROMAN gives "Garamond", then "serif".
    families.push_back(genericFamily(lf.lfPitchAndFamily));
    return families;
}

// The process's current configuration (null asks fontconfig for it, loading it on first use).
// fontconfig keeps memory of its own until FcFini, so that runs at exit; a font matched later
// than that loads the configuration again.
FcConfig* config() {
    // A static initialiser runs once, however often config() is called, so FcFini is registered a
    // single time.
    [[maybe_unused]] static const bool finishesAtExit = [] {
        FcInit();
        return std::atexit(FcFini) == 0;
    }();
    return nullptr;
}

// The LOGFONT's families, weight and slant with fontconfig's own substitutions: what both the
// match and the fallback sort ask for.
FcPattern* fontPattern(const std::vector<std::string>& families, int weight, bool italic) {
    // The caller owns the pattern and must destroy it. The strings are copied into it, so the
    // families need not outlive this call.
    FcPattern* pattern = FcPatternCreate();
    for (const std::string& family : families) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    // fontconfig has its own weight scale, so the LOGFONT weight must be converted: 400 becomes 80
    // and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's rules have to be applied before the defaults fill in what is still
    // unset; fontconfig expects both before a match or a sort.
    FcConfigSubstitute(config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

FontFile fileOf(FcPattern* font) {
    FontFile file;
    FcChar8* path = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to the pattern, so it is copied into the string before the caller
        // destroys the pattern.
        file.path = reinterpret_cast<const char*>(path);
    }
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
    // The results are not checked: a font that lacks either property keeps the regular weight or
    // roman slant set above.
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // Demibold is the same limit as the FW_SEMIBOLD test in FontFace, so a semibold file is not
    // thickened a second time. Oblique counts as italic, being anything but roman.
    file.bold = weight >= FC_WEIGHT_DEMIBOLD;
    file.italic = slant != FC_SLANT_ROMAN;
    return file;
}

FontFile query(const std::vector<std::string>& families, int weight, bool italic) {
    FcPattern* pattern = fontPattern(families, weight, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config(), pattern, &result);
    FcPatternDestroy(pattern);
    // An empty path is how callers learn that no font was found.
    if (match == nullptr) return {};
    FontFile file = fileOf(match);
    FcPatternDestroy(match);
    return file;
}

// The characters a font has, copied out of fontconfig's character set as its pages of 256 bits,
// so that nothing of fontconfig's is held past FcFini at exit.
class Coverage {
public:
    explicit Coverage(const FcCharSet* charset) {
        Page page{};
        FcChar32 next = 0;
        // fontconfig hands out the pages in ascending order, and has() relies on that for its
        // binary search.
        for (page.first = FcCharSetFirstPage(charset, page.bits.data(), &next);
             page.first != FC_CHARSET_DONE;
             page.first = FcCharSetNextPage(charset, page.bits.data(), &next)) {
            pages_.push_back(page);
        }
    }
    bool has(char32_t c) const {
        // The low eight bits select within a page and the rest name it. U+4E2D looks for page
        // 0x4E00, then takes word 0x2D >> 5 = 1 and bit 0x2D & 31 = 13.
        auto page = std::lower_bound(pages_.begin(), pages_.end(), c & ~0xFFu,
                                     [](const Page& p, char32_t first) { return p.first < first; });
        // lower_bound gives the first page not below the one wanted, which may be a later page, so
        // its start must be compared too.
        if (page == pages_.end() || page->first != (c & ~0xFFu)) return false;
        return ((page->bits[(c & 0xFF) >> 5] >> (c & 31)) & 1) != 0;
    }

private:
    struct Page {
        FcChar32 first;
        std::array<FcChar32, FC_CHARSET_MAP_SIZE> bits;
    };
    std::vector<Page> pages_;
};

// The fonts fontconfig sorts for a pattern, best first, each with the characters it has.
struct FallbackFont {
    FontFile file;
    Coverage coverage;
    bool color;
};

std::vector<FallbackFont> sortFallbacks(const std::vector<std::string>& families, int weight,
                                        bool italic) {
    FcPattern* pattern = fontPattern(families, weight, italic);
    FcResult result = FcResultNoMatch;
    // Trimmed: a font that adds no character to those before it is left out.
    FcFontSet* set = FcFontSort(config(), pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    std::vector<FallbackFont> fonts;
    if (set == nullptr) return fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcCharSet* charset = nullptr;
        FcBool color = FcFalse;
        // A font without a character set could never be shown to have a character, so it is left
        // out. The set returned still belongs to the pattern; Coverage copies it before
        // FcFontSetDestroy frees it.
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        // color stays false for a font that does not state the property.
        FcPatternGetBool(set->fonts[i], FC_COLOR, 0, &color);
        fonts.push_back({fileOf(set->fonts[i]), Coverage(charset), color == FcTrue});
    }
    FcFontSetDestroy(set);
    return fonts;
}

using PatternKey = std::tuple<std::string, int, bool, BYTE>;

// Holds just the fields that affect the choice of file, so fonts differing only in height or
// underline share an entry. FW_DONTCARE is turned into FW_NORMAL, which makes both one key and
// gives the pattern a real weight.
PatternKey patternKey(const LOGFONTA& lf) {
    int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight);
    return {std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)), weight,
            lf.lfItalic != 0, lf.lfPitchAndFamily};
}

}  // namespace

FontFile matchFontFile(const LOGFONTA& lf) {
    static auto* cache = new std::map<PatternKey, FontFile>();
    PatternKey key = patternKey(lf);
    auto it = cache->find(key);
    if (it == cache->end()) {
        // The weight is taken from the key, not from lf, so that FW_DONTCARE arrives as normal. An
        // empty result is cached too and not asked for again.
        it = cache->emplace(key, query(familiesFor(lf), std::get<1>(key), std::get<2>(key))).first;
    }
    return it->second;
}

std::optional<FontFile> fallbackFontFile(const LOGFONTA& lf, char32_t c, bool preferColor) {
    static auto* cache = new std::map<PatternKey, std::vector<FallbackFont>>();
    PatternKey key = patternKey(lf);
    auto it = cache->find(key);
    if (it == cache->end()) {
        // The sort covers the whole list of fonts and is costly, but the key does not include the
        // character, so later characters for the same pattern only walk the list.
        it = cache->emplace(key, sortFallbacks(familiesFor(lf), std::get<1>(key), std::get<2>(key)))
                 .first;
    }
    const FallbackFont* first = nullptr;
    for (const FallbackFont& font : it->second) {
        if (!font.coverage.has(c)) continue;
        // Without a colour preference the first font that has the character wins. With one, the
        // search goes on past plain fonts and remembers the first: if a plain font A comes before
        // a colour font B and both have c, B is returned, and A only when no colour font has it.
        if (!preferColor || font.color) return font.file;
        if (first == nullptr) first = &font;
    }
    if (first == nullptr) return std::nullopt;
    return first->file;
}

}  // namespace vorn::gdi

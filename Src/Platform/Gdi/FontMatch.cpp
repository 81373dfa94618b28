#include "FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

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
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

const char* genericFamily(BYTE pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
        case FF_ROMAN: return kSerif;
        case FF_MODERN: return kMono;
        default: return (pitchAndFamily & 0x03) == FIXED_PITCH ? kMono : kSans;
    }
}

std::vector<std::string> familiesFor(const LOGFONTA& lf) {
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    for (const FaceAlias& alias : aliases()) {
        if (sameName(face, alias.windowsName)) {
            return {alias.families.begin(), alias.families.end()};
        }
    }
    std::vector<std::string> families;
    if (!face.empty()) families.push_back(face);
    families.push_back(genericFamily(lf.lfPitchAndFamily));
    return families;
}

// The process's current configuration (null asks fontconfig for it, loading it on first use).
// fontconfig keeps memory of its own until FcFini, so that runs at exit; a font matched later
// than that loads the configuration again.
FcConfig* config() {
    [[maybe_unused]] static const bool finishesAtExit = [] {
        FcInit();
        return std::atexit(FcFini) == 0;
    }();
    return nullptr;
}

FontFile query(const std::vector<std::string>& families, int weight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    for (const std::string& family : families) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config(), pattern, &result);
    FcPatternDestroy(pattern);
    FontFile file;
    if (match == nullptr) return file;
    FcChar8* path = nullptr;
    int index = 0;
    int matchedWeight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file.path = reinterpret_cast<const char*>(path);
    }
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    file.bold = matchedWeight >= FC_WEIGHT_DEMIBOLD;
    file.italic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(match);
    return file;
}

}  // namespace

FontFile matchFontFile(const LOGFONTA& lf) {
    static auto* cache = new std::map<std::tuple<std::string, int, bool, BYTE>, FontFile>();
    int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight);
    bool italic = lf.lfItalic != 0;
    auto key = std::make_tuple(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)),
                               weight, italic, lf.lfPitchAndFamily);
    auto it = cache->find(key);
    if (it == cache->end()) {
        it = cache->emplace(key, query(familiesFor(lf), weight, italic)).first;
    }
    return it->second;
}

}  // namespace vorn::gdi

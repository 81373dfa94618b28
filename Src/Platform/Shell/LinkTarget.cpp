// Reads a link through the same shell link object that IShellLinkA offers the modules, so that
// a relative path is resolved against the link's folder in one place.
#include "LinkTarget.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "../Api/Shell.h"
#include "../Kernel/CodePage.h"
#include "ShellLinkObject.h"

namespace vorn::shell {

namespace {

// Room for any path the layer maps; a string that fills it may have been cut and is refused.
constexpr int kLongest = 4096;

template <typename Getter>
std::optional<std::string> readString(Getter get) {
    std::vector<char> text(kLongest, '\0');
    if (FAILED(get(text.data(), kLongest))) return std::nullopt;
    if (std::strlen(text.data()) >= static_cast<size_t>(kLongest - 1)) return std::nullopt;
    return std::string(text.data());
}

}  // namespace

bool isLinkName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".lnk";
}

std::optional<LinkTarget> readLinkTarget(const std::string& dosName) {
    IShellLinkA* link = nullptr;
    if (FAILED(createShellLink(IID_IShellLinkA, reinterpret_cast<void**>(&link)))) {
        return std::nullopt;
    }
    IPersistFile* file = nullptr;
    std::optional<LinkTarget> target;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        std::u16string wide = kernel::ansiToWide(dosName);
        if (SUCCEEDED(file->Load(wide.c_str(), 0))) {
            auto path = readString(
                [&](LPSTR out, int cch) { return link->GetPath(out, cch, nullptr, SLGP_RAWPATH); });
            auto args =
                readString([&](LPSTR out, int cch) { return link->GetArguments(out, cch); });
            auto dir =
                readString([&](LPSTR out, int cch) { return link->GetWorkingDirectory(out, cch); });
            if (path && !path->empty() && args && dir) target = LinkTarget{*path, *args, *dir};
        }
        file->Release();
    }
    link->Release();
    return target;
}

}  // namespace vorn::shell

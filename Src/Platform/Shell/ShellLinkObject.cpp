#include "ShellLinkObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "../Api/Kernel.h"
#include "../Api/Shell.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/DosPath.h"
#include "../Kernel/ErrnoMap.h"
#include "ShellLinkFile.h"

namespace vorn::shell {

namespace {

// Link files are a few hundred bytes; anything this big is not one.
constexpr std::size_t kMaxLinkFileSize = std::size_t{1} << 20;

const IID kIidPersist = {
    0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool hasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The folder of a DOS name: "Media" for "Media\x.lnk", "C:\" for "C:\x.lnk", "" for "x.lnk".
std::string dosFolderOf(std::string_view name) {
    std::size_t slash = name.find_last_of("\\/");
    std::size_t drive = hasDrive(name) ? 2 : 0;
    if (slash == std::string_view::npos || slash < drive) {
        return std::string(name.substr(0, drive));
    }
    std::size_t end = slash;
    while (end > drive && isSeparator(name[end - 1])) {
        --end;
    }
    // The root keeps its separator: it is the folder's name.
    return std::string(name.substr(0, end == drive ? end + 1 : end));
}

// Folds "." and ".." segments and runs of separators; ".." above the root goes nowhere, ".." at
// the front of a relative path stays.
std::string foldDots(std::string_view path) {
    std::size_t drive = hasDrive(path) ? 2 : 0;
    std::string result(path.substr(0, drive));
    std::size_t at = drive;
    bool rooted = at < path.size() && isSeparator(path[at]);
    while (at < path.size() && isSeparator(path[at])) {
        result += '\\';
        ++at;
    }
    std::vector<std::string_view> segments;
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        std::string_view segment = path.substr(at, end - at);
        if (segment == "..") {
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
            } else if (!rooted) {
                segments.push_back(segment);
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
        result += i == 0 ? "" : "\\";
        result += segments[i];
    }
    return result.empty() ? "." : result;
}

std::string resolveAgainst(const std::string& folder, const std::string& relative) {
    if (folder.empty() || hasDrive(relative) || isSeparator(relative[0])) {
        return foldDots(relative);
    }
    bool joined = isSeparator(folder.back()) || folder.back() == ':';
    return foldDots(folder + (joined ? "" : "\\") + relative);
}

void copyCut(std::string_view text, LPSTR out, int cch) {
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(cch) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The bytes of a link file, or the HRESULT Windows gives for failing to read it.
HRESULT readLinkFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    int fd;
    do {
        // O_NONBLOCK keeps a FIFO from hanging the open; it changes nothing for a file.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return HRESULT_FROM_WIN32(kernel::win32ErrorFromErrnoForPath(errno, path));
    }
    Descriptor file(fd);
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        return HRESULT_FROM_WIN32(kernel::win32ErrorFromErrno(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);  // a folder or a device
    }
    // Room for one byte past the size the file claims, so that the end is seen; the buffer
    // grows if the file does, up to one byte past the limit, which tells an oversized file
    // from one exactly at it.
    std::size_t claimed = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    bytes.resize(std::min(claimed, kMaxLinkFileSize) + 1);
    std::size_t got = 0;
    while (got <= kMaxLinkFileSize) {
        if (got == bytes.size()) {
            bytes.resize(std::min(bytes.size() * 2, kMaxLinkFileSize + 1));
        }
        ssize_t count = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return HRESULT_FROM_WIN32(kernel::win32ErrorFromErrno(errno));
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    if (got > kMaxLinkFileSize) {
        return E_FAIL;
    }
    bytes.resize(got);
    return S_OK;
}

class ShellLink final : public IShellLinkA, public IPersistFile {
public:
    ShellLink() = default;
    ShellLink(const ShellLink&) = delete;
    ShellLink& operator=(const ShellLink&) = delete;

    // IUnknown, shared by both interfaces; IUnknown itself is answered by IShellLinkA, so
    // every path to it gives the same pointer.
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IShellLinkA)) {
            *object = static_cast<IShellLinkA*>(this);
        } else if (IsEqualIID(riid, IID_IPersistFile) || IsEqualIID(riid, kIidPersist)) {
            *object = static_cast<IPersistFile*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override {
        ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IShellLinkA
    STDMETHOD(GetPath)(LPSTR file, int cch, WIN32_FIND_DATAA* findData, DWORD) override {
        // Every flag gives the same path: short names are the names themselves here, and
        // there are no UNC or unexpanded forms to choose between.
        if (file == nullptr) {
            return E_POINTER;
        }
        if (cch <= 0) {
            return E_INVALIDARG;
        }
        std::string target = targetPath();
        copyCut(target, file, cch);
        if (findData != nullptr) {
            *findData = {};
            findData->dwFileAttributes = target.empty() ? 0 : data_.fileAttributes;
            std::size_t last = target.find_last_of("\\/:");
            copyCut(last == std::string::npos ? target : target.substr(last + 1),
                    findData->cFileName, MAX_PATH);
        }
        return target.empty() ? S_FALSE : S_OK;
    }
    STDMETHOD(GetIDList)(LPITEMIDLIST* idList) override {
        if (idList == nullptr) {
            return E_POINTER;
        }
        *idList = nullptr;  // the layer keeps no shell item IDs
        return E_NOTIMPL;
    }
    STDMETHOD(SetIDList)(LPCITEMIDLIST idList) override {
        return idList == nullptr ? E_POINTER : E_NOTIMPL;
    }
    STDMETHOD(GetDescription)(LPSTR name, int cch) override {
        return copyOut(data_.description, name, cch);
    }
    STDMETHOD(SetDescription)(LPCSTR name) override { return store(data_.description, name); }
    STDMETHOD(GetWorkingDirectory)(LPSTR dir, int cch) override {
        return copyOut(data_.workingDir, dir, cch);
    }
    STDMETHOD(SetWorkingDirectory)(LPCSTR dir) override { return store(data_.workingDir, dir); }
    STDMETHOD(GetArguments)(LPSTR args, int cch) override {
        return copyOut(data_.arguments, args, cch);
    }
    STDMETHOD(SetArguments)(LPCSTR args) override { return store(data_.arguments, args); }
    STDMETHOD(GetHotkey)(WORD* hotkey) override {
        if (hotkey == nullptr) {
            return E_POINTER;
        }
        *hotkey = data_.hotkey;
        return S_OK;
    }
    STDMETHOD(SetHotkey)(WORD hotkey) override {
        data_.hotkey = hotkey;
        dirty_ = true;
        return S_OK;
    }
    STDMETHOD(GetShowCmd)(int* showCmd) override {
        if (showCmd == nullptr) {
            return E_POINTER;
        }
        *showCmd = data_.showCommand;
        return S_OK;
    }
    STDMETHOD(SetShowCmd)(int showCmd) override {
        data_.showCommand = showCmd;
        dirty_ = true;
        return S_OK;
    }
    STDMETHOD(GetIconLocation)(LPSTR iconPath, int cch, int* icon) override {
        if (icon == nullptr) {
            return E_POINTER;
        }
        HRESULT result = copyOut(data_.iconLocation, iconPath, cch);
        if (SUCCEEDED(result)) {
            *icon = data_.iconIndex;
        }
        return result;
    }
    STDMETHOD(SetIconLocation)(LPCSTR iconPath, int icon) override {
        HRESULT result = store(data_.iconLocation, iconPath);
        if (SUCCEEDED(result)) {
            data_.iconIndex = icon;
        }
        return result;
    }
    // The name is the link file's own, the place a relative target is found from.
    STDMETHOD(SetRelativePath)(LPCSTR relativePath, DWORD) override {
        if (relativePath == nullptr) {
            return E_POINTER;
        }
        folder_ = dosFolderOf(relativePath);
        dirty_ = true;
        return S_OK;
    }
    // Only looks: never shows UI and never searches for a moved target.
    STDMETHOD(Resolve)(HWND, DWORD) override {
        std::string target = targetPath();
        std::optional<std::string> path = kernel::toLinuxPath(target);
        struct stat info {};
        if (target.empty() || !path || path->empty() || stat(path->c_str(), &info) != 0) {
            return S_FALSE;
        }
        return S_OK;
    }
    // A new target replaces the relative one too, which would otherwise be preferred.
    STDMETHOD(SetPath)(LPCSTR file) override {
        HRESULT result = store(data_.localBasePath, file);
        if (SUCCEEDED(result)) {
            data_.relativePath.clear();
        }
        return result;
    }

    // IPersistFile
    STDMETHOD(GetClassID)(CLSID* classId) override {
        if (classId == nullptr) {
            return E_POINTER;
        }
        *classId = CLSID_ShellLink;
        return S_OK;
    }
    STDMETHOD(IsDirty)() override { return dirty_ ? S_OK : S_FALSE; }
    // Any access mode: the file is only read. A failed load leaves the object as it was.
    STDMETHOD(Load)(LPCWSTR fileName, DWORD) override {
        if (fileName == nullptr) {
            return E_POINTER;
        }
        try {
            std::string name = kernel::wideToAnsi(fileName);
            std::optional<std::string> path = kernel::toLinuxPath(name);
            if (!path || path->empty()) {
                return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
            }
            std::vector<std::uint8_t> bytes;
            HRESULT result = readLinkFile(*path, bytes);
            if (FAILED(result)) {
                return result;
            }
            std::optional<ShellLinkData> link = parseShellLink(bytes);
            if (!link) {
                return E_FAIL;
            }
            data_ = std::move(*link);
            folder_ = dosFolderOf(name);
            dirty_ = false;
            return S_OK;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    STDMETHOD(Save)(LPCWSTR, BOOL) override { return E_NOTIMPL; }
    STDMETHOD(SaveCompleted)(LPCWSTR) override { return E_NOTIMPL; }
    STDMETHOD(GetCurFile)(LPWSTR* fileName) override {
        if (fileName == nullptr) {
            return E_POINTER;
        }
        *fileName = nullptr;  // there is no task allocator to hand the name out with
        return E_NOTIMPL;
    }

private:
    ~ShellLink() = default;

    std::string targetPath() const {
        if (!data_.relativePath.empty()) {
            return resolveAgainst(folder_, data_.relativePath);
        }
        return data_.localBasePath;
    }

    static HRESULT copyOut(const std::string& text, LPSTR out, int cch) {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (cch <= 0) {
            return E_INVALIDARG;
        }
        copyCut(text, out, cch);
        return S_OK;
    }

    HRESULT store(std::string& field, LPCSTR value) {
        if (value == nullptr) {
            return E_POINTER;
        }
        field = value;
        dirty_ = true;
        return S_OK;
    }

    std::atomic<ULONG> references_{1};
    ShellLinkData data_;
    std::string folder_;  // DOS form, "" for the current directory
    bool dirty_ = false;
};

}  // namespace

HRESULT createShellLink(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    auto* link = new (std::nothrow) ShellLink();
    if (link == nullptr) {
        return E_OUTOFMEMORY;
    }
    HRESULT result = link->QueryInterface(riid, object);
    link->Release();
    return result;
}

}  // namespace vorn::shell

// Window and class records. A window handle is the process's desktop slot in the high word and a
// window number in the low word, so that it survives a trip through "%i" and identifies the
// process that owns it.
#include "WindowTable.h"

#include <cassert>
#include <cctype>

#include "ExternalChannel.h"
#include "FrameClock.h"
#include "WindowGeometry.h"
#include "WindowSurface.h"

namespace vorn::user {

namespace {

bool isAtom(LPCSTR nameOrAtom) {
    return reinterpret_cast<std::uintptr_t>(nameOrAtom) < 0x10000;
}

}  // namespace

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

bool isOfClass(HWND hwnd, std::string_view className) {
    Window* window = windows().find(hwnd);
    return window != nullptr && equalsIgnoreCase(window->cls->name, className);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

WindowClass* ClassTable::find(LPCSTR nameOrAtom, HINSTANCE instance) const {
    if (nameOrAtom == nullptr) {
        return nullptr;
    }
    WindowClass* systemMatch = nullptr;
    for (const auto& cls : classes_) {
        bool match =
            isAtom(nameOrAtom)
                ? cls->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom))
                : equalsIgnoreCase(cls->name, nameOrAtom);
        if (!match) {
            continue;
        }
        if (cls->system) {
            systemMatch = cls.get();
        } else if (instance == nullptr || cls->instance == instance ||
                   (cls->style & CS_GLOBALCLASS) != 0) {
            return cls.get();
        }
    }
    return systemMatch;
}

WindowClass* ClassTable::add(WindowClass cls) {
    cls.atom = nextAtom_++;
    classes_.push_back(std::make_unique<WindowClass>(std::move(cls)));
    return classes_.back().get();
}

bool ClassTable::remove(WindowClass* cls) {
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
        if (it->get() == cls) {
            classes_.erase(it);
            return true;
        }
    }
    return false;
}

void ClassTable::clear() {
    classes_.clear();
}

Window* WindowTable::find(HWND hwnd) const {
    auto it = windows_.find(handleValue(hwnd));
    return it == windows_.end() ? nullptr : it->second.get();
}

Window* WindowTable::create() {
    std::uint32_t high = static_cast<std::uint32_t>(ExternalChannel::instance().slot()) << 16;
    // Numbers are handed out in turn, so a stale handle does not soon name a new window.
    for (int tries = 0; tries < 0x10000; ++tries) {
        std::uint32_t index = nextIndex_;
        nextIndex_ = nextIndex_ >= 0xFFFF ? 1 : nextIndex_ + 1;
        std::uint32_t value = high | index;
        if (windows_.count(value) == 0) {
            auto window = std::make_unique<Window>();
            window->handle = handleFromValue(value);
            Window* raw = window.get();
            windows_.emplace(value, std::move(window));
            noteWindowLayoutChanged();
            return raw;
        }
    }
    return nullptr;
}

void WindowTable::erase(HWND hwnd) {
    std::erase(topLevel_, hwnd);
    windows_.erase(handleValue(hwnd));
    noteWindowLayoutChanged();
}

void WindowTable::clear() {
    windows_.clear();
    topLevel_.clear();
}

std::vector<HWND> WindowTable::all() const {
    std::vector<HWND> handles;
    for (const auto& [value, window] : windows_) {
        handles.push_back(window->handle);
    }
    return handles;
}

bool isSelfOrDescendant(HWND window, HWND candidate) {
    for (Window* w = windows().find(candidate); w != nullptr; w = windows().find(w->parent)) {
        if (w->handle == window) return true;
    }
    return false;
}

ClassTable& classes() {
    static auto* table = new ClassTable();
    return *table;
}

WindowTable& windows() {
    static auto* table = new WindowTable();
    return *table;
}

LRESULT callWindowProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // One thread runs windows; layer threads wake the loop instead of calling in.
    assert(window.thread == std::this_thread::get_id());
    if (window.proc == nullptr) {
        return 0;
    }
    // A program that starts up passes here all the time before it runs a loop: animations
    // move on meanwhile.
    frameClock().run();
    return window.proc(window.handle, msg, wParam, lParam);
}

RECT screenRect(const Window& window) {
    Window* parent = windows().find(window.parent);
    if (parent == nullptr) {
        return window.rect;
    }
    POINT origin = screenOriginOfClient(*parent);
    return RECT{window.rect.left + origin.x, window.rect.top + origin.y,
                window.rect.right + origin.x, window.rect.bottom + origin.y};
}

}  // namespace vorn::user

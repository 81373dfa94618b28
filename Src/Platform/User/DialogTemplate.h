// The extended dialog template (DLGTEMPLATEEX) read into plain values: the dialog's styles,
// position and size in dialog units, its title and font, and its items in order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Types.h"

namespace vorn::user {

// A class or a title: a text, or an ordinal (0xFFFF followed by the number).
struct NameOrOrdinal {
    std::string text;
    WORD ordinal = 0;  // 0 when text is used
};

struct DialogItem {
    DWORD helpId = 0, exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    NameOrOrdinal cls, title;
};

struct DialogTemplate {
    DWORD helpId = 0, exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu, cls;
    std::string title;
    int points = 0, weight = 0;
    bool italic = false;
    std::string face;
    std::vector<DialogItem> items;
};

// Reads at most size bytes; nothing when the bytes are not a whole extended template.
std::optional<DialogTemplate> readDialogTemplate(const BYTE* bytes, std::size_t size);

}  // namespace vorn::user

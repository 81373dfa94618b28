/*
 * Turns a configuration that has already been read into sentences about values the launcher would
 * show differently or not at all. CheckConfiguration walks the header, then the categories with
 * their buttons, then the global buttons, and hands the values to a Findings collector, whose
 * helpers append a sentence when a value breaks a rule. The configuration is not changed and no
 * finding ends the walk, so one run reports them together.
 */
#include "ConfigCheck.h"

#include <cmath>
#include <cstdio>

#include "ConfigTextNames.h"
#include "OlderFiles.h"
#include "TextQuote.h"

namespace vorn::config {

namespace {

// The launcher builds launch paths in buffers of MAX_PATH bytes, the zero included.
constexpr std::size_t kMaxPath = 260;

// %g prints at most six significant digits with a sign, a point and an exponent, so 32 bytes hold
// any float, inf and nan included.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

class Findings {
public:
    void fraction(const std::string& what, float value) {
        // NaN compares false with both limits, so without isfinite it would pass as a fraction.
        if (!std::isfinite(value) || value < 0.0f || value > 1.0f) {
            add(what + " is " + Number(value) + ", not a fraction from 0 to 1");
        }
    }
    void text(const std::string& what, const std::string& value) {
        if (value.find('\0') != std::string::npos) {
            add(what + " " + QuoteText(value) +
                " holds a zero byte: the launcher shows only the text before it");
        }
        if (IsOlderText(value)) {
            add(what + " " + QuoteText(value) +
                " is not UTF-8 but Windows-1252, from an older configuration program: the "
                "launcher reads it so, and the configuration window saves it in UTF-8");
        }
    }
    // length leaves out the terminating zero and the added 1 counts it: 259 bytes pass, 260 are
    // reported.
    void path(const std::string& what, std::size_t length) {
        if (length + 1 > kMaxPath) {
            add(what + ": its launch path has " + std::to_string(length) +
                " bytes, more than the launcher's 259");
        }
    }
    void button(const std::string& what, const Button& button, std::size_t folderLength) {
        text(what + " prefix", button.prefix);
        text(what + " name", button.name);
        text(what + " suffix", button.suffix);
        path(what, folderLength + button.prefix.size() + button.name.size() + button.suffix.size());
    }
    void add(std::string finding) { list_.push_back(std::move(finding)); }
    // Moves the list out, so this is the last call on a Findings.
    std::vector<std::string> take() { return std::move(list_); }

private:
    std::vector<std::string> list_;
};

}  // namespace

std::vector<std::string> CheckConfiguration(const Configuration& config) {
    Findings out;
    const Header& header = config.header;
    out.fraction("the bar's x", header.barArea.x);
    out.fraction("the bar's y", header.barArea.y);
    out.fraction("the bar's width", header.barArea.width);
    out.fraction("the bar's height", header.barArea.height);
    // Of the boxes, only these sizes are taken from the file; the launcher derives the rest.
    out.fraction("the category box's width", header.categoryStyle.area.width);
    out.fraction("the category box's height", header.categoryStyle.area.height);
    out.fraction("the global box's height", header.globalStyle.area.height);
    out.fraction("the meter box's height", header.meterBoxArea.height);
    // With the default heights 0.375 + 0.125 + 0.25 the sum is 0.75 and passes. A NaN height makes
    // the sum NaN and this comparison false; its own fraction finding remains.
    float column = header.categoryStyle.area.height + header.globalStyle.area.height +
                   header.meterBoxArea.height;
    if (column > 1.0f) {
        out.add("the category, global and meter boxes are " + Number(column) +
                " of the bar's height together: the tool box has no room");
    }
    for (int i = 0; i < 3; ++i) {
        if (text::StyleOf(header, i).font.faceName.size() == kFaceNameSize) {
            out.add(std::string("the face name of [style ") + text::kStyleSections[i] +
                    "] fills all 32 bytes and has no terminating zero");
        }
    }
    if (config.categories.empty()) {
        out.add("there are no categories: the category and application boxes stay empty");
    }
    for (std::size_t c = 0; c < config.categories.size(); ++c) {
        const Category& category = config.categories[c];
        std::string what = "category " + std::to_string(c + 1);
        out.text(what + " name", category.name);
        out.text(what + " folder", category.folder);
        // Checked apart from the buttons because a category without buttons has no launch path
        // that would reveal a folder that is too long.
        if (category.folder.size() + 1 > kMaxPath) {
            out.add(what + ": its folder has more than the launcher's 259 bytes");
        }
        for (std::size_t b = 0; b < category.buttons.size(); ++b) {
            out.button(what + ", button " + std::to_string(b + 1), category.buttons[b],
                       category.folder.size());
        }
    }
    for (std::size_t g = 0; g < config.globals.size(); ++g) {
        // A global button has no category, so its path begins with the prefix and the folder
        // counts 0 bytes.
        out.button("global button " + std::to_string(g + 1), config.globals[g], 0);
    }
    return out.take();
}

}  // namespace vorn::config

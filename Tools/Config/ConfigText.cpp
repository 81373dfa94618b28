// Writing the configuration text: every field in a fixed order, so that the same configuration
// always gives the same text.
#include "ConfigText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ConfigTextNames.h"
#include "TextQuote.h"

namespace vorn::config {

namespace {

using namespace text;

// Always eight digits, so 0x20 becomes "0x00000020".
std::string Hex32(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

// The shortest decimal that reads back as the same float.
std::string Number(float value) {
    // Infinity and NaN go out as their bits, which also keeps a NaN's payload.
    if (!std::isfinite(value)) {
        return kRawFloatPrefix + Hex32(std::bit_cast<std::uint32_t>(value));
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string AreaText(const Area& area) {
    return Number(area.x) + " " + Number(area.y) + " " + Number(area.width) + " " +
           Number(area.height);
}

// Joins the names of the set bits in table order: bar flags 0x05 give "ontop | locked". Bits
// without a name are passed over here; the callers write them under other keys.
template <std::size_t N>
std::string FlagsText(std::uint32_t flags, const FlagName (&names)[N]) {
    std::string out;
    for (const FlagName& flag : names) {
        if (flags & flag.bit) {
            out += (out.empty() ? "" : " | ") + std::string(flag.name);
        }
    }
    return out.empty() ? "none" : out;
}

// Web order for a plain colour; a COLORREF with a high byte stays a raw number.
std::string ColorText(std::uint32_t color) {
    // The low byte is red, so 0x00FF8040 becomes "#4080FF", while 0x01000000 stays "0x01000000"
    // because six digits would lose its high byte.
    if (color >> 24) {
        return Hex32(color);
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return buffer;
}

// Any non-zero value offers the tool, but only 1 is written as "on"; a 7 is written as "7" so that
// it comes back as 7.
std::string ToolText(std::uint32_t value) {
    return value == 1 ? "on" : value == 0 ? "off" : std::to_string(value);
}

std::string ButtonText(const Button& button) {
    return QuoteText(button.prefix) + " | " + QuoteText(button.name) + " | " +
           QuoteText(button.suffix);
}

// Collects the text line by line. A blank line goes before a section whenever something stands
// above it, which includes the opening comment.
class Lines {
public:
    void section(const std::string& name) {
        if (!out_.empty()) {
            out_ += '\n';
        }
        out_ += "[" + name + "]\n";
    }
    void key(const char* name, const std::string& value) {
        out_ += std::string(name) + " = " + value + "\n";
    }
    void comment(const char* text) { out_ += std::string("# ") + text + "\n"; }
    // Moves the text out, so it is the last call on the object.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

void WriteBar(Lines& out, const Header& header) {
    out.section("bar");
    std::uint32_t flags = header.barFlags;
    // The mask leaves two bits, so the index runs from 0 to 3 and fits the four names.
    out.key("edge", kEdges[(flags & kBarEdgeMask) >> kBarEdgeShift]);
    out.key("flags", FlagsText(flags, kBarFlags));
    // Together the keys cover the whole word: 0x125 is written as edge "right", flags "ontop |
    // locked" and otherbits "0x00000120".
    if (flags & ~kBarKnownBits) {
        out.key("otherbits", Hex32(flags & ~kBarKnownBits));
    }
    out.key("area", AreaText(header.barArea));
    out.key("toolboxarea", AreaText(header.toolBoxArea));
    out.key("meterarea", AreaText(header.meterBoxArea));
    out.key("preserved", Hex32(header.preserved));
    out.key("spare", Hex32(header.spare));
}

void WriteStyle(Lines& out, const char* name, const BoxStyle& style) {
    out.section(std::string("style ") + name);
    out.key("area", AreaText(style.area));
    out.key("flags", FlagsText(style.flags, kStyleFlags));
    out.key("placement", kPlacements[(style.flags & kStylePlacementMask) >> kStylePlacementShift]);
    // Bit 0x20 lies above the placement bits but has the name "keepselection", so it counts as
    // known and does not appear here.
    if (style.flags & ~kStyleKnownBits) {
        out.key("otherbits", Hex32(style.flags & ~kStyleKnownBits));
    }
    const Font& font = style.font;
    out.key("face", QuoteText(font.faceName));
    out.key("height", std::to_string(font.height));
    out.key("width", std::to_string(font.width));
    out.key("escapement", std::to_string(font.escapement));
    out.key("orientation", std::to_string(font.orientation));
    out.key("weight", std::to_string(font.weight));
    // to_string promotes the byte fields to int, so they come out as decimal numbers and not as
    // characters.
    out.key("italic", std::to_string(font.italic));
    out.key("underline", std::to_string(font.underline));
    out.key("strikeout", std::to_string(font.strikeOut));
    out.key("charset", std::to_string(font.charSet));
    out.key("outprecision", std::to_string(font.outPrecision));
    out.key("clipprecision", std::to_string(font.clipPrecision));
    out.key("quality", std::to_string(font.quality));
    out.key("pitchandfamily", std::to_string(font.pitchAndFamily));
    out.key("color", ColorText(font.textColor));
    out.key("linegap", std::to_string(font.lineGap));
}

}  // namespace

std::string ConfigurationText(const Configuration& config) {
    Lines out;
    out.comment("Vornbar configuration; \"vornconfig make\" turns this text into VORNData.Cfg.");
    WriteBar(out, config.header);
    // The index picks the section word and the style alike, so kStyleSections and StyleOf must
    // keep the same order.
    for (int i = 0; i < 3; ++i) {
        WriteStyle(out, kStyleSections[i], StyleOf(config.header, i));
    }
    // Categories are written in their own order, and two of the same name stay two sections, which
    // the reader accepts.
    for (const Category& category : config.categories) {
        out.section("category " + QuoteText(category.name));
        out.key("folder", QuoteText(category.folder));
        for (const Button& button : category.buttons) {
            out.key("button", ButtonText(button));
        }
    }
    // Written even without buttons; the section is then just its header.
    out.section("globals");
    for (const Button& button : config.globals) {
        out.key("button", ButtonText(button));
    }
    // Leaving the section out is how the text says that the tools are not set; the reader creates
    // them when it meets [tools].
    if (config.tools) {
        out.section("tools");
        out.key("cd", ToolText(config.tools->cdTool));
        out.key("history", ToolText(config.tools->historyTool));
        out.key("phone", ToolText(config.tools->phoneTool));
    }
    return out.take();
}

}  // namespace vorn::config

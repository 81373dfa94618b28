// The configuration window's edits without windows: lists and their selection, the bar's edge
// and switches, the tools, the look of the boxes, the launch path and the checks of what the
// user typed; then opening and saving the files the window works on.
#include <functional>
#include <string>
#include <vector>

#include "ConfigEdit.h"
#include "ConfigStore.h"
#include "ConfigTestSupport.h"
#include "Harness.h"

namespace vorn::test {
namespace {

using config::Selection;
using Names = std::vector<std::string>;

// The four list edits change the list in place and return the new selection, so each row checks
// both. An insert lands just behind the selected item: with 0 selected in a, b, c the new one gets
// index 1. Without a usable selection it goes to the end.
TEST(ConfigEditList, AddRemoveAndMoveKeepTheSelectionOnTheItem) {
    enum Op { Insert, Remove, Up, Down };
    // An empty {} for a Selection means that nothing is selected, which differs from 0, the first
    // item. An index at or past the end of the list counts as stale, such as 2 in a list of two.
    struct Case {
        const char* what;
        Names list;
        Selection selected;
        Op op;
        Names after;
        Selection selectedAfter;
    };
    const std::vector<Case> cases = {
        {"insert after the selection", {"a", "b", "c"}, 0, Insert, {"a", "new", "b", "c"}, 1},
        {"insert after the last", {"a", "b"}, 1, Insert, {"a", "b", "new"}, 2},
        {"insert without a selection goes last", {"a", "b"}, {}, Insert, {"a", "b", "new"}, 2},
        {"insert with a stale selection goes last", {"a"}, 5, Insert, {"a", "new"}, 1},
        {"insert into an empty list", {}, {}, Insert, {"new"}, 0},
        {"remove selects the next", {"a", "b", "c"}, 1, Remove, {"a", "c"}, 1},
        {"remove the last selects the one before", {"a", "b", "c"}, 2, Remove, {"a", "b"}, 1},
        {"remove the only one selects none", {"a"}, 0, Remove, {}, {}},
        {"remove without a selection", {"a", "b"}, {}, Remove, {"a", "b"}, {}},
        {"remove with a stale selection", {"a", "b"}, 2, Remove, {"a", "b"}, {}},
        {"up", {"a", "b", "c"}, 2, Up, {"a", "c", "b"}, 1},
        {"up at the top stays", {"a", "b"}, 0, Up, {"a", "b"}, 0},
        {"down", {"a", "b", "c"}, 0, Down, {"b", "a", "c"}, 1},
        {"down at the bottom stays", {"a", "b"}, 1, Down, {"a", "b"}, 1},
        {"down without a selection", {"a", "b"}, {}, Down, {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        // The edits need a list they can change, and the table is const, so each case works on its
        // own copy.
        Names list = c.list;
        Selection selected;
        switch (c.op) {
            case Insert: selected = config::InsertItem(list, c.selected, std::string("new")); break;
            case Remove: selected = config::RemoveItem(list, c.selected); break;
            // The step is -1 towards the front and 1 towards the end. A move without room returns
            // the old selection and not an empty one, so the item stays selected at the edges.
            case Up: selected = config::MoveItem(list, c.selected, -1); break;
            case Down: selected = config::MoveItem(list, c.selected, 1); break;
        }
        EXPECT_EQ(list, c.after) << c.what;
        EXPECT_EQ(selected, c.selectedAfter) << c.what;
    }
}

// Index 0 has no room for -1, and index 2 of three items has none for 1. Nothing selected gives
// false as well.
TEST(ConfigEditList, CanMoveOnlyWhereThereIsRoom) {
    const Names list = {"a", "b", "c"};
    EXPECT_FALSE(config::CanMove(list, 0, -1));
    EXPECT_TRUE(config::CanMove(list, 0, 1));
    EXPECT_TRUE(config::CanMove(list, 2, -1));
    EXPECT_FALSE(config::CanMove(list, 2, 1));
    EXPECT_FALSE(config::CanMove(list, std::nullopt, 1));
    // A step of -1 from index 3 would land on 2, a valid place, but there is no item at 3 to move.
    // The selection itself has to be checked, not only the target.
    EXPECT_FALSE(config::CanMove(list, 3, -1));
}

TEST(ConfigEditList, ACategoryMovesWithItsButtons) {
    // RichFile() starts with Office and its two buttons, followed by a category without a name.
    // Moving index 0 down by one swaps these two, so Office is found at 1 and the empty name at 0.
    config::Configuration c = Read(RichFile().bytes());
    Selection at = config::MoveItem(c.categories, 0, 1);
    EXPECT_EQ(at, Selection(1));
    EXPECT_EQ(c.categories[1].name, "Office");
    // ASSERT and not EXPECT, because the next line indexes into the buttons and would read past
    // the end of a shorter list.
    ASSERT_EQ(c.categories[1].buttons.size(), 2u);
    EXPECT_EQ(c.categories[1].buttons[0].name, "writer");
    EXPECT_EQ(c.categories[0].name, "");
}

// Every case starts from a whole flag word and compares the whole word afterwards, so a bit lost
// or added anywhere shows, not only in the part that was edited.
TEST(ConfigEditBar, EdgeAndSwitchesChangeOnlyTheirBits) {
    using config::Edge;
    struct Case {
        const char* what;
        std::uint32_t before;
        std::function<void(config::Header&)> edit;
        std::uint32_t after;
    };
    const std::uint32_t other = 0x100 | 0x80000000u;  // bits the launcher keeps
    // The right edge has no bit of its own: it is the state with no edge bit set. Bottom to right
    // therefore leaves just kLocked of kEdgeBottom | kLocked, and SetEdge has to clear the old
    // edge before it sets a new one. The last row hands SetBarSwitch the edge mask instead of a
    // switch, and the word must come back unchanged.
    const std::vector<Case> cases = {
        {"right to left", df::kOnTop | other,
         [](config::Header& h) { config::SetEdge(h, Edge::Left); },
         df::kOnTop | df::kEdgeLeft | other},
        {"bottom to right", df::kEdgeBottom | df::kLocked,
         [](config::Header& h) { config::SetEdge(h, Edge::Right); }, df::kLocked},
        {"left to top", df::kEdgeLeft | df::kAutoHide,
         [](config::Header& h) { config::SetEdge(h, Edge::Top); }, df::kEdgeTop | df::kAutoHide},
        {"autohide on", df::kEdgeLeft | other,
         [](config::Header& h) { config::SetBarSwitch(h, config::kBarAutoHide, true); },
         df::kEdgeLeft | df::kAutoHide | other},
        {"on top off", df::kOnTop | df::kLocked | df::kEdgeTop,
         [](config::Header& h) { config::SetBarSwitch(h, config::kBarOnTop, false); },
         df::kLocked | df::kEdgeTop},
        {"locked on twice", df::kLocked,
         [](config::Header& h) { config::SetBarSwitch(h, config::kBarLocked, true); }, df::kLocked},
        {"a switch never touches the edge", df::kEdgeBottom,
         [](config::Header& h) { config::SetBarSwitch(h, config::kBarEdgeMask, true); },
         df::kEdgeBottom},
    };
    for (const Case& c : cases) {
        config::Header header;
        // The words are built from the df constants of the independent writer while the edits use
        // those of config, so a flag whose value differs between the two makes a case fail.
        header.barFlags = c.before;
        c.edit(header);
        EXPECT_EQ(header.barFlags, c.after) << c.what;
    }
    // The same agreement is checked for reading: a word made of df flags must give the right edge
    // and switches through EdgeOf and BarSwitch.
    config::Header header;
    header.barFlags = df::kEdgeBottom | df::kAutoHide;
    EXPECT_EQ(config::EdgeOf(header), Edge::Bottom);
    EXPECT_TRUE(config::BarSwitch(header, config::kBarAutoHide));
    EXPECT_FALSE(config::BarSwitch(header, config::kBarOnTop));
}

TEST(ConfigEditTools, SwitchingAToolKeepsTheOthersAndItsOwnOnValue) {
    using config::Tool;
    using config::ToolSettings;
    // An empty before stands for a configuration that carries no tool settings at all, which is
    // not the same as settings with every tool off.
    struct Case {
        const char* what;
        std::optional<ToolSettings> before;
        Tool tool;
        bool on;
        ToolSettings after;
    };
    // The three numbers are cdTool, historyTool and phoneTool, in that order. Absent settings
    // count as 1, 1, 1, so switching the phone dialer off gives 1, 1, 0. Switching on a tool that
    // already holds 7 must not turn the 7 into 1, while switching it off writes 0.
    const std::vector<Case> cases = {
        {"no settings: all on, one off", std::nullopt, Tool::PhoneDialer, false, {1, 1, 0}},
        {"off to on", ToolSettings{0, 0, 0}, Tool::RecentDocuments, true, {0, 1, 0}},
        {"an on value of 7 stays", ToolSettings{7, 1, 1}, Tool::CdPlayer, true, {7, 1, 1}},
        {"an on value of 7 goes off", ToolSettings{7, 1, 1}, Tool::CdPlayer, false, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        config::Configuration configuration;
        configuration.tools = c.before;
        config::SetTool(configuration, c.tool, c.on);
        // SetTool has to create the settings when there were none. The lines below dereference
        // them, so the test stops here if they are still absent.
        ASSERT_TRUE(configuration.tools.has_value()) << c.what;
        EXPECT_EQ(configuration.tools->cdTool, c.after.cdTool) << c.what;
        EXPECT_EQ(configuration.tools->historyTool, c.after.historyTool) << c.what;
        EXPECT_EQ(configuration.tools->phoneTool, c.after.phoneTool) << c.what;
        // ToolOn takes a value other than 0 as on: the tool that kept its 7 must report true here.
        EXPECT_EQ(config::ToolOn(configuration, c.tool), c.on) << c.what;
    }
    EXPECT_TRUE(config::ToolOn(config::Configuration{}, Tool::CdPlayer)) << "absent means on";
}

// A style with values the window does not show exactly: a positive height, a light weight, a
// colour with a high byte, bytes after the face name's zero, bits beyond the known flags.
config::BoxStyle OddStyle() {
    config::BoxStyle style;
    // The placement is a number in bits 3 and 4, the mask 0x18. The 2 stored here is what LookOf
    // shows as IconBelow, and 0x400 is a bit that no edit of the look may lose.
    style.flags = config::kStyleIcons | config::kStyleKeepSelection | (2u << 3) | 0x400;
    // Fonts may store their height with either sign. ApplyLook writes a changed size as a negative
    // number, so a 14 that turns into -14 would show that an untouched size was written again.
    style.font.height = 14;
    style.font.weight = 300;
    // A non-zero value reads as italic. The 5 must survive as long as the user leaves italic on,
    // and becomes 0 when it is switched off.
    style.font.italic = 5;
    // The explicit length of 10 covers the five letters of Arial, the zero and the four bytes of
    // junk. Without it the string would end at the zero.
    style.font.faceName = std::string("Arial\0junk", 10);
    // The lowest byte is red, then green, then blue: 0x20, 0x40, 0x80, which is shown as 204080.
    // The 0x01 on top is the high byte that the text leaves out.
    style.font.textColor = 0x01804020;
    style.font.lineGap = -3;
    return style;
}

// LookOf reduces the stored values to what the window shows: the face name ends at its first zero,
// the size is the height without its sign, and a weight of 300 is not bold.
TEST(ConfigEditLook, ShowsTheStyleAsTheDialogDoes) {
    config::BoxLook look = config::LookOf(OddStyle());
    EXPECT_TRUE(look.icons);
    EXPECT_FALSE(look.captions);
    EXPECT_FALSE(look.smallIcons);
    EXPECT_EQ(look.placement, config::Placement::IconBelow);
    EXPECT_EQ(look.face, "Arial");
    EXPECT_EQ(look.size, std::optional<int>(14));
    EXPECT_FALSE(look.bold);
    EXPECT_TRUE(look.italic);
    EXPECT_EQ(look.colour, "204080");
    EXPECT_EQ(look.lineGap, std::optional<int>(-3));

    // The other side of both conversions: a height of -11 shows as 11, and a weight of 600 already
    // counts as bold although switching bold on writes 700.
    config::BoxStyle heavy;
    heavy.font.height = -11;
    heavy.font.weight = 600;
    EXPECT_TRUE(config::LookOf(heavy).bold);
    EXPECT_EQ(config::LookOf(heavy).size, std::optional<int>(11));
}

// A look says less than the style it came from, so writing back every field would lose the odd
// values. ApplyLook may touch only what differs from the look of the current style, and the first
// row, without a change, must leave everything as it was.
TEST(ConfigEditLook, AppliesWhatChangedAndKeepsTheRestExactly) {
    // The first function edits the look as a user would, the second makes the same change directly
    // in the style. A row whose second function is empty expects the style to stay as it is.
    struct Case {
        const char* what;
        std::function<void(config::BoxLook&)> change;
        std::function<void(config::BoxStyle&)> expect;  // applied to OddStyle()
    };
    // A new colour is written without the old high byte: #00ff80 becomes 0x0080FF00. Typing
    // #204080 is the colour already shown, only with a # in front, so 0x01804020 stays, high byte
    // included. The comparison is therefore made on the colour and not on its text.
    const std::vector<Case> cases = {
        {"nothing changed", [](config::BoxLook&) {}, [](config::BoxStyle&) {}},
        {"captions on", [](config::BoxLook& l) { l.captions = true; },
         [](config::BoxStyle& s) { s.flags |= config::kStyleCaptions; }},
        {"icons off, small icons on",
         [](config::BoxLook& l) {
             l.icons = false;
             l.smallIcons = true;
         },
         [](config::BoxStyle& s) {
             // The icon bit is cleared and the small icon bit set in one word, so the placement,
             // kStyleKeepSelection and 0x400 pass through untouched.
             s.flags = (s.flags & ~config::kStyleIcons) | config::kStyleSmallIcons;
         }},
        {"placement above", [](config::BoxLook& l) { l.placement = config::Placement::IconAbove; },
         [](config::BoxStyle& s) { s.flags = (s.flags & ~0x18u) | (3u << 3); }},
        {"face", [](config::BoxLook& l) { l.face = "Verdana"; },
         [](config::BoxStyle& s) { s.font.faceName = "Verdana"; }},
        {"no face", [](config::BoxLook& l) { l.face = ""; },
         [](config::BoxStyle& s) { s.font.faceName = ""; }},
        {"size", [](config::BoxLook& l) { l.size = 12; },
         [](config::BoxStyle& s) { s.font.height = -12; }},
        {"bold", [](config::BoxLook& l) { l.bold = true; },
         [](config::BoxStyle& s) { s.font.weight = 700; }},
        {"italic off", [](config::BoxLook& l) { l.italic = false; },
         [](config::BoxStyle& s) { s.font.italic = 0; }},
        {"colour", [](config::BoxLook& l) { l.colour = "#00ff80"; },
         [](config::BoxStyle& s) { s.font.textColor = 0x0080FF00; }},
        {"the same colour in other letters", [](config::BoxLook& l) { l.colour = "#204080"; },
         [](config::BoxStyle&) {}},
        {"line gap", [](config::BoxLook& l) { l.lineGap = 4; },
         [](config::BoxStyle& s) { s.font.lineGap = 4; }},
    };
    for (const Case& c : cases) {
        config::BoxStyle style = OddStyle();
        config::BoxLook look = config::LookOf(style);
        c.change(look);
        // ApplyLook reports success with an empty string; a text is the reason for a refusal.
        EXPECT_EQ(config::ApplyLook(style, look), "") << c.what;
        config::BoxStyle expected = OddStyle();
        c.expect(expected);
        config::Header a;
        config::Header b;
        // Both styles go into the same place of two otherwise default configurations, so a
        // difference in the written bytes can come only from the style. This compares all that
        // would be saved at once instead of field by field.
        a.appStyle = style;
        b.appStyle = expected;
        config::Configuration ca;
        config::Configuration cb;
        ca.header = a;
        cb.header = b;
        EXPECT_EQ(Write(ca), Write(cb)) << c.what;
    }
}

TEST(ConfigEditLook, RefusesWhatTheFileCannotHoldAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(config::BoxLook&)> change;
        std::string error;
    };
    // The limits are tried just outside their range: 32 bytes against 31, sizes 0 and 201 against
    // 1 to 200, a gap of -100 against -99. A size or gap without a value stands for a text that is
    // not a number.
    const std::vector<Case> cases = {
        {"a face name of 32 bytes", [](config::BoxLook& l) { l.face = std::string(32, 'x'); },
         "The font's name has 32 bytes; a font name has at most 31."},
        {"size not a number", [](config::BoxLook& l) { l.size.reset(); },
         "The size is not a number."},
        {"size 0", [](config::BoxLook& l) { l.size = 0; },
         "The size is a number of pixels from 1 to 200."},
        {"size 201", [](config::BoxLook& l) { l.size = 201; },
         "The size is a number of pixels from 1 to 200."},
        {"colour of five digits", [](config::BoxLook& l) { l.colour = "12345"; },
         "The colour is six hexadecimal digits RRGGBB"},
        {"colour with a letter past F", [](config::BoxLook& l) { l.colour = "00000G"; },
         "The colour is six hexadecimal digits RRGGBB"},
        {"line gap not a number", [](config::BoxLook& l) { l.lineGap.reset(); },
         "The line gap is not a number."},
        {"line gap -100", [](config::BoxLook& l) { l.lineGap = -100; },
         "The line gap is a number of pixels from -99 to 99."},
    };
    for (const Case& c : cases) {
        config::BoxStyle style = OddStyle();
        config::BoxLook look = config::LookOf(style);
        look.captions = true;  // a good change alongside stays undone too
        c.change(look);
        std::string error = config::ApplyLook(style, look);
        // rfind with position 0 can match only at the start, so this is a test for a prefix. The
        // rows may then give just the beginning of a longer message, as those for the colour do.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        // OddStyle() has no captions bit. If ApplyLook wrote the flags before it had checked every
        // field, the bit set by the good change would show up here.
        EXPECT_EQ(style.flags, OddStyle().flags) << c.what;
        EXPECT_EQ(style.font.faceName, OddStyle().font.faceName) << c.what;
    }
    // The size 0 was refused above because it replaced a 14. Here it is the stored value, so the
    // look carries no change and the range does not apply.
    config::BoxStyle zeroHeight;
    zeroHeight.font.height = 0;
    EXPECT_EQ(config::ApplyLook(zeroHeight, config::LookOf(zeroHeight)), "")
        << "a size of 0 from the file is kept while the user leaves it alone";
}

TEST(ConfigEditLook, ColoursAreRedGreenBlueAsTheUserWritesThem) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> colorref;
    };
    // The text is written red first, the number holds red in its lowest byte: 123456 becomes
    // 0x00563412. One leading # is allowed and letters may have either case. "12 456" and "0x1234"
    // have the right length but contain characters that are no hexadecimal digits.
    const std::vector<Case> cases = {
        {"000080", 0x00800000u},   {"#FF0000", 0x000000FFu}, {"00ff00", 0x0000FF00u},
        {"123456", 0x00563412u},   {"", std::nullopt},       {"#", std::nullopt},
        {"1234567", std::nullopt}, {"12 456", std::nullopt}, {"0x1234", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config::ParseColour(c.text), c.colorref) << c.text;
        if (c.colorref) {
            // The text made from a valid colour must parse back to the same number, so showing a
            // colour and reading it again changes nothing.
            EXPECT_EQ(config::ParseColour(config::ColourText(*c.colorref)), c.colorref) << c.text;
        }
    }
    EXPECT_EQ(config::ColourText(0xAA563412u), "123456") << "the high byte is not shown";
}

TEST(ConfigEditBoxes, EachBoxHasItsStyle) {
    config::Header header;
    // StyleOf gives access to the style inside the header and not to a copy, as the writes must
    // arrive there. Three different gaps make two mixed up boxes visible.
    config::StyleOf(header, config::Box::Categories).font.lineGap = 1;
    config::StyleOf(header, config::Box::Applications).font.lineGap = 2;
    config::StyleOf(header, config::Box::Globals).font.lineGap = 3;
    EXPECT_EQ(header.categoryStyle.font.lineGap, 1);
    EXPECT_EQ(header.appStyle.font.lineGap, 2);
    EXPECT_EQ(header.globalStyle.font.lineGap, 3);
}

TEST(ConfigEditPaths, TheLaunchPathIsJoinedAsTheLauncherJoinsIt) {
    struct Case {
        std::string folder;
        config::Button button;
        std::string path;
    };
    // The path is folder, prefix, name and suffix one after the other, with no separator added, so
    // the folder has to bring its own slash. Each part ends at its first zero: in the last row
    // /a/, p, n and an empty suffix give /a/pn. The lengths 5, 3 and 2 keep the bytes behind those
    // zeros in the strings.
    const std::vector<Case> cases = {
        {"/usr/share/applications/",
         {"libreoffice-", "writer", ".desktop"},
         "/usr/share/applications/libreoffice-writer.desktop"},
        {"", {"/usr/bin/", "xterm", ""}, "/usr/bin/xterm"},
        {"C:\\Programs\\", {"", "Menu", ".pdf"}, "C:\\Programs\\Menu.pdf"},
        {std::string("/a/\0b", 5), {std::string("p\0q", 3), "n", std::string("\0s", 2)}, "/a/pn"},
    };
    for (const Case& c : cases) EXPECT_EQ(config::LaunchPath(c.folder, c.button), c.path);
}

TEST(ConfigEditPaths, ChecksWhatTheUserTyped) {
    // The limit of 259 bytes holds for the joined path. With this folder a name of 59 bytes just
    // fits, 200 + 59 = 259, and one more byte in the prefix or the name makes 260.
    const std::string long200(200, 'f');
    struct Case {
        const char* what;
        std::string error;
        std::string expected;  // "" when nothing is wrong
    };
    config::Category named{"Office", "/usr/bin/", {{"", "xterm", ""}}};
    config::Category unnamed{"", "/usr/bin/", {}};
    // This category has no buttons, so the length of the folder must be checked by itself and not
    // only as part of a launch path.
    config::Category longFolder{"Long", std::string(260, 'f'), {}};
    // Folder and name are each short enough, but together they have 200 + 60 = 260 bytes.
    // CheckCategory puts the button's name into its message because the user is not looking at
    // that button, unlike with CheckButton.
    config::Category longButton{"Long", long200, {{"", std::string(60, 'n'), ""}}};
    const std::vector<Case> cases = {
        {"a good category", config::CheckCategory(named), ""},
        {"a category without a name", config::CheckCategory(unnamed), "A category needs a name."},
        {"a folder of 260 bytes", config::CheckCategory(longFolder),
         "The folder has 260 bytes; the launcher takes at most 259."},
        {"a folder that makes a button's path too long", config::CheckCategory(longButton),
         "The launch path of \"" + std::string(60, 'n') +
             "\" has 260 bytes; the launcher takes at most 259."},
        {"a good button", config::CheckButton(long200, {"", std::string(59, 'n'), ""}), ""},
        {"a button without a name", config::CheckButton("", {"/usr/bin/", "", ""}),
         "A button needs a name: it is its caption."},
        {"a button's path too long", config::CheckButton(long200, {"p", std::string(59, 'n'), ""}),
         "The launch path has 260 bytes; the launcher takes at most 259."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
}

TEST(ConfigEditImport, ImportedCategoriesAreAddedAndSameOnesMerged) {
    using config::Button;
    using config::Category;
    std::vector<Category> into = {{"Office", "/apps/", {{"", "writer", ".desktop"}}},
                                  {"Games", "/usr/games/", {{"", "chess", ""}}}};
    // Categories are the same when both name and folder agree. Office matches and gains calc, its
    // writer being there already. Games has another folder and Graphics is new, so both are added
    // whole.
    const std::vector<Category> imported = {
        {"Office", "/apps/", {{"", "writer", ".desktop"}, {"", "calc", ".desktop"}}},
        {"Games", "/apps/", {{"", "mines", ".desktop"}}},  // another folder: a category of its own
        {"Graphics", "/apps/", {{"", "gimp", ".desktop"}, {"", "inkscape", ".desktop"}}},
    };
    // Two categories are new. The four buttons are calc, mines, gimp and inkscape: those inside
    // added categories count too, the writer that was already there does not.
    config::MergeCount count = config::MergeCategories(into, imported);
    EXPECT_EQ(count.categories, 2u);
    EXPECT_EQ(count.buttons, 4u);
    ASSERT_EQ(into.size(), 4u);
    ASSERT_EQ(into[0].buttons.size(), 2u);
    EXPECT_EQ(into[0].buttons[1].name, "calc");
    EXPECT_EQ(into[1].buttons.size(), 1u) << "the games of /usr/games/ stay as they were";
    EXPECT_EQ(into[2].name, "Games");
    EXPECT_EQ(into[2].folder, "/apps/");
    EXPECT_EQ(into[3].name, "Graphics");

    // A second import of the same list finds every category and button in place, so it must add
    // nothing and count nothing.
    config::MergeCount again = config::MergeCategories(into, imported);
    EXPECT_EQ(again.categories, 0u);
    EXPECT_EQ(again.buttons, 0u);
    EXPECT_EQ(into.size(), 4u);
}

// GoogleTest creates a new fixture object for each test, so every test has its own TempDir and no
// file of one is seen by another.
class ConfigStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
    // Neither file has to exist. A test decides what is opened by what it wrote into the directory
    // beforehand, and may call this again to read the present state.
    config::OpenedConfiguration open() {
        return config::OpenConfiguration(path("VORNData.Cfg"), path("VORNTool.Cfg"));
    }
};

TEST_F(ConfigStoreTest, MissingFilesGiveTheDefaultWithEveryTool) {
    config::OpenedConfiguration opened = open();
    EXPECT_FALSE(opened.damaged);
    EXPECT_EQ(opened.problem, "");
    config::Configuration expected = config::DefaultConfiguration();
    // A missing tool file still yields settings, with every tool on, so the expected value needs
    // them filled in before the comparison.
    expected.tools = config::ToolSettings{};
    EXPECT_TRUE(config::SameConfiguration(opened.config, expected));
    ASSERT_TRUE(opened.config.tools.has_value());
    EXPECT_EQ(opened.config.tools->phoneTool, 1u);
}

TEST_F(ConfigStoreTest, ReadsBothFiles) {
    dir.write("VORNData.Cfg", RichFile().bytes());
    dir.write("VORNTool.Cfg", df::ToolFileBytes({0, 1, 5}));
    config::OpenedConfiguration opened = open();
    EXPECT_FALSE(opened.damaged) << opened.problem;
    // Writing what was read must give the same bytes again, which covers every field of the file
    // without naming them.
    EXPECT_EQ(Write(opened.config), RichFile().bytes());
    ASSERT_TRUE(opened.config.tools.has_value());
    EXPECT_EQ(opened.config.tools->cdTool, 0u);
    // The 5 comes through as stored and is not reduced to 1.
    EXPECT_EQ(opened.config.tools->phoneTool, 5u);
}

TEST_F(ConfigStoreTest, ADamagedDataFileIsToldAndLeftAlone) {
    df::DataFile damaged = RichFile();
    // One wrong end mark in the second category is enough to reject the whole file. Nothing read
    // before it is kept: the window gets the default configuration, together with the damaged flag
    // and the reason.
    damaged.categories[1].endMark = 0;
    dir.write("VORNData.Cfg", damaged.bytes());
    config::OpenedConfiguration opened = open();
    EXPECT_TRUE(opened.damaged);
    EXPECT_NE(opened.problem.find("end mark"), std::string::npos) << opened.problem;
    config::Configuration expected = config::DefaultConfiguration();
    expected.tools = config::ToolSettings{};
    EXPECT_TRUE(config::SameConfiguration(opened.config, expected));
    // Opening must not write. The user's damaged file is still there byte for byte after the
    // default was handed out.
    EXPECT_EQ(dir.read("VORNData.Cfg"), damaged.bytes());

    // A directory under the file's name exists but cannot be read as a file, which brings about a
    // read error without changing permissions.
    std::filesystem::create_directory(dir.path() / "folder.Cfg");
    config::OpenedConfiguration folder =
        config::OpenConfiguration(path("folder.Cfg"), path("VORNTool.Cfg"));
    EXPECT_TRUE(folder.damaged) << "a data file that cannot be read is not missing";
    EXPECT_FALSE(folder.problem.empty());
}

TEST_F(ConfigStoreTest, ASaveKeepsTheAreasTheLauncherSavedMeanwhile) {
    dir.write("VORNData.Cfg", RichFile().bytes());
    // The edit starts from the first version of the file. The dragged areas are written to disk
    // only after this, so the edited configuration still holds the old ones.
    config::Configuration edited = open().config;
    edited.categories[0].name = "Work";
    // The launcher saves a dragged border while the window is open.
    df::DataFile dragged = RichFile();
    dragged.header.barArea = {0.7f, 0.0f, 0.3f, 1.0f};
    dragged.header.categoryStyle.area = {0.0f, 0.1f, 0.25f, 0.4f};
    dragged.header.meterBoxArea = {0.0f, 0.8f, 0.25f, 0.1f};
    dir.write("VORNData.Cfg", dragged.bytes());

    // This has to come before the save, which overwrites the file and with it the only copy of the
    // launcher's new areas.
    config::TakeLauncherAreas(edited, path("VORNData.Cfg"));
    std::string error;
    ASSERT_TRUE(
        config::SaveConfiguration(edited, path("VORNData.Cfg"), path("VORNTool.Cfg"), error))
        << error;
    // The expected file is the launcher's version plus the one edit made in the window, so lost
    // areas and a lost name both show.
    dragged.categories[0].name = "Work";
    EXPECT_EQ(dir.read("VORNData.Cfg"), dragged.bytes()) << "the new name, the launcher's areas";

    // A file that is gone or damaged by then leaves the window's own areas.
    config::Configuration before = edited;
    // Four bytes are fewer than the header needs, so the read fails and no area may be taken from
    // it, not even a default one.
    dir.write("VORNData.Cfg", "junk");
    config::TakeLauncherAreas(edited, path("VORNData.Cfg"));
    EXPECT_TRUE(config::SameConfiguration(edited, before));
    std::filesystem::remove(dir.path() / "VORNData.Cfg");
    config::TakeLauncherAreas(edited, path("VORNData.Cfg"));
    EXPECT_TRUE(config::SameConfiguration(edited, before));
}

TEST_F(ConfigStoreTest, SavesBothFilesAndComparesByTheirBytes) {
    config::Configuration c = Read(RichFile().bytes());
    c.tools = config::ToolSettings{1, 0, 1};
    std::string error;
    ASSERT_TRUE(config::SaveConfiguration(c, path("VORNData.Cfg"), path("VORNTool.Cfg"), error))
        << error;
    EXPECT_EQ(dir.read("VORNData.Cfg"), RichFile().bytes());
    EXPECT_EQ(dir.read("VORNTool.Cfg"), df::ToolFileBytes({1, 0, 1}));

    // Reading back both saved files must give an equal configuration. The changes below then show
    // that the comparison reaches a single button's name and also the tool settings, which live in
    // the second file.
    config::Configuration same = open().config;
    EXPECT_TRUE(config::SameConfiguration(same, c));
    same.categories[0].buttons[1].name = "calc2";
    EXPECT_FALSE(config::SameConfiguration(same, c));
    same = c;
    same.tools->historyTool = 1;
    EXPECT_FALSE(config::SameConfiguration(same, c));

    // The save does not create the missing directory: it returns false, and the message must
    // contain the directory's name so that the user can tell which path failed.
    ASSERT_TRUE(config::SaveConfiguration(c, path("missing/VORNData.Cfg"), path("VORNTool.Cfg"),
                                          error) == false);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace vorn::test

// The one reader of desktop entries: what each key reads as, the escapes and lists, the name in
// the user's language, and the texts that are no entry at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/Shell/DesktopEntry.h"
#include "ShellTestDesktop.h"

namespace {

using Strings = std::vector<std::string>;

// Supplies the group header and the Type key, so each test writes only the keys it is about. Both
// have to be there: TextsThatAreNoEntry shows that a missing header or a missing Type turns the
// whole text down. Each key in the argument still needs its own line end.
std::optional<vorn::shell::DesktopEntry> parse(const std::string& keys) {
    return vorn::shell::parseDesktopEntry("[Desktop Entry]\nType=Application\n" + keys);
}

TEST(DesktopEntryReader, StringsAndTheirEscapes) {
    struct Case {
        const char* line;
        std::string name;
    };
    // The file text is one level of backslashes less than the C++ literal. The third line reaches
    // the reader as a\sb\tc\\d and comes back as a, space, b, tab, c, one backslash, d.
    const Case cases[] = {
        {"Name=Plain", "Plain"},
        {"Name = Spaced around", "Spaced around"},
        {"Name=a\\sb\\tc\\\\d", "a b\tc\\d"},
        {"Name=two\\nlines\\r", "two\nlines\r"},
        {"Name=kept \\$ as read", "kept \\$ as read"},  // no such escape: left for Exec's rules
        {"Name=semi;colon", "semi;colon"},
    };
    for (const Case& c : cases) {
        auto entry = parse(std::string(c.line) + "\n");
        ASSERT_TRUE(entry) << c.line;
        EXPECT_EQ(entry->name, c.name) << c.line;
    }
}

TEST(DesktopEntryReader, ListsAndBooleans) {
    // The escaped semicolon stays inside its item, the doubled one adds no empty item, and the
    // last one only closes the list. MimeType has no closing semicolon and still gives its one
    // item.
    auto entry = parse(
        "Categories=Office;Word\\;Processing;;Utility;\nMimeType=text/plain\nOnlyShowIn=GNOME;\n"
        "NotShowIn=KDE;XFCE;\nTerminal=true\nHidden=false\nNoDisplay=true\nStartupNotify=yes\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->categories, (Strings{"Office", "Word;Processing", "Utility"}));
    EXPECT_EQ(entry->mimeTypes, (Strings{"text/plain"}));
    EXPECT_EQ(entry->onlyShowIn, (Strings{"GNOME"}));
    EXPECT_EQ(entry->notShowIn, (Strings{"KDE", "XFCE"}));
    EXPECT_TRUE(entry->terminal);
    EXPECT_FALSE(entry->hidden);
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->startupNotify) << "only true is true";
}

TEST(DesktopEntryReader, OnlyItsOwnGroupCommentsAndLineEndsAside) {
    // The second group repeats Name and Exec and adds NoDisplay, so a reader that ran on past its
    // own group would give "Other" and a hidden entry.
    auto entry = vorn::shell::parseDesktopEntry(
        "# a comment\r\n[Desktop Entry]\r\nType=Application\r\nName=Mine\r\nExec=mine\r\n"
        "\r\n[Desktop Action New]\r\nName=Other\r\nExec=other --new\r\nNoDisplay=true\r\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Mine");
    EXPECT_EQ(entry->exec, "mine");
    EXPECT_FALSE(entry->noDisplay);
}

TEST(DesktopEntryReader, TextsThatAreNoEntry) {
    // The last text has a good header and Type, so the one line without an equals sign is enough
    // to refuse it.
    for (const char* text : {"", "just some text\n", "[Other Group]\nType=Application\n",
                             "[Desktop Entry]\nName=No type\n",
                             "[Desktop Entry]\nType=Application\nnot a key line\n"}) {
        EXPECT_FALSE(vorn::shell::parseDesktopEntry(text)) << text;
    }
}

// The name in the user's language: the most specific of Name[ll_CC], Name[ll], then Name.
TEST(DesktopEntryReader, TheNameInTheUsersLanguage) {
    // Each key falls back by itself: for de_AT the name has its own translation, while the icon
    // goes back to Icon[de].
    const std::string keys =
        "Name=Editor\nName[de]=Bearbeiter\nName[de_AT]=Editierer\nName[fr]=Éditeur\n"
        "Icon=editor\nIcon[de]=editor-de\n";
    struct Case {
        const char* language;
        const char* name;
        const char* icon;
    };
    const Case cases[] = {
        {"C", "Editor", "editor"},
        {"de_DE.UTF-8", "Bearbeiter", "editor-de"},
        {"de_AT.UTF-8", "Editierer", "editor-de"},
        {"fr_FR.UTF-8", "Éditeur", "editor"},
        {"es_ES.UTF-8", "Editor", "editor"},
    };
    for (const Case& c : cases) {
        // The other three variables are emptied so that LC_ALL alone decides, whatever the machine
        // running the test is set to.
        vorn::test::ScopedEnvironment language(
            {{"LANGUAGE", ""}, {"LC_ALL", c.language}, {"LC_MESSAGES", ""}, {"LANG", ""}});
        auto entry = parse(keys);
        ASSERT_TRUE(entry) << c.language;
        EXPECT_EQ(entry->name, c.name) << c.language;
        EXPECT_EQ(entry->icon, c.icon) << c.language;
    }
}

}  // namespace

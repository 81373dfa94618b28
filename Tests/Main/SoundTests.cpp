// Sound effects through their shortcuts: what plays is the shortcut's target; no shortcut, no
// sound, and nothing is ever reported.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "SoundFiles.h"
#include "Platform/Shell/ShellLinkFile.h"
#include "Platform/Win32.h"
#include "VORN_Sound.h"

namespace {

namespace fs = std::filesystem;

using vorn::test::writeLink;
using vorn::test::writeTone;

// Plays an effect the way callers do, from a writable copy of its name.
int play(const char* effect) {
    // The extra byte copies the terminating NUL. The copy has to be writable because Sound_Play
    // cuts trailing blanks off the string it is given.
    std::vector<char> name(effect, effect + std::strlen(effect) + 1);
    return Sound_Play(name.data(), nullptr);
}

class SoundTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        // The resolver is one global object shared by the tests, so a test that takes COM away
        // from it must bring it back before it ends, or the next test stops here.
        ASSERT_TRUE(g_LinkResolver.IsReady()) << "COM is initialised before the tests run";
    }

    std::vector<std::string> played() const {
        // The files come in the order in which they were played.
        std::vector<std::string> files;
        for (const auto& e : session.events("sound")) files.push_back(e.str("file"));
        return files;
    }

    // Media\<effect>.lnk pointing at Media\Sounds\<file>, relative to the link's folder.
    void linkEffect(const std::string& effect, const std::string& file) {
        // The effect's name already carries its ".wav", so "Hide.wav" becomes Media\Hide.wav.lnk,
        // the name that a call for Media\Hide.wav is resolved through.
        writeLink(dir.path() / "Media" / (effect + ".lnk"), {.relativePath = ".\\Sounds\\" + file});
    }
};

TEST_F(SoundTest, ShortcutTargetPlaysAndAMissingShortcutIsSilent) {
    writeTone(dir.path() / "Media" / "Sounds" / "chime.wav", 200);
    linkEffect("Hide.wav", "chime.wav");
    writeTone(dir.path() / "Media" / "UnHide.wav", 200);  // a real file, but no shortcut

    EXPECT_NE(play("Media\\Hide.wav"), 0);
    EXPECT_EQ(played(), (std::vector<std::string>{"Media/Sounds/chime.wav"}));
    ASSERT_EQ(session.events("sound").size(), 1u);
    EXPECT_EQ(session.events("sound")[0].num("ms"), 200);

    // An effect asked for while another plays returns 0 too, so the loop runs before the calls
    // below, whose 0 is to come from the missing shortcut.
    session.pump();
    EXPECT_EQ(play("Media\\UnHide.wav"), 0);
    EXPECT_EQ(play("Media\\Category.wav"), 0);
    EXPECT_EQ(played().size(), 1u);
    EXPECT_TRUE(session.messageBoxes().empty()) << "a silent effect is reported nowhere";
}

// The script's two waits put the end of the loop at 150 + 100 = 250 ms. The first sound lasts 200
// ms, so it is still playing when the timer fires at 150 ms and over when the loop ends.
TEST(SoundScriptTest, SecondEffectWhileTheFirstPlaysIsDropped) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("wait 150\nwait 100\n");
    writeTone(dir.path() / "Media" / "Sounds" / "a.wav", 200);
    writeTone(dir.path() / "Media" / "Sounds" / "b.wav", 50);
    writeLink(dir.path() / "Media" / "DocHist.wav.lnk", {.relativePath = "Sounds\\a.wav"});
    writeLink(dir.path() / "Media" / "Application.wav.lnk", {.relativePath = "Sounds\\b.wav"});

    EXPECT_NE(play("Media\\DocHist.wav"), 0);
    // The effect is dropped, not queued: b.wav appears once in the list at the end, from the last
    // call.
    EXPECT_EQ(play("Media\\Application.wav"), 0);
    // Without a window the timer gets an id of the system's choosing, which the message brings
    // back in wParam.
    SetTimer(nullptr, 0, 150, nullptr);
    MSG msg;
    int tries = 0;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER) {
            KillTimer(nullptr, msg.wParam);
            EXPECT_EQ(play("Media\\Application.wav"), 0) << "still playing at 150 ms";
            ++tries;
        }
    }
    // Without this count, a loop that ended before any timer message would skip the check at 150
    // ms unnoticed.
    EXPECT_EQ(tries, 1);
    EXPECT_NE(play("Media\\Application.wav"), 0) << "the first is over at 250 ms";
    std::vector<std::string> files;
    for (const auto& e : session.events("sound")) files.push_back(e.str("file"));
    EXPECT_EQ(files, (std::vector<std::string>{"Media/Sounds/a.wav", "Media/Sounds/b.wav"}));
}

// The string is passed directly, not through play(), whose copy is gone by the time it returns.
TEST_F(SoundTest, TrailingBlanksAreRemovedFromTheCallersString) {
    writeTone(dir.path() / "Media" / "Sounds" / "tool.wav", 100);
    linkEffect("Tool.wav", "tool.wav");
    char name[] = "Media\\Tool.wav   ";
    EXPECT_NE(Sound_Play(name, nullptr), 0);
    EXPECT_STREQ(name, "Media\\Tool.wav");
    EXPECT_EQ(played(), (std::vector<std::string>{"Media/Sounds/tool.wav"}));
}

// The shortcut itself is sound and only its target is absent, so the call still succeeds, unlike a
// call whose shortcut is missing or damaged.
TEST_F(SoundTest, ShortcutToAMissingFilePlaysTheDefaultSound) {
    linkEffect("Shutdown.wav", "gone.wav");
    EXPECT_NE(play("Media\\Shutdown.wav"), 0);
    EXPECT_EQ(played(), (std::vector<std::string>{""}));
}

TEST_F(SoundTest, DamagedShortcutsFailQuietly) {
    writeTone(dir.path() / "Media" / "Sounds" / "ok.wav", 100);
    std::vector<std::uint8_t> good =
        vorn::shell::writeShellLink({.relativePath = "Sounds\\ok.wav"});
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string whole(good.begin(), good.end());
    std::string badClsid = whole;
    // A shortcut starts with a four-byte header size and the class id follows, so byte 4 is the
    // first byte of the id. The XOR with a non-zero value is sure to change it.
    badClsid[4] ^= 0x55;
    // The damage runs from no bytes at all, through 40 bytes of a header that needs 76 and a tail
    // short by 8, to a file of full length with the wrong id and plain text.
    for (const Damage& d : {Damage{"Empty", ""}, Damage{"Header", whole.substr(0, 40)},
                            Damage{"Cut", whole.substr(0, whole.size() - 8)},
                            Damage{"Clsid", badClsid}, Damage{"Text", "[InternetShortcut]\n"}}) {
        // Each turn overwrites the same shortcut, so the effect's name stays the same and only the
        // bytes differ.
        dir.write("Media/Hide.wav.lnk", d.bytes);
        EXPECT_EQ(play("Media\\Hide.wav"), 0) << d.name;
    }
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(session.messageBoxes().empty());
}

TEST_F(SoundTest, ResolveGivesTheShortcutsPartsAndEmptiesThemOnFailure) {
    writeLink(dir.path() / "Links" / "Editor.lnk", {.target = "C:\\usr\\bin\\editor",
                                                    .workingDir = "C:\\home",
                                                    .arguments = "--new file.txt",
                                                    .description = "The editor"});
    char path[MAX_PATH] = "Links\\Editor.lnk";
    char target[MAX_PATH], fileName[MAX_PATH], workDir[MAX_PATH], description[MAX_PATH],
        arguments[MAX_PATH];
    HRESULT hr =
        g_LinkResolver.Resolve(nullptr, 0, path, target, fileName, workDir, description, arguments);
    ASSERT_EQ(hr, S_OK);
    EXPECT_STREQ(target, "C:\\usr\\bin\\editor");
    EXPECT_STREQ(fileName, "editor");
    EXPECT_STREQ(workDir, "C:\\home");
    EXPECT_STREQ(description, "The editor");
    EXPECT_STREQ(arguments, "--new file.txt");

    char missing[MAX_PATH] = "Links\\Nothing";
    // target and fileName still hold the editor's parts from the call above. With this stale text
    // in description as well, the checks below can tell a cleared buffer from one left alone.
    std::strcpy(description, "stale");
    // The outputs a caller has no use for may be null, on failure as here and on success as in the
    // last call of this test.
    EXPECT_LT(g_LinkResolver.Resolve(nullptr, 0, missing, target, fileName, nullptr, description,
                                     nullptr),
              0);
    EXPECT_STREQ(target, "");
    EXPECT_STREQ(fileName, "");
    EXPECT_STREQ(description, "");

    // ".lnk" counts only in lower case: "X.LNK" opens "X.LNK.lnk".
    writeLink(dir.path() / "Links" / "Upper.LNK.lnk", {.target = "C:\\bin\\upper"});
    char upper[MAX_PATH] = "Links\\Upper.LNK";
    ASSERT_EQ(g_LinkResolver.Resolve(nullptr, 0, upper, target, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_STREQ(target, "C:\\bin\\upper");
}

TEST_F(SoundTest, WithoutComNothingResolvesOrPlays) {
    writeTone(dir.path() / "Media" / "Sounds" / "x.wav", 100);
    linkEffect("Hide.wav", "x.wav");
    g_LinkResolver.Uninit();
    // The trailing blanks show that not even the trimming happens: both the path and the target
    // keep their text, whereas other failures empty the target.
    char path[MAX_PATH] = "Media\\Hide.wav  ";
    char target[MAX_PATH] = "untouched";
    EXPECT_EQ(g_LinkResolver.Resolve(nullptr, 0, path, target, nullptr, nullptr, nullptr, nullptr),
              -1);
    EXPECT_STREQ(target, "untouched");
    EXPECT_STREQ(path, "Media\\Hide.wav  ") << "nothing is done without COM";
    EXPECT_EQ(play("Media\\Hide.wav"), 0);
    // The resolver is global, so it has to be ready again for the tests that follow. The play
    // after it shows that the shortcut was good all along.
    EXPECT_EQ(g_LinkResolver.Init(), 1);
    EXPECT_NE(play("Media\\Hide.wav"), 0);
}

TEST_F(SoundTest, TooLongAShortcutNameFails) {
    std::string longName(MAX_PATH - 4, 'a');  // with ".lnk" and the NUL it needs 261 bytes
    std::vector<char> name(longName.begin(), longName.end());
    name.push_back('\0');
    // The old text shows that this failure empties the output, unlike the one without COM.
    char target[MAX_PATH] = "x";
    EXPECT_LT(
        g_LinkResolver.Resolve(nullptr, 0, name.data(), target, nullptr, nullptr, nullptr, nullptr),
        0);
    EXPECT_STREQ(target, "");
}

}  // namespace

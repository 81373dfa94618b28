// Files an older configuration program wrote in Windows-1252, under the UTF-8 code page: the data
// file, the default data file and the phone book are saved in UTF-8 once, each text that is not
// UTF-8 read as Windows-1252 and each that is left alone, and the window says so; the commands
// point them out without writing; the import keeps the names of the desktop's files; and the
// converted file's category folder opens.
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigImport.h"
#include "ConfigTestSupport.h"
#include "Harness.h"
#include "OlderFiles.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"
#include "TextQuote.h"
#include "Transcript.h"
#include "VORN_Data.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// The tests put files with Windows-1252 texts into a temporary folder, let the converter, the
// commands, the window or the import work on them, and compare the outcome byte for byte with
// texts spelled out here. Two settings decide what counts as older: code run in this process
// follows the active code page that SetUp selects, while vornconfig runs as a process of its own
// and follows the locale passed to it, which is what kUtf8Locale is for. The last tests go on to
// load the resulting data file as the launcher does and open its buttons.
const std::vector<std::pair<std::string, std::string>> kUtf8Locale = {{"LC_ALL", "C.UTF-8"}};

// In Windows-1252 E9 is é, FC is ü and 80 is the euro sign; none of them stands as valid UTF-8
// here. The second category already holds ü as C3 BC and must stay so, since converting it again
// would make two characters of it.
df::DataFile OlderFile() {
    df::DataFile file;
    file.header.appStyle.font.faceName = "Caf\xE9 Sans";
    file.categories = {{"Caf\xE9", "Caf\xE9\\", {{"", "B\xFCro", ".desktop"}}},
                       {"Already \xC3\xBC", "/usr/bin/", {{"", "xterm", ""}}}};
    file.globals = {{"\x80 ", "5", ""}};
    return file;
}

// The same in UTF-8: what the conversion makes of it.
df::DataFile ConvertedFile() {
    // Only the texts that change are replaced, so the second category is expected back exactly as
    // OlderFile wrote it.
    df::DataFile file = OlderFile();
    file.header.appStyle.font.faceName = "Caf\xC3\xA9 Sans";
    file.categories[0] = {"Caf\xC3\xA9", "Caf\xC3\xA9\\", {{"", "B\xC3\xBCro", ".desktop"}}};
    file.globals = {{"\xE2\x82\xAC ", "5", ""}};
    return file;
}

// A 32-bit little-endian number and a String, as the phone book stores them before the
// text-mode translation.
std::string U32(std::uint32_t value) {
    std::string bytes;
    // Shifting fixes the byte order whatever the machine: U32(2) gives 02 00 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Entry(const std::string& name, const std::string& number) {
    return df::StringBytes(name) + df::StringBytes(number);
}

// LF as CR LF, as the phone book is stored.
std::string Stored(const std::string& bytes) {
    // The translation covers all bytes, not just text: a length of 10 is 0A 00 00 00 and is stored
    // as 0D 0A 00 00 00.
    std::string file;
    for (char c : bytes) {
        if (c == '\n') file += '\r';
        file += c;
    }
    return file;
}

class OlderFileTest : public HeadlessTest {
protected:
    void SetUp() override { kernel::setActiveCodePage(kernel::kCodePageUtf8); }
};

TEST_F(OlderFileTest, TheLaunchersFilesAreSavedInUtf8OnceAndOnlyUnderUtf8) {
    dir.write("VORNData.Cfg", OlderFile().bytes());
    dir.write("VORNBasic.Cfg", ConvertedFile().bytes());  // nothing to convert in it
    // René Roy's name takes 9 bytes in UTF-8: its length, 10, is stored as CR LF.
    dir.write("PhoneList.cfg",
              Stored(U32(2) + Entry("Ren\xE9 Roy", "555 12") + Entry("Zo\xC3\xAB", "\x80 1")));

    // The same files are tried under 1252 first, where their texts are in the current code page;
    // the run must leave them unconverted for the next step.
    kernel::setActiveCodePage(1252);
    EXPECT_TRUE(config::ConvertOlderFiles(dir.path().string()).empty()) << "1252 is not older";
    kernel::setActiveCodePage(kernel::kCodePageUtf8);

    std::vector<config::OlderFile> done = config::ConvertOlderFiles(dir.path().string());
    // VORNBasic.Cfg was examined too but is not reported, as nothing in it changed.
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].name, "VORNData.Cfg");
    EXPECT_EQ(done[1].name, "PhoneList.cfg");
    EXPECT_TRUE(done[0].error.empty() && done[1].error.empty());
    EXPECT_EQ(dir.read("VORNData.Cfg"), ConvertedFile().bytes());
    EXPECT_EQ(dir.read("VORNBasic.Cfg"), ConvertedFile().bytes());
    std::string book = dir.read("PhoneList.cfg");
    // Each text is judged by itself: the second name was UTF-8 already and stays, while the number
    // beside it is converted.
    EXPECT_EQ(book, Stored(U32(2) + Entry("Ren\xC3\xA9 Roy", "555 12") +
                           Entry("Zo\xC3\xAB", "\xE2\x82\xAC 1")));
    // Past the four bytes of the count comes the first length. It grew from 9 to 10 with the é, so
    // a CR now precedes it. The explicit size of 6 is needed because the zeros would otherwise end
    // the literal.
    EXPECT_EQ(book.substr(4, 6), std::string("\r\n\0\0\0R", 6));
    EXPECT_TRUE(config::ConvertOlderFiles(dir.path().string()).empty()) << "once";
}

TEST_F(OlderFileTest, APhoneBookThatDoesNotReadWholeIsLeftAsItIs) {
    // The count promises two entries but only one follows, and at most 18 bytes are kept, so the
    // book cannot be read to its end.
    const std::string cut = Stored(U32(2) + Entry("Ren\xE9", "1")).substr(0, 18);
    dir.write("PhoneList.cfg", cut);
    EXPECT_TRUE(config::ConvertOlderFiles(dir.path().string()).empty());
    EXPECT_EQ(dir.read("PhoneList.cfg"), cut);
    // The bytes after the last entry are not understood but must survive: writing the book again
    // has to give back "rest" and its line end too.
    std::optional<config::PhoneBook> book =
        config::ReadPhoneBook(Stored(U32(1) + Entry("a\nb", "\r1") + "rest\n"));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->entries[0].name, "a\nb");
    EXPECT_EQ(book->entries[0].number, "\r1") << "a lone CR is data";
    EXPECT_EQ(config::WritePhoneBook(*book), Stored(U32(1) + Entry("a\nb", "\r1") + "rest\n"));
}

TEST_F(OlderFileTest, AFaceNameStaysWithinItsThirtyTwoBytes) {
    df::DataFile file;
    // With its closing zero this fills the 32 bytes exactly. In UTF-8 the first é brings the text
    // to 31 bytes and the second would bring it to 33, so the second is dropped whole.
    file.header.categoryStyle.font.faceName = std::string(29, 'x') + "\xE9\xE9";  // 31 bytes
    config::Configuration configuration = Read(file.bytes());
    EXPECT_TRUE(config::HoldsOlderTexts(configuration));
    EXPECT_TRUE(config::ConvertOlderTexts(configuration));
    EXPECT_EQ(configuration.header.categoryStyle.font.faceName, std::string(29, 'x') + "\xC3\xA9")
        << "the second é would leave no room for the zero";
    // Half a character at the cut would not be UTF-8, and the text would be taken for an older one
    // again.
    EXPECT_FALSE(config::HoldsOlderTexts(configuration));
}

TEST_F(OlderFileTest, TheWindowSavesTheOlderFilesAndSaysSo) {
    dir.write("VORNData.Cfg", OlderFile().bytes());
    dir.write("PhoneList.cfg", Stored(U32(1) + Entry("Ren\xE9", "1")));
    // The window runs in a child process with nobody at it, so the script presses its button to
    // let the process end.
    dir.write("script.txt", "clickwin \"Vornbar Configuration\" 1\n");
    // The C locale has to come first: it must leave both files as they are, and the UTF-8 run then
    // still finds them to convert.
    for (const auto& locale : {std::pair<std::string, std::string>{"LC_ALL", "C"},
                               std::pair<std::string, std::string>{"LC_ALL", "C.UTF-8"}}) {
        bool utf8 = locale.second != "C";
        ProcessResult result =
            RunConfig({}, {locale,
                           {"VORN_HOST", "headless"},
                           {"VORN_SCRIPT", (dir.path() / "script.txt").string()},
                           {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::vector<std::string> boxes;
        for (const std::string& line : transcriptLines(dir.path() / "transcript.jsonl")) {
            if (line.rfind("{\"ev\":\"messagebox\"", 0) == 0) boxes.push_back(line);
        }
        if (!utf8) {
            EXPECT_TRUE(boxes.empty()) << locale.second;
            EXPECT_EQ(dir.read("VORNData.Cfg"), OlderFile().bytes()) << "untouched under 1252";
            continue;
        }
        // Both files are named in a single box, not one box each.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("\"VORNData.Cfg, PhoneList.cfg were written in Windows-1252 by an "
                                "older configuration program. Their texts are now saved in UTF-8"),
                  std::string::npos)
            << boxes[0];
        EXPECT_EQ(dir.read("VORNData.Cfg"), ConvertedFile().bytes());
        EXPECT_EQ(dir.read("PhoneList.cfg"), Stored(U32(1) + Entry("Ren\xC3\xA9", "1")));
    }
}

// Older texts are a warning and no failure, so show and check still exit with 0, and the file is
// compared at the end to prove that no command wrote to it.
TEST_F(OlderFileTest, TheCommandsPointOutOlderTextsAndWriteNothing) {
    const std::string bytes = OlderFile().bytes();
    dir.write("VORNData.Cfg", bytes);
    ProcessResult shown = RunConfig({"show", "VORNData.Cfg"}, kUtf8Locale);
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.output.find("VORNData.Cfg: warning: texts in Windows-1252"), std::string::npos)
        << shown.output;
    EXPECT_NE(shown.output.find("[category \"Caf\\xE9\"]"), std::string::npos)
        << "the bytes as they are, so that make gives them back";
    EXPECT_NE(shown.output.find("[category \"Already \xC3\xBC\"]"), std::string::npos);
    ProcessResult checked = RunConfig({"check", "VORNData.Cfg"}, kUtf8Locale);
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_NE(checked.output.find("category 1 name \"Caf\\xE9\" is not UTF-8 but Windows-1252"),
              std::string::npos)
        << checked.output;
    // Without the UTF-8 locale the command works in Windows-1252, where the same bytes are
    // ordinary text.
    ProcessResult old = RunConfig({"check", "VORNData.Cfg"});
    EXPECT_EQ(old.output.find("Windows-1252"), std::string::npos) << "1252 is no older file";
    EXPECT_EQ(dir.read("VORNData.Cfg"), bytes);
}

TEST_F(OlderFileTest, TheTextFormWritesAndReadsUtf8UnderUtf8) {
    // The characters take two, three and four bytes in UTF-8; the emoji also needs a surrogate
    // pair in UTF-16, which a conversion by single units would break.
    dir.write("config.txt",
              "[category \"\xE5\x9B\xBE\xE5\xBD\xA2\"]\nfolder = \"/B\xC3\xBCro/\"\n"
              "button = \"\" | \"\xF0\x9F\x98\x80\" | \"\"\n");
    ProcessResult made = RunConfig({"make", "config.txt", "VORNData.Cfg"}, kUtf8Locale);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    config::Configuration configuration = Read(dir.read("VORNData.Cfg"));
    ASSERT_EQ(configuration.categories.size(), 1u);
    EXPECT_EQ(configuration.categories[0].name, "\xE5\x9B\xBE\xE5\xBD\xA2");
    EXPECT_EQ(configuration.categories[0].buttons[0].name, "\xF0\x9F\x98\x80");
    ProcessResult shown = RunConfig({"show", "VORNData.Cfg"}, kUtf8Locale);
    EXPECT_NE(shown.output.find("folder = \"/B\xC3\xBCro/\""), std::string::npos) << shown.output;
    // The same text file is refused without the UTF-8 locale, rather than written with characters
    // replaced.
    ProcessResult refused = RunConfig({"make", "config.txt", "other.Cfg"});
    EXPECT_EQ(refused.exitCode, 1) << "Windows-1252 has no byte for 图";
}

TEST_F(OlderFileTest, UnderUtf8ATextShowsItsCharactersAndEscapesTheRest) {
    // C2 A0 is a no-break space, C2 AD a soft hyphen and C2 81 a control character: valid UTF-8,
    // but nothing a reader could see, so they are escaped byte by byte. The lone E9 is escaped
    // because it is not UTF-8 at all.
    const std::string text = "Caf\xC3\xA9 \xC2\xA0\xC2\xAD\xC2\x81 \xE9 \xF0\x9F\x98\x80";
    const std::string quoted = config::QuoteText(text);
    EXPECT_EQ(quoted, "\"Caf\xC3\xA9 \\xC2\\xA0\\xC2\\xAD\\xC2\\x81 \\xE9 \xF0\x9F\x98\x80\"");
    std::size_t at = 0;
    std::string back;
    std::string error;
    ASSERT_TRUE(config::UnquoteText(quoted, at, back, error)) << error;
    // Escaping may change how the text looks but not its bytes, the invalid one included.
    EXPECT_EQ(back, text);
}

// Desktop entries whose file names are "Büro", "图形" and an emoji: the import keeps them whole
// under UTF-8, and the launcher opens them from the data file it writes.
TEST_F(OlderFileTest, ImportedEntriesKeepTheirNamesAndOpen) {
    ShellDesktop desktop{dir.path() / "desktop"};
    std::string program = desktop.program(dir.path() / "bin" / "office");
    // In the import's order, by their bytes.
    const std::vector<std::string> names = {"B\xC3\xBCro", "Smile \xF0\x9F\x98\x80",
                                            "\xE5\x9B\xBE\xE5\xBD\xA2"};
    for (const std::string& name : names) {
        desktop.write(desktop.share() / "applications" / (name + ".desktop"),
                      "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + program +
                          "\nCategories=Office;\n");
    }
    // Only the data folder is given; the entries name no desktop and no TryExec, so the other two
    // lists can stay empty.
    config::ImportSources sources{{desktop.share().string()}, {}, {}};
    // Under 1252 the file names on disk, which are UTF-8, have to be converted. Only Büro can be,
    // so one button and two notes come of three files.
    kernel::setActiveCodePage(1252);
    config::ImportResult older = config::ImportApplications(sources);
    ASSERT_EQ(older.config.categories.size(), 1u);
    ASSERT_EQ(older.config.categories[0].buttons.size(), 1u);
    EXPECT_EQ(older.config.categories[0].buttons[0].name, "B\xFCro");
    EXPECT_EQ(older.notes.size(), 2u) << "the others have no Windows-1252 names";

    kernel::setActiveCodePage(kernel::kCodePageUtf8);
    config::ImportResult imported = config::ImportApplications(sources);
    ASSERT_EQ(imported.config.categories.size(), 1u);
    std::vector<std::string> found;
    for (const config::Button& button : imported.config.categories[0].buttons) {
        found.push_back(button.name);
    }
    EXPECT_EQ(found, names);
    dir.write("VORNData.Cfg", Write(imported.config));
    Data_Init();
    ASSERT_EQ(Data_Load(), 1);
    const CategoryRec& category = g_DataCategories[0];
    // The loop relies on the buttons standing in the order of names, which the comparison of found
    // has just checked.
    for (DWORD i = 0; i < category.buttonCount; ++i) {
        const ButtonRec& button = category.buttons[i];
        EXPECT_EQ(std::string(button.name), names[i]) << "no mojibake";
        std::string path =
            std::string(category.folder) + button.prefix + button.name + button.suffix;
        // ShellExecuteA reports success by a value above 32; smaller values are error codes.
        EXPECT_GT(reinterpret_cast<INT_PTR>(
                      ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOW)),
                  32)
            << names[i];
    }
    // category and its buttons belong to the loaded data, so they must not be used after this
    // call.
    Data_Free();
    std::vector<host::Event> launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), names.size());
    for (const host::Event& launch : launches) {
        // Exec has no field code, so the program is started without arguments, and argv holds
        // nothing but its path.
        EXPECT_EQ(launch.texts("argv"), std::vector<std::string>{program});
    }
    EXPECT_TRUE(session.messageBoxes().empty());
}

// The category folder "Café" on disk, named in Windows-1252 by an older file, opens once the file
// is converted.
TEST_F(OlderFileTest, TheFolderOfAConvertedFileOpens) {
    ShellDesktop desktop{dir.path() / "desktop"};
    std::string program = desktop.program(dir.path() / "bin" / "office");
    // The folder on disk bears its UTF-8 name from the start; only the data file names it in the
    // old bytes, so the path matches it once the file is converted.
    desktop.write(dir.path() / "Caf\xC3\xA9" / "B\xC3\xBCro.desktop",
                  "[Desktop Entry]\nType=Application\nName=B\xC3\xBCro\nExec=" + program + "\n");
    dir.write("VORNData.Cfg", OlderFile().bytes());
    ASSERT_EQ(config::ConvertOlderFiles(dir.path().string()).size(), 1u);
    Data_Init();
    ASSERT_EQ(Data_Load(), 1);
    const CategoryRec& category = g_DataCategories[0];
    EXPECT_STREQ(category.folder, "Caf\xC3\xA9\\");
    // The path is copied into a string of its own because the records it is built from are freed
    // before it is opened.
    std::string path = std::string(category.folder) + category.buttons[0].name + ".desktop";
    Data_Free();
    EXPECT_GT(reinterpret_cast<INT_PTR>(
                  ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOW)),
              32);
    std::vector<host::Event> launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].texts("argv"), std::vector<std::string>{program});
}

}  // namespace
}  // namespace vorn::test

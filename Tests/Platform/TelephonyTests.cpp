// Assisted telephony: a dial string becomes a tel: URI or is refused as an address the URI cannot
// carry; tapiRequestMakeCallA finds the desktop's handler for tel: URIs by the XDG rules, and the
// headless host answers as its script says (the desktop's answer by default) and starts nothing;
// on the desktop's own way the handler is started with the URI as its one argument. Every
// request is recorded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Host/Headless/Script.h"
#include "Platform/Tapi/TelUri.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"
#include "TelHandler.h"

namespace {

using Texts = std::vector<std::string>;

TEST(TelUriTest, ADialStringBecomesATelUriOrNothing) {
    struct Case {
        const char* dial;
        std::optional<std::string> uri;
    };
    const Case cases[] = {
        {"5550199", "tel:5550199"},
        {"555 0199", "tel:5550199"},  // blanks dropped
        {"+1 (201) 555-0123", "tel:+1(201)555-0123"},
        {"+44.20.7946.0958", "tel:+44.20.7946.0958"},
        {"*31#555", "tel:*31%23555"},  // the keypad's keys; # escaped
        {"#", "tel:%23"},
        {"12AB", "tel:12AB"},  // tones A to D
        {"cafe", "tel:cafe"},
        {"+1*2", std::nullopt},  // a global number holds digits only
        {"+49 30 C", std::nullopt},
        {"1+2", std::nullopt},  // + only in front
        {"+", std::nullopt},
        {"---", std::nullopt},  // nothing to dial
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"555,0199", std::nullopt},  // a pause the URI has no place for
        {"555W0199", std::nullopt},
        {"1-800-FLOWERS", std::nullopt},
        {"555;ext=1", std::nullopt},
        {"555\t0199", std::nullopt},
        {"tel:555", std::nullopt},
        {"555%230", std::nullopt},
        {"5550199\xE9", std::nullopt},
        {"555 & rm -rf ~", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dial);
        EXPECT_EQ(vorn::tapi::telUri(c.dial), c.uri);
    }
}

TEST(TelephonyScriptTest, TheTelephonyStepTakesNoneDesktopOrACode) {
    using vorn::host::parseScript;
    using vorn::host::ScriptError;
    auto step = [](const char* text) { return parseScript(text).steps.at(0); };
    EXPECT_FALSE(step("telephony none\n").telephonyInstalled);
    EXPECT_TRUE(step("telephony desktop\n").telephonyInstalled);
    EXPECT_EQ(step("telephony desktop\n").callAnswer, std::nullopt);
    EXPECT_EQ(step("telephony -3\n").callAnswer, std::optional<LONG>(-3));
    EXPECT_EQ(step("telephony 0x0\n").callAnswer, std::optional<LONG>(0));
    for (const char* bad :
         {"telephony\n", "telephony maybe\n", "telephony 1 2\n", "telephony 4294967296\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseScript(bad), ScriptError);
    }
}

class TelephonyTest : public vorn::test::ShellTest {
protected:
    // A host that runs the script (and keeps its record) from now on.
    void run(const std::string& script) {
        vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
            vorn::host::HeadlessOptions{.script = script, .keepEvents = true}));
    }
    std::string handler() {
        return vorn::test::writeTelHandler(home() / ".local/share", home() / ".config", record());
    }
    std::filesystem::path home() const { return dir.path() / "home"; }
    std::filesystem::path record() const { return dir.path() / "called"; }
};

TEST_F(TelephonyTest, HeadlessTheDesktopsAnswerUnlessTheScriptGivesOne) {
    struct Case {
        const char* name;
        const char* script;
        bool handler;
        const char* dial;
        LONG result;
        const char* uri;  // "" when the request never got that far
    };
    const Case cases[] = {
        {"TakenByTheHandler", "", true, "+1 555 0100", 0, "tel:+15550100"},
        {"NoHandler", "", false, "5550100", TAPIERR_NOREQUESTRECIPIENT, "tel:5550100"},
        {"NotANumber", "", true, "555,0100", TAPIERR_INVALDESTADDRESS, ""},
        {"QueueFull", "telephony -3\n", true, "5550100", TAPIERR_REQUESTQUEUEFULL, "tel:5550100"},
        {"ScriptedAcceptWithoutHandler", "telephony 0\n", false, "5550100", 0, "tel:5550100"},
        {"BackToTheDesktop", "telephony -11\ntelephony desktop\n", false, "5550100",
         TAPIERR_NOREQUESTRECIPIENT, "tel:5550100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home() / ".local/share/applications");
        std::filesystem::remove_all(home() / ".config");
        std::string program = c.handler ? handler() : "";
        run(c.script);
        EXPECT_EQ(tapiRequestMakeCallA(c.dial, "Vornbar", nullptr, nullptr), c.result);
        auto calls = session.events("call");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].str("dest"), c.dial);
        EXPECT_EQ(calls[0].num("result"), c.result);
        EXPECT_EQ(calls[0].str("uri"), c.uri);
        Texts argv = *c.uri != '\0' && c.handler ? Texts{program, c.uri} : Texts{};
        EXPECT_EQ(calls[0].texts("argv"), argv);
    }
    EXPECT_FALSE(std::filesystem::exists(record())) << "a headless run starts nothing";
}

TEST_F(TelephonyTest, TheAddressMustBeThereAndFitTheInterface) {
    handler();
    EXPECT_EQ(tapiRequestMakeCallA(nullptr, nullptr, nullptr, nullptr), TAPIERR_INVALPOINTER);
    std::string longest(TAPIMAXDESTADDRESSSIZE - 1, '5');
    EXPECT_EQ(tapiRequestMakeCallA(longest.c_str(), nullptr, nullptr, nullptr), 0);
    std::string tooLong(TAPIMAXDESTADDRESSSIZE, '5');
    EXPECT_EQ(tapiRequestMakeCallA(tooLong.c_str(), nullptr, nullptr, nullptr),
              TAPIERR_INVALDESTADDRESS);
    // The optional texts may be of any length: they are cut, never refused.
    std::string comment(500, 'c');
    EXPECT_EQ(tapiRequestMakeCallA("5550100", comment.c_str(), comment.c_str(), comment.c_str()),
              0);
    auto calls = session.events("call");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].find("dest"), nullptr);
    EXPECT_EQ(calls[0].num("result"), TAPIERR_INVALPOINTER);
}

// The desktop's own answer, as the Linux host gives it: the handler started through GIO.
class DesktopCallHost : public vorn::host::HeadlessHost {
public:
    DesktopCallHost() : HeadlessHost(vorn::host::HeadlessOptions{.keepEvents = true}) {}
    LONG placeCall(const vorn::host::CallRequest& call) override { return Host::placeCall(call); }
    vorn::host::DesktopShell& shell() override { return vorn::host::gioDesktopShell(); }
};

TEST_F(TelephonyTest, OnTheDesktopTheRegisteredHandlerIsStartedWithTheUri) {
    // Another application for tel: URIs, not the chosen one.
    desktop.write(desktop.share() / "applications/other.desktop",
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=" +
                      desktop.program(dir.path() / "bin/other") +
                      " %u\nMimeType=x-scheme-handler/tel;\n");
    std::string program = handler();
    vorn::host::install(std::make_unique<DesktopCallHost>());
    // A dial string that a shell would take apart, had one been used.
    EXPECT_EQ(tapiRequestMakeCallA("+1 (555) 0100", nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(vorn::test::waitForFile(record())) << "the handler never ran";
    EXPECT_EQ(vorn::test::fileLines(record()), (Texts{"tel:+1(555)0100"}));
    auto calls = session.events("call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texts("argv"), (Texts{program, "tel:+1(555)0100"}));

    std::filesystem::remove(home() / ".config/mimeapps.list");
    std::filesystem::remove(home() / ".local/share/applications/dialer.desktop");
    std::filesystem::remove(desktop.share() / "applications/other.desktop");
    EXPECT_EQ(tapiRequestMakeCallA("5550100", nullptr, nullptr, nullptr),
              TAPIERR_NOREQUESTRECIPIENT);
}

}  // namespace

// The X11 host's clipboard on a private Xvfb: our CLIPBOARD selection against another X client
// written here with Xlib, running on its own connection and thread. Each side owns the
// selection in turn and asks the other for it. GoogleTest comes before Xlib, whose None macro
// would break it.
#include "Harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Host/Linux/X11Clipboard.h"
#include "Platform/Host/Linux/X11Display.h"
#include "Process.h"

namespace {

using vorn::host::X11Clipboard;

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Another client: a window of its own that asks for the selection or owns it.
class OtherClient {
public:
    // The window is never mapped. It exists because a selection is owned by a window and a reply
    // is written as a property on the asking window.
    explicit OtherClient(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = atom("CLIPBOARD");
    }
    ~OtherClient() { XCloseDisplay(display_); }

    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    // What the owner answers for target: the type and bytes, nothing when it refuses.
    std::optional<std::pair<Atom, std::string>> request(Atom target) {
        // The owner writes its reply under this property on our window, and the same name serves
        // every request because the read below deletes it.
        Atom property = atom("OTHER_REPLY");
        XConvertSelection(display_, clipboard_, target, property, window_, CurrentTime);
        XEvent event;
        // A refusal (property None) and three seconds of silence both end here, so a caller can't
        // tell them apart.
        if (!next(SelectionNotify, event) || event.xselection.property == None) return {};
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so 1 << 20 allows 4 MiB in one read. True deletes the
        // property once it is read to its end.
        XGetWindowProperty(display_, window_, property, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        // Xlib hands out format 32 items as longs, whatever their size on the wire: three atoms
        // make 24 bytes where a long has 8. Format 8 gives count * 1.
        std::size_t bytes = format == 32 ? count * sizeof(long) : count * (format / 8);
        std::string value(reinterpret_cast<const char*>(data), bytes);
        XFree(data);
        return std::pair{type, value};
    }

    void own() {
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        // Waits until the server has handled the change of owner. Our clipboard asks over another
        // connection, and without this its request could overtake the change.
        XSync(display_, False);
    }
    // Hands each request for the selection to answer until stopped.
    void serve(const std::function<void(XSelectionRequestEvent&)>& answer,
               const std::atomic<bool>& stop) {
        while (!stop) {
            XEvent event;
            // The short wait lets the loop look at stop again soon when no request comes.
            if (next(SelectionRequest, event, 20)) answer(event.xselectionrequest);
        }
    }

    // Answers a request with the property in that form, or refuses it (type None).
    void reply(const XSelectionRequestEvent& request, Atom type, int format, const void* data,
               int count) {
        XSelectionEvent notify{};
        notify.type = SelectionNotify;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.time = request.time;
        // A property of None in the notification is how a selection owner says no.
        notify.property = type == None ? None : request.property;
        if (type != None) {
            // The data must be in place before the notification goes out, since the requestor
            // reads the property as soon as it hears of it. The count is in items of the format,
            // not bytes.
            XChangeProperty(display_, request.requestor, request.property, type, format,
                            PropModeReplace, static_cast<const unsigned char*>(data), count);
        }
        XSendEvent(display_, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&notify));
        XFlush(display_);
    }

    void sendClientMessage(Window to) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = to;
        event.xclient.message_type = atom("OTHER_HELLO");
        event.xclient.format = 32;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whatever events that client selected.
        XSendEvent(display_, to, False, NoEventMask, &event);
        XFlush(display_);
    }

private:
    // The next event of that type within ms.
    bool next(int type, XEvent& out, int ms = 3000) {
        // XCheckTypedEvent doesn't block and leaves events of other types queued. Each round
        // counts as 10 ms even when poll wakes early, so unrelated traffic can make the real wait
        // shorter than ms.
        for (int waited = 0; waited <= ms; waited += 10) {
            if (XCheckTypedEvent(display_, type, &out)) return true;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        return false;
    }

    Display* display_;
    Window window_;
    Atom clipboard_;
};

class X11ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << kXvfb << " is not installed";
        xvfb = std::make_unique<vorn::test::PrivateXvfb>();
        ASSERT_FALSE(xvfb->display.empty()) << "Xvfb did not come up";
        name = xvfb->display;
        std::string error;
        ours = vorn::host::X11Display::open(name.c_str(), error);
        ASSERT_NE(ours, nullptr) << error;
        clipboard = std::make_unique<X11Clipboard>(*ours);
        other = std::make_unique<OtherClient>(name);
    }

    // Runs after a skipped or failed SetUp too, when some pointers are still null, which reset()
    // accepts. The clipboard was built on our display and goes before it, and both connections
    // close before their server ends.
    void TearDown() override {
        other.reset();
        clipboard.reset();
        ours.reset();
        xvfb.reset();
    }

    // Our event loop, handing the selection's events to the clipboard until done.
    void pumpUntil(const std::atomic<bool>& done) {
        Display* d = ours->get();
        while (!done) {
            // Events that Xlib has already read no longer make the socket readable, so the queue
            // is emptied before poll. The 10 ms limit there lets the loop notice done without an
            // event.
            while (XPending(d) > 0) {
                XEvent event;
                XNextEvent(d, &event);
                clipboard->handle(event);
            }
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            poll(&fd, 1, 10);
        }
    }

    // Our text while the other client owns the selection and answers with answer.
    std::optional<std::string> pasteFromOther(
        const std::function<void(XSelectionRequestEvent&)>& answer) {
        // Ownership is taken before the thread starts. From then until join only the server thread
        // uses the other client's connection, so its Xlib calls never overlap.
        other->own();
        std::atomic<bool> stop = false;
        std::thread server([&] { other->serve(answer, stop); });
        std::optional<std::string> text = clipboard->text();
        // Set only after text() has returned, so the owner can answer throughout the wait. The
        // join must come before the return, as the thread refers to stop and answer.
        stop = true;
        server.join();
        return text;
    }

    std::unique_ptr<vorn::test::PrivateXvfb> xvfb;
    std::string name;
    std::unique_ptr<vorn::host::X11Display> ours;
    std::unique_ptr<X11Clipboard> clipboard;
    std::unique_ptr<OtherClient> other;
};

TEST_F(X11ClipboardTest, AnotherClientGetsOurTextInTheFormsItAsksFor) {
    clipboard->set("caf\xc3\xa9 \xe2\x82\xac");
    ASSERT_TRUE(clipboard->owned());
    Atom utf8 = other->atom("UTF8_STRING");
    struct Asked {
        Atom target;
        std::optional<std::pair<Atom, std::string>> answer;
    };
    std::vector<Asked> asked = {{utf8, {}},
                                {XA_STRING, {}},
                                {other->atom("TEXT"), {}},
                                {other->atom("TARGETS"), {}},
                                {other->atom("image/png"), {}}};
    std::atomic<bool> done = false;
    // The requests need a thread of their own: the replies come from pumpUntil on this one, and
    // asking from here would only run into the timeout.
    std::thread client([&] {
        for (Asked& a : asked) a.answer = other->request(a.target);
        done = true;
    });
    pumpUntil(done);
    client.join();

    EXPECT_EQ(asked[0].answer, (std::pair<Atom, std::string>{utf8, "caf\xc3\xa9 \xe2\x82\xac"}));
    // The é becomes the single byte E9, while the euro sign has no place in Latin-1 and turns into
    // a question mark.
    EXPECT_EQ(asked[1].answer, (std::pair<Atom, std::string>{XA_STRING, "caf\xe9 ?"}))
        << "Latin-1, without the euro";
    EXPECT_EQ(asked[2].answer, asked[0].answer) << "TEXT in UTF-8";
    ASSERT_TRUE(asked[3].answer);
    EXPECT_EQ(asked[3].answer->first, XA_ATOM);
    // The bytes came from an array of longs, so dividing by sizeof(long) gives back the number of
    // atoms.
    std::vector<long> targets(asked[3].answer->second.size() / sizeof(long));
    std::memcpy(targets.data(), asked[3].answer->second.data(), targets.size() * sizeof(long));
    for (Atom target : {utf8, static_cast<Atom>(XA_STRING), other->atom("TEXT")}) {
        EXPECT_NE(std::find(targets.begin(), targets.end(), static_cast<long>(target)),
                  targets.end());
    }
    EXPECT_EQ(asked[4].answer, std::nullopt) << "no other target is offered";
}

TEST_F(X11ClipboardTest, WePasteAnotherClientsWholeTextAndKeepEventsThatCameMeanwhile) {
    clipboard->set("ours");
    // Far more than one small read would take, in one property.
    const std::string large = std::string(300000, 'x') + "\xc3\xa9";
    Window ourWindow = clipboard->window();
    std::optional<std::string> text = pasteFromOther([&](XSelectionRequestEvent& request) {
        // Sent ahead of the reply on the same connection, so it reaches our queue while text() is
        // still waiting for its answer.
        other->sendClientMessage(ourWindow);
        other->reply(request, other->atom("UTF8_STRING"), 8, large.data(),
                     static_cast<int>(large.size()));
    });
    EXPECT_FALSE(clipboard->owned()) << "the other client took the selection";
    // All 300002 bytes must match, and the two-byte é at the end would show a cut in the last
    // character.
    EXPECT_EQ(text, large);
    XEvent kept;
    EXPECT_TRUE(XCheckTypedWindowEvent(ours->get(), ourWindow, ClientMessage, &kept))
        << "the event that came during the wait is still there for the event loop";
}

TEST_F(X11ClipboardTest, TooMuchTextPiecesOrNoAnswerGiveNothing) {
    // One byte over the limit, to test the boundary itself.
    const std::string tooLarge((X11Clipboard::kLargestText) + 1, 'y');
    long incrSize = 5000000;
    struct Case {
        const char* name;
        std::function<void(XSelectionRequestEvent&)> answer;
    };
    const Case cases[] = {
        {"more than the largest text",
         [&](XSelectionRequestEvent& r) {
             other->reply(r, r.target, 8, tooLarge.data(), static_cast<int>(tooLarge.size()));
         }},
        {"in pieces",
         [&](XSelectionRequestEvent& r) {
             // The type INCR announces a transfer in pieces, with a size as its value. No piece
             // ever follows, so the announcement alone must give nothing.
             other->reply(r, other->atom("INCR"), 32, &incrSize, 1);
         }},
        {"refused", [&](XSelectionRequestEvent& r) { other->reply(r, None, 8, nullptr, 0); }},
        {"never answered", [](XSelectionRequestEvent&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one clipboard, and the other client takes the selection afresh for each.
        // In the last one requests are taken and dropped, so text() has to stop waiting by itself.
        EXPECT_EQ(pasteFromOther(c.answer), std::nullopt);
    }
}

}  // namespace

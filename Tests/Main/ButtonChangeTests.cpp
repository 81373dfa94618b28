// Refilling a button box: buttons made and destroyed as the count changes, caption lines kept
// and released, what every failed allocation leaves behind, and painting without measuring.
#include <string>
#include <vector>

#include "AllocationFault.h"
#include "ButtonBoxFixture.h"
#include "Platform/Gdi/GdiReset.h"

namespace {

using vorn::test::boxLog;
using vorn::test::ButtonBoxFixture;

class ButtonChangeTest : public ButtonBoxFixture {
protected:
    void SetUp() override {
        start();
        iconList();
        box = Button_Create(parent);
        ASSERT_GE(box, 0);
    }

    // The box's windows and records agree: one button window per counted button, each with its
    // identifier, and none beyond.
    void expectConsistent() {
        const ButtonBox* b = Button_GetBox(box);
        EXPECT_EQ(childCount(boxWindow(box)), static_cast<int>(b->count));
        for (DWORD i = 0; i < b->count; ++i) EXPECT_EQ(button(box, i), b->buttons[i]) << i;
        EXPECT_EQ(button(box, b->count), nullptr);
        EXPECT_EQ(b->selected, b->count > 0 ? 0u : static_cast<DWORD>(-1));
    }

    int box = -1;
};

TEST_F(ButtonChangeTest, RefillsGrowShrinkAndKeepTheButtonsThatStay) {
    struct Step {
        DWORD flags;
        DWORD count;
    };
    constexpr DWORD kBoth = BBF_ICONS | BBF_CAPTIONS;
    const Step steps[] = {{kBoth, 3},     {kBoth, 5},   {kBoth, 2},        {BBF_ICONS, 2},
                          {BBF_ICONS, 6}, {kBoth, 6},   {BBF_CAPTIONS, 0}, {BBF_CAPTIONS, 4},
                          {BBF_ICONS, 1}, {kBoth, 256}, {kBoth, 3}};
    std::vector<HWND> before;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "flags " << s.flags << ", " << s.count << " buttons");
        ASSERT_EQ(Button_Change(box, describe(s.flags, s.count), 0, 0, 640, 200), 1);
        session->pump();
        expectConsistent();
        const ButtonBox* b = Button_GetBox(box);
        for (DWORD i = 0; i < s.count && i < before.size(); ++i)
            EXPECT_EQ(b->buttons[i], before[i]) << "button " << i << " stays";
        bool captions = (s.flags & BBF_CAPTIONS) != 0;
        if (s.count > 0) {
            EXPECT_EQ(b->lines != nullptr, captions);
        }
        for (DWORD i = 0; captions && s.count <= 6 && i < s.count; ++i)
            EXPECT_EQ(linesOf(box, i), std::vector<std::string>{vorn::test::fixtureCaption(i)});
        EXPECT_EQ(b->font != nullptr, captions);
        before.assign(b->buttons, b->buttons + b->count);
    }
    EXPECT_TRUE(session->messageBoxes().empty());
}

TEST_F(ButtonChangeTest, BoxesBeyondTheIdentifiersAreRefused) {
    // Box 0 exists; 255 more fill the identifiers' eight bits.
    for (int i = 1; i < 256; ++i) ASSERT_EQ(Button_Create(parent), i);
    EXPECT_EQ(Button_Create(parent), -1);
    auto boxes = session->messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].str("text").substr(0, 27), "Unable to allocate memory.\n");
    // More than 256 buttons: the first 256 are shown, with identifiers that decode back.
    ASSERT_EQ(Button_Change(255, describe(0, 300), 0, 0, 640, 400), 1);
    EXPECT_EQ(Button_GetBox(255)->count, 256u);
    EXPECT_EQ(childCount(boxWindow(255)), 256);
    EXPECT_NE(GetDlgItem(boxWindow(255), 0xFFFF), nullptr);
}

TEST_F(ButtonChangeTest, AnUnchangedCountRepaintsEveryButton) {
    ASSERT_EQ(Button_Change(box, describe(BBF_CAPTIONS, 3), 0, 0, 300, 50), 1);
    session->pump();
    boxLog().captions = {std::string("X"), std::string("Y"), std::string("Z")};
    ASSERT_EQ(Button_Change(box, describe(BBF_CAPTIONS, 3), 0, 0, 300, 50), 1);
    for (DWORD i = 0; i < 3; ++i) {
        EXPECT_NE(GetUpdateRect(button(box, i), nullptr, FALSE), 0) << i;
        EXPECT_EQ(linesOf(box, i), std::vector<std::string>(1, *boxLog().captions[i]));
    }
}

// Every heap call of a refill fails in turn. Whatever the refill answers, the box must stay safe
// to lay out, paint, refill and release (the sanitizers watch), the only complaint is the lack
// of memory, and the windows and records agree.
TEST_F(ButtonChangeTest, EveryFailedAllocationLeavesASafeBox) {
    struct Change {
        const char* name;
        DWORD fromFlags, fromCount, toFlags, toCount;
    };
    constexpr DWORD kBoth = BBF_ICONS | BBF_CAPTIONS;
    const Change changes[] = {
        {"Grow", kBoth, 2, kBoth, 6},
        {"Shrink", kBoth, 6, kBoth, 2},
        {"Same", kBoth, 4, kBoth, 4},
        {"CaptionsOn", BBF_ICONS, 3, kBoth, 5},
        {"CaptionsOff", kBoth, 5, BBF_ICONS, 7},
        {"FromEmpty", kBoth, 0, kBoth, 3},
    };
    for (const Change& c : changes) {
        for (int skip = 0;; ++skip) {
            SCOPED_TRACE(testing::Message() << c.name << ", call " << skip << " fails");
            ASSERT_EQ(Button_Change(box, describe(c.fromFlags, c.fromCount), 0, 0, 400, 100), 1);
            size_t reported = session->messageBoxes().size();
            vorn::test::ArmAllocationFault(skip);
            int result = Button_Change(box, describe(c.toFlags, c.toCount), 0, 0, 400, 100);
            bool failed = vorn::test::DisarmAllocationFault();
            auto boxes = session->messageBoxes();
            for (size_t k = reported; k < boxes.size(); ++k)
                EXPECT_EQ(boxes[k].str("text").substr(0, 27), "Unable to allocate memory.\n");
            expectConsistent();
            if (!failed) {
                EXPECT_EQ(result, 1);
                break;
            }
            EXPECT_EQ(Button_Move(box, 0, 0, 300, 80, 1), 1);
            for (DWORD i = 0; i < Button_GetBox(box)->count; ++i)
                InvalidateRect(button(box, i), nullptr, TRUE);
            session->pump();
            ASSERT_EQ(Button_Change(box, describe(kBoth, 3), 0, 0, 400, 100), 1);
            expectConsistent();
            EXPECT_EQ(linesOf(box, 2), std::vector<std::string>{"B2"}) << "captions come back";
        }
    }
}

// Painting a whole box of captioned buttons measures no text: the fitting was done by the
// layout, which does measure.
TEST_F(ButtonChangeTest, PaintingNeverMeasuresText) {
    for (DWORD i = 0; i < 12; ++i)
        boxLog().captions.push_back("Caption number " + std::to_string(i));
    unsigned long atStart = vorn::gdi::textMeasureCount();
    ASSERT_EQ(Button_Change(box, describe(BBF_ICONS | BBF_CAPTIONS, 12, 2, 6), 0, 0, 480, 120), 1);
    unsigned long laidOut = vorn::gdi::textMeasureCount();
    EXPECT_GT(laidOut, atStart);
    session->pump();

    // Wipe every button white, then let them all paint themselves again.
    HBRUSH white = CreateSolidBrush(vorn::test::kWhite);
    for (DWORD i = 0; i < 12; ++i) {
        HDC hdc = GetDC(button(box, i));
        RECT r{};
        GetClientRect(button(box, i), &r);
        FillRect(hdc, &r, white);
        ReleaseDC(button(box, i), hdc);
        InvalidateRect(button(box, i), nullptr, TRUE);
    }
    DeleteObject(white);
    unsigned long beforePaint = vorn::gdi::textMeasureCount();
    UpdateWindow(parent);
    session->pump();
    EXPECT_EQ(vorn::gdi::textMeasureCount(), beforePaint);
    for (DWORD i = 0; i < 12; ++i) {
        RECT r{};
        GetClientRect(button(box, i), &r);
        RECT blue = vorn::test::inkWhere(button(box, i), r, vorn::test::isBlue);
        EXPECT_FALSE(IsRectEmpty(&blue)) << "button " << i << " painted its caption";
        EXPECT_EQ(vorn::test::pixelAt(button(box, i), r.right - 1, r.bottom - 1),
                  vorn::test::kBlack)
            << "and its bevel";
    }
}

}  // namespace

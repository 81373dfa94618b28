// A LISTBOX with LBS_WANTKEYBOARDINPUT asks its parent about each key first (WM_VKEYTOITEM with
// the key and the caret item): -2 leaves the list as it is, -1 lets it act as usual, an index
// takes it to that item; a parent may even destroy the list while answering. Without the style,
// or with a parent that leaves the message to DefWindowProcA, the keys act as usual.
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Win32.h"

namespace {

struct Asked {
    UINT key;
    int caret;
    HWND from;
    bool operator==(const Asked&) const = default;
};

struct ParentState {
    bool answers = true;  // false: the message goes to DefWindowProcA
    LRESULT answer = -1;
    bool destroyList = false;
    std::vector<Asked> asked;
    int selChanges = 0;
};

ParentState& parent() {
    static ParentState state;
    return state;
}

LRESULT CALLBACK Owner_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_VKEYTOITEM && parent().answers) {
        auto list = reinterpret_cast<HWND>(lParam);
        parent().asked.push_back({LOWORD(wParam), static_cast<int>(HIWORD(wParam)), list});
        if (parent().destroyList) DestroyWindow(list);
        return parent().answer;
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) ++parent().selChanges;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ListBoxOwnerKeyTest : public vorn::test::HeadlessTest {
protected:
    // Five items, the third selected, in a list of the given style.
    HWND list(DWORD style) {
        parent() = ParentState();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Owner_Proc;
        wc.lpszClassName = "KeyOwner";
        RegisterClassA(&wc);
        HWND owner = CreateWindowExA(0, "KeyOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300,
                                     nullptr, nullptr, nullptr, nullptr);
        HWND box = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, 0,
                                   0, 200, 200, owner, nullptr, nullptr, nullptr);
        for (const char* item : {"a", "b", "c", "d", "e"}) {
            SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        SendMessageA(box, LB_SETCURSEL, 2, 0);
        return box;
    }
    static LRESULT selection(HWND box) { return SendMessageA(box, LB_GETCURSEL, 0, 0); }
};

TEST_F(ListBoxOwnerKeyTest, TheOwnerIsAskedAndItsAnswerDecides) {
    struct Case {
        const char* name;
        LRESULT answer;
        UINT key;
        LRESULT selection;  // afterwards
        int selChanges;
    };
    const Case cases[] = {
        {"DoneWithIt", -2, VK_DOWN, 2, 0},       {"AsUsual", -1, VK_DOWN, 3, 1},
        {"AsUsualHome", -1, VK_HOME, 0, 1},      {"GoToAnItem", 4, VK_DOWN, 4, 1},
        {"GoToTheSelectedItem", 2, VK_UP, 2, 0}, {"AnItemThatIsNotThere", 9, VK_DOWN, 2, 0},
        {"AnyKeyIsAsked", -2, VK_DELETE, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND box = list(LBS_WANTKEYBOARDINPUT);
        parent().answer = c.answer;
        SendMessageA(box, WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(parent().asked, (std::vector<Asked>{{c.key, 2, box}}));
        EXPECT_EQ(selection(box), c.selection);
        EXPECT_EQ(parent().selChanges, c.selChanges);
        DestroyWindow(GetParent(box));
    }
}

TEST_F(ListBoxOwnerKeyTest, WithoutTheStyleOrAnAnswerTheKeysActAsUsual) {
    HWND plain = list(0);
    SendMessageA(plain, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_TRUE(parent().asked.empty()) << "only a list with the style asks";
    EXPECT_EQ(selection(plain), 3);
    DestroyWindow(GetParent(plain));

    HWND asking = list(LBS_WANTKEYBOARDINPUT);
    parent().answers = false;
    SendMessageA(asking, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(selection(asking), 3) << "DefWindowProcA answers -1";
    EXPECT_EQ(DefWindowProcA(GetParent(asking), WM_VKEYTOITEM, VK_DOWN, 0), -1);
    EXPECT_EQ(DefWindowProcA(GetParent(asking), WM_CHARTOITEM, 'a', 0), -1);
}

TEST_F(ListBoxOwnerKeyTest, AnOwnerThatDestroysTheListWhileAnsweringIsSafe) {
    for (LRESULT answer : {LRESULT{-1}, LRESULT{0}, LRESULT{-2}}) {
        SCOPED_TRACE(answer);
        HWND box = list(LBS_WANTKEYBOARDINPUT);
        parent().destroyList = true;
        parent().answer = answer;
        SendMessageA(box, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_FALSE(IsWindow(box));
        EXPECT_EQ(parent().selChanges, 0);
    }
}

}  // namespace

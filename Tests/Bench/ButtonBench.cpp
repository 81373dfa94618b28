// A full button box: 256 captioned buttons with icons laid out (grid, places and every caption
// fitted into lines) and repainted (every button drawn from its stored lines).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Win32.h"
#include "VORN_Button.h"

namespace {

// Filled on the first call and left unchanged afterwards, so pointers into the strings stay valid
// for the rest of the run. Entry 255 takes word 255 % 8 = 7 and reads "Notes and Lists 255".
std::vector<std::string>& captions() {
    static std::vector<std::string> texts;
    if (texts.empty()) {
        const char* words[] = {"Mail",     "Text Editor", "Terminal", "File Manager",
                               "Calendar", "Music",       "Photos",   "Notes and Lists"};
        for (int i = 0; i < 256; ++i)
            texts.push_back(std::string(words[i % 8]) + " " + std::to_string(i));
    }
    return texts;
}

// The index must be below 256, as it is not checked. The caller gets a pointer into the static
// list and must not free it.
const char* Bench_Caption(DWORD index) {
    return captions()[index].c_str();
}
void Bench_Press(DWORD) {}

LRESULT CALLBACK Bench_ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// 16 columns of 80 x 48 buttons, 16 rows: each caption has four lines of 40 pixels beside its
// icon, so that most captions wrap.
struct FullBox {
    static constexpr LONG kWidth = 16 * 80;
    static constexpr LONG kHeight = 16 * 48;
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session{"screen 1400 900\n"};
    HWND parent = nullptr;
    HIMAGELIST images = ImageList_Create(32, 32, ILC_MASK | ILC_COLOR32, 1, 1);
    // Every button shows image 0, the single icon the constructor adds to the list.
    std::vector<INT> indices = std::vector<INT>(256, 0);
    FontBlock font{};
    ButtonBoxDesc desc{};
    int box = -1;

    // desc keeps pointers to indices and font, which are members, so both outlive the box that the
    // destructor body takes down.
    FullBox() {
        Button_Init(nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Bench_ParentProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "BenchParent";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "BenchParent", "BenchParent", WS_POPUP | WS_VISIBLE, 0, 0,
                                 kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ImageList_ReplaceIcon(images, -1, LoadIconA(nullptr, IDI_APPLICATION));
        // A negative height asks for the character height, here 11 pixels, rather than the cell
        // height.
        font.logFont.lfHeight = -11;
        std::strcpy(font.logFont.lfFaceName, "Verdana");
        desc = ButtonBoxDesc{BBF_ICONS | BBF_CAPTIONS | (BBP_ICONLEFT << 3),
                             256,
                             0,
                             16,
                             images,
                             indices.data(),
                             &font,
                             Bench_Press,
                             Bench_Caption};
        box = Button_Create(parent);
        Button_Change(box, &desc, 0, 0, kWidth, kHeight);
        // Handles the messages that setting up has queued, so that they don't fall into the timed
        // loop.
        session.pump();
    }
    ~FullBox() {
        // The buttons go before the image list their description names; the session, a member,
        // ends only after this body.
        Button_DestroyAll();
        ImageList_Destroy(images);
    }
};

void BM_LayOutFullBox(benchmark::State& state) {
    FullBox full;
    const ButtonBox* b = Button_GetBox(full.box);
    // The last caption must have a second line, or the benchmark would time captions that never
    // wrap. After SkipWithError the loop below runs no iterations.
    if (b->lineCount != 4 || b->lines[255] == nullptr || b->lines[255][1] == nullptr)
        state.SkipWithError("the captions were not fitted as intended");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Button_Move(full.box, 0, 0, FullBox::kWidth, FullBox::kHeight, 0));
    }
    // Counting 256 items a pass makes the reported rate one per button.
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_LayOutFullBox)->Unit(benchmark::kMicrosecond);

void BM_RepaintFullBox(benchmark::State& state) {
    FullBox full;
    const ButtonBox* b = Button_GetBox(full.box);
    for (auto _ : state) {
        // This only marks each button as due for painting, without a background erase; no messages
        // are pumped here, so the drawing is left to UpdateWindow.
        for (DWORD i = 0; i < b->count; ++i) InvalidateRect(b->buttons[i], nullptr, FALSE);
        UpdateWindow(full.parent);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_RepaintFullBox)->Unit(benchmark::kMicrosecond);

}  // namespace

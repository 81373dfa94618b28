// Text for a full button box: 256 short captions in a 12-pixel font, measured alone, drawn alone
// with DrawText (centred, one line, as buttons have them), and the first measuring of a new font,
// which renders its glyphs. Icons scaled to the sizes of other DPIs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Gdi/IconTable.h"
#include "Platform/Win32.h"

namespace {

std::vector<std::string> captions() {
    const char* words[] = {"Mail",     "Editor", "Terminal", "Files",
                           "Calendar", "Music",  "Photos",   "Notes"};
    std::vector<std::string> out;
    for (int i = 0; i < 256; ++i)
        out.push_back(std::string(words[i % 8]) + " " + std::to_string(i));
    return out;
}

HFONT captionFont() {
    return CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Verdana");
}

struct Box {
    vorn::test::HeadlessSession session;
    HWND window = vorn::test::makeCanvas(16 * 80, 16 * 24, RGB(192, 192, 192));
    HDC hdc = GetDC(window);
    HFONT font = captionFont();
    std::vector<std::string> texts = captions();
    Box() {
        SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
    }
    ~Box() {
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        ReleaseDC(window, hdc);
    }
};

void BM_MeasureCaptions(benchmark::State& state) {
    Box box;
    for (auto _ : state) {
        for (const std::string& text : box.texts) {
            SIZE size;
            GetTextExtentPoint32A(box.hdc, text.c_str(), static_cast<int>(text.size()), &size);
            benchmark::DoNotOptimize(size);
        }
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_MeasureCaptions)->Unit(benchmark::kMicrosecond);

void BM_DrawCaptions(benchmark::State& state) {
    Box box;
    for (auto _ : state) {
        for (size_t i = 0; i < box.texts.size(); ++i) {
            int x = static_cast<int>(i % 16) * 80;
            int y = static_cast<int>(i / 16) * 24;
            RECT r{x, y, x + 80, y + 24};
            DrawTextA(box.hdc, box.texts[i].c_str(), -1, &r,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_DrawCaptions)->Unit(benchmark::kMicrosecond);

void BM_MeasureCaptionsInANewFont(benchmark::State& state) {
    Box box;
    // Sizes about 12 pixels not asked for before: each a fresh face whose glyphs render on
    // first use.
    static int fresh = 0;
    for (auto _ : state) {
        int height = -10 - fresh % 5;
        int width = 3 + fresh / 5;
        ++fresh;
        HFONT font = CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Verdana");
        HGDIOBJ old = SelectObject(box.hdc, font);
        for (const std::string& text : box.texts) {
            SIZE extent;
            GetTextExtentPoint32A(box.hdc, text.c_str(), static_cast<int>(text.size()), &extent);
            benchmark::DoNotOptimize(extent);
        }
        SelectObject(box.hdc, old);
        DeleteObject(font);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_MeasureCaptionsInANewFont)->Unit(benchmark::kMicrosecond)->Iterations(50);

// An icon's picture scaled smoothly to another size, as a theme's icon of one size is made to
// the system's icon size of another DPI: from the first argument's size to the second's.
void BM_ScaleIcon(benchmark::State& state) {
    int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> argb(static_cast<size_t>(from * from));
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    argb[0] = 0;  // a see-through corner, as icons have
    vorn::gdi::IconImage image = vorn::gdi::iconImageFromArgb(from, from, argb);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorn::gdi::scaledImage(image, to, to));
    }
    state.SetItemsProcessed(state.iterations() * to * to);
}
BENCHMARK(BM_ScaleIcon)
    ->Args({32, 16})
    ->Args({64, 48})
    ->Args({32, 64})
    ->Args({256, 64})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Text for a full button box: 256 short captions in a 12-pixel font, measured alone, drawn alone
// with DrawText (centred, one line, as buttons have them), and the first measuring of a new font,
// which renders its glyphs. Then one line drawn with TextOut: Latin (ASCII, and with accents),
// and CJK in the UTF-8 code page, whose glyphs come from a fallback font. Icons scaled to the
// sizes of other DPIs. The fit of a caption's last line in either code page.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Gdi/IconTable.h"
#include "Platform/Kernel/CodePage.h"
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

void drawLine(benchmark::State& state, const std::string& line) {
    Box box;
    for (auto _ : state) {
        TextOutA(box.hdc, 4, 4, line.data(), static_cast<int>(line.size()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

void BM_DrawLatinLine(benchmark::State& state) {
    drawLine(state, "Mail, Editor, Terminal, Files, Calendar, Music, Photos and Notes");
}
BENCHMARK(BM_DrawLatinLine)->Unit(benchmark::kMicrosecond);

const char* const kAccentedLine =
    "B\xFCro, Caf\xE9, Gr\xF6\xDF"
    "e, \xC9"
    "diteur, Se\xF1or, M\xFCller \x96 \x80 10";

void BM_DrawAccentedLatinLine(benchmark::State& state) {
    drawLine(state, kAccentedLine);
}
BENCHMARK(BM_DrawAccentedLatinLine)->Unit(benchmark::kMicrosecond);

// Measuring alone, where walking the characters weighs more than putting ink down.
void BM_MeasureAccentedLatinLine(benchmark::State& state) {
    Box box;
    std::string line = kAccentedLine;
    for (auto _ : state) {
        SIZE size;
        GetTextExtentPoint32A(box.hdc, line.data(), static_cast<int>(line.size()), &size);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_MeasureAccentedLatinLine);

void BM_DrawCjkLine(benchmark::State& state) {
    vorn::kernel::setActiveCodePage(vorn::kernel::kCodePageUtf8);
    drawLine(state,
             "\xE5\x9B\xBE\xE5\xBD\xA2\xE7\xBC\x96\xE8\xBE\x91\xE5\x99\xA8 "
             "\xE6\x96\x87\xE4\xBB\xB6\xE7\xAE\xA1\xE7\x90\x86 "
             "\xE7\xBB\x88\xE7\xAB\xAF \xE9\x82\xAE\xE4\xBB\xB6 "
             "\xE6\x97\xA5\xE5\x8E\x86 \xE9\x9F\xB3\xE4\xB9\x90");
    vorn::kernel::setActiveCodePage(1252);
}
BENCHMARK(BM_DrawCjkLine)->Unit(benchmark::kMicrosecond);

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

// The last caption line's fit (GetTextExtentExPointA) of the 256 captions, in Windows-1252 and in
// UTF-8 with a character of several bytes in each, where the fit walks whole characters.
void BM_FitCaptions(benchmark::State& state) {
    Box box;
    bool utf8 = state.range(0) != 0;
    std::vector<std::string> texts = box.texts;
    if (utf8) {
        for (std::string& text : texts) text.insert(2, "\xC3\xBC\xE5\x9B\xBE");
    }
    vorn::kernel::setActiveCodePage(utf8 ? vorn::kernel::kCodePageUtf8 : 1252);
    for (auto _ : state) {
        for (const std::string& text : texts) {
            int fit = 0;
            SIZE size;
            GetTextExtentExPointA(box.hdc, text.c_str(), static_cast<int>(text.size()), 40, &fit,
                                  nullptr, &size);
            benchmark::DoNotOptimize(fit);
        }
    }
    vorn::kernel::setActiveCodePage(1252);
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_FitCaptions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

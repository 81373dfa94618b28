// Typing: a key press with its text through the queue, TranslateMessage and an EDIT control
// (characters of one and of two bytes), and the reading of a desktop's XSETTINGS property.
#include <benchmark/benchmark.h>

#include <string>

#include "Harness.h"
#include "Platform/Host/Linux/XSettings.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"
#include "XSettingsBytes.h"

namespace {

void typeInto(benchmark::State& state, UINT codePage, std::u32string_view typed) {
    vorn::kernel::setActiveCodePage(codePage);
    {
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                                    400, 24, nullptr, nullptr, nullptr, nullptr);
        SetFocus(edit);
        SendMessageA(edit, EM_LIMITTEXT, 0, 0);
        session.pump();
        auto& router = vorn::user::inputRouter();
        int typedSoFar = 0;
        for (auto _ : state) {
            router.key('E', true, typed);
            router.key('E', false, {});
            session.pump();
            // A field of 64 characters at most, so that every press costs the same.
            if (++typedSoFar == 64) {
                state.PauseTiming();
                SetWindowTextA(edit, "");
                session.pump();
                typedSoFar = 0;
                state.ResumeTiming();
            }
        }
    }
    vorn::kernel::setActiveCodePage(1252);
}

void BM_TypeAKeyIntoAnEdit(benchmark::State& state) {
    typeInto(state, 1252, U"e");
}
BENCHMARK(BM_TypeAKeyIntoAnEdit);

void BM_TypeATwoByteCharacterUnderUtf8(benchmark::State& state) {
    typeInto(state, 65001, U"\u00e9");
}
BENCHMARK(BM_TypeATwoByteCharacterUnderUtf8);

// A property as a settings daemon publishes it: 40 settings of every kind.
void BM_ReadDesktopSettings(benchmark::State& state) {
    vorn::test::XSettingsBytes built;
    for (int i = 0; i < 20; ++i) built.integer("Net/Setting" + std::to_string(i), i);
    for (int i = 0; i < 16; ++i) built.string("Gtk/Name" + std::to_string(i), "Adwaita-dark");
    for (int i = 0; i < 4; ++i) built.color("Gtk/Colour" + std::to_string(i), 1, 2, 3, 4);
    built.integer("Net/CursorBlinkTime", 1200);
    for (auto _ : state) {
        auto settings = vorn::host::parseXSettings(built.bytes());
        benchmark::DoNotOptimize(vorn::host::caretBlinkTimeFrom(*settings));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(built.bytes().size()));
}
BENCHMARK(BM_ReadDesktopSettings);

}  // namespace

// The phone book of 1000 entries: reading PhoneList.cfg into a book (through the text-mode
// translation and the temporary layout file), beside a plain fread of the same bytes, and a
// whole safe save (new file, backup copy, rename, each synced) from a dialer that holds it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "PhoneBookWriter.h"
#include "VORN_Button.h"
#include "VORN_PHTool.h"

namespace {

constexpr int kEntries = 1000;

std::string LargeBook() {
    vorn::datafile::PhoneBook book;
    for (int i = 0; i < kEntries; ++i) {
        // Names of nine characters have the length 0x0A, which the file stores as two bytes.
        // Appended, as GCC 12 at -O3 takes "x" + string for an overlapping copy.
        std::string name = "Name ", number = "+1 555 01";
        book.entries.push_back({name += std::to_string(1000 + i), number += std::to_string(i)});
    }
    return book.bytes();
}

struct BookFolder {
    vorn::test::TempDir dir;
    std::string bytes = LargeBook();
    BookFolder() { dir.write("PhoneList.cfg", bytes); }
};

const BookFolder& Folder() {
    static const BookFolder folder;
    return folder;
}

void BM_PhoneBookLoad(benchmark::State& state) {
    const BookFolder& folder = Folder();
    vorn::test::HeadlessSession session;
    for (auto _ : state) {
        PhoneEntry* book = nullptr;
        DWORD count = PHTool_LoadBook(&book);
        if (count != kEntries) {
            state.SkipWithError("the book did not load whole");
            break;
        }
        PHTool_FreeBook(book, count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.bytes.size()));
}
BENCHMARK(BM_PhoneBookLoad)->Unit(benchmark::kMicrosecond);

void BM_PhoneBookPlainRead(benchmark::State& state) {
    const BookFolder& folder = Folder();
    std::vector<char> buffer(folder.bytes.size());
    for (auto _ : state) {
        FILE* stream = fopen("PhoneList.cfg", "rb");
        size_t got = fread(buffer.data(), 1, buffer.size(), stream);
        fclose(stream);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.bytes.size()));
}
BENCHMARK(BM_PhoneBookPlainRead)->Unit(benchmark::kMicrosecond);

void BM_PhoneBookSave(benchmark::State& state) {
    Folder();
    vorn::test::HeadlessSession session;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x400000);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "PhoneBenchParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "PhoneBenchParent", "", WS_POPUP, 0, 0, 400, 600, nullptr,
                                  nullptr, instance, nullptr);
    Button_Init(instance);
    int box = Button_Create(parent);
    if (!PHTool_Create(parent, instance, box) || PHTool_Count() != kEntries) {
        state.SkipWithError("no dialer");
        return;
    }
    for (auto _ : state) {
        if (!PHTool_SaveBook()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    PHTool_Destroy();
    Button_DestroyAll();
}
BENCHMARK(BM_PhoneBookSave)->Unit(benchmark::kMillisecond);

}  // namespace

// Process-wide tables outlive static destruction: the object a ProcessWide holds is never
// destroyed, and the tables of the layers below still answer from an exit handler that runs
// after every static object made later than it has gone. This file is its own test binary, so
// that no other test has made those tables before the exit handler is registered.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/com/clipboard_formats.h"
#include "platform/print/printer_info.h"
#include "platform/util/global_memory.h"
#include "platform/util/process_wide.h"
#include "platform/win/cursors.h"
#include "platform/win/drop_files.h"

namespace plat {
namespace {

struct CountsDestruction {
    explicit CountsDestruction(int& destroyed, int value) : destroyed(destroyed), value(value) {}
    ~CountsDestruction() { ++destroyed; }
    int& destroyed;
    int value;
};

static_assert(std::is_trivially_destructible_v<ProcessWide<CountsDestruction>>,
              "a process-wide object registers no exit handler");

TEST(ProcessWideTest, TheObjectHeldIsBuiltFromItsArgumentsAndNeverDestroyed) {
    int destroyed = 0;
    {
        ProcessWide<CountsDestruction> held(destroyed, 7);
        EXPECT_EQ(held->value, 7);
        (*held).value = 8;
        EXPECT_EQ(held->value, 8);
    }
    EXPECT_EQ(destroyed, 0);
}

// What the exit handler checks: entries made after it was registered.
struct Entries {
    GlobalHandle block = 0;
    uint32_t format = 0;
    win::DropHandle drop = 0;
};
Entries entries;

constexpr size_t kBlockSize = 24;
constexpr int32_t kPrinterCopies = 5;

// Exits with a code naming the first table that no longer answers.
void CheckTablesAtExit() {
    if (GlobalSize(entries.block) != kBlockSize || !GlobalFree(entries.block)) std::_Exit(2);
    if (GetClipboardFormatName(entries.format) != u"Exit Order Format") std::_Exit(3);
    if (win::CursorId(win::GetCursor()) != win::IDC_CROSS) std::_Exit(4);
    if (win::DragQueryFileCount(entries.drop) != 2) std::_Exit(5);
    win::DragFinish(entries.drop);
    if (GetPrinterSetup("Exit Printer").maxCopies != kPrinterCopies) std::_Exit(6);
}

TEST(ProcessWideExitTest, TablesStillAnswerFromAnExitHandlerRegisteredBeforeTheirFirstUse) {
    EXPECT_EXIT(
        {
            std::atexit(CheckTablesAtExit);
            entries.block = GlobalAlloc(kBlockSize);
            entries.format = RegisterClipboardFormat(u"Exit Order Format");
            static_cast<void>(win::SetCursor(win::LoadCursor(win::IDC_CROSS)));
            entries.drop = win::CreateDrop({u"a.txt", u"b.txt"}, {3, 4});
            PrinterSetup setup;
            setup.maxCopies = kPrinterCopies;
            SetPrinterSetup("Exit Printer", setup);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plat

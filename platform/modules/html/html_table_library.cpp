/*
 * Keeps table layouts behind numeric handles and answers module calls from them. A handle starts
 * empty; making table data copies a table out of a data block's tag data and places it on a grid,
 * and computing the size lays that same copy out for a line, as often as the caller likes. Cell
 * data comes only from the laid-out grid, while the grid size falls back to the placed one.
 * Running out of memory is answered with 0.
 */
#include "platform/modules/html/html_table_library.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>

#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_table_datum.h"
#include "platform/modules/html/html_table_layout.h"

namespace plat {

namespace {

using html::HtmlTableCellData;
using html::HtmlTableDatum;
using html::HtmlTableGrid;

// One handle's table: a copy of the model's (its cells owned here), as placed and as laid out.
struct TableLayout {
    // Its record points into its own cell vector, so a copy of the datum would need that pointer
    // set again.
    std::optional<HtmlTableDatum> table;
    HtmlTableGrid placed;
    std::optional<HtmlTableGrid> laidOut;
};

// The mutex guards the map and the counter, not the layouts. Each layout has its own allocation,
// so a pointer from Find survives changes to other handles and ends with its own.
class LayoutHandles {
public:
    ModuleWord Add() {
        std::lock_guard lock(mutex_);
        const ModuleWord handle = ++last_;
        layouts_.emplace(handle, std::make_unique<TableLayout>());
        return handle;
    }
    bool Remove(ModuleWord handle) {
        // Declared before the lock, so the layout is freed after the mutex is released and does
        // not hold up other handles.
        std::unique_ptr<TableLayout> removed;
        std::lock_guard lock(mutex_);
        const auto found = layouts_.find(handle);
        if (found == layouts_.end()) return false;
        removed = std::move(found->second);
        layouts_.erase(found);
        return true;
    }
    // The layout of a handle; a handle is used by one caller at a time, as a library handle is.
    TableLayout* Find(ModuleWord handle) {
        std::lock_guard lock(mutex_);
        const auto found = layouts_.find(handle);
        return found != layouts_.end() ? found->second.get() : nullptr;
    }

private:
    std::mutex mutex_;
    std::map<ModuleWord, std::unique_ptr<TableLayout>> layouts_;
    ModuleWord last_ = 0;
};

LayoutHandles& Handles() {
    static LayoutHandles handles;
    return handles;
}

ModuleWord Initialize(std::span<const ModuleWord>) {
    try {
        return Handles().Add();
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

ModuleWord Terminate(std::span<const ModuleWord> arguments) { return Handles().Remove(arguments[0]) ? 1 : 0; }

const HtmlTableDatum* TableOfBlock(const html::HtmlDataBlock* block) {
    if (block == nullptr) return nullptr;
    for (const uint32_t handle : block->tagData) {
        if (const auto* datum = html::TheHtmlTagData().FindAs<HtmlTableDatum>(handle)) return datum;
    }
    return nullptr;
}

ModuleWord MakeTableData(std::span<const ModuleWord> arguments) {
    TableLayout* layout = Handles().Find(arguments[0]);
    const HtmlTableDatum* datum = TableOfBlock(reinterpret_cast<const html::HtmlDataBlock*>(arguments[1]));
    if (layout == nullptr || datum == nullptr) return 0;
    try {
        HtmlTableDatum& table = layout->table.emplace();
        table.table = datum->table;
        table.cells = datum->cells;
        // The copied record still points at the model's cells; turned to the copy here, it stays
        // usable after the tag data is released.
        table.table.cells = table.cells.data();
        table.table.cellCount = static_cast<int32_t>(table.cells.size());
        layout->placed = html::PlaceHtmlTable(table.table, html::kMaxLaidOutColumns);
        // A layout of the former table no longer matches, so GetTable reports the placed grid
        // until the size is computed again.
        layout->laidOut.reset();
        return 1;
    } catch (const std::bad_alloc&) {
        layout->table.reset();
        layout->placed = {};
        layout->laidOut.reset();
        return 0;
    }
}

ModuleWord GetTable(std::span<const ModuleWord> arguments) {
    TableLayout* layout = Handles().Find(arguments[0]);
    auto* size = reinterpret_cast<NtbTableSize*>(arguments[1]);
    if (layout == nullptr || size == nullptr) return 0;
    const HtmlTableGrid& grid = layout->laidOut ? *layout->laidOut : layout->placed;
    *size = {grid.rows, grid.columns};
    return 1;
}

ModuleWord ComputeTableSize(std::span<const ModuleWord> arguments) {
    TableLayout* layout = Handles().Find(arguments[0]);
    if (layout == nullptr || !layout->table) return 0;
    const ModuleWord charsPerLine = arguments[1];
    const ModuleWord charWidth10 = arguments[5];
    // Both must fit the 32-bit casts, and a line of at least 1 keeps the clamp's bounds in order:
    // for 80 characters, a least column width of 0 becomes 1 and 200 becomes 80.
    if (charsPerLine < 1 || charsPerLine > INT32_MAX || charWidth10 < 1 || charWidth10 > INT32_MAX) return 0;
    const html::HtmlTableMetrics metrics{static_cast<int32_t>(charsPerLine),
                                         static_cast<int32_t>(std::clamp<ModuleWord>(arguments[2], 1, charsPerLine)),
                                         static_cast<int32_t>(charWidth10)};
    try {
        layout->laidOut = html::LayOutHtmlTable(layout->table->table, metrics);
        return 1;
    } catch (const std::bad_alloc&) {
        // The earlier layout goes too, so cell data is refused rather than given for another line
        // width.
        layout->laidOut.reset();
        return 0;
    }
}

ModuleWord GetTableData(std::span<const ModuleWord> arguments) {
    TableLayout* layout = Handles().Find(arguments[0]);
    auto* data = reinterpret_cast<HtmlTableCellData*>(arguments[3]);
    if (layout == nullptr || !layout->laidOut || data == nullptr) return 0;
    // Checked before narrowing, since a wide value could wrap to a valid position; At refuses what
    // lies beyond the grid.
    if (arguments[1] < 0 || arguments[1] > INT32_MAX || arguments[2] < 0 || arguments[2] > INT32_MAX) return 0;
    const HtmlTableCellData* cell =
        layout->laidOut->At(static_cast<int32_t>(arguments[1]), static_cast<int32_t>(arguments[2]));
    if (cell == nullptr) return 0;
    *data = *cell;
    return 1;
}

constexpr ModuleEntry kTableEntries[] = {
    {"NtbInitialize", 0, &Initialize},
    {"NtbTerminate", 1, &Terminate},
    {"NtbMakeTableData", 3, &MakeTableData},
    {"NtbGetTable", 2, &GetTable},
    {"NtbGetTableData", 4, &GetTableData},
    {"NtbComputeTableSize", 7, &ComputeTableSize},
};

}  // namespace

bool EnsureTableLibraryRegistered(ModuleTable& table) {
    if (table.Register({kTableLibraryName, kTableEntries})) return true;
    // A refused registration still succeeds when the name loads; the load is only a probe and is
    // freed at once.
    const ModuleTable::Handle loaded = table.Load(kTableLibraryName);
    if (loaded == nullptr) return false;
    static_cast<void>(table.Free(loaded));
    return true;
}

}  // namespace plat

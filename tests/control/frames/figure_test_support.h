#pragma once
// What the figure frame, figure data and anchor tests share: a control with an undo journal,
// figure data in the library's form, and figures put straight into a memory's page.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/frames/figure_manager.h"
#include "platform/util/byte_order.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::test {

// A control whose engine is only the undo journal.
struct JournalOnlyControl {
    struct EmptyModel final : IDocumentModel {
        int32_t Open(CVireonControl* /*control*/) override { return 1; }
    };
    JournalOnlyControl() {
        if (control.CreateEngine(site, [] { return std::unique_ptr<IDocumentModel>(std::make_unique<EmptyModel>()); }) != 1) {
            std::abort();
        }
    }
    FakeUndoControlSite site;
    CVireonControl control;
};

// Figure data: the 24-byte head with the region (library units) and two bytes of its own.
inline std::vector<uint8_t> FigureData(int32_t left, int32_t top, int32_t right, int32_t bottom, bool marked = false) {
    std::vector<uint8_t> data;
    plat::BigEndianAppender out(data);
    out.Append(marked ? plat::kFigureMarkBit : uint16_t{0});
    out.Append(uint8_t{1});
    out.Append(uint8_t{0});
    out.Append(uint32_t{plat::kFigureHeadSize + 2});
    out.AppendInts(std::span<const int32_t>({left, top, right, bottom}));
    out.Append(uint16_t{0xBEEF});
    return data;
}

// Appends figure data to a page of a memory through the manager's library id.
inline bool PutFigure(CFigureManager& manager, CFigureMemory& memory, int32_t page, std::vector<uint8_t> data) {
    const plat::ModuleWord id = manager.GetLibraryId();
    return rtlib::VOV_changeID(manager.GetThread(), id, &memory.Arrays()) == 1 &&
           rtlib::VOV_setDestination(manager.GetThread(), id, page) == 1 &&
           rtlib::VOV_putFig(id, data.data()) == 1;
}

// The figures on a page of a memory.
inline int32_t FiguresOnPage(CFigureManager& manager, CFigureMemory& memory, int32_t page) {
    return static_cast<int32_t>(rtlib::VOV_inquirePageNumber(manager.GetThread(), &memory.Arrays(), page));
}

// An entry in use on a destination.
inline CFigureEntry EntryAt(int32_t kind, int32_t id, int32_t page, int32_t number) {
    CFigureEntry entry;
    entry.destination = FigureDestination{page, kind, id, -1};
    entry.number = number;
    entry.inUse = 1;
    return entry;
}

}  // namespace vlk::test

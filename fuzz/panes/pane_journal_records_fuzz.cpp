// Replays the pane manager's journal records from arbitrary bytes: one undo step of records of
// the pane codes (a tile's settings, the tile layout and its arrays, a footnote pane, the zoom, a
// link change, the rank display level, the picked-out contents), each with any data, where the
// first words of the data may be made to name one of the control's two tiles. The step is
// undone, redone and undone again. Any journal must leave a control that can still be torn down,
// with its tile list naming exactly its tile windows; beyond that only crashes and hangs matter.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/base/clock.h"
#include "platform/util/byte_order.h"
#include "platform/win/windows.h"

namespace {

using namespace vlk;
namespace win = plat::win;

// The codes a record may carry; the last entry writes a data record without a code (the
// arrays that precede a tile-layout record).
constexpr uint32_t kCodes[] = {undo_code::kTileSettings,    undo_code::kTileLayout,  undo_code::kFootnotePaneChange,
                               undo_code::kPaneZoom,        undo_code::kTileLinkChange, undo_code::kRankDisplayLevel,
                               undo_code::kPickOutContents, 0};
constexpr size_t kCodeCount = sizeof kCodes / sizeof kCodes[0];
constexpr size_t kMaxRecords = 32;
constexpr size_t kHeaderBytes = 3;  // code and handle choice, two bytes of length

class FuzzPanes {
public:
    FuzzPanes() {
        win::ResetWindows();
        if (CreateEngine(control_, site_) != 1) std::abort();
        if (GetLayoutManager(control_)->ResetLayout(0) != 1) std::abort();
        // A hidden window: the replays' redraws paint nothing.
        window_ = CreateControlWindow(control_, plat::gfx::Rect{0, 0, 200, 100}, 0);
        if (window_ == nullptr) std::abort();
        static_cast<void>(win::ShowWindow(window_->GetHandle(), false));
        CPaneManager* manager = GetPaneManager(&control_);
        CTileChild* first = manager->GetFirstTile();
        if (first == nullptr || !win::MoveWindow(first->GetHandle(), {0, 0, 98, 100})) std::abort();
        if (manager->CreateTile(first, {102, 0, 200, 100}) == nullptr) std::abort();
        manager->RebuildTileList();
    }
    ~FuzzPanes() {
        DestroyControlWindow(control_);
        control_.DestroyEngine();
        win::ResetWindows();
    }
    FuzzPanes(const FuzzPanes&) = delete;
    FuzzPanes& operator=(const FuzzPanes&) = delete;

    // Writes one undo step of records read from the bytes, then replays it.
    void Run(const uint8_t* data, size_t size) {
        CUndoJournal& journal = *control_.GetUndoJournal();
        journal.StoreUndoStep();
        size_t at = 0;
        for (size_t record = 0; record < kMaxRecords && at + kHeaderBytes <= size; ++record) {
            const uint8_t choice = data[at];
            const size_t length = std::min<size_t>(plat::LoadLittle<uint16_t>(data + at + 1), size - at - kHeaderBytes);
            std::vector<uint8_t> bytes(data + at + kHeaderBytes, data + at + kHeaderBytes + length);
            at += kHeaderBytes + length;
            NameTiles(choice >> 4, bytes);
            const uint32_t code = kCodes[(choice & 0xF) % kCodeCount];
            if (code == 0) {
                static_cast<void>(journal.AddDataRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
            } else {
                static_cast<void>(journal.AddRecord(code, bytes.empty() ? nullptr : bytes.data(),
                                                    static_cast<uint32_t>(bytes.size())));
            }
        }
        static_cast<void>(journal.Undo());
        static_cast<void>(journal.Redo());
        static_cast<void>(journal.Undo());
        CheckTileList();
    }

private:
    // Bits 0-1 put a tile's handle in the data's first word, bits 2-3 in its second (0: keep
    // the bytes, 1: the first tile, 2: the second, 3: the control's own window).
    void NameTiles(uint8_t bits, std::vector<uint8_t>& bytes) const {
        for (size_t word = 0; word < 2; ++word) {
            const uint8_t which = (bits >> (word * 2)) & 3;
            if (which == 0 || bytes.size() < (word + 1) * 4) continue;
            plat::StoreLittle<uint32_t>(bytes.data() + word * 4, HandleOf(which));
        }
    }
    win::WindowHandle HandleOf(uint8_t which) const {
        const std::vector<CTileChild*>& tiles = GetPaneManager(&control_)->GetTiles();
        if (which == 3 || tiles.size() < which) return window_->GetHandle();
        return tiles[which - 1]->GetHandle();
    }
    // The manager's list names exactly the control's tile windows.
    void CheckTileList() const {
        const CPaneManager* manager = GetPaneManager(&control_);
        size_t windows = 0;
        for (const win::WindowHandle child : win::GetChildren(window_->GetHandle())) {
            if (manager->IsOwnTile(child)) ++windows;
        }
        if (windows != manager->GetTiles().size()) std::abort();
        for (const CTileChild* tile : manager->GetTiles()) {
            if (manager->FindTile(tile->GetHandle()) != tile) std::abort();
        }
    }

    plat::VirtualClock clock_;
    plat::ScopedClock clockScope_{clock_};
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CControlWindow* window_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    FuzzPanes panes;
    panes.Run(data, size);
    return 0;
}

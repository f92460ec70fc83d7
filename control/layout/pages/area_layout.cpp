/*
 * Builds the line table, re-layout and query services of one text area and answers questions about
 * its lines, most of them by handing on to the line table. Create makes the table first, since the
 * re-layout and the services are built over it. A reader that goes through LinesAt or CellsAt
 * first passes SyncLine, which may have the manager's re-check lay out a paper again before the
 * services are handed out. The syncing_ flag, shared by nested calls, stops such a re-layout from
 * starting another one.
 */
#include "control/layout/pages/area_layout.h"

#include "control/core/shell/vireon_control.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/line_relayout.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

CAAreaLayout::CAAreaLayout(CVireonControl& document, CALayoutManager& manager)
    : document_(document), manager_(manager) {}

CAAreaLayout::~CAAreaLayout() = default;

std::unique_ptr<CAAreaLayout> CAAreaLayout::Create(CVireonControl& document, CALayoutManager& manager, int32_t kind) {
    std::unique_ptr<CAAreaLayout> area(new CAAreaLayout(document, manager));
    area->lineTable_ = std::make_unique<CALineTable>(document.GetDocumentModel(), area.get());
    area->lineTable_->LayoutManager = &manager;
    if (area->lineTable_->Reset(kind == 1 || kind == 2 ? kind : 0) == 0) return nullptr;
    area->relayout_ = std::make_unique<CALineRelayout>(*area->lineTable_);
    area->MakeServices();
    return area;
}

// The new services are built before the old ones go, and the cell queries and the table are
// pointed at them before the last assignment destroys the old object. References taken from Lines
// or Cells before BindCursor therefore dangle after it.
void CAAreaLayout::MakeServices() {
    auto services = std::make_unique<CALineServices>(*lineTable_, cursor_);
    cellQueries_ = std::make_unique<CALineCellQueries>(*services);
    lineTable_->BindLoadServices(services.get());
    services_ = std::move(services);
}

void CAAreaLayout::BindCursor(ILineLayoutCursor* cursor) {
    cursor_ = cursor;
    MakeServices();
}

CALineServices& CAAreaLayout::LinesAt(int32_t n) {
    static_cast<void>(SyncLine(n));
    return *services_;
}

CALineCellQueries& CAAreaLayout::CellsAt(int32_t n) {
    static_cast<void>(SyncLine(n));
    return *cellQueries_;
}

bool CAAreaLayout::IsMainArea() const { return manager_.GetMainArea() == this; }

int CAAreaLayout::SyncLine(int32_t n) {
    if (!IsMainArea()) return 1;
    if (syncing_ != 0 || IsLineFlaggedForRelayout(n) == 0) return 0;
    IPaperRecheck* recheck = manager_.GetPaperRecheck();
    if (recheck == nullptr) return 0;
    // The guard clears the flag on leaving, also when the re-check throws; otherwise later calls
    // would find it set and return 0.
    syncing_ = 1;
    struct ClearOnExit {
        int32_t& flag;
        ~ClearOnExit() { flag = 0; }
    } clear{syncing_};
    const int result = recheck->RecheckPaperOfLine(*this, n);
    NoteLineRelaid(n);
    return result;
}

void CAAreaLayout::NoteLineRelaid(int32_t n) {
    CALineItemArray* items = GetItemArray();
    if (items != nullptr && GetLine(n) != nullptr && IsLineFlaggedForRelayout(n) == 0) items->RelaidLine = n;
}

int CAAreaLayout::IsLineFlaggedForRelayout(int32_t n) const {
    if (!IsMainArea()) return 0;
    const CALayoutLine* line = GetLine(n);
    return line != nullptr && (line->Flags & line_flag::kRelayoutPending) != 0 ? 1 : 0;
}

int CAAreaLayout::IsPaperFlaggedAtLine(int32_t n) const {
    if (!IsMainArea()) return 0;
    const CALayoutLine* line = GetLine(n);
    return line != nullptr && (line->Flags & line_flag::kPaperWaits) != 0 ? 1 : 0;
}

CALayoutLine* CAAreaLayout::GetLine(int32_t n) const { return lineTable_->GetLine(n); }

int32_t CAAreaLayout::GetLastLineIndex() const { return lineTable_->LineCount() - 1; }

int32_t CAAreaLayout::GetLastLaidOutLine() const { return lineTable_->LastLaidOutLine; }

// With 10 lines, a last laid-out index of 9 gives 8, while 6 stays 6. A table whose single line is
// laid out gives -1.
int32_t CAAreaLayout::GetLastLaidOutTextLine() const {
    const int32_t last = GetLastLaidOutLine();
    return last == GetLastLineIndex() ? last - 1 : last;
}

void CAAreaLayout::SetLastLaidOutLine(int32_t n) { lineTable_->LastLaidOutLine = n; }

CALineItemArray* CAAreaLayout::GetItemArray() const { return lineTable_->ItemArray.get(); }

int CAAreaLayout::Reset(int32_t kind) { return lineTable_->Reset(kind); }

int CAAreaLayout::LayoutLines(int32_t from, int32_t to) { return relayout_->LayoutLines(from, to); }

void CAAreaLayout::ForgetCursorBox() {
    if (cursor_ != nullptr) cursor_->ForgetBox();
}

}  // namespace vlk

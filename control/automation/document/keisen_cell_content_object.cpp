// One cell of the ruled-line cell contents (see keisen_cell_content_object.h).

#include "control/automation/document/keisen_cell_content_object.h"

#include <new>

#include "common/macro_string.h"
#include "control/automation/formats/content_formats.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/highlight_span_list.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_rects.h"
#include "control/editing/text_pos.h"
#include "control/editing/text_pos_of_index.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Gives macros one table cell, with its text, position and column read from the layout on demand
// and then answered from members. The getters that need the layout go through Refresh, which finds
// the cell by line and part index and fills parts_; ShowHighlight turns those same parts into
// spans. Refresh and ShowHighlight ask live_ before touching the control, and a failed read leaves
// the macro's result as it was. The collection and its items hold references to each other, so
// DetachCollection has to run for either to be freed.
CKeisenCellContent::CKeisenCellContent(CVireonControl& control, plat::ComPtr<kelto::CDispatchPart> collection,
                                       uint16_t textId, int32_t line, int32_t index)
    : control_(control), live_(control), collection_(std::move(collection)), textId_(textId), line_(line), index_(index) {}

CKeisenCellContent::~CKeisenCellContent() { HideHighlight(); }

void CKeisenCellContent::DetachCollection() {
    HideHighlight();
    selected_ = false;
    collection_.Reset();
}

// Only success is remembered: when the control, text, line or part cannot be had, refreshed_ stays
// false and the next read tries again. Once it is true, later layout changes no longer reach this
// object.
bool CKeisenCellContent::Refresh() {
    if (refreshed_) return true;
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(textId_) == 0) return false;
    CALineTable& table = cursor.GetAreaLayout()->Table();
    const CALayoutLine* first = table.GetLine(line_);
    if (first == nullptr || !first->Cells || index_ < 0 || static_cast<size_t>(index_) >= first->Cells->Cells.size()) {
        return false;
    }
    const CALineCell& cell = *first->Cells->Cells[static_cast<size_t>(index_)];
    refreshed_ = true;
    start_ = cell.TextStart;
    column_ = cell.LeftColumn;
    // The cell's parts, line by line from its first, up to the first line without one.
    const int32_t number = cell.Column;
    for (int32_t line = line_; line < table.LineCount(); ++line) {
        int32_t index = 0;
        int32_t start = 0;
        int32_t end = 0;
        if (table.FindCell(line_, number, line, index) == nullptr ||
            table.GetCellRange(line_, number, line, start, end) == 0 || end < start) {
            break;
        }
        parts_.push_back({line, start, end});
        // The buffer is sized for the whole part, then cut to what was read: for start 10 and end
        // 14 it holds 4 units, and a ReadChars result of 3 keeps 3. A negative result counts as 0,
        // so the part adds no text but stays in parts_ for the highlight.
        std::u16string units(static_cast<size_t>(end - start), u'\0');
        units.resize(static_cast<size_t>(std::max(cursor.ReadChars(start, end - start, units.data()), 0)));
        text_ += units;
    }
    return true;
}

bool CKeisenCellContent::ShowHighlight() {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || !Refresh() || parts_.empty()) return false;
    // Call this only while highlight_ is null, as PutSelect does: assigning the cursor destroys
    // the previous one, which an existing highlight would still be reading through.
    highlightCursor_ = std::make_unique<CParaCursor>(root->GetLayoutState());
    highlight_ = std::make_unique<CRangeRects>(*root, *highlightCursor_);
    CHighlightSpanList spans;
    CTextPos first;
    for (const Part& part : parts_) {
        CTextPos start;
        CTextPos end;
        if (!TextPosOfIndex(*highlightCursor_, textId_, part.start, false, start) ||
            !TextPosOfIndex(*highlightCursor_, textId_, part.end, true, end)) {
            continue;
        }
        // The anchor is the start of the first part that could be placed, which need not be
        // parts_[0], since parts with an unresolved end are skipped.
        if (spans.GetCount() == 0) first = start;
        spans.Add(part.line, start.Item, end.Item);
    }
    // Dropping both objects on failure leaves highlight_ null, so a later Select = True tries
    // again.
    if (spans.GetCount() == 0 || highlight_->ShowSpanList(first, spans) == 0) {
        HideHighlight();
        return false;
    }
    return true;
}

void CKeisenCellContent::HideHighlight() {
    // The highlight goes before the cursor it reads its lines through.
    highlight_.reset();
    highlightCursor_.reset();
}

void CKeisenCellContent::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }

void CKeisenCellContent::GetParent(CMacroArgs&, CMacroValue& result) {
    if (collection_.Get() != nullptr) collection_->MakeSelfValue(result);
}

void CKeisenCellContent::GetLdp(CMacroArgs&, CMacroValue& result) { result.SetLong(line_); }
// The value is the zero-based part index on the line, cut to 16 bits: 65537 would be reported as
// 1.
void CKeisenCellContent::GetIndex(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<uint16_t>(index_)); }

void CKeisenCellContent::GetTdp(CMacroArgs&, CMacroValue& result) {
    if (Refresh()) result.SetLong(start_);
}

void CKeisenCellContent::GetColumn(CMacroArgs&, CMacroValue& result) {
    if (Refresh()) result.SetLong(column_);
}

void CKeisenCellContent::GetText(CMacroArgs&, CMacroValue& result) {
    if (!Refresh()) return;
    kelto::CMacroString text;
    text.AppendChars(text_.data(), static_cast<uint32_t>(text_.size()));
    result.SetString(text);
}

void CKeisenCellContent::GetSelect(CMacroArgs&, CMacroValue& result) { result.SetBool(selected_); }

void CKeisenCellContent::PutSelect(CMacroArgs& args, CMacroValue&) {
    const bool select = args.GetPutValue()->ToLong() != 0;
    // A repeated True keeps the highlight already shown. selected_ records the request even when
    // no highlight could be made, so Select reads back what was last put.
    if (select && highlight_ == nullptr) {
        static_cast<void>(ShowHighlight());
    } else if (!select) {
        HideHighlight();
    }
    selected_ = select;
}

}  // namespace vlk

/*
 * Keeps one text and one current line of it, and answers questions about that line by passing its
 * index to the line table. The area layout, the accessor and the table's view of both change
 * together in SetText, which every selection goes through. Selecting by text id leaves the current
 * line as it was, so a seek should follow; selecting by layout key moves to the box's first line.
 * Seeks end in SeekPara, which settles on a line that is not skipped. Held area pointers are
 * judged by removal counts, and item queries depend on the line-query mode shared through the
 * layout state.
 */
#include "control/editing/para_cursor.h"

#include <algorithm>
#include <atomic>

#include "control/areas/text_area_context.h"
#include "control/areas/area_geometry.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store_generation.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Cursors alive in the process; cursors live on the interface thread, the count is atomic only
// so that a stray one elsewhere cannot tear it.
std::atomic<int32_t> liveParaCursors{0};

// Whether two accessors read one text: the same area, and the same store (a box's area reads
// another store once the box leaves its chain).
bool SameTextArea(const CTextAccessor& a, const CTextAccessor& b) {
    const AreaDescriptor& x = a.GetAreaDescriptor();
    const AreaDescriptor& y = b.GetAreaDescriptor();
    return x.Kind == y.Kind && x.A == y.A && x.B == y.B && x.C == y.C && a.GetTextStore() == b.GetTextStore();
}

}  // namespace

// The old mode is read in the initialiser list, before the body overwrites it. The mode belongs to
// the shared layout state, so nested scopes work only because each puts back what it found.
CParaCursor::ScopedItemMode::ScopedItemMode(CEditLayoutState& state, int32_t mode)
    : state_(state), saved_(state.GetLineQuery().GetMode()) {
    state_.GetLineQuery().SetMode(mode);
}

CParaCursor::ScopedItemMode::~ScopedItemMode() { state_.GetLineQuery().SetMode(saved_); }

// The body text is selected without a test for null, and the current line stays -1: line queries
// mean something only after a seek.
CParaCursor::CParaCursor(CEditLayoutState& state) : state_(state), access_(state), table_(state, access_) {
    CAAreaLayout* body = access_.GetAreaLayout(CTextPos::kBodyText);
    SetText(body, access_.GetTextAccessor(CTextPos::kBodyText));
    ++liveParaCursors;
}

CParaCursor::~CParaCursor() { --liveParaCursors; }

int32_t CParaCursor::LiveCount() { return liveParaCursors.load(); }

// ---- selecting a text ----

int CParaCursor::SelectText(uint16_t textId) {
    CAAreaLayout* area = access_.GetAreaLayout(textId);
    if (area != nullptr && KeepsAccessorFor(textId, area)) return 1;
    // Read before the accessor is made: if a store goes during the making, the stored count is
    // already out of date and the next SelectText makes a new accessor.
    const uint64_t removals = TextStoreRemovalCount();
    TextAccessorPtr accessor = access_.GetTextAccessor(textId);
    if (area == nullptr || accessor == nullptr) return 0;
    SetText(area, std::move(accessor));
    // Set after SetText, which clears the remembered id; the other order would lose it and the
    // accessor would never be kept.
    selectedText_ = textId;
    selectedRemovals_ = removals;
    return 1;
}

bool CParaCursor::KeepsAccessorFor(uint16_t textId, const CAAreaLayout* area) const {
    // These tests come first because the ones below go through the accessor to its store and
    // model, which is sound only while no store has been removed.
    if (accessor_ == nullptr || selectedText_ != textId || area != area_ || !HoldsLiveArea() ||
        selectedRemovals_ != TextStoreRemovalCount()) {
        return false;
    }
    // No store has gone since the accessor was made, so the store it holds is alive; it must
    // still be the one the id and the accessor's area name.
    CTextStore* store = nullptr;
    return state_.GetTextStores().FindStore(textId, store) && store == accessor_->GetTextStore() &&
           accessor_->GetModel().FindTextStore(accessor_->GetAreaDescriptor()) == store;
}

// Compares counts and never touches the area pointer. The removal of any area makes this false,
// even when the one held is still there, so false means only that it must be fetched again.
bool CParaCursor::HoldsLiveArea() const { return areaRemovals_ == state_.GetLayoutManager().GetAreaRemovalCount(); }

void CParaCursor::SetText(CAAreaLayout* area, TextAccessorPtr accessor) {
    if (accessor.get() != accessor_.get()) accessor_ = std::move(accessor);
    area_ = area;
    areaRemovals_ = state_.GetLayoutManager().GetAreaRemovalCount();
    // The table receives a bare pointer, so it must be told each time the accessor changes, and
    // only after the new one is in place.
    table_.SetText(area_, accessor_.get());
    selectedText_ = kNoSelectedText;
}

int CParaCursor::SeekLayoutKey(const CALayoutKey& key, int32_t page) {
    // Both lookups finish before anything is stored, so a failure leaves the text and the current
    // line alone.
    CAAreaLayout* area = key.Kind != CTextAccess::kNoBox ? access_.GetBoxAreaLayout(key, page) : nullptr;
    TextAccessorPtr accessor = area != nullptr ? access_.GetBoxTextAccessor(key, page) : nullptr;
    if (area == nullptr || accessor == nullptr) {
        SetError(kErrorNoBox);
        return 0;
    }
    // The kept accessor is moved out here and SetText puts it back; the one just made is dropped.
    if (accessor_ != nullptr && SameTextArea(*accessor_, *accessor)) accessor = std::move(accessor_);
    SetText(area, std::move(accessor));
    static_cast<void>(access_.BindViewAnchor(key, page));
    // Assigned directly, not through SeekPara, so the box's first line becomes current even when
    // it is a skipped one.
    current_ = access_.GetBoxFirstPara(key, page);
    return 1;
}

AreaContextPtr CParaCursor::MakeBoxContext(const CALayoutKey& key, int32_t page) {
    const CALayoutObject* box = access_.FindBoxOnPage(key, page);
    if (box == nullptr) return nullptr;
    return CreateAreaContextFor(state_.GetLayoutManager(), box->GetAreaKey());
}

// The cursor itself moves to the box's text as a side effect, and stays there when a later step
// fails and null is returned.
AreaContextPtr CParaCursor::MakeParaContext(const CALayoutKey& key, int32_t page, int32_t n, int32_t position) {
    AreaContextPtr context = MakeBoxContext(key, page);
    if (context == nullptr || SeekLayoutKey(key, page) == 0) return nullptr;
    const int32_t start = table_.GetParaStart(n);
    if (start < 0 || context->LoadParagraph(start) == 0) return nullptr;
    static_cast<void>(context->SelectPosition(position != -1 ? position : start));
    return context;
}

// ---- moving ----

int32_t CParaCursor::SeekPara(int32_t n) {
    // A negative line, such as a failed search passed on by SeekCharIndex, answers -1 without
    // setting an error and keeps the current line.
    if (n < 0) return -1;
    while (table_.IsSkipped(n) != 0) {
        // Every line past the text's end is skipped: the step back starts at its last line.
        n = std::min(n, table_.GetLastParaIndex() + 1);
        if (--n < 0) {
            SetError(kErrorNoPara);
            return -1;
        }
    }
    current_ = n;
    return n;
}

int32_t CParaCursor::SeekCharIndex(int32_t index) { return SeekPara(table_.FindPara(index, current_)); }

int32_t CParaCursor::SeekAtOffset(int32_t showAll, int32_t offset) {
    if (state_.IsDraftView()) return SeekPara(table_.FindParaAtDraft(offset, current_, showAll != 0));
    CALayoutKey key;
    int32_t page = 0;
    if (GetParaKeyOf(current_, key, page) == 0) return -1;
    const int32_t first = access_.GetBoxFirstPara(key, page);
    const int32_t last = std::min(access_.GetBoxLastPara(key, page), std::max(table_.GetLastParaIndex(), first));
    return SeekPara(table_.FindParaAt(offset, first, last, false, showAll != 0));
}

int CParaCursor::IsPastEnd(int32_t& isLast) { return table_.IsPastEnd(current_, isLast); }

// ---- the current line ----

int32_t CParaCursor::GetParaStart() { return table_.GetParaStart(current_); }

int32_t CParaCursor::GetParaLength() { return table_.GetParaLength(current_); }

int CParaCursor::IsKeisenPara() { return table_.IsKeisenPara(current_); }

int32_t CParaCursor::GetParaTextId() { return table_.GetParaAreaId(current_); }

CAAreaLayout* CParaCursor::GetAreaLayoutOf(int32_t n) { return table_.GetAreaLayoutOf(n); }

int32_t CParaCursor::GetGroupFirstPara() { return table_.GetGroupFirstPara(current_); }

int32_t CParaCursor::GetGroupLastPara() { return table_.GetGroupLastPara(current_); }

CALayoutKey CParaCursor::GetParaLayoutKey(int32_t n) {
    // The lookup's result is ignored: without a key the default-built one is returned and no error
    // is set, unlike GetParaKeyOf.
    CALayoutKey key;
    static_cast<void>(access_.GetParaKey(area_, n, key));
    return key;
}

int32_t CParaCursor::GetParaPage(int32_t n) { return access_.GetParaPage(area_, n); }

int CParaCursor::GetParaKeyOf(int32_t n, CALayoutKey& key, int32_t& page) {
    if (access_.GetParaKey(area_, n, key) == 0) {
        SetError(kErrorNoPara);
        return 0;
    }
    page = access_.GetParaPage(area_, n);
    return 1;
}

int32_t CParaCursor::GetBlockLastPara() {
    CALayoutKey key;
    if (access_.GetParaKey(area_, current_, key) == 0) return -1;
    return access_.GetBoxLastPara(key, access_.GetParaPage(area_, current_));
}

// ---- items of the current line ----

int32_t CParaCursor::FindLine(int32_t index, bool nearest, bool validOnly) {
    // Item ends are compared below, so the search must run in item mode whatever mode the caller
    // has set.
    ScopedItemMode mode(state_, CLineQueryState::kItemMode);
    int32_t high = table_.GetLastLine(current_, true, false);
    const int32_t start = table_.GetParaStart(current_);
    const int32_t length = table_.GetParaLength(current_);
    if (high == -1 || start < 0 || index < start || index > start + length) return -1;
    const auto endOf = [&](int32_t i) {
        if (validOnly && IsLineValid(i) == 0) return -1;
        return GetPosInLine(i, -1, false);
    };
    int32_t low = 0;
    // Halving relies on item ends rising along the line. It stops at a distance of 2, as at 1 the
    // middle would equal low and never advance. With ends 1 to 10 for items 0 to 9, index 7 tries
    // item 4 (end 5), then item 6 (end 7) and answers 6.
    while (high - low > 2) {
        const int32_t mid = (high + low) / 2;
        const int32_t end = endOf(mid);
        // An item without a usable end gives no direction to go in; the scan below then covers the
        // range left and passes over such items.
        if (end == -1) break;
        if (index == end) return mid;
        if (index < end) {
            high = mid;
        } else {
            low = mid;
        }
    }
    for (int32_t i = low; i <= high; ++i) {
        const int32_t end = endOf(i);
        if (end != -1 && end >= index) return i;
    }
    return nearest ? high + 1 : -1;
}

int32_t CParaCursor::CaretItemAt(int32_t index) {
    const int32_t item = FindLine(index, false, false);
    if (item < 0 || item >= GetLastLineIndex()) return item;
    // FindLine gives an index on a boundary to the item ending there, but the caret stands before
    // the next: if item 0 covers 10 to 11, index 11 gives item 1. The last item was returned above
    // and never moves on.
    if (GetPosInLine(item, -1, false) == index) return item + 1;
    // A field that takes no place on the line lies after the item before it: a place at its
    // start is the stop after that item, not the one before it.
    int32_t length = 0;
    int32_t unitClass = 0;
    const int32_t before = GetPosInLine(item, 0, false);
    return before >= 0 && index > before && ClassifyItemAt(index, length, unitClass) == item_type::kField ? item + 1 : item;
}

int32_t CParaCursor::GetLastLine(bool withContinued) { return table_.GetLastLine(current_, withContinued, false); }

int32_t CParaCursor::GetLastLineIndex() { return table_.GetLastLineIndex(current_, false); }

int32_t CParaCursor::GetLineItemCount(int32_t i) { return table_.GetLineItemCount(i, current_); }

int CParaCursor::LineHasItems(int32_t i) { return GetLineItemCount(i) != 0 ? 1 : 0; }

int32_t CParaCursor::GetPosInLine(int32_t i, int32_t element, bool withContinued) {
    return table_.GetPosInLine(i, element, current_, withContinued, false);
}

int CParaCursor::IsLineContinued(int32_t i) { return table_.IsLineContinued(current_, i); }

int CParaCursor::IsLineExcluded(int32_t i) { return table_.IsLineExcluded(current_, i); }

int CParaCursor::IsLineFlagged400(int32_t i) { return table_.IsLineFlagged400(i, current_); }

int CParaCursor::IsLineValid(int32_t i) {
    // The lock covers the row pointer until its position has been read. IsItemOnlyLine calls this
    // with the lock already held, so the lock must allow nesting.
    CParaTableLock lock(table_);
    const CALineItem* item = table_.GetRow(i, current_, false);
    return item != nullptr && item->Pos >= 0 ? 1 : 0;
}

int CParaCursor::IsLineUsable(int32_t i, bool any) {
    int32_t isLast = 0;
    if (i < 0 || table_.IsPastEnd(current_, isLast) != 0) return 0;
    CParaTableLock lock(table_);
    if (i > table_.GetLastLine(current_, true, false)) return 0;
    // Tested before the shortcut for any, so a continued item without elements is refused in both
    // forms.
    if (IsLineContinued(i) != 0 && LineHasItems(i) == 0) return 0;
    if (any) return 1;
    return i <= table_.GetLastLine(current_, false, false) && IsLineExcluded(i) == 0 && IsLineContinued(i) == 0 ? 1
                                                                                                              : 0;
}

int CParaCursor::IsItemOnlyLine(int32_t i) {
    if (state_.GetLineQuery().GetMode() != CLineQueryState::kItemMode || accessor_ == nullptr) return 0;
    CParaTableLock lock(table_);
    if (IsLineValid(i) == 0 || IsLineContinued(i) != 0 || IsLineExcluded(i) != 0 || LineHasItems(i) != 0) return 0;
    const CALineItem* item = table_.GetRow(i, current_, false);
    return item != nullptr && ClassifyCode(accessor_->GetChar(item->Pos)) == 1 ? 1 : 0;
}

int32_t CParaCursor::FirstStopElement(int32_t i, int32_t& atEnd) {
    // The layout marks no element as passed over: the first element of an item is its stop.
    const int32_t count = GetLineItemCount(i);
    // A count of 3 gives element 0 with atEnd 0; a count of 0 gives 0 with atEnd 1, so callers
    // must look at atEnd to tell the two apart.
    const int32_t first = count > 0 ? 0 : count;
    atEnd = first == count ? 1 : 0;
    return first;
}

int CParaCursor::GetLineOrigin(int32_t i, CALayoutPoint& out, bool relayout) {
    // One past the last item is allowed, which gives the place after it. The last index is asked
    // with the same relayout choice as the origin, so both describe one layout.
    const int32_t clamped = std::clamp(i, 0, table_.GetLastLineIndex(current_, relayout) + 1);
    return table_.GetLineOriginEx(clamped, current_, out, state_.IsDraftView(), relayout);
}

int CParaCursor::GetLineOriginAt(int32_t i, CALayoutPoint& out) {
    const int32_t clamped = std::clamp(i, 0, table_.GetLastLineIndex(current_, false) + 1);
    return table_.GetLineOrigin(clamped, current_, out, state_.IsDraftView());
}

int32_t CParaCursor::GetParaLayoutValue(int32_t n, int32_t which) {
    const bool draft = state_.IsDraftView();
    // With an offset of 1000 and an extent of 352, which 0 gives 1000 and 1 gives 1352; values
    // other than -1, 0 and 1 take the offset from the text access instead.
    const int32_t offset = table_.GetSpanOffset(n, draft);
    switch (which) {
        case -1:
        case 0:
            return offset;
        case 1:
            return offset + table_.GetParaExtent(n, draft);
        default:
            return access_.GetParaOffset(area_, n);
    }
}

int CParaCursor::GetHalfLineOrigin(int32_t i, int32_t half, int32_t lineHalf, CALayoutPoint& out) {
    // The half cells are the line's grid whatever text it holds: half cell k starts k half
    // pitches along the line.
    if (current_ < 0 || GetAreaLayoutOf(current_) == nullptr) return 0;
    // Computed in 64 bits and then clamped, so a huge item index cannot wrap round: item 3 with
    // half 1 asks for coordinate 3 * 2 + 1 + 1 = 8.
    out.X = AreaLineQuery(current_, plat::SaturateInt32(int64_t{i} * 2 + 1 + half));
    out.Y = GetParaLayoutValue(current_, lineHalf);
    return 1;
}

}  // namespace vlk

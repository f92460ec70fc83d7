#include "control/find/text_replacer.h"

#include <new>
#include <vector>

#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/find/protected_spans.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Even spacing and character fields stay whole in correction mode.
constexpr uint16_t kEvenSpacingKind = 7;
constexpr uint16_t kCharacterFieldKind = 49;

bool IsBreakUnit(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 16 || unit == 18; }

CTextStore* StoreOf(CEditPublic& root, uint16_t textId) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, store)) return nullptr;
    return store;
}

}  // namespace

CTextReplacer::CTextReplacer(CEditPublic& root, uint16_t textId, int32_t start, int32_t end, bool correctionMode)
    : root_(root), textId_(textId), start_(start), end_(end), correctionMode_(correctionMode) {}

int32_t CTextReplacer::TestSpan() const {
    CTextStore* store = StoreOf(root_, textId_);
    if (store == nullptr || start_ < 0 || end_ < start_ - 1 || end_ >= store->GetCount()) return kCannotTest;
    CStoreUnitCursor cursor(*store, CStoreUnitCursor::Direction::kForward);
    for (int32_t pos = start_ + 1; pos < end_; ++pos) {
        if (IsItemFrameUnit(cursor.UnitAt(pos))) return kHoldsItem;
    }
    for (int32_t pos = start_; pos <= end_; ++pos) {
        if (IsBreakUnit(cursor.UnitAt(pos))) return kHoldsBreak;
    }
    // The field that starts at the start, or the one whose text holds it.
    auto protects = [&](int32_t field) {
        const uint16_t kind = cursor.UnitAt(field + kFieldKindUnit);
        uint32_t value = 0;
        if (!cursor.JoinedAt(field + kFieldValueUnit, value)) return true;
        if (correctionMode_ && (kind == kEvenSpacingKind || kind == kCharacterFieldKind)) return true;
        return !FieldTextIsReplaceable(kind, value);
    };
    if (item_scan::ReadElement(cursor, start_).kind == item_scan::ElementKind::kField) {
        return protects(start_) ? kProtectedStart : kClean;
    }
    CProtectedSpanList spans;
    if (!spans.Collect(*store, 0, start_)) return kCannotTest;
    const CProtectedSpanList::Span* span = spans.SpanAt(start_);
    return span != nullptr && span->mark != 1 ? kProtectedStart : kClean;
}

bool CTextReplacer::Replace(std::u16string_view text, int32_t& delta) {
    delta = 0;
    CTextStore* store = StoreOf(root_, textId_);
    if (store == nullptr || start_ < 0 || end_ < start_ - 1 || end_ >= store->GetCount()) return false;
    CEditParaCursor cursor(root_.GetLayoutState());
    if (cursor.SelectText(textId_) == 0) return false;
    const int32_t line = cursor.SeekCharIndex(start_);
    if (line < 0) return false;
    const int32_t before = store->GetCount();
    const auto count = static_cast<int32_t>(text.size());
    if (count > 0) {
        CTextAttrRecord record{};
        if (store->GetCharAttrs(start_, 1, &record) != 1) return false;
        std::vector<CTextAttrRecord> records;
        try {
            records.assign(text.size(), record);
        } catch (const std::bad_alloc&) {
            return false;
        }
        const int32_t inserted = correctionMode_ ? cursor.InsertCorrectionInsertion(end_ + 1, count, text.data(), false)
                                                 : cursor.InsertCharsAndAttrs(end_ + 1, count, text.data(), records.data(), false);
        if (inserted <= 0) return false;
    }
    const int32_t old = end_ - start_ + 1;
    if (old > 0) {
        const int32_t removed = correctionMode_ ? cursor.InsertCorrectionDeletion(start_, old, false)
                                                : cursor.DeleteChars(start_, old, false);
        if (removed <= 0) return false;
    }
    delta = store->GetCount() - before;
    return cursor.RelayoutParas(line, -1) != 0;
}

}  // namespace vlk

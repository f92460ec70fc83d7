/*
 * Replaces one span of a text and reports how far the store's length changed. TestSpan tells
 * beforehand whether the span holds an item, a break or a protected start; Replace does not ask
 * it, so the caller must. Replace writes a plain span straight into the store when neither
 * correction marks nor a relayout are wanted, and otherwise goes through a paragraph cursor. After
 * a batch without relayout, ResetLayoutAfterReplacements renews the layout once.
 */
#include "control/find/text_replacer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/input_style.h"
#include "control/find/protected_spans.h"
#include "control/find/text_scan_window.h"
#include "control/layout/pages/layout_manager.h"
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

// Null stands for missing stores as well as an unknown text, so callers need one test.
CTextStore* StoreOf(CEditPublic& root, uint16_t textId) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, store)) return nullptr;
    return store;
}

}  // namespace

bool CTextReplacer::ReplacementRecords(const CTextAttrRecord& base, std::u16string_view text,
                                       std::vector<CTextAttrRecord>& records) const {
    try {
        // Sized before filling, one record per unit. Running out of memory becomes a plain false,
        // which lets Replace give up before it has changed the text.
        records.resize(text.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The input style gives each unit the script font of its class.
    if (const CInputStyle* style = root_.GetCaret().GetInputStyleSource()) {
        style->MakeReplaceRecords(base, text, records);
    } else {
        std::fill(records.begin(), records.end(), base);
    }
    return true;
}

CTextReplacer::CTextReplacer(CEditPublic& root, uint16_t textId, int32_t start, int32_t end, bool correctionMode)
    : root_(root), textId_(textId), start_(start), end_(end), correctionMode_(correctionMode) {}

CTextReplacer::~CTextReplacer() = default;

bool CTextReplacer::InsertWithRecordOf(CTextStore& store, CEditParaCursor& cursor, int32_t pos,
                                       std::u16string_view text) {
    // The new text takes the record of the span's first character (in correction mode the
    // insertion mark's own).
    if (correctionMode_) {
        return cursor.InsertCorrectionInsertion(pos, static_cast<int32_t>(text.size()), text.data(), false) > 0;
    }
    CTextAttrRecord record{};
    // The old text must still be in place at this point, which is why Replace inserts before it
    // deletes.
    if (store.GetCharAttrs(start_, 1, &record) != 1) return false;
    std::vector<CTextAttrRecord> records;
    if (!ReplacementRecords(record, text, records)) return false;
    const auto count = static_cast<int32_t>(text.size());
    return cursor.InsertCharsAndAttrs(pos, count, text.data(), records.data(), false) == count;
}

int32_t CTextReplacer::TestSpan() const {
    CTextStore* store = StoreOf(root_, textId_);
    // An end one below the start is an empty span: 5..4 replaces nothing and only inserts.
    if (store == nullptr || start_ < 0 || end_ < start_ - 1 || end_ >= store->GetCount()) return kCannotTest;
    CStoreUnitCursor cursor(*store, CStoreUnitCursor::Direction::kForward);
    // Looks strictly between the ends, so for 8..10 only 9 is read, and a span of one or two units
    // never answers kHoldsItem. The break test below takes in both ends.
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
        // A field whose value cannot be read counts as protected.
        if (!cursor.JoinedAt(field + kFieldValueUnit, value)) return true;
        if (correctionMode_ && (kind == kEvenSpacingKind || kind == kCharacterFieldKind)) return true;
        return !FieldTextIsReplaceable(kind, value);
    };
    // A field that opens right at the start decides alone, which saves collecting the spans before
    // it.
    if (item_scan::ReadElement(cursor, start_).kind == item_scan::ElementKind::kField) {
        return protects(start_) ? kProtectedStart : kClean;
    }
    CProtectedSpanList spans;
    // Collected from the text's beginning, because a field that encloses the start may open far
    // before it.
    if (!spans.Collect(*store, 0, start_)) return kCannotTest;
    const CProtectedSpanList::Span* span = spans.SpanAt(start_);
    return span != nullptr && span->mark != 1 ? kProtectedStart : kClean;
}

bool CTextReplacer::Replace(std::u16string_view text, int32_t& delta, bool relayout) {
    delta = 0;
    CTextStore* store = StoreOf(root_, textId_);
    if (store == nullptr || start_ < 0 || end_ < start_ - 1 || end_ >= store->GetCount()) return false;
    const auto count = static_cast<int32_t>(text.size());
    const int32_t old = end_ - start_ + 1;
    // The direct way needs all three conditions: it neither sets correction marks nor touches the
    // layout, and it would overwrite the units of an in-text item.
    if (!relayout && !correctionMode_ && SpanIsPlain(*store, start_, end_)) {
        const int32_t before = store->GetCount();
        CTextAttrRecord record{};
        if (store->GetCharAttrs(start_, 1, &record) != 1) return false;
        // The common part overwrites the old units (their records kept); the length changes once.
        const int32_t common = std::min(old, count);
        std::vector<CTextAttrRecord> records;
        // Only the units beyond the common part need records. They are made before the first
        // write, so a failure here leaves the text as it was.
        if (!ReplacementRecords(record, text.substr(static_cast<size_t>(common)), records)) return false;
        if (common > 0 && store->SetChars(start_, common, text.data()) == 0) return false;
        if (count > common && store->InsertCharsWithAttrs(start_ + common, count - common, text.data() + common,
                                                          records.data()) != count - common) {
            return false;
        }
        if (old > common && store->DeleteChars(start_ + common, old - common) != old - common) return false;
        delta = store->GetCount() - before;
        return true;
    }
    // Made at the first need and kept for later calls. A failed selection drops it again, so that
    // the next call does not work with a cursor that has no text.
    if (cursor_ == nullptr) {
        cursor_ = std::make_unique<CEditParaCursor>(root_.GetLayoutState());
        if (cursor_->SelectText(textId_) == 0) {
            cursor_.reset();
            return false;
        }
    }
    CEditParaCursor& cursor = *cursor_;
    // The line is sought from the cursor's current one.
    const int32_t line = cursor.SeekCharIndex(start_);
    if (line < 0) return false;
    const int32_t before = store->GetCount();
    // Inserting behind the span first keeps start_..end_ valid for the removal that follows.
    if (count > 0 && !InsertWithRecordOf(*store, cursor, end_ + 1, text)) return false;
    if (old > 0) {
        const int32_t removed = correctionMode_ ? cursor.InsertCorrectionDeletion(start_, old, false)
                                                : cursor.DeleteChars(start_, old, false);
        if (removed <= 0) return false;
    }
    // Measured from the store instead of taken as count - old, since correction mode does not
    // simply swap old units for new ones.
    delta = store->GetCount() - before;
    return !relayout || cursor.RelayoutParas(line, -1) != 0;
}

// No value means a bad range or an empty span; an empty string means a valid span that yielded no
// plain text.
std::optional<std::u16string> SpanSearchText(CTextStore& store, int32_t start, int32_t end) {
    if (start < 0 || end < start || end >= store.GetCount()) return std::nullopt;
    CTextScanWindow window(store, nullptr);
    std::vector<char16_t> units;
    std::vector<int32_t> positions;
    window.ExtractPlainText(start, end, units, positions);
    return std::u16string(units.begin(), units.end());
}

// Whether [start, end] holds text only: no unit of an in-text item and no break.
// Reads the span alone (a hit is a few units; a unit cursor would read a window of 256).
bool SpanIsPlain(CTextStore& store, int32_t start, int32_t end) {
    constexpr int32_t kPiece = 64;
    char16_t units[kPiece];
    // A span of 100 units is read as 64 and 36. An empty span never enters the loop and counts as
    // plain, so a pure insertion can take the direct way in Replace.
    for (int32_t pos = start; pos <= end;) {
        const int32_t wanted = std::min(kPiece, end - pos + 1);
        // A short read answers false, which sends Replace through the cursor instead of the direct
        // way.
        if (pos < 0 || store.GetChars(pos, wanted, units) != wanted) return false;
        for (int32_t at = 0; at < wanted; ++at) {
            const char16_t unit = units[at];
            if (IsItemFrameUnit(unit) || IsBreakUnit(unit) || unit == item_unit::kEndOfText) return false;
        }
        pos += wanted;
    }
    return true;
}

// Meant to be called once behind a whole batch, as the style replace-all does, because it resets
// the layout as a whole and not for one span.
void ResetLayoutAfterReplacements(CEditPublic& root) {
    static_cast<void>(root.GetLayoutManager().ResetLayout(0));
    root.OnLayoutReset();
    root.SyncViewState();
}

}  // namespace vlk

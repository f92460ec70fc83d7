// The SGML callback object's insertions at a position and at the caret, with the tag pairs
// that wrap the caret, and the caret moves the library asks for (see sgml_open.h).

#include <new>
#include <vector>

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_control.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_range_table.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The caret movement the library asks for before it looks at the caret's tag.
constexpr int32_t kCaretMoveCode = 4;

}  // namespace

int32_t CSGMLOpen::InsertAt(int32_t pos, int32_t n, const char16_t* text, int32_t relayout) {
    CSgmlBody body(*this);
    if (text == nullptr || !body.IsInsertRange(pos, n)) return 0;
    CParaCursor* cursor = body.CursorAt(pos);
    if (cursor == nullptr) return 0;
    return cursor->InsertChars(pos, n, text, relayout != 0);
}

int32_t CSGMLOpen::InsertAtCaret(int32_t n, const char16_t* text, int32_t relayout, int32_t* index) {
    const int32_t caret = CSgmlBody(*this).CaretIndex();
    if (caret < 0) return 0;
    const int32_t inserted = InsertAt(caret, n, text, relayout);
    if (inserted > 0 && index != nullptr) *index = caret;
    return inserted;
}

int32_t CSGMLOpen::InsertTextAtCaret(const char16_t* text, int32_t n) {
    const int32_t caret = GetCaretIndex();
    const int32_t inserted = InsertAtCaret(n, text, 1, nullptr);
    if (inserted > 0) {
        SetCaretIndex(caret + inserted);
        Relayout(1);
    }
    return inserted;
}

int32_t CSGMLOpen::InsertTagPair(int32_t kind, const char16_t* start, int32_t startLength, const char16_t* end,
                                 int32_t endLength) {
    CSgmlBody body(*this);
    if (body.Edit() == nullptr || startLength < 0 || (startLength > 0 && start == nullptr)) return 0;
    const bool withEnd = end != nullptr;
    if (withEnd && endLength < 0) return 0;
    static_cast<void>(body.Edit()->GetCaret().EndRange(0));
    if (body.Edit()->GetRanges().GetCount() > 0) return WrapRanges(kind, start, startLength, end, endLength);
    if (!withEnd) {
        int32_t index = 0;
        const int32_t inserted = InsertAtCaret(startLength, start, 1, &index);
        if (inserted < 1) return 0;
        Relayout(1);
        SetCaretIndex(index + inserted);
        return inserted;
    }
    // The start text, one space and the end text go in as one run.
    const int32_t total = plat::SaturateInt32(int64_t{startLength} + 1 + endLength);
    if (!body.IsInsertRange(body.CaretIndex(), total)) return 0;
    std::vector<char16_t> run;
    try {
        run.reserve(static_cast<size_t>(total));
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
    run.insert(run.end(), start, start + startLength);
    run.push_back(u' ');
    run.insert(run.end(), end, end + endLength);
    int32_t index = 0;
    const int32_t inserted = InsertAtCaret(total, run.data(), 0, &index);
    if (inserted < 1) return 0;
    Relayout(0);
    const int32_t offset = owner_ != nullptr && owner_->GetLibrary() != nullptr
                               ? owner_->GetLibrary()->OnElementInserted(index, index + startLength + 1, kind)
                               : 0;
    SetCaretIndex(plat::SaturateInt32(int64_t{offset} + index + startLength));
    return inserted;
}

int32_t CSGMLOpen::WrapRanges(int32_t kind, const char16_t* start, int32_t startLength, const char16_t* end,
                              int32_t endLength) {
    CSgmlBody body(*this);
    CEditRange& ranges = body.Edit()->GetRanges();
    const bool withEnd = end != nullptr;
    // While the pairs go in, a range's end moves over the end text put at it; the document's
    // range table behaves as before afterwards.
    CDocumentModel* model = GetDocumentModel(*body.Control());
    CTextRangeTable* table = model != nullptr ? model->GetRangeTable(1) : nullptr;
    const uint32_t behaviour = table != nullptr ? table->GetBehaviour() : 0;
    if (table != nullptr) table->SetBehaviour(behaviour | CTextRangeTable::kInsertMovesEnd);
    int32_t total = 0;
    for (int32_t i = 0; i < ranges.GetCount(); ++i) {
        // Each range as its mark now places it: the texts put in before it moved it.
        const CRangeUnit* unit = ranges.GetItem(i, true);
        if (unit == nullptr || !unit->IsOpen()) continue;
        const int32_t type = unit->GetRangeType();
        if (type != CRangeUnit::kTypeCharacters && type != CRangeUnit::kTypeWords) continue;
        // The texts go into the body: a range of another text is passed over.
        const CTextPos& from = unit->GetStartPos();
        const CTextPos& to = unit->GetEndPos();
        if (from.TextId != CDocTextStores::kBodyStoreId || to.TextId != CDocTextStores::kBodyStoreId) continue;
        const int32_t first = from.CharIndex;
        const int32_t last = to.CharIndex;
        if (first < 0 || last < first || last > body.Length()) continue;
        int32_t endUnits = 0;
        if (withEnd && endLength > 0) {
            endUnits = InsertAt(last, endLength, end, 1);
            if (endUnits < 1) continue;
        }
        const int32_t startUnits = startLength > 0 ? InsertAt(first, startLength, start, 1) : 0;
        Relayout(1);
        SetCaretIndex(first + startUnits);
        total += startUnits + endUnits;
        if (withEnd && owner_ != nullptr && owner_->GetLibrary() != nullptr) {
            static_cast<void>(owner_->GetLibrary()->OnElementInserted(first, last + startUnits, kind));
        }
    }
    static_cast<void>(ranges.UpdateFromMarks(nullptr));
    if (table != nullptr) table->SetBehaviour(behaviour);
    static_cast<void>(body.Edit()->GetCaret().RestoreSelectRange(false));
    return total;
}

int32_t CSGMLOpen::MoveCaretAndAsk() {
    CSgmlBody body(*this);
    if (body.Edit() == nullptr) return 0;
    static_cast<void>(body.Edit()->GetCaret().Move(kCaretMoveCode, 0));
    plat::ISGMLLibrary* library = owner_ != nullptr ? owner_->GetLibrary() : nullptr;
    return library != nullptr && library->OnCaretMoved() == 0 ? 1 : 0;
}

int32_t CSGMLOpen::JumpToLibraryPosition() {
    plat::ISGMLLibrary* library = owner_ != nullptr ? owner_->GetLibrary() : nullptr;
    if (library == nullptr) return 0;
    const int32_t index = library->GetJumpPosition();
    // The library answers on its own: its index is checked against the text it names.
    CSgmlBody body(*this);
    if (index < 0 || index > body.Length() || body.Edit() == nullptr) return 0;
    return body.Edit()->GetCaret().MoveToCharIndex(index, 2, 0) != 0 ? 1 : 0;
}

}  // namespace vlk

#include "control/editing/page_ref_insertion.h"

#include <array>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/linked_field_area.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint32_t kMarkFlags = 0x586;
// The mark's first parameter is not shown; the reference's is.
constexpr uint16_t kHiddenParam = 0;
constexpr std::array<char16_t, 1> kPagePlaceholder = {u' '};
// Attribute bits of a field: its result is computed; its result may be edited.
constexpr uint32_t kComputedBit = 1u << 20;
constexpr uint32_t kEditableBit = 1u << 9;
// The kinds whose fixed result refuses with kInFixedResult.
constexpr uint16_t kFirstFixedResultKind = 65;
constexpr uint16_t kLastFixedResultKind = 66;

}  // namespace

CPageRefInsertion::CPageRefInsertion(CEditPublic& edit) : CParaCursor(edit.GetLayoutState()), edit_(edit) {}

int32_t CPageRefInsertion::CheckMarkPlace(int32_t at) {
    CTextFieldAccess* fields = SelectedTextFields(*this);
    CTextStore* store = fields != nullptr ? fields->GetStore() : nullptr;
    if (store == nullptr || at < 0 || at >= store->GetCount()) return kFailed;
    const int32_t field = fields->FindFieldOfParamText(at);
    if (field < 0) {
        // A place inside a field's own units (a point kept from before an edit may land there)
        // is no place between characters.
        const int32_t enclosing = fields->FindEnclosingField(at);
        return enclosing >= 0 && enclosing < at ? kFailed : 0;
    }
    uint32_t flags = 0;
    if (fields->GetFieldFlags(field, flags) == 0) return kFailed;
    if ((flags & kComputedBit) != 0) return kInComputedResult;
    if ((flags & kEditableBit) != 0) return 0;
    const uint16_t kind = fields->GetFieldKind(field);
    return kind >= kFirstFixedResultKind && kind <= kLastFixedResultKind ? kInFixedResult : kInComputedResult;
}

int32_t CPageRefInsertion::CheckReferPoint(const CTextPos& position, int32_t& at) {
    if (const int32_t code = LinkedFieldAreaRefusal(position, GetState(), linked_field_area::kReferPoint); code != 0) {
        return code;
    }
    if (SelectText(CTextPos::kBodyText) == 0 || SeekPara(position.Line) != position.Line) return kFailed;
    at = GetPosInLine(position.Item, position.Element, false);
    return CheckMarkPlace(at);
}

int32_t CPageRefInsertion::Check(const CTextPos& position) {
    return LinkedFieldInsertRefusal(edit_, position, linked_field_area::kReference);
}

int CPageRefInsertion::Insert(const CTextPos& position, int32_t& referPoint, int32_t& code) {
    code = Check(position);
    if (code != 0) return 0;
    // The marked place is checked again: the text may have changed since it was marked.
    if (SelectText(CTextPos::kBodyText) == 0) return 0;
    if (code = CheckMarkPlace(referPoint); code != 0) return 0;
    code = kFailed;
    if (SelectText(position.TextId) == 0 || SeekPara(position.Line) != position.Line) return 0;
    const int32_t t = GetPosInLine(position.Item, position.Element, false);
    CTextFieldAccess* fields = SelectedTextFields(*this);
    CPageRefManager* references = fields != nullptr ? fields->GetPageReferSettings() : nullptr;
    if (t < 0 || references == nullptr) return 0;
    if (CUndoJournal* journal = edit_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
    const int16_t id = references->NewLinkId();
    if (id < 0) return 0;
    const auto data = static_cast<char16_t>(id);
    // The reference first: the mark's place moves by what went in before it.
    std::array<CTextAttrRecord, 1> record{};
    edit_.GetCaret().FillInputRecords(record);
    CCaretKeeper caret(edit_);
    const int32_t reference =
        InsertField(t, CPageRefManager::kReferenceKind, linked_field::kWidthWord, linked_field::kReferenceFlags, &data,
                    1, 0, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(kPagePlaceholder.size()),
                    kPagePlaceholder.data(), record.data(), true);
    if (reference <= 0) return 0;
    const bool sameText = position.TextId == CTextPos::kBodyText;
    int32_t mark = sameText && referPoint > t ? referPoint + reference : referPoint;
    if (SelectText(CTextPos::kBodyText) == 0) return 0;
    const int32_t markLine = SeekCharIndex(mark);
    if (markLine < 0 || references->AddLink(id, GetParaPage(markLine)) == 0) return 0;
    const int32_t markUnits =
        InsertField(mark, CPageRefManager::kAnchorKind, linked_field::kWidthWord, kMarkFlags, &data, 1, 0,
                    kHiddenParam, static_cast<int32_t>(kPagePlaceholder.size()), kPagePlaceholder.data(), nullptr, true);
    if (markUnits <= 0) return 0;
    // The reference shows the mark's page; what it shows may differ in length from the
    // placeholder, and the mark and the caret follow.
    const int32_t referencePos = sameText && mark <= t ? t + markUnits : t;
    if (SelectText(position.TextId) == 0) return 0;
    const int32_t referenceLine = SeekCharIndex(referencePos);
    if (referenceLine < 0) return 0;
    RefreshFieldResult(referencePos);
    CTextFieldAccess* referenceText = SelectedTextFields(*this);
    const int32_t referenceUnits =
        referenceText != nullptr ? referenceText->SkipFieldAndParams(referencePos) - referencePos : reference;
    if (sameText && mark > t) mark += referenceUnits - reference;
    caret.Shift(position.TextId, t, referenceUnits);
    caret.Shift(CTextPos::kBodyText, mark, markUnits);
    if (SeekPara(referenceLine) != referenceLine || RelayoutParas(referenceLine, referenceLine) == 0) return 0;
    caret.Restore();
    edit_.RedrawView(0);
    referPoint = mark;
    code = 0;
    return 1;
}

}  // namespace vlk

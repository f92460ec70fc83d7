// The range object (see range_object.h).

#include "control/automation/document/range_object.h"

#include <new>

#include "control/automation/document/keisen_cell_object.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/formats/char_style.h"
#include "control/automation/formats/para_style.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/range_unit.h"

namespace vlk {

// A client may hold its own reference to a style object and so keep it past this one; each is
// therefore told to drop the range. The body runs before the ComPtr members release, so the raw
// pointers are still good here.
CRangeObject::~CRangeObject() {
    if (charStyle_ != nullptr) charStyle_->DetachRange();
    if (paraStyle_ != nullptr) {
        paraStyle_->DetachRange();
        paraStyle_->DetachParent();
    }
    if (keisenCell_ != nullptr) keisenCell_->DetachRange();
}

kelto::CDispatchPart* CRangeObject::FaceOf(CVireonControl& control, const CRangeUnit& range) {
    CRangeFaceSlot& slot = range.Face();
    if (slot.Get() == nullptr) {
        auto* made = new (std::nothrow) CRangeObject(control, range);
        if (made == nullptr) return nullptr;
        // The slot takes the object in two roles: the adopted reference that keeps it alive, and
        // the face that is told when the unit goes.
        slot.Set(kelto::AdoptDispatch(made), *made);
    }
    return slot.Get();
}

// The cast gives null for an outer object of another class, so callers need only one null test.
CVireonDocument* CRangeObject::Document() const {
    kelto::CDispatchPart* part = control_.GetDocumentObject();
    return part != nullptr ? dynamic_cast<CVireonDocument*>(kelto::GetOuterObject(*part)) : nullptr;
}

// The style objects stay held but lose their range. The paragraph style keeps its parent, because
// this object still lives; only the destructor cuts that tie.
void CRangeObject::RangeGone() {
    range_ = nullptr;
    if (charStyle_ != nullptr) charStyle_->DetachRange();
    if (paraStyle_ != nullptr) paraStyle_->DetachRange();
    if (keisenCell_ != nullptr) keisenCell_->DetachRange();
}

// Does not look at the range, so it still answers after the unit is gone.
void CRangeObject::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CRangeObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

// Positions count from 0 and macros from 1: page index 0 reads as 1. With the unit gone, the
// result is left untouched, as in the getters below.
void CRangeObject::GetStartPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ != nullptr) result.SetLong(range_->GetStartPos().Page + 1);
}

// The row needs RowOnPage, as it is counted within the page, whereas page and column come straight
// from the position.
void CRangeObject::GetStartRow(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ != nullptr) result.SetLong(range_->RowOnPage(range_->GetStartPos()) + 1);
}

void CRangeObject::GetStartColumn(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ != nullptr) result.SetLong(range_->GetStartPos().Item + 1);
}

void CRangeObject::GetEndPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ != nullptr) result.SetLong(range_->GetEndPos().Page + 1);
}

void CRangeObject::GetEndRow(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ != nullptr) result.SetLong(range_->RowOnPage(range_->GetEndPos()) + 1);
}

void CRangeObject::GetEndColumn(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ != nullptr) result.SetLong(range_->GetEndPos().Item + 1);
}

void CRangeObject::GetUnit(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ == nullptr) return;
    // A negative code means the type has no unit, and the result is then left alone.
    if (const int32_t unit = CRangeUnit::UnitCode(range_->GetRangeType()); unit >= 0) {
        result.SetShort(static_cast<int16_t>(unit));
    }
}

// Serves three classes, so each must offer a constructor taking the control, the range and the
// parent's dispatch part.
template <typename Style>
void CRangeObject::HandOutStyle(Style*& held, plat::ComPtr<kelto::CDispatchPart>& ref, kelto::CMacroValue& result) {
    if (range_ == nullptr) return;
    if (held == nullptr) {
        auto* made = new (std::nothrow) Style(control_, *range_, &DispatchPart());
        if (made == nullptr) return;
        // Pointer and reference are set together, since the reference keeps the pointer valid. A
        // failed allocation sets neither, so the next read tries again.
        held = made;
        ref = kelto::AdoptDispatch(made);
    }
    // The added reference belongs to the client; ours stays in the ref member.
    result.SetObject(&held->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CRangeObject::GetCharStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutStyle(charStyle_, charStyleRef_, result);
}

void CRangeObject::GetParagraph(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutStyle(paraStyle_, paraStyleRef_, result);
}

void CRangeObject::GetKeisenCell(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOutStyle(keisenCell_, keisenCellRef_, result);
}

void CRangeObject::PutNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CRangeObject::SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CVireonDocument* document = Document();
    if (range_ == nullptr || document == nullptr) return;
    // The range only decides whether the call goes ahead and is not passed on; the document saves
    // the current selection.
    document->CallSaveSelectionAs(args, result);
}

}  // namespace vlk

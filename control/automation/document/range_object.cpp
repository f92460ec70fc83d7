// The range object (see range_object.h).

#include "control/automation/document/range_object.h"

#include <array>
#include <new>

#include "control/automation/formats/char_style.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

// The automation unit of range types 0-7.
constexpr std::array<int16_t, 8> kUnitOfType{1, 6, 2, 3, 4, 5, 20, 30};

}  // namespace

CRangeObject::~CRangeObject() {
    if (charStyle_ != nullptr) charStyle_->DetachRange();
}

kelto::CDispatchPart* CRangeObject::FaceOf(CVireonControl& control, const CRangeUnit& range) {
    CRangeFaceSlot& slot = range.Face();
    if (slot.Get() == nullptr) {
        auto* made = new (std::nothrow) CRangeObject(control, range);
        if (made == nullptr) return nullptr;
        slot.Set(kelto::AdoptDispatch(made), *made);
    }
    return slot.Get();
}

void CRangeObject::RangeGone() {
    range_ = nullptr;
    if (charStyle_ != nullptr) charStyle_->DetachRange();
}

void CRangeObject::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CRangeObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CRangeObject::GetUnit(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ == nullptr) return;
    const int32_t type = range_->GetRangeType();
    if (type >= 0 && type < static_cast<int32_t>(kUnitOfType.size())) {
        result.SetShort(kUnitOfType[static_cast<size_t>(type)]);
    }
}

void CRangeObject::GetCharStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (range_ == nullptr) return;
    if (charStyle_ == nullptr) {
        auto* made = new (std::nothrow) CCharStyle(control_, *range_, &DispatchPart());
        if (made == nullptr) return;
        charStyle_ = made;
        charStyleRef_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(&charStyle_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CRangeObject::PutNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace vlk

#pragma once
// The automation face of a range unit (its IRange object, made above the engine) and the slot in
// which the unit keeps it. The unit holds its face with one reference, so that every read of the
// same range hands out the same object; when the unit goes, the slot tells the face first, so
// that a face a host still holds answers Empty from then on instead of reaching a freed unit.

#include <utility>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace vlk {

class IRangeFace {
public:
    // The unit the face answers for is going; the face must not reach it any more.
    virtual void RangeGone() = 0;

protected:
    ~IRangeFace() = default;
};

class CRangeFaceSlot {
public:
    CRangeFaceSlot() = default;
    // A face answers for one unit: a copy of the unit starts without one, and a unit assigned
    // another's ends keeps its own.
    CRangeFaceSlot(const CRangeFaceSlot&) noexcept {}
    CRangeFaceSlot& operator=(const CRangeFaceSlot&) noexcept { return *this; }
    ~CRangeFaceSlot() { Reset(); }

    // The face's dispatch part; null when the unit has none yet.
    kelto::CDispatchPart* Get() const { return dispatch_.Get(); }
    // Keeps `dispatch` (the dispatch part of `face`) as the unit's face; a face kept before is
    // told that it no longer answers for the unit.
    void Set(plat::ComPtr<kelto::CDispatchPart> dispatch, IRangeFace& face) {
        Reset();
        dispatch_ = std::move(dispatch);
        face_ = &face;
    }
    // Tells the face that the unit is going and lets it go.
    void Reset() {
        if (face_ != nullptr) face_->RangeGone();
        face_ = nullptr;
        dispatch_.Reset();
    }

private:
    plat::ComPtr<kelto::CDispatchPart> dispatch_;
    IRangeFace* face_ = nullptr;
};

}  // namespace vlk

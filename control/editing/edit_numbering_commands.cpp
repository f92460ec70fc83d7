// IEdit's numbering members: numberings at the command's places, the reference point marked at
// the caret (edit_refer_point.h), and the numbering and page references to it (numbering_insertion.h,
// page_ref_insertion.h).

#include <memory>
#include <new>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_refer_point.h"
#include "control/editing/numbering_insertion.h"
#include "control/editing/page_ref_insertion.h"

namespace vlk {

namespace {

constexpr int32_t kNoReferPoint = CEditReferPoint::kNoneMarked;

// Runs the insertion at each of the command's places, stopping at the first refusal: the code
// of the last place it ran at. Outside function modes 0 and 1, or without a place, nothing runs
// and the answer is the failure code.
template <class Insertion>
int32_t RunInsertionAtPlaces(CEditPublic& edit, Insertion insert) {
    int32_t code = 0;
    if (!RunAtCommandPlaces(edit, [&](const CTextPos& place) { return insert(place, code) != 0; })) {
        return CNumberingInsertion::kFailed;
    }
    static_cast<void>(edit.GetRanges().UpdateAfterEdit(nullptr));
    return code;
}

// A boolean answer with the refusal as the control's last error.
void ReportInsertion(CEditPublic& edit, int32_t code, kelto::CMacroValue& result) {
    if (code != 0) edit.GetControl().SetLastError(code);
    result.SetBool(code == 0 ? 1 : 0);
}

}  // namespace

void CEditPublic::InsertNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kCounted = -1;
    const int32_t level = (args.GetCount() >= 1 ? args.GetItem(0)->ToShort() : 0) - 1;
    const int32_t fixedNumber = args.GetCount() >= 2 ? args.GetItem(1)->ToShort() : kCounted;
    result.SetLong(RunInsertionAtPlaces(*this, [&](const CTextPos& place, int32_t& code) {
        CNumberingInsertion insertion(*this);
        return insertion.Insert(place, level, fixedNumber, code);
    }));
}

bool CEditPublic::ForgetReferPoint() {
    const bool had = referPoint_ != nullptr;
    referPoint_.reset();
    return had;
}

CEditReferPoint* CEditPublic::MarkReferPoint(int32_t type, const CTextPos& position) {
    if (referPoint_ == nullptr) {
        try {
            referPoint_ = std::make_shared<CEditReferPoint>();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    referPoint_->type = type;
    referPoint_->position = position;
    return referPoint_.get();
}

void CEditPublic::PointReferNumbering(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CTextPos caret;
    if (!CaretPosition(*this, caret)) {
        result.SetLong(kNoReferPoint);
        return;
    }
    CNumberingInsertion insertion(*this);
    int16_t numbering = -1;
    int16_t level = -1;
    const int32_t code = insertion.CheckReferPoint(caret, numbering, level);
    if (code != 0) {
        result.SetLong(code);
        return;
    }
    CEditReferPoint* point = MarkReferPoint(CEditReferPoint::kNumbering, caret);
    if (point == nullptr) {
        result.SetLong(kNoReferPoint);
        return;
    }
    point->numbering = numbering;
    if (level >= 0) point->numberingValue = level + 1;
    result.SetLong(0);
}

void CEditPublic::PointReferPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CTextPos caret;
    if (!CaretPosition(*this, caret)) {
        result.SetLong(kNoReferPoint);
        return;
    }
    CPageRefInsertion insertion(*this);
    int32_t at = -1;
    const int32_t code = insertion.CheckReferPoint(caret, at);
    if (code != 0) {
        result.SetLong(code);
        return;
    }
    CEditReferPoint* point = MarkReferPoint(CEditReferPoint::kPage, caret);
    if (point == nullptr) {
        result.SetLong(kNoReferPoint);
        return;
    }
    point->charIndex = at;
    result.SetLong(0);
}

void CEditPublic::PointForVariableSpace(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Any place the caret can take may be reached; the insertion checks the two places.
    CTextPos caret;
    if (!CaretPosition(*this, caret) || MarkReferPoint(CEditReferPoint::kVariableSpace, caret) == nullptr) {
        result.SetLong(kNoReferPoint);
        return;
    }
    result.SetLong(0);
}

void CEditPublic::InsertReferNumbering(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (referPoint_ == nullptr || referPoint_->type != CEditReferPoint::kNumbering) {
        ReportInsertion(*this, kNoReferPoint, result);
        return;
    }
    const int16_t target = referPoint_->numbering;
    ReportInsertion(*this, RunInsertionAtPlaces(*this, [&](const CTextPos& place, int32_t& code) {
                        CNumberingInsertion insertion(*this);
                        return insertion.InsertReference(place, target, code);
                    }),
                    result);
}

void CEditPublic::InsertReferPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (referPoint_ == nullptr || referPoint_->type != CEditReferPoint::kPage) {
        ReportInsertion(*this, kNoReferPoint, result);
        return;
    }
    // The point is the document's for the whole command, also when a place's insertion lets it go.
    const std::shared_ptr<CEditReferPoint> point = referPoint_;
    // Each reference gets its own mark at the point, which follows the text put in before it.
    ReportInsertion(*this, RunInsertionAtPlaces(*this, [&](const CTextPos& place, int32_t& code) {
                        CPageRefInsertion insertion(*this);
                        return insertion.Insert(place, point->charIndex, code);
                    }),
                    result);
}

}  // namespace vlk

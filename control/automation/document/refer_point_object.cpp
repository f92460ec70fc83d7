/*
 * Answers a client's questions about one reference point, working out its page, row and column
 * afresh on each read instead of storing them. The three place getters share one helper, which
 * needs the edit root object and leaves the result Empty without it. The numbering value is read
 * from and written to the shared point itself, so it needs no edit root object.
 */
#include "control/automation/document/refer_point_object.h"

#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_refer_point.h"

namespace vlk {

namespace {

// The point's place; false when the control has no edit root object (any more) to find it with.
bool PlaceOf(CVireonControl& control, const CEditReferPoint& point, CReferPointPlace& place) {
    CEditPublic* edit = FindEditRoot(control);
    if (edit == nullptr) return false;
    place = PlaceOfReferPoint(*edit, point);
    return true;
}

}  // namespace

void CReferPointObject::GetNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CReferPointObject::GetPage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (CReferPointPlace place; PlaceOf(live_.Get(), *point_, place)) result.SetLong(place.page);
}

void CReferPointObject::GetRow(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (CReferPointPlace place; PlaceOf(live_.Get(), *point_, place)) result.SetLong(place.row);
}

void CReferPointObject::GetColumn(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (CReferPointPlace place; PlaceOf(live_.Get(), *point_, place)) result.SetLong(place.column);
}

void CReferPointObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* edit = FindEditRoot(live_.Get());
    // Only the edit root object lets go of its point; point_ stays set, so the numbering members
    // keep working on this object afterwards.
    result.SetBool(edit != nullptr && edit->ForgetReferPoint() ? 1 : 0);
}

void CReferPointObject::GetNumbering(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(point_->numberingValue);
}

void CReferPointObject::PutNumbering(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Written into the shared point, so whoever else holds the same point sees the new value too.
    point_->numberingValue = args.GetPutValue()->ToLong();
}

}  // namespace vlk

/*
 * Maintains an ordered, bounded list of gradient descriptions that macros read and edit through
 * 1-based indexes. The table creates its one list when it is constructed and gives out that same
 * object each time. Add and Item likewise give out the held gradation itself rather than a copy,
 * so a later Put on it shows through the table.
 */
#include "host/objects/gradation_table_object.h"

#include "common/runtime/macro_error.h"

namespace khost {
namespace {

// Dereferences first, so an argument passed by reference yields the variable's value.
int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToLong();
}

}  // namespace

void CGradationObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(type_); }
void CGradationObject::PutType(kelto::CMacroArgs& args, kelto::CMacroValue&) { type_ = LongArgument(args, 0); }
void CGradationObject::GetCenterX(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(x_); }
void CGradationObject::PutCenterX(kelto::CMacroArgs& args, kelto::CMacroValue&) { x_ = LongArgument(args, 0); }
void CGradationObject::GetCenterY(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(y_); }
void CGradationObject::PutCenterY(kelto::CMacroArgs& args, kelto::CMacroValue&) { y_ = LongArgument(args, 0); }
void CGradationObject::GetSlantAngle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(angle_); }
void CGradationObject::PutSlantAngle(kelto::CMacroArgs& args, kelto::CMacroValue&) { angle_ = LongArgument(args, 0); }

void CGradationsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t index = LongArgument(args, 0);
    const bool inside = index >= 1 && index <= static_cast<int32_t>(gradations_.size());
    // An index outside the list gives an object value holding null and raises no error.
    result.SetObject(inside ? gradations_[static_cast<size_t>(index - 1)].Get() : nullptr, kelto::macro_ref::kAddRef);
}

void CGradationsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(gradations_.size()));
}

void CGradationsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Checked before anything is created, so a refused Add leaves the list as it was; the 1024th
    // gradation is accepted, the 1025th raises.
    if (static_cast<int32_t>(gradations_.size()) >= kMaxGradations) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    gradations_.push_back(kelto::AdoptDispatch(new CGradationObject(LongArgument(args, 0), LongArgument(args, 1),
                                                                     LongArgument(args, 2), LongArgument(args, 3))));
    result.SetObject(gradations_.back().Get(), kelto::macro_ref::kAddRef);
}

void CGradationsObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t index = LongArgument(args, 0);
    if (index < 1 || index > static_cast<int32_t>(gradations_.size())) return;
    // Later gradations move down one: after removing 2 of 3, the former third answers to index 2.
    gradations_.erase(gradations_.begin() + (index - 1));
}

CGradationTableObject::CGradationTableObject() : gradations_(kelto::AdoptDispatch(new CGradationsObject)) {}

void CGradationTableObject::GetGradations(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(gradations_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost

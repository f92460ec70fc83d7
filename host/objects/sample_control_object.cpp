/*
 * Backs four independent long properties of an automation object. Each put converts the assigned
 * value and stores it in its own field, and the matching get hands that field back. Nothing is
 * range-checked, and a property reads as 0 until its first put.
 */
#include "host/objects/sample_control_object.h"

namespace khost {
namespace {

// The assigned value may be a reference to a variable, so it is dereferenced before the conversion
// to long.
int32_t PutLong(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

}  // namespace

void CSampleControlObject::GetDisplayType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(displayType_); }
void CSampleControlObject::PutDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue&) { displayType_ = PutLong(args); }
void CSampleControlObject::GetLineStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(lineStyle_); }
void CSampleControlObject::PutLineStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { lineStyle_ = PutLong(args); }
void CSampleControlObject::GetPatternType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(patternType_); }
void CSampleControlObject::PutPatternType(kelto::CMacroArgs& args, kelto::CMacroValue&) { patternType_ = PutLong(args); }
void CSampleControlObject::GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(color_); }
void CSampleControlObject::PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { color_ = PutLong(args); }

}  // namespace khost

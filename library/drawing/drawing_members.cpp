/*
 * Lets the drawing code use plain numbers, flags and objects where the drawing object offers only
 * members found by name. Typed reads share ReadDrawingValue and then convert, so an absent member
 * becomes the type's zero; puts drop the answer of the call. Sub-objects take the stricter path
 * through DrawingPart and RequiredObjectIn, because a caller cannot go on without them.
 */
#include "library/drawing/drawing_members.h"

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/drawing_object.h"
#include "library/frame/late_bound_call.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The reference adds no ownership; callers fetch it anew in each procedure and do not store it.
kelto::CDispatchPart& RequiredDrawObject() {
    kelto::CDispatchPart* drawing = GetDrawObject();
    if (drawing == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return *drawing;
}

plat::ComPtr<kelto::CDispatchPart> DrawingPart(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    // A missing property and a property that holds no object end in the same error, the second
    // raised by RequiredObjectIn.
    if (!GetPropertyByName(object, name, value)) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    return RequiredObjectIn(value);
}

plat::ComPtr<kelto::CDispatchPart> RequiredObjectIn(const CMacroValue& value) {
    plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(value);
    if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    return object;
}

void ReadDrawingValue(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& out) {
    CMacroValue value;
    // Cleared before the read, so a missing member cannot leave the caller's earlier value
    // standing as if it had been read.
    out.Clear();
    if (GetPropertyByName(object, name, value)) out.Copy(kelto::Dereferenced(value));
}

int32_t ReadDrawingLong(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadDrawingValue(object, name, value);
    return value.ToLong();
}

double ReadDrawingDouble(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadDrawingValue(object, name, value);
    return value.ToDouble();
}

bool ReadDrawingBool(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadDrawingValue(object, name, value);
    return value.ToBool();
}

int16_t ReadDrawingShort(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadDrawingValue(object, name, value);
    return value.ToShort();
}

void PutDrawingShort(kelto::CDispatchPart& object, const char16_t* name, int16_t value) {
    static_cast<void>(PutPropertyByName(object, name, CMacroArgSpec().SetShort(value)));
}

void PutDrawingLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    static_cast<void>(PutPropertyByName(object, name, CMacroArgSpec().SetLong(value)));
}

void PutDrawingDouble(kelto::CDispatchPart& object, const char16_t* name, double value) {
    static_cast<void>(PutPropertyByName(object, name, CMacroArgSpec().SetDouble(value)));
}

void PutDrawingBool(kelto::CDispatchPart& object, const char16_t* name, bool value) {
    static_cast<void>(PutPropertyByName(object, name, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

void PutDrawingValue(kelto::CDispatchPart& object, const char16_t* name, const CMacroValue& value) {
    // The argument is passed by address and needs a value that can be changed, so a local copy is
    // handed over and the caller's constant value stays untouched. Following the reference first
    // means the member gets the value itself.
    CMacroValue copy;
    copy.Copy(kelto::Dereferenced(value));
    static_cast<void>(PutPropertyByName(object, name, CMacroArgSpec().SetValueRef(&copy)));
}

void CallWithObject(kelto::CDispatchPart& object, const char16_t* name, kelto::CDispatchPart& argument) {
    static_cast<void>(CallMethodByName(object, name, nullptr, CMacroArgSpec().SetObject(&argument)));
}

int32_t CallDrawingMethod(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue answer;
    // A missing method and one that answers 0 look the same to the caller; ClearSelection takes
    // both as a refusal.
    if (!CallMethodByName(object, name, &answer)) return 0;
    return kelto::Dereferenced(answer).ToLong();
}

// An empty selection is still an object, with a Count of 0; only a missing Range raises.
plat::ComPtr<kelto::CDispatchPart> SelectedFigures(kelto::CDispatchPart& drawing) { return DrawingPart(drawing, u"Range"); }

// A range without a Count reads as 0 and so counts as having no figures.
bool HasSelectedFigures(kelto::CDispatchPart& range) { return ReadDrawingLong(range, u"Count") != 0; }

}  // namespace klib

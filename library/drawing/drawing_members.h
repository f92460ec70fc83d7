#pragma once
// Late-bound access to the drawing object that SETVLDRAW holds and to its attribute objects.
// A member the object lacks is skipped: a read gives the empty value (0, false, 0.0), a put
// does nothing. A sub-object the procedures need but cannot get raises member-not-found.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The held drawing object; raises invalid-call when none is held, before anything changes.
kelto::CDispatchPart& RequiredDrawObject();
// The object a property of `object` holds.
plat::ComPtr<kelto::CDispatchPart> DrawingPart(kelto::CDispatchPart& object, const char16_t* name);

// The object a value holds (a transition colour of the collection, say).
plat::ComPtr<kelto::CDispatchPart> RequiredObjectIn(const kelto::CMacroValue& value);

// The property's value (a reference followed), empty for a missing member.
void ReadDrawingValue(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& out);
int32_t ReadDrawingLong(kelto::CDispatchPart& object, const char16_t* name);
double ReadDrawingDouble(kelto::CDispatchPart& object, const char16_t* name);
bool ReadDrawingBool(kelto::CDispatchPart& object, const char16_t* name);
// A 16-bit member: a value outside -32768..32767 raises the overflow error.
int16_t ReadDrawingShort(kelto::CDispatchPart& object, const char16_t* name);

void PutDrawingLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value);
void PutDrawingShort(kelto::CDispatchPart& object, const char16_t* name, int16_t value);
void PutDrawingDouble(kelto::CDispatchPart& object, const char16_t* name, double value);
void PutDrawingBool(kelto::CDispatchPart& object, const char16_t* name, bool value);
// The value as it stands, of whatever type.
void PutDrawingValue(kelto::CDispatchPart& object, const char16_t* name, const kelto::CMacroValue& value);

// A method taking one object (the attribute object a selection method applies).
void CallWithObject(kelto::CDispatchPart& object, const char16_t* name, kelto::CDispatchPart& argument);
// A method without arguments; its answer as a long, 0 for a missing member.
int32_t CallDrawingMethod(kelto::CDispatchPart& object, const char16_t* name);

// The selection of figures (`Range`) and whether it holds any (`Count` above 0).
plat::ComPtr<kelto::CDispatchPart> SelectedFigures(kelto::CDispatchPart& drawing);
bool HasSelectedFigures(kelto::CDispatchPart& range);

}  // namespace klib

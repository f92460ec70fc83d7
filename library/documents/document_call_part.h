#pragma once
// The dispatch part of the document and window objects. Every member call first asks the object
// whether it may still be used (a closed one, or one whose document is gone, raises library error
// 0), turns the macro engine's break key off for the document objects, and runs with the warning
// mode at 1 and the in-call flag set, both restored however the call ends.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "library/frame/document_object_call.h"

namespace klib {

// "MacroEngine"."GetBreakKeySave"(False); nothing when the host has no macro engine.
void TurnOffBreakKey();

// OLE exceptions the objects raise: a lookup that finds nothing, and a host that does not answer
// as expected.
[[noreturn]] void RaiseBadIndex();
[[noreturn]] void RaiseUnexpected();

template <class Object>
class CDocumentCallPart : public kelto::CDispatchPart {
public:
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override {
        static_cast<const Object*>(GetOuterObject())->CheckUsable();
        if constexpr (Object::kTurnsOffBreakKey) TurnOffBreakKey();
        CDocumentObjectCall call;
        kelto::CDispatchPart::InvokeByDispid(dispid, name, flags, args, result);
    }
};

}  // namespace klib

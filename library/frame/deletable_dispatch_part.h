#pragma once
// The dispatch part of an item its collection can delete while a script still holds it: once the
// object says it is deleted, every member call returns at once and changes nothing.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

template <class Object>
class CDeletableDispatchPart : public kelto::CDispatchPart {
public:
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override {
        if (static_cast<const Object*>(GetOuterObject())->IsDeleted()) return;
        kelto::CDispatchPart::InvokeByDispid(dispid, name, flags, args, result);
    }
};

}  // namespace klib

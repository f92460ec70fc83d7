#pragma once
// One automation call decoded from a fuzz input, for the targets that call members by DISPID.
// The shape byte's bits 0-1 give the call kind (method, get, put, method or get), bits 2-4 the
// argument count; the arguments follow (call_arguments.h).

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "fuzz/support/call_arguments.h"
#include "platform/base/exceptions.h"

namespace fuzz_support {

// Makes the call; answers false when the runtime refused it (no such member, wrong arguments,
// not built), its error cleared, or the control raised an automation error for the host (an
// illegal call in this state).
inline bool InvokeCall(kelto::CDispatchPart& part, int32_t dispid, uint32_t flags, kelto::CMacroArgs& args,
                       kelto::CMacroValue& result) {
    try {
        part.InvokeByDispid(dispid, u"", flags, args, result);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return false;
    } catch (const plat::COleException&) {
        return false;
    }
    return true;
}

// Reads the shape and the arguments and makes the call as InvokeCall does.
inline bool InvokeDecodedCall(kelto::CDispatchPart& part, int32_t dispid, Reader& in, kelto::CMacroValue& result) {
    constexpr uint32_t kCallKinds[] = {kelto::invoke_flag::kMethod, kelto::invoke_flag::kPropertyGet,
                                       kelto::invoke_flag::kPropertyPut, kelto::invoke_flag::kMethodOrGet};
    const uint8_t shape = in.Byte();
    const uint16_t count = static_cast<uint16_t>((shape >> 2) & 7);
    kelto::CMacroArgs args(count);
    for (uint32_t i = 0; i < count; ++i) ReadArgument(in, *args.GetItemAt(i));
    return InvokeCall(part, dispid, kCallKinds[shape & 3], args, result);
}

}  // namespace fuzz_support

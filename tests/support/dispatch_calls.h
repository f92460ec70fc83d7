#pragma once
// Calls of an automation object's members by name with arguments built from argument specs, the
// way a host calls them, for the tests and benchmarks that drive objects through their dispatch
// parts.

#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/member_table.h"

namespace vlk::testing {

inline void Invoke(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<kelto::CMacroArgSpec> arguments,
                   kelto::CMacroValue& result) {
    kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
    frame.SetFromSpecs(pointers);
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, frame, result);
}

// A property's value as text.
inline std::u16string GetText(kelto::CDispatchPart& part, const char16_t* name) {
    kelto::CMacroValue result;
    Invoke(part, name, kelto::invoke_flag::kPropertyGet, {}, result);
    kelto::CMacroString text;
    result.ToString(text);
    return std::u16string(text.View());
}

}  // namespace vlk::testing

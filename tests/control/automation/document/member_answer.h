#pragma once
// A member called by name as a host calls it, and what it answered in the forms tests read.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace automation_test {

inline constexpr uint32_t kMethodCall = 1;
inline constexpr uint32_t kPropertyGet = 2;
inline constexpr uint32_t kPropertyPut = 4;

struct MemberAnswer {
    bool empty = true;
    double number = 0;
    std::u16string text;
    kelto::CDispatchPart* object = nullptr;
    const kelto::MacroArray* array = nullptr;
    int32_t ToLong() const { return static_cast<int32_t>(number); }
    double ToDouble() const { return number; }
};

// `holder` keeps the value (and the objects it refers to) until the next call with it.
inline MemberAnswer CallMember(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                               std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& holder) {
    const auto frame = vlk::test::MakeFrame(arguments);
    holder.Clear();
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, holder);
    MemberAnswer answer;
    answer.empty = kelto::IsEmptyValue(holder);
    if (holder.GetType() == kelto::macro_type::kObject) answer.object = dynamic_cast<kelto::CDispatchPart*>(holder.GetObject());
    if (holder.GetType() == kelto::macro_type::kArray) answer.array = holder.GetArray();
    if (!answer.empty && answer.object == nullptr && answer.array == nullptr) {
        if (holder.GetType() != kelto::macro_type::kString) answer.number = holder.ToDouble();
        kelto::CMacroString text;
        holder.ToString(text);
        answer.text = text.View();
    }
    return answer;
}

// A method of `count` optional arguments called with those given at their positions, the others
// missing.
inline MemberAnswer CallWithPositions(kelto::CDispatchPart& part, const char16_t* name, size_t count,
                                      const std::vector<std::pair<size_t, kelto::CMacroArgSpec>>& given,
                                      kelto::CMacroValue& holder) {
    std::vector<kelto::CMacroArgSpec> arguments(count);
    for (const auto& [index, argument] : given) arguments[index] = argument;
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& argument : arguments) pointers.push_back(&argument);
    kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
    frame.SetFromSpecs(pointers);
    holder.Clear();
    part.InvokeByDispid(part.GetDispidOfName(name), name, kMethodCall, frame, holder);
    MemberAnswer answer;
    answer.empty = kelto::IsEmptyValue(holder);
    if (!answer.empty) answer.number = holder.ToDouble();
    return answer;
}

}  // namespace automation_test

#pragma once
// The control's names for the argument, result and string helpers of its automation handlers.
// Each forwards to the shared value, string and frame types of common/, which hold the one
// implementation.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/value_stack.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroBytes;
using kelto::CMacroString;
using kelto::CMacroValue;
using kelto::MacroBuffer;

// The index of the first element of the arrays the control's members answer.
inline constexpr int32_t kFirstArrayIndex = 1;

// Argument `index` (or the missing-argument value) as a non-owning copy resolved with the mask,
// with the current-argument position naming it meanwhile.
inline void GetArg(const CMacroArgs& args, CMacroValue* destination, uint32_t index, uint32_t kindMask) {
    args.GetItemResolved(destination, index, kindMask);
}

inline void RequireArgType(CMacroValue* destination, const CMacroValue& source, uint32_t kindMask) {
    destination->CopyShallowResolved(source, kindMask);
}

inline void CheckArgTypeMask(CMacroValue& value, uint32_t kindMask) { value.ResolveIf(kindMask); }

inline int16_t VariantToShort(const CMacroValue& value) { return value.ToShort(); }

// Argument `index` converted to a long (a missing argument gives its default).
inline int32_t LongArg(const CMacroArgs& args, uint32_t index) { return args.GetItem(index)->ToLong(); }

inline void SetStringResult(CMacroValue* result, const CMacroString& holder) { result->SetString(holder); }

// UTF-16 text (embedded NULs kept) as a string result; raises the runtime's memory error.
inline void SetStringResult(CMacroValue& result, std::u16string_view text) {
    CMacroString holder;
    holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
    result.SetString(holder);
}

// As SetStringResult; an owning holder is emptied afterwards, so the result alone keeps the text.
inline void SetStringResultMove(CMacroValue* result, CMacroString& holder) {
    result->SetString(holder);
    if (holder.IsOwner()) holder.Free();
}

inline void SetDispatchResult(CMacroValue* result, plat::IUnknown* object, uint32_t flags) {
    result->SetObject(object, flags);
}

inline void SetBlobResultFromHolder(CMacroValue* result, const CMacroBytes& holder) { result->SetBytes(holder); }

[[nodiscard]] inline MacroBuffer* NewCountedString(const char16_t* text) { return kelto::NewBufferFromWide(text); }
[[nodiscard]] inline MacroBuffer* DupCountedString(const MacroBuffer* buffer) { return kelto::DuplicateBuffer(buffer); }

inline void AssignAlt(CMacroString& holder, const char16_t* text) { holder.AssignWide(text); }
inline void Allocate(CMacroString& holder, uint32_t units) { holder.AllocBuffer(units); }
inline CMacroString CopyConstruct(const CMacroString& source) { return CMacroString::ConstructCopy(source); }
inline CMacroString& CopyFrom(CMacroString& holder, const CMacroString& source) { return holder.AssignCopy(source); }
inline void Assign(CMacroString& target, const CMacroString& source) { target.AssignCopy(source); }
inline CMacroString& Right(const CMacroString& holder, CMacroString& out, uint32_t count) {
    out = holder.Right(count);
    return out;
}

inline void CopyItemAt(const CMacroArgs& args, uint32_t index, CMacroValue* destination) {
    args.CopyItem(index, destination);
}

inline bool IsMissing(const CMacroArgs& args, uint32_t index) {
    return args.GetItem(index)->GetType() == kelto::macro_type::kEmpty;
}

// A saved value-stack depth; Restore pops the stack back to it.
class CValueStackMark {
public:
    CValueStackMark() : depth_(kelto::runtime::TheValueStack().Top()) {}
    void Restore() const { kelto::PopValueStack(depth_); }

private:
    uint32_t depth_;
};

}  // namespace vlk

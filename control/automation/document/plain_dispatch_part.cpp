/*
 * Carries late-bound calls from the macro runtime to a plain IDispatch and brings the answers
 * back. InvokeByDispid turns the arguments into variants with VariantOf, invokes the target, maps
 * a failed HRESULT to a macro error and passes the answer to SetFromVariant. An object answer may
 * be wrapped again by WrapPlainDispatch, and WrappedTarget undoes that wrapping when such an
 * object comes back as an argument.
 */
#include "control/automation/document/plain_dispatch_part.h"

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"

namespace vlk {
namespace {

using kelto::CMacroValue;
using kelto::MacroErrorCode;

// The wrapped object of one of these wrappers; null for any other object.
plat::IDispatch* WrappedTarget(plat::IUnknown* object) {
    const plat::ComPtr<kelto::CDispatchPart> part =
        object != nullptr ? kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object)) : nullptr;
    auto* wrapper = part ? dynamic_cast<CPlainDispatchPart*>(part.Get()) : nullptr;
    // The pointer is borrowed: the wrapper's own target member keeps the object alive, so a caller
    // that stores it needs its own reference.
    return wrapper != nullptr ? wrapper->target.Get() : nullptr;
}

std::u16string MacroValueText(const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    const kelto::MacroBuffer* buffer = text.GetBuffer();
    return buffer != nullptr ? std::u16string(buffer->View()) : std::u16string();
}

plat::Variant VariantOf(const CMacroValue& given) {
    const CMacroValue& value = kelto::Dereferenced(given);
    switch (value.GetType()) {
    case kelto::macro_type::kEmpty: return {};
    // A variant boolean holds true as -1 (all bits set), not 1.
    case kelto::macro_type::kBool: return plat::Variant{plat::VT_BOOL, value.ToBool() ? -1 : 0, {}, {}};
    case kelto::macro_type::kShort:
    case kelto::macro_type::kLong: return plat::Variant{plat::VT_I4, value.ToLong(), {}, {}};
    case kelto::macro_type::kString: return plat::Variant{plat::VT_BSTR, 0, MacroValueText(value), {}};
    case kelto::macro_type::kObject: {
        plat::IUnknown* object = value.GetObject();
        plat::IDispatch* wrapped = WrappedTarget(object);
        return plat::Variant{plat::VT_DISPATCH, 0, {}, plat::ComPtr<plat::IUnknown>(wrapped != nullptr ? wrapped : object)};
    }
    // Any type without a case above is sent as a double, so it reaches the target as its numeric
    // value.
    default: return plat::Variant{plat::VT_R8, 0, {}, {}, value.ToDouble()};
    }
}

void SetFromVariant(const plat::Variant& answer, CMacroValue& result) {
    switch (answer.vt) {
    // Sets nothing, so the result stays as the caller left it; InvokeByDispid clears it
    // beforehand.
    case plat::VT_EMPTY: break;
    case plat::VT_BOOL: result.SetBool(answer.intValue != 0 ? 1 : 0); break;
    case plat::VT_I2: result.SetShort(answer.intValue); break;
    case plat::VT_I4: result.SetLong(answer.intValue); break;
    case plat::VT_R8: result.SetDouble(answer.realValue); break;
    case plat::VT_BSTR: result.SetString(kelto::CMacroString::ConstructFromWide(answer.text.c_str())); break;
    case plat::VT_DISPATCH:
    case plat::VT_UNKNOWN: {
        // An automation object of the runtime's own is answered as it is.
        if (const plat::ComPtr<kelto::CDispatchPart> own = kelto::GetExtendedDispatch(answer.object)) {
            result.SetObject(own.Get(), kelto::macro_ref::kAddRef);
            break;
        }
        void* found = nullptr;
        if (answer.object && answer.object->QueryInterface(plat::IID_IDispatch, &found) == plat::S_OK && found) {
            // QueryInterface has already added a reference, so Attach takes it over without adding
            // another. An object that is null or lacks IDispatch skips this block and leaves the
            // result empty.
            const auto dispatch = plat::ComPtr<plat::IDispatch>::Attach(static_cast<plat::IDispatch*>(found));
            const plat::ComPtr<kelto::CDispatchPart> wrapped = WrapPlainDispatch(dispatch.Get());
            result.SetObject(wrapped.Get(), kelto::macro_ref::kAddRef);
        }
        break;
    }
    default: kelto::RaiseMacroError(MacroErrorCode::kTypeMismatch);
    }
}

}  // namespace

plat::HRESULT CPlainDispatchPart::GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> dispids) {
    if (!target) return plat::DISP_E_UNKNOWNNAME;
    return target->GetIDsOfNames(names, 0, dispids);
}

int32_t CPlainDispatchPart::GetSpecialDispid(uint32_t index) {
    // A call without a name goes to the object's default member.
    return index == kelto::special_member::kDefault ? kelto::kDispidValue : kelto::kDispidUnknown;
}

int32_t CPlainDispatchPart::GetDispidOfName(const char16_t* name) {
    if (!target || name == nullptr) return kelto::kDispidUnknown;
    const char16_t* names[] = {name};
    int32_t id = kelto::kDispidUnknown;
    // A failed lookup is reported as the unknown dispid and raises nothing here.
    return target->GetIDsOfNames(names, 0, std::span(&id, 1)) == plat::S_OK ? id : kelto::kDispidUnknown;
}

void CPlainDispatchPart::InvokeByDispid(int32_t dispid, const char16_t*, uint32_t flags, kelto::CMacroArgs& args,
                                        CMacroValue& result) {
    if (!target) kelto::RaiseMacroError(MacroErrorCode::kMemberNotFound);
    // Variants go last first.
    std::vector<plat::Variant> arguments;
    // With three arguments, i runs 3, 2, 1 and picks items 2, 1, 0; counting down to 1 keeps the
    // unsigned index from wrapping when there are none.
    for (uint32_t i = args.GetCount(); i > 0; --i) arguments.push_back(VariantOf(*args.GetItem(i - 1)));
    // A put flag wins over a get. A get that also carries the method flag sends both bits (2 | 1 =
    // 3), so the target may answer it as either; with none of these flags the call is a plain
    // method call.
    uint16_t kind = plat::DISPATCH_METHOD;
    if ((flags & kelto::invoke_flag::kPropertyPut) != 0 || (flags & kelto::invoke_flag::kPropertyPutRef) != 0) {
        kind = plat::DISPATCH_PROPERTYPUT;
    } else if ((flags & kelto::invoke_flag::kPropertyGet) != 0) {
        kind = static_cast<uint16_t>(plat::DISPATCH_PROPERTYGET | ((flags & kelto::invoke_flag::kMethod) != 0 ? plat::DISPATCH_METHOD : 0));
    }
    plat::Variant answer;
    const plat::HRESULT outcome = target->Invoke(dispid, 0, kind, arguments, &answer);
    // The specific codes are tested before Failed, which is true for them too and would turn each
    // into an invalid call.
    if (outcome == plat::DISP_E_MEMBERNOTFOUND || outcome == plat::DISP_E_UNKNOWNNAME) {
        kelto::RaiseMacroError(MacroErrorCode::kMemberNotFound);
    }
    if (outcome == plat::DISP_E_TYPEMISMATCH) kelto::RaiseMacroError(MacroErrorCode::kTypeMismatch);
    if (plat::Failed(outcome)) kelto::RaiseMacroError(MacroErrorCode::kInvalidCall);
    // Cleared only once the call has succeeded, so an empty answer cannot leave an old value in
    // the result.
    result.Clear();
    SetFromVariant(answer, result);
}

plat::ComPtr<kelto::CDispatchPart> WrapPlainDispatch(plat::IDispatch* object) {
    if (object == nullptr) return nullptr;
    // Each call makes a new wrapper, so wrapping one object twice gives two distinct automation
    // objects over the same target.
    auto* wrapper = new CPlainDispatchObject;
    wrapper->DispatchPart().target = plat::ComPtr<plat::IDispatch>(object);
    return kelto::AdoptDispatch(wrapper);
}

}  // namespace vlk

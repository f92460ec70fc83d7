/*
 * Turns typed property gets, puts and record calls into Invoke calls on a control's dispatch
 * interface. The setters by id build a variant and go through Put; those by name look the id up
 * with IdOf first and then take the same way. Without an interface nothing is called, and the
 * methods by id answer with an error code.
 */
#include "control/html/html_control_driver.h"

#include <new>

#include "platform/com/lent_records.h"

namespace vlk {
namespace {

plat::Variant Long(int32_t value) { return plat::Variant{plat::VT_I4, value, {}, {}}; }

}  // namespace

plat::HRESULT CHtmlControlDriver::Put(int32_t id, plat::Variant value) {
    if (!dispatch_) return plat::E_POINTER;
    const plat::Variant arguments[] = {std::move(value)};
    return dispatch_->Invoke(id, kLocale, plat::DISPATCH_PROPERTYPUT, arguments, nullptr);
}

plat::HRESULT CHtmlControlDriver::SetText(int32_t id, std::u16string_view text) {
    plat::Variant value;
    value.vt = plat::VT_BSTR;
    try {
        // The copy may run out of memory; the exception ends here and becomes a result code like
        // the other failures.
        value.text = text;
    } catch (const std::bad_alloc&) {
        return plat::E_OUTOFMEMORY;
    }
    return Put(id, std::move(value));
}

plat::HRESULT CHtmlControlDriver::SetLong(int32_t id, int32_t value) { return Put(id, Long(value)); }

plat::HRESULT CHtmlControlDriver::SetBool(int32_t id, bool value) {
    // A VARIANT_BOOL is true as -1, with all bits set, not as 1.
    return Put(id, plat::Variant{plat::VT_BOOL, value ? -1 : 0, {}, {}});
}

plat::HRESULT CHtmlControlDriver::GetText(int32_t id, std::u16string& out) {
    out.clear();
    if (!dispatch_) return plat::E_POINTER;
    plat::Variant value;
    const plat::HRESULT hr = dispatch_->Invoke(id, kLocale, plat::DISPATCH_PROPERTYGET, {}, &value);
    if (plat::Failed(hr)) return hr;
    // No conversion is tried: a number or an empty variant is a mismatch, and out stays empty.
    if (value.vt != plat::VT_BSTR) return plat::DISP_E_TYPEMISMATCH;
    out = std::move(value.text);
    return hr;
}

plat::HRESULT CHtmlControlDriver::GetLong(int32_t id, int32_t& out) {
    out = 0;
    if (!dispatch_) return plat::E_POINTER;
    plat::Variant value;
    const plat::HRESULT hr = dispatch_->Invoke(id, kLocale, plat::DISPATCH_PROPERTYGET, {}, &value);
    if (plat::Failed(hr)) return hr;
    if (value.vt != plat::VT_I2 && value.vt != plat::VT_I4 && value.vt != plat::VT_BOOL && value.vt != plat::VT_R8) {
        return plat::DISP_E_TYPEMISMATCH;
    }
    out = plat::NumberOf(value);
    return hr;
}

plat::HRESULT CHtmlControlDriver::CallWithRecord(int32_t id, std::span<uint8_t> record) {
    if (!dispatch_) return plat::E_POINTER;
    // Has to live until Invoke has returned, since the handle stands for the record only while it
    // is lent.
    const plat::LentRecord lent(record);
    if (lent.Handle() == 0) return plat::E_OUTOFMEMORY;
    const plat::Variant arguments[] = {Long(static_cast<int32_t>(lent.Handle()))};
    return dispatch_->Invoke(id, kLocale, plat::DISPATCH_METHOD, arguments, nullptr);
}

std::optional<int32_t> CHtmlControlDriver::IdOf(std::u16string_view name) {
    if (!dispatch_) return std::nullopt;
    std::u16string wide;
    try {
        wide = name;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const char16_t* names[] = {wide.c_str()};
    int32_t ids[] = {plat::DISPID_UNKNOWN};
    if (dispatch_->GetIDsOfNames(names, kLocale, ids) != plat::S_OK || ids[0] == plat::DISPID_UNKNOWN) return std::nullopt;
    return ids[0];
}

plat::HRESULT CHtmlControlDriver::PutByName(std::u16string_view name, plat::Variant value) {
    const auto id = IdOf(name);
    // S_FALSE is a success code, so a caller that tests with Failed does not notice an unknown
    // name; it has to compare the value.
    return id ? Put(*id, std::move(value)) : plat::S_FALSE;
}

plat::HRESULT CHtmlControlDriver::SetTextByName(std::u16string_view name, std::u16string_view text) {
    const auto id = IdOf(name);
    return id ? SetText(*id, text) : plat::S_FALSE;
}

plat::HRESULT CHtmlControlDriver::SetLongByName(std::u16string_view name, int32_t value) {
    return PutByName(name, Long(value));
}

plat::HRESULT CHtmlControlDriver::SetBoolByName(std::u16string_view name, bool value) {
    return PutByName(name, plat::Variant{plat::VT_BOOL, value ? -1 : 0, {}, {}});
}

std::u16string CHtmlControlDriver::GetTextByName(std::u16string_view name) {
    std::u16string text;
    // GetText clears the text before anything else, so a failed get and an unknown name both give
    // the empty text.
    if (const auto id = IdOf(name)) static_cast<void>(GetText(*id, text));
    return text;
}

}  // namespace vlk

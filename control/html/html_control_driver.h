#pragma once
// The dispatch driver of one HTML control (picture, movie, applet, plug-in, marquee): property
// gets and puts by member id or by name, and the method calls that hand the control a record.
// The driver holds the control's dispatch interface and releases it with itself.
//
// A record passed to a method is lent for the call under a 32-bit handle (lent_records.h),
// which travels as the call's one VT_I4 argument: an address does not fit 32 bits here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/connection_interfaces.h"
#include "platform/com/hresult.h"

namespace vlk {

// Member ids of the controls.
namespace html_member {
inline constexpr int32_t kFile = 1;        // plug-in and Java: the local file
inline constexpr int32_t kAppletText = 2;  // Java: the applet's second text
inline constexpr int32_t kPlugInTake = 3, kPlugInFill = 4;
inline constexpr int32_t kJavaTake = 8, kJavaFill = 9;
// Marquee: behaviour, direction, properties 3-5 (from the record's words at 24, 16 and 20), the text.
inline constexpr int32_t kMarqueeBehaviour = 1, kMarqueeDirection = 2, kMarqueeThird = 3, kMarqueeFourth = 4,
                         kMarqueeFifth = 5, kMarqueeText = 6;
inline constexpr int32_t kBackColor = -501, kForeColor = -513;
}  // namespace html_member

class CHtmlControlDriver {
public:
    // The locale of the name look-ups: the system default.
    static constexpr uint32_t kLocale = 0x0800;

    explicit CHtmlControlDriver(plat::ComPtr<plat::IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}
    bool IsAttached() const { return static_cast<bool>(dispatch_); }

    // ---- by member id: the control's answer (E_POINTER without a control) ----
    [[nodiscard]] plat::HRESULT SetText(int32_t id, std::u16string_view text);
    [[nodiscard]] plat::HRESULT SetLong(int32_t id, int32_t value);
    [[nodiscard]] plat::HRESULT SetBool(int32_t id, bool value);
    // The value converted to the type; a text property that gives another type fails with
    // DISP_E_TYPEMISMATCH (out left empty).
    [[nodiscard]] plat::HRESULT GetText(int32_t id, std::u16string& out);
    [[nodiscard]] plat::HRESULT GetLong(int32_t id, int32_t& out);
    // A method with the record as its one argument, no result.
    [[nodiscard]] plat::HRESULT CallWithRecord(int32_t id, std::span<uint8_t> record);

    // ---- by name: a name the control does not know sets nothing (S_FALSE) ----
    // The member id of a name; nothing when the control does not know it.
    [[nodiscard]] std::optional<int32_t> IdOf(std::u16string_view name);
    [[nodiscard]] plat::HRESULT SetTextByName(std::u16string_view name, std::u16string_view text);
    [[nodiscard]] plat::HRESULT SetLongByName(std::u16string_view name, int32_t value);
    [[nodiscard]] plat::HRESULT SetBoolByName(std::u16string_view name, bool value);
    // The empty text when the name is not known or the get fails.
    [[nodiscard]] std::u16string GetTextByName(std::u16string_view name);

private:
    plat::HRESULT Put(int32_t id, plat::Variant value);
    plat::HRESULT PutByName(std::u16string_view name, plat::Variant value);

    plat::ComPtr<plat::IDispatch> dispatch_;
};

}  // namespace vlk

#pragma once
// The object of the field at the caret (interface ICurrentField), which the current-character
// object's Field hands out. It keeps no position: each call looks at the caret. The properties
// of the six typed field kinds hand out a new object of their kind (current_field_objects.h)
// when the field the caret stands for is of that kind, and keep it until the next such read;
// RelWidth is the width of the typed field at the caret.

#include <array>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/fields/field_handler.h"
#include "platform/com/unknown.h"

namespace vlk {

class CVireonControl;

class CCurrentField final : public kelto::CAutomationObject<CCurrentField, CLiveControlDispatchPart<CCurrentField>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_field.members

    explicit CCurrentField(CVireonControl& control) : control_(control), live_(control) {}
    CCurrentField(const CCurrentField&) = delete;
    CCurrentField& operator=(const CCurrentField&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The object of the kind when the field the caret stands for (the innermost one) is a
    // character (49), numeral (50), date (51), time (52), document-information (54) or
    // page-number (53) field; empty otherwise.
    void GetCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumeral(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDocumentInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The width of the innermost typed field at the caret in pitches (its width word x 0.1);
    // -1 (a long) when there is none or its width is absolute. Writing it does nothing.
    void GetRelWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DoNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The slots of the six kinds' objects, in the kinds' order.
    static constexpr uint16_t kFirstKind = CTextFieldHandler::kFirstTypedKind;
    static constexpr size_t kKinds = CTextFieldHandler::kLastTypedKind - CTextFieldHandler::kFirstTypedKind + 1;
    // Whether the field the caret stands for is of the kind.
    bool HasFieldAtCaret(uint16_t kind) const;
    template <class Child>
    void HandOut(uint16_t kind, kelto::CMacroValue& result);

    CVireonControl& control_;
    CLiveControlRef live_;
    std::array<plat::ComPtr<kelto::CDispatchPart>, kKinds> children_;
};

}  // namespace vlk

#pragma once
// The current-character object (interface ICurrentCharacter) of a control's document: it keeps
// no position and answers for the caret at the moment of each call. Made once by the document
// object on the first read of its CurrentCharacter and kept for the document object's life.
// Style hands out the character style object bound to the caret, made on the first read and
// the same object on every later one. Field hands out a new field object (current_field.h), and
// each of the item properties a new object of its item (current_item_objects.h), at each read
// that finds such an item at the caret, and keeps it until the next such read. EvenlySpacing
// answers this object itself when an evenly spaced run stands at the caret.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

#include <cstdint>

namespace vlk {

class CCharStyle;
class CVireonControl;

class CCurrentCharacter final
    : public kelto::CAutomationObject<CCurrentCharacter, CLiveControlDispatchPart<CCurrentCharacter>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_character.members

    explicit CCurrentCharacter(CVireonControl& control) : control_(control), live_(control) {}
    // The style object a client still holds forgets this object as its parent.
    ~CCurrentCharacter() override;
    CCurrentCharacter(const CCurrentCharacter&) = delete;
    CCurrentCharacter& operator=(const CCurrentCharacter&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's IVLKelto object; empty when it has none.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The character style object of the caret; empty when it cannot be made.
    void GetStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The field object, when a typed field of kinds 49 to 53, or 54 unless the document hides
    // its information (xvlQAM), stands at the caret; empty otherwise.
    void GetField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The object of the item of the property's kind at the caret (a footnote: its mark, 14, or
    // its note, 15); empty when none stands there.
    void GetNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReferNumbering(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReferPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFootnote(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeader(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVariableSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndexEntry(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // Whether one of the fields the caret stands for, innermost first, is of a kind the test
    // takes and is not one made at a position (attribute bit 24).
    template <class Takes>
    bool HasItemAtCaret(Takes takes) const;
    // The child of the slot handed out when an item of the kind stands at the caret.
    template <class Child>
    void HandOutItem(uint16_t kind, plat::ComPtr<kelto::CDispatchPart>& slot, kelto::CMacroValue& result);

    CVireonControl& control_;
    CLiveControlRef live_;
    CCharStyle* style_ = nullptr;                 // held through styleRef_
    plat::ComPtr<kelto::CDispatchPart> styleRef_;
    plat::ComPtr<kelto::CDispatchPart> field_;
    plat::ComPtr<kelto::CDispatchPart> leader_;
    plat::ComPtr<kelto::CDispatchPart> variableSpace_;
    plat::ComPtr<kelto::CDispatchPart> ruby_;
    plat::ComPtr<kelto::CDispatchPart> indexEntry_;
    plat::ComPtr<kelto::CDispatchPart> numbering_;
    plat::ComPtr<kelto::CDispatchPart> referNumbering_;
    plat::ComPtr<kelto::CDispatchPart> referPage_;
    plat::ComPtr<kelto::CDispatchPart> footnote_;
};

}  // namespace vlk

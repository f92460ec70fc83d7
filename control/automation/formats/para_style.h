#pragma once
// The paragraph style object (interface IParagrapghStyle): reads and changes the paragraph
// attributes of the caret's paragraph group through the paragraph attribute commands, one undo
// step a write. It keeps no attribute data; a kept object whose control is gone answers Empty.
// CharStyle hands out the character style object of its paragraphs (the paragraph form), made on
// the first read and the same object on every later one.

#include <cstdint>
#include <optional>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CVireonControl;
struct ParaStyleRow;

class CParaStyle final : public kelto::CAutomationObject<CParaStyle, CLiveControlDispatchPart<CParaStyle>> {
public:
    static const kelto::MemberTableDesc kMembers;

    // The caret form: parent is the creating object's dispatch part (not referenced; the creator
    // clears it with DetachParent before it goes).
    CParaStyle(CVireonControl& control, kelto::CDispatchPart* parent);
    CParaStyle(const CParaStyle&) = delete;
    CParaStyle& operator=(const CParaStyle&) = delete;

    void DetachParent() { parent_ = nullptr; }
    bool IsControlLive() const { return live_.IsLive(); }

    // ---- IParagrapghStyle ----
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The creating object; Empty once it let go.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The members whose reads give Empty and whose writes change nothing.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBasePosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBasePosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetChainedLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChainedLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetContentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutContentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineEndType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineEndType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The common read and write of the attribute properties, given the property's row.
    void ReadAttribute(const ParaStyleRow& row, kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void WriteAttribute(const ParaStyleRow& row, kelto::CMacroArgs& args);
    // A write's Mode: 1 when omitted; none when it is not of an integer type.
    static std::optional<int32_t> PutMode(const kelto::CMacroArgs& args);
    void StoreUndoStep();
    // The edit root object of the control; null when it is gone.
    CEditPublic* Edit() const;

    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* parent_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> charStyle_;
};

}  // namespace vlk

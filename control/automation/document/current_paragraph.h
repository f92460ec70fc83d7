#pragma once
// The current-paragraph object (interface ICurrentParagraph) of a control's document: it keeps
// no position and answers for the caret's paragraph at the moment of each call. Made once by the
// document object on the first read of its CurrentParagraph and kept for the document object's
// life. Style hands out the paragraph style object of the caret, made on the first read and the
// same object on every later one; the rank members work through the outline-rank operations.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CParaStyle;
class CVireonControl;

class CCurrentParagraph final
    : public kelto::CAutomationObject<CCurrentParagraph, CLiveControlDispatchPart<CCurrentParagraph>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_paragraph.members

    explicit CCurrentParagraph(CVireonControl& control) : control_(control), live_(control) {}
    // The style object a client still holds forgets this object as its parent.
    ~CCurrentParagraph() override;
    CCurrentParagraph(const CCurrentParagraph&) = delete;
    CCurrentParagraph& operator=(const CCurrentParagraph&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's IVLKelto object; empty when it has none.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The paragraph style object of the caret; empty when it cannot be made.
    void GetStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The outline rank of the caret's paragraph (0 none; -1 when it cannot be read, as outside
    // the body text); setting it to 0 clears it, a rank outside the style sheet's ranks or a
    // caret outside the body changes nothing and beeps. RankUp and RankDown step it: 0 when
    // done, else a beep and -1. Each change is an undo step.
    void GetRank(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRank(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RankUp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RankDown(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
    CParaStyle* style_ = nullptr;  // held through styleRef_
    plat::ComPtr<kelto::CDispatchPart> styleRef_;
};

}  // namespace vlk

#pragma once
// The footnote format of the document (IFootnoteFormat): the format string, the style of a
// footnote's mark in the text and the style of its number in the footnote area. The object holds
// no copy: every member reads the document's footnote settings afresh (made on first use) and
// every change is written there and then applied to the footnotes. The document object makes it
// on first read and keeps it; it answers nothing once its control has gone.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CFootnoteManager;
class CVireonControl;

class CFootnoteFormat final
    : public kelto::CAutomationObject<CFootnoteFormat, CLiveControlDispatchPart<CFootnoteFormat>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from footnote_format.members

    explicit CFootnoteFormat(CVireonControl& control) : live_(control) {}

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The style of the mark in the text and of the number in the footnote area. A put of one of
    // the two standard footnote style names makes those styles first; a put of any other name
    // that no style has changes nothing.
    void GetStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleSheetNameInFootnote(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleSheetNameInFootnote(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Value (MagicNumber) = [format, style name, style name in the footnote area]: all set (a
    // style no style sheet entry has becomes the standard footnote style of its place);
    // MagicNumber 7 also brings the fields up to date. Arrays of another length change nothing;
    // the read answers nothing.
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CFootnoteManager* Settings();
    void PutStyleName(kelto::CMacroArgs& args, bool inFootnote);

    CLiveControlRef live_;
};

}  // namespace vlk

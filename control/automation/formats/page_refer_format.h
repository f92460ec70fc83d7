#pragma once
// The page-reference format of the document (IPageReferFormat): the format string and the style
// of the page number a page reference shows. The object holds no copy: every member reads the
// document's page-reference settings afresh (made on first use) and every change is written
// there and then applied to the page references of the caret's text. The document object makes
// it on first read and keeps it; it answers nothing once its control has gone.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CPageRefManager;
class CVireonControl;

class CPageReferFormat final
    : public kelto::CAutomationObject<CPageReferFormat, CLiveControlDispatchPart<CPageReferFormat>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_refer_format.members

    explicit CPageReferFormat(CVireonControl& control) : live_(control) {}

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A put of a name no style has changes nothing.
    void GetStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Value (MagicNumber) = [format, style name]: both set (a style no style sheet entry has
    // becomes "標準"); MagicNumber 7 also brings the fields up to date. Arrays of another length
    // change nothing; the read answers nothing.
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // True: the settings are made when missing.
    void GetInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CPageRefManager* Settings();

    CLiveControlRef live_;
};

}  // namespace vlk

#pragma once
// The numbering formats of the document (INumberingFormats) and one item per level
// (INumberingFormat): each level's format string, parent level and result style, and the style
// of numbering references. The objects hold no copy: every member reads the document's
// numbering settings afresh (made on first use) and every change is written there and then
// applied to the numbering fields of the caret's text. The items work on the numbering format
// of the caret's text, the collection's Value on the body's.
//
// The document object makes the collection on first read and keeps it; the collection makes a
// level's item on its first Item and keeps it, so that every Item of a level gives one object.
// Both answer nothing once their control has gone.

#include <array>
#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/links/numbering_format.h"
#include "platform/com/unknown.h"

namespace vlk {

class CNumberingSettings;
class CVireonControl;

class CNumberingFormat final
    : public kelto::CAutomationObject<CNumberingFormat, CLiveControlDispatchPart<CNumberingFormat>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from numbering_format.members

    CNumberingFormat(CVireonControl& control, int16_t level) : live_(control), level_(level) {}

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The level's format string; a put of another string that parses whole stores it.
    void GetFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The parent level from 1, -1 for none; a put of 0 or -1 stores none. A parent that would
    // make the level its own ancestor changes nothing.
    void GetParentNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParentNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The style of the level's result text; a put of a name no style has changes nothing.
    void GetStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The settings with the caret's text's format current; null without a document.
    CNumberingSettings* CaretSettings();

    CLiveControlRef live_;
    int16_t level_;
};

class CNumberingFormats final
    : public kelto::CAutomationObject<CNumberingFormats, CLiveControlDispatchPart<CNumberingFormats>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from numbering_formats.members

    explicit CNumberingFormats(CVireonControl& control) : live_(control) {}

    bool IsControlLive() const { return live_.IsLive(); }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The number of levels of the current numbering format.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add and Delete take their arguments and do nothing; Add answers nothing.
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a byte, short or long from 1 to Count gives that level's item; anything else
    // nothing.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The items made so far, from the first level up to the first not made.
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The style of numbering references; a put of a name no style has changes nothing.
    void GetReferStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutReferStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Value (MagicNumber) = array of [format, parent number, style name] per level from the first:
    // the body's levels set (elements of fewer than three values skipped; a style no style sheet
    // entry has becomes "標準"); MagicNumber 7 also brings the fields up to date. The read answers
    // nothing.
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 .. Count; other values are ignored.
    void GetCurrentIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCurrentIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // True: the settings are made when missing.
    void GetInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CNumberingSettings* Settings();

    CLiveControlRef live_;
    int16_t currentIndex_ = 1;
    std::array<plat::ComPtr<kelto::CDispatchPart>, kNumberingLevels> items_{};
};

}  // namespace vlk

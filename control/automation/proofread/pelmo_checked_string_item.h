#pragma once
// One finding of the proofreading engine (interface IPelmoCheckedStringItem): its document span,
// kept in the interface's tracked ranges so that edits elsewhere move it along, and the context
// before and after it as it was captured. The host lists it (area, page, paragraph, context) and
// acts on it later: shows it, replaces it, gives it a ruby. A span whose text was deleted (end
// -1) refuses every document operation quietly.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/automation/proofread/pelmo_tracked_ranges.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CIPelmoIf;
class CPelmoDocActions;
class CPelmoItemArray;
class CVireonControl;

class CPelmoCheckedStringItem final
    : public kelto::CAutomationObject<CPelmoCheckedStringItem, CLiveControlDispatchPart<CPelmoCheckedStringItem>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pelmo_checked_string_item.members

    CPelmoCheckedStringItem(CVireonControl& control, CPelmoItemArray& array);
    ~CPelmoCheckedStringItem() override;
    CPelmoCheckedStringItem(const CPelmoCheckedStringItem&) = delete;
    CPelmoCheckedStringItem& operator=(const CPelmoCheckedStringItem&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // ---- IPelmoCheckedStringItem ----
    // The span's area: 0 body, 1 footnote area, 2 header or footer, 3 layout box; -1 otherwise.
    void GetTargetNo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The page (from 1) of the paragraph that holds the span's start.
    void GetPageNo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The paragraph (from 1) that holds the span's start: within its page in the body, within
    // the whole text elsewhere.
    void GetLineNo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReplacability(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The context strings, the text walk's placeholders (U+0015) shown as spaces.
    void GetPrecedingString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFollowingString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHighlight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHighlight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Jump (Left, Top, Width, Height): shows the span highlighted with the caret on it.
    void CallJump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReplace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallIsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Takes the span and both context strings; the span is tracked from the first fill on.
    void Fill(const CPelmoTextRange& range, std::u16string_view preceding, std::u16string_view following);
    // The array let go of the item: it keeps its strings and its span but no longer reaches the
    // interface.
    void Detach();
    // Redraws the span's paragraphs once after a replacement made while it was not highlighted.
    void Redraw();

    const CPelmoTextRange& GetRange() const { return range_; }
    bool IsRegistered() const { return tracking_.IsRegistered(); }
    bool IsHighlighted() const { return highlight_; }
    bool NeedsRedraw() const { return redrawAfterReplace_; }
    const std::u16string& GetPreceding() const { return preceding_; }
    const std::u16string& GetFollowing() const { return following_; }
    // Replaces the span by the text, keeping the highlight as it was; false (nothing done) for
    // a span whose text went or a replacement the document refuses.
    [[nodiscard]] bool Replace(std::u16string_view text);

private:
    CIPelmoIf* Interface() const;
    CPelmoDocActions* DocActions() const;
    bool IsEndHidden() const;
    void ShowHighlight();
    void HideHighlight();

    CVireonControl& control_;
    CLiveControlRef live_;
    CPelmoItemArray* array_;  // null once the array let go of the item
    CPelmoTextRange range_;
    std::u16string preceding_;
    std::u16string following_;
    CPelmoRangeRegistration tracking_;
    bool highlight_ = false;
    bool redrawAfterReplace_ = false;
};

}  // namespace vlk

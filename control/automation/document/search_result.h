#pragma once
// The document's search result object (interface ISearchResult): the state of the last search,
// select-all or replacement (control/find/search_result_state.h), read by the host, and the
// actions on the stored hit: Jump selects it or places the caret at it, Select confirms a
// selection, ReplaceString replaces it. Made by the document object on first use and kept for its
// life; every search operation writes into its State().

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/find/search_result_state.h"

namespace vlk {

class CVireonControl;

class CSrhResult final : public kelto::CAutomationObject<CSrhResult, CLiveControlDispatchPart<CSrhResult>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from search_result.members

    explicit CSrhResult(CVireonControl& control) : control_(control), live_(control) {}
    CSrhResult(const CSrhResult&) = delete;
    CSrhResult& operator=(const CSrhResult&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    CSearchResultState& State() { return state_; }

    // Jump (Hilite, Left, Top, Width, Height): Hilite 0 places the caret at the hit, 1 selects
    // it, 2 selects it or the matched item's text, 3 places the caret, 4 places it at the first
    // item of the hit; one argument or five (the rectangle to keep clear), else 0x1010001.
    int32_t Jump(const kelto::CMacroArgs& args);
    // Replaces the stored hit by the expanded template: 0; 0x1010001 without a hit; 0x1010640
    // when the span holds an in-text item; 0x1010641 when it cannot be replaced otherwise (also
    // when the text there is no longer the text that was found).
    int32_t ReplaceString(const kelto::CMacroArgs& args);
    // ReplaceStyle (Size ... BasePos): the 32 character attributes on the stored hit. 0 done
    // (ReplaceCount 1, the hit kept); 0x1010001 without a found hit or when the attributes
    // cannot be put; 0x1010641 when the hit holds correction items.
    int32_t ReplaceStyle(const kelto::CMacroArgs& args);
    // Confirms the selection: the caret's range ends and xvlRangeStatusChanged (1, 2) is fired.
    int32_t Select();

    void GetString1(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetString2(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetString3(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStringStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStringStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSearchKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartTdp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndTdp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetErrorPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReplaceCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSelect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReplaceString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReplaceStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
    CSearchResultState state_;
};

}  // namespace vlk

#pragma once
// The control's objects as the ruby and evenly spacing commands reach them. One
// CRubyDocumentFixture stands for "Ranges", each range, "Edit", "Document", its current character,
// search result and "Cursor", "Window", "Panes" and the application with its "WorkPlace"; a
// CRubyPartFixture for the ruby at the cursor and another for the rectangle unit. Their calls go
// to RecorderLog() (styled_ranges_fixture.h), in order with the procedures': "item N",
// "release", "executable? N", "set ruby ARGS", "cancel ruby", "cancel spacing", "manager",
// "undo N", "dispel", "revolve", "redraw N", "search TEXT N", "jump ARGS", "select",
// "cursor to ARGS", "clear marks" (which starts the search over); the ruby's puts "put NAME V", the unit's "reflect" and
// "delete". CRubyProceduresFixture answers the procedures of ruby_procedures_fixture.members,
// logging "check CODE INDEX", "advanced?", "status N", "point ARGS", "help N", "grayout N",
// "ungrayout N", "rect command N", "function N", "guidance TEXT", "rect ui N", "rect object",
// "query result N", "change rect KIND", "wait cursor", "last error", "error CODE",
// "hide right", "exist range?", "box CODE", "question CODE", "report CODE ARGS".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CRubyPartFixture : public kelto::CAutomationObject<CRubyPartFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSearched(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Reflect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::u16string text = u"かんじ";
    bool evenlySpacing = false;
    int32_t position = 1;
    bool searched = false;
    // The unit's widths; none reads as empty.
    std::optional<double> relWidth;
    std::optional<double> absWidth;
};

class CRubyDocumentFixture : public kelto::CAutomationObject<CRubyDocumentFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CreateEvenlySpacingManager(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Dispel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRevolve(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetScreenType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPickOutContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelectListLevel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Jump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Select(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CursorJump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ClearRubyFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // One occurrence of the searched text: whether a ruby stands there and carries the mark.
    struct Occurrence {
        bool ruby = false;
        bool searched = false;
    };

    int32_t count = 1;
    int32_t refusal = 0;
    // Reads of Ruby and EvenlySpacing that answer nothing before the object turns up (-1: never).
    int32_t rubyAfter = 0;
    int32_t spacingAfter = 0;
    bool managerMade = true;
    // SetRuby's and CancelRuby's answers (the document's SetRuby answers the count as a long).
    int32_t setRubyAnswer = 1;
    bool cancelRubyAnswer = true;
    int32_t screenType = 1;
    int32_t restrictedView = 0;
    // The search walks these occurrences; a search after the last finds nothing. `repeatAt`: the
    // search that finds the occurrence before it again (-1: none).
    std::vector<Occurrence> occurrences;
    int32_t repeatAt = -1;
    // Runs inside Revolve: what the user does in the width mode.
    std::function<void()> duringRevolve;
    CRubyPartFixture* ruby = new CRubyPartFixture;
    CRubyPartFixture* unit = new CRubyPartFixture;

private:
    bool ObjectTurnsUp(int32_t& after);

    plat::ComPtr<kelto::CDispatchPart> rubyPart_ = kelto::AdoptDispatch(ruby);
    plat::ComPtr<kelto::CDispatchPart> unitPart_ = kelto::AdoptDispatch(unit);
    int32_t found_ = -1;
    int32_t searches_ = 0;
};

class CRubyProceduresFixture : public kelto::CAutomationObject<CRubyProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// The procedures' answers, back to their defaults by ResetRubyProcedures(): the refusal of
// CheckRange for a range index (none: 0), the advanced-range flag, XVLTLPOINTQQ's and
// QueryMsgBox's answers in turn (then 0 and 4), GETRECTUI, ExistRange, the edition.
struct RubyProcedureAnswers {
    std::vector<int32_t> refusingRanges;
    int32_t refusalCode = 0x1010FA0;
    bool advanced = false;
    std::vector<int32_t> points;
    std::vector<int32_t> questions;
    bool rectUI = false;
    bool existRange = false;
    int32_t edition = 1;
    // The range commands' hooks: the direct query's answers in turn (then 0), the shortcut flag.
    std::vector<int32_t> directQueries;
    bool shortcut = false;
};
RubyProcedureAnswers& RubyAnswers();
void ResetRubyProcedures();
// The range commands' hooks over these answers, logging "direct ranges ARGS", "range N",
// "shortcut?".
void InstallRangeHookFakes();

void CheckRangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetAdvancedRangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetCommandStatusFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PointQueryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StopClearHelpIdFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetGrayoutModeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ResetGrayoutModeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectCommandFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFunctionModeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectUIFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectObjectFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRectUIFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetQueryResultFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeRectFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetWaitCursorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LastErrorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ErrorMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideRightFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExistRangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetMyProcessFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void QueryMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GuidanceMsgBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test

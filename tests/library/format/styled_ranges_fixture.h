#pragma once
// The host's "Ranges" as the format commands walk it: a collection of `count` ranges, each the
// object itself with the `Unit` `unit`, whose `CharStyle` and `Paragraph` are the object itself
// again. It also
// stands in for "Window" (`NeutralMode`, `AutoRedraw`), "Cursor" (`AsSelectRange`) and
// "StatusBar" (`SetFunctionKeyCaption`, logged as "captions ARGS") and "Document" (its
// `CurrentParagraph` and that one's `Style` are the object itself). Every
// change is written to a log: "NAME V" for the lump, the window's puts and `IsExecutable`
// (which answers the next of `refusals`, else `refusal`), "whole V" for `WholeLineSpacing`, and ConvertCode; for the styles, with the range's index before it, "put NAME ARGS",
// "set P=V ...", "cancel P=V ...", "para-set P=V ..." and "para-cancel P=V ..." (the given arguments by position, booleans and numbers as
// longs). The procedures that the commands call by name are in CRecorderProceduresFixture.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CStyledRangesFixture : public kelto::CAutomationObject<CStyledRangesFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBold(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutItalic(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUpperLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStrikeThrough(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRotateAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 3.7 (mm); with an argument (the own-value test) false.
    void GetCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetFunctionKeyCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void WholeLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Logged as "N convert A1 ... A6" (the six arguments, "-" for an empty one); range
    // `convertFailing` answers `convertRefusal`, the others 0.
    void ConvertCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t count = 1;
    int32_t current = 0;
    int32_t refusal = 0;
    std::vector<int32_t> refusals;
    int32_t unit = 1;
    bool selection = false;
    int32_t convertFailing = 0;
    int32_t convertRefusal = 0;
    std::vector<std::u16string> log;

private:
    void LogPut(const char* name, const kelto::CMacroArgs& args);
    void LogArguments(const char* what, const kelto::CMacroArgs& args);
};

// The procedures the format commands call by name, written to RecorderLog(): "wait N",
// "hide wait", "record C k=V ..." (ISRECORDING answers SetRecording's), "history NAME",
// "hide history", "ranges A1 A2 ..." (PluralRangeQ's given arguments; it answers the next of
// SetRangeAnswers, else 0), "end ranges N", "empty?" (answers SetEmptyRange's), "dialog NAME"
// (answers the next of SetDialogAnswers, else 0), "repeat NAME=VALUE", "keys MODE PROC",
// "error CODE", "unit N" (SetRangeUnit; GetRangeUnit answers it), "saved E1 E2 E11"
// (SetDialogData's element 3), "key table N", "library N", "fetch N".
class CRecorderProceduresFixture : public kelto::CAutomationObject<CRecorderProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
std::vector<std::u16string>& RecorderLog();
void SetRecording(bool on);
void SetRangeAnswers(const std::vector<int32_t>& answers);
void SetEmptyRange(bool empty);
void SetDialogAnswers(const std::vector<int32_t>& answers);
void DisplayComHistoryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideComHistoryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PluralRangeQFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PluralRangeEndFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExistEmptyRangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenDialogFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StoreRepeatCommandFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeyTableAssignExFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ErrorMsgBoxExFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// "__ReplaceCharAttr" answers its argument; "Round" rounds to the given decimals.
void ReplaceCharAttrFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RoundFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRangeUnitFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRangeUnitFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LoadCommandLibraryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetButtonOfAttFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeyTableAssignFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayWaitGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideWaitGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsRecordingFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test

#pragma once
// The host's "Ranges" as the format commands walk it: a collection of `count` ranges, each the
// object itself, whose `CharStyle` is the object itself again. Every style change is written to
// a log: "Bold V", "Italic V", "put NAME MODE V", "set P=V ...", "cancel P=V ..." (the given
// arguments by position, booleans and numbers as longs), with the range's index before it.
// The procedures that the commands call by name are in CRecorderProceduresFixture.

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
    void SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t count = 1;
    int32_t current = 0;
    std::vector<std::u16string> log;

private:
    void LogPut(const char* name, const kelto::CMacroArgs& args);
    void LogArguments(const char* what, const kelto::CMacroArgs& args);
};

// "DisplayWaitGuidance", "HideWaitGuidance", "ISRECORDING" (answers `recording`) and
// "RECORDMACRO", written to RecorderLog(): "wait N", "hide wait", "record C k=V ...".
class CRecorderProceduresFixture : public kelto::CAutomationObject<CRecorderProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
std::vector<std::u16string>& RecorderLog();
void SetRecording(bool on);
void DisplayWaitGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideWaitGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsRecordingFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test

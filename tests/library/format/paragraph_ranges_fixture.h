#pragma once
// The host's objects as the paragraph, column and copy commands reach them, in one object: the
// collection "Ranges" of `count` ranges (Item makes range k the current one, Count makes the
// collection current again), each range its own "Paragraph", "CharStyle" and "Style"; "Window",
// "Cursor", "Document" (its "CurrentCharacter" and "CurrentParagraph") and "Edit". Every call is
// written to RecorderLog() as "NAME ARGS", range members with the current range's number first
// ("2 Alignment 1"); booleans and numbers as longs, "-" for an empty argument. Also the
// procedures these commands call by name beyond CRecorderProceduresFixture's.

#include <cstdint>
#include <map>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CParagraphRangesFixture : public kelto::CAutomationObject<CParagraphRangesFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The collection answers `refusal`, range k `rangeRefusals[k]` (0 when absent).
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void EndOfRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBasePosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Answers `attributesRead`; the arrays are left as they are.
    void GetAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetFunctionKeyCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t count = 1;
    int32_t current = 0;
    int32_t unit = 1;
    bool selection = false;
    int32_t refusal = 0;
    std::map<int32_t, int32_t> rangeRefusals;
    bool attributesRead = true;

private:
    void LogCall(const char* name, const kelto::CMacroArgs& args, bool ofRange);
};

// The point query's answers, in turn (0 when none is left).
void SetPointAnswers(const std::vector<int32_t>& answers);
// The range unit "GetRangeUnit" answers: the one the user chose in the last range request.
void SetChosenUnit(int32_t unit);

class CParagraphProceduresFixture : public kelto::CAutomationObject<CParagraphProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void ParaPointQueryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ParaForbidChangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ParaWaitCursorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ParaChosenUnitFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ParaLastErrorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// "CnvCharAttrApToDlg" and "CnvParaAttrApToDlg": logged as "convert NAME".
void CharToDialogFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ParaToDialogFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The library's own "ExecuteColumnSet", reached by name as the commands reach it.
void ExecuteColumnSetForward(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test

#pragma once
// The procedures the range-content commands call by name, as fakes that log to ProcedureLog
// (selection_host_fixture.h): the range query ("PluralRange? ARGS", answering the next of
// RangeAnswers, else 0), its end ("PluralRangeEnd N"), the point query ("XVLTLPOINTQQ ARGS",
// answering the next of PointAnswers, else 0), the dialog ("OpenDialog NAME", answering
// DialogAnswer), the recorder ("record N ELEMENTS" with the array's elements), the dialog data
// (kept in StoredDialogData and answered as stored), the wait cursor, the engine's Round and
// the character information shown when a command ends.
// SETRECTINFO is the library's own.

#include <deque>
#include <functional>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/commands/rect_selection_state.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {

class CTransferProceduresFixture : public kelto::CAutomationObject<CTransferProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

std::deque<int32_t>& RangeAnswers();
// Run by the range query's fake before it answers (the ranges the user marks meanwhile).
std::function<void()>& DuringRangeQuery();
std::deque<int32_t>& PointAnswers();
int32_t& DialogAnswer();
kelto::CMacroValue& StoredDialogData();
void ResetTransferFakes();

void PluralRangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PluralRangeEndFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PointQueryFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenDialogFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CreateCursorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RoundFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test

#pragma once
// The procedures the function-mode and window-activation events call by name that belong to
// other parts: fakes that write "NAME ARG ..." to ProcedureLog(), and "FigureStartCheck2", which
// answers `FigureStartAnswer()`. "FigureModeEnd" also re-enters EVENT_FUNCTIONIN(1), as the
// control does when its drawing mode ends.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/commands/function_mode_events.h"
#include "library/commands/help_ids.h"
#include "library/commands/status_guidance.h"

namespace klib::test {

class CActivationProceduresFixture : public kelto::CAutomationObject<CActivationProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

bool& FigureStartAnswer();
void LogProcedureCall(const char* name, const kelto::CMacroArgs& args);

#define KLIB_TEST_NAMED_FAKE(Name) \
    inline void Fake##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedureCall(#Name, args); }
KLIB_TEST_NAMED_FAKE(DISPLAYINFORMATION_STBAR)
KLIB_TEST_NAMED_FAKE(DISPLAYINFORMATION_CMBBX)
KLIB_TEST_NAMED_FAKE(CHANGETBX_SCREENMODE)
KLIB_TEST_NAMED_FAKE(CHANGETBX_SCREENTYPE)
KLIB_TEST_NAMED_FAKE(SETTBXCTRLTABLE_PARASTYLE)
KLIB_TEST_NAMED_FAKE(TOIMAGESCREEN)
KLIB_TEST_NAMED_FAKE(LOADCOMMANDLIBRARY)
KLIB_TEST_NAMED_FAKE(UNLOADCOMMANDLIBRARY)
KLIB_TEST_NAMED_FAKE(ChangeTBXlikeDialog)
KLIB_TEST_NAMED_FAKE(GETFIRSTVALUEOFWKZR)
KLIB_TEST_NAMED_FAKE(OBJFRAMEMAKEDATASETUP)
KLIB_TEST_NAMED_FAKE(GETREGDATA)
KLIB_TEST_NAMED_FAKE(SGMLPRESEARCH)
KLIB_TEST_NAMED_FAKE(SUMMARIZEPRESEARCH)
KLIB_TEST_NAMED_FAKE(KEISENDRAW)
KLIB_TEST_NAMED_FAKE(KEISENLCOPERATION)
KLIB_TEST_NAMED_FAKE(LAYOUTBOXDATASET)
KLIB_TEST_NAMED_FAKE(CHUSHI)
KLIB_TEST_NAMED_FAKE(KIROKU)
#undef KLIB_TEST_NAMED_FAKE

inline void FakeFigureModeEnd(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogProcedureCall("FigureModeEnd", args);
    EventFunctionIn(1);
}
inline void FakeFigureStartCheck2(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedureCall("FigureStartCheck2", args);
    result.SetBool(FigureStartAnswer() ? 1 : 0);
}

}  // namespace klib::test

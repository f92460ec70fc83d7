#pragma once
// The procedures that assigned keys, the ESC menu and the menu loop run by name, written to
// KeyProcedureLog(): "begin", "end" (the operation), "hide info", "show info", "load keys",
// "cid question", "start recording", "macro SCRIPT", "repeat stored N" (the kept repeat
// command's element 1), "procedure queue N" (KeyProcedure, with the work place's queue mode),
// KeyProcedureState() sets what they answer. CFakeHostPart stands in for a key event, logging
// "disposed" when the host is told not to handle the key again, and for the text cursor, logging
// "cursor V" for each put of its `Visible`, and for the window, answering the state's function mode.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

struct KeyProcedureAnswers {
    int32_t escMenuSetting = 1;  // -1: the setting is absent
    int32_t macrosRunning = 0;
    int32_t functionMode = 1;
    bool recording = false;
};
KeyProcedureAnswers& KeyProcedureState();
std::vector<std::u16string>& KeyProcedureLog();

class CKeyProceduresFixture : public kelto::CAutomationObject<CKeyProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

class CFakeHostPart : public kelto::CAutomationObject<CFakeHostPart> {
public:
    static const kelto::MemberTableDesc kMembers;
    void DisposeKeyEvent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

void GetRepeatCommandFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRepeatCommandFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsMacroExecuteFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GeneralOperationFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void BeginOperationFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EndOperationFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideInformationFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayInformationFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LoadKeyTableFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RecordCidQuestionFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StartRecordingFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsRecordingKeyFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RunMacroScriptFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FailingKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test

#pragma once
// The host's work place (APPLICATION.WorkPlace, also the global "WorkPlace"): the floating panel
// of tools beside the document windows, and the host's wait for the user. `Dispel` takes the
// panel away before a file is loaded; this host runs without a display and shows no panel, so
// there is never one to take away. A read of `Revolve` waits until a value is put into it and
// answers that value: headless, the value put last when there is one, else the next answer the
// script queued (ANSWERWAIT), else 0 (the user cancels); each read prints "wait -> N". What the
// user does while the host waits is a script the test queued (ANSWERWAITSCRIPT): the next read
// runs it as a macro first, so that the notices it raises put the answer.
// `QueueMode` 1 holds the host's own queue of commands back while a procedure runs for a key.

#include <cstdint>
#include <optional>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CWorkPlaceObject : public kelto::CAutomationObject<CWorkPlaceObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Dispel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRevolve(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRevolve(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetQueueMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutQueueMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // How the input method behaves in the host's dialogs, kept as set (0 until start-up sets it).
    void GetDialogIme(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDialogIme(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // LoadSettings(text): the work place takes its settings from the text; Settings answers the
    // text loaded last ("" before start-up loads one).
    void LoadSettings(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSettings(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DialogUnit(3): the horizontal dialog unit in pixels (8); DialogUnit(4): the vertical one
    // (16); 0 for any other kind.
    void GetDialogUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string settings_;
    std::optional<int32_t> put_;
    int32_t queueMode_ = 0;
    int32_t dialogIme_ = 0;
};

// ANSWERWAIT(answer): the next wait that nothing answered answers `answer`.
void AnswerWait(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ANSWERWAITSCRIPT(line, ...): the next wait runs these statements, one a line, before it answers.
void AnswerWaitScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost

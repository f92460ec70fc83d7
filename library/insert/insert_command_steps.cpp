/*
 * Wraps calls made by name into steps that the insert commands nest. RunInsertCommand encloses a
 * whole command, InsertAtPointedPlaces repeats within it, RunInsertion shows one insertion's
 * failure so that the loop can go on, and InsertUndoGroup brackets the document calls of that
 * insertion. Both guard classes make their opening call in the constructor and the matching
 * closing call in the destructor.
 */
#include "library/insert/insert_command_steps.h"

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "library/commands/range_selection_state.h"
#include "library/file/macro_value_reading.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

HeldGrayout::HeldGrayout(int32_t id) : id_(id) {
    CallProcedure(u"SetGrayoutMode", nullptr, CMacroArgSpec().SetLong(id_));
}

HeldGrayout::~HeldGrayout() {
    // A failure here gives way to the command's own.
    try {
        CallProcedure(u"ResetGrayoutMode", nullptr, CMacroArgSpec().SetLong(id_));
    } catch (const kelto::CMacroException&) {
        // Destructors are noexcept by default, so a macro exception leaving here would end the
        // program.
        kelto::ResetMacroError();
    }
}

InsertUndoGroup::InsertUndoGroup() : document_(RequiredGlobal(u"Document")) {
    // If this throws, the object was not constructed and its destructor does not run, so no
    // closing call is sent for a group that failed to open.
    RequireMember(CallMethodByName(*document_, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(1)));
}

InsertUndoGroup::~InsertUndoGroup() {
    try {
        static_cast<void>(CallMethodByName(*document_, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0)));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

void RunInsertion(const std::function<void()>& insertion) {
    if (RunReportingHostErrors(insertion)) return;
    CallProcedure(u"ErrorMsgBoxException", nullptr);
}

void RunInsertCommand(const std::function<void()>& steps) {
    RunInsertion(steps);
    // Reached after a failure that was shown as well, since RunInsertion then returns normally.
    HideCommandHistory();
}

int32_t PointForInsertion(int32_t executePointMode, int32_t commandType) {
    SetKeyTableMode(kPointingKeyMode);
    CMacroValue answer;
    CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec(), CMacroArgSpec().SetLong(executePointMode), CMacroArgSpec(),
                  CMacroArgSpec().SetLong(commandType));
    return kelto::Dereferenced(answer).ToLong();
}

void InsertAtPointedPlaces(int32_t commandType, const std::function<void()>& insertOne) {
    int32_t mode = 0;
    // Answers 2, 2, 1 insert three times; 2, 0 inserts once; an answer such as 100 ends the loop
    // without inserting.
    int32_t answer = kPointNone;
    do {
        answer = PointForInsertion(mode, commandType);
        mode = 1;
        if (answer == kPointFixed || answer == kPointFixedGoOn) insertOne();
    } while (answer == kPointFixedGoOn);
}

int32_t LongOfProcedure(const char16_t* name) {
    CMacroValue answer;
    CallProcedure(name, &answer);
    return kelto::Dereferenced(answer).ToLong();
}

void RunWithLong(const char16_t* name, int32_t value) { CallProcedure(name, nullptr, CMacroArgSpec().SetLong(value)); }

void DeleteObjectAtCursor(bool emptyArray) {
    constexpr int32_t kDeleteRecorded = 1194;
    constexpr int32_t kDeleteObjectMode = 2;
    {
        // The inner scope closes the undo group before anything is recorded.
        const InsertUndoGroup group;
        ReleaseMarkedRanges();
        RequireMember(CallMethodByName(*RequiredGlobal(u"Edit"), u"Delete", nullptr, CMacroArgSpec().SetLong(1),
                                       CMacroArgSpec().SetLong(kDeleteObjectMode)));
    }
    if (!IsRecording()) return;
    CMacroValue arguments;
    if (emptyArray) arguments.MakeArray();
    RecordStatement(kDeleteRecorded, arguments);
}

void SetCommandStatus(int32_t status) { RunWithLong(u"SetCommandStatus", status); }

bool ChangeFromShortcut() { return SelectionState().shortcutSelected != 0; }

void ReleaseMarkedRanges() {
    RequireMember(CallMethodByName(*RequiredGlobal(u"Ranges"), u"Release", nullptr, CMacroArgSpec()));
}

void DeleteReferPoint() {
    CMacroValue point;
    ReadMember(*RequiredGlobal(u"Document"), u"ReferPoint", point);
    const plat::ComPtr<kelto::CDispatchPart> held = ObjectOf(point);
    if (held) CallPlainMethod(*held, u"Delete");
}

int32_t LongOr(const CMacroValue& value, int32_t fallback) {
    // Zero is a value and not empty: with fallback 7, an empty value gives 7 and a stored 0 gives
    // 0.
    const CMacroValue& resolved = kelto::Dereferenced(value);
    return kelto::IsEmptyValue(resolved) ? fallback : resolved.ToLong();
}

}  // namespace klib

/*
 * Asks for a number of columns, then for a point, and inserts the columns there. SetColumnsAtPoint
 * runs the dialog and the pointing, then passes the saved dialog data to the procedure
 * "ExecuteColumnSet" by name. The insertion itself runs inside an undo group and is recorded only
 * after it has succeeded. The two command procedures differ just in the dialog they open.
 */
#include "library/format/column_commands.h"

#include <cstdint>
#include <string>
#include <utility>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr const char16_t* kColumnDialogData = u"段組01";
constexpr int32_t kColumnsRecorded = 625;
// The command kind the pointed place is checked for, and the query's confirmed answer.
constexpr int32_t kColumnPointKind = 100;
constexpr int32_t kColumnPointConfirmed = 1;

// Release is called only when something is marked, so a bare caret is left alone.
void ReleaseSelection() {
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    const plat::ComPtr<kelto::CDispatchPart> cursor = RequireGlobal(u"Cursor");
    if (MarkedRangeCount(*ranges, *cursor) == 0) return;
    RequireMember(CallMethodByName(*ranges, u"Release", nullptr, CMacroArgSpec()));
}

int32_t PointForColumns(const std::u16string& name) {
    // The pointing keys are switched on before the query, which runs while the user points. The
    // three leading arguments are passed empty; only the kind and the command name are given.
    SetKeyTableMode(kPointingKeyMode);
    CMacroValue answer;
    CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                  CMacroArgSpec().SetLong(kColumnPointKind), CMacroArgSpec().SetWide(name.c_str()));
    return kelto::Dereferenced(answer).ToLong();
}

// The undo group of the insertion, closed on every way out.
class ColumnUndoGroup {
public:
    // If opening the group raises an error, the object never comes into being and its destructor
    // does not run, so no closing call is made.
    explicit ColumnUndoGroup(plat::ComPtr<kelto::CDispatchPart> document) : document_(std::move(document)) {
        RequireMember(CallMethodByName(*document_, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetLong(1)));
    }
    ~ColumnUndoGroup() {
        // Destructors must not let an exception out: during the unwinding after a failed insertion
        // it would end the process.
        try {
            static_cast<void>(CallMethodByName(*document_, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetLong(0)));
        } catch (...) {
        }
    }
    ColumnUndoGroup(const ColumnUndoGroup&) = delete;
    ColumnUndoGroup& operator=(const ColumnUndoGroup&) = delete;

private:
    plat::ComPtr<kelto::CDispatchPart> document_;
};

}  // namespace

void SetColumnsAtPoint(std::u16string_view commandName, int32_t skipDialog, const char16_t* dialogName) {
    const std::u16string name(commandName);
    RunCommandSteps(
        [&] {
            ShowCommandHistory(name);
            ReleaseSelection();
            // A skipped dialog counts as confirmed, so a repeat takes the same path and still asks
            // for the point.
            const int32_t dialog = skipDialog != 0 ? kDialogConfirmed : OpenDialog(dialogName);
            // A cancel stores a record without a procedure; an answer that is neither cancel nor
            // confirm leaves the record untouched.
            if (dialog == kDialogCancelled) StoreRepeatRecord(name, nullptr);
            if (dialog == kDialogConfirmed) {
                StoreRepeatRecord(name, u"ColumnSet");
                CMacroValue data;
                // Read under this one name whichever dialog was opened, so both column dialogs
                // have to save their values there.
                GetDialogData(kColumnDialogData, data);
                if (PointForColumns(name) == kColumnPointConfirmed) {
                    // The procedure gets its argument by reference, so it is given a separate copy
                    // instead of the data read above.
                    CMacroValue copy;
                    copy.Copy(kelto::Dereferenced(data));
                    CallProcedure(u"ExecuteColumnSet", nullptr, CMacroArgSpec().SetValueRef(&copy));
                }
            }
            HideCommandHistory();
        },
        nullptr, nullptr);
}

void ExecuteColumnSet(const CMacroValue& data) {
    int32_t columns = DialogDataValues(data).Long(1);
    // A count the control's short cannot carry goes as 0, which it refuses, never wrapped.
    if (columns < INT16_MIN || columns > INT16_MAX) columns = 0;
    // Opened before the insertion and closed at the end of the function, after the recording.
    ColumnUndoGroup group(RequireGlobal(u"Document"));
    RequireMember(CallMethodByName(*RequireGlobal(u"Edit"), u"InsertColumns", nullptr, CMacroArgSpec().SetShort(columns)));
    if (IsRecording()) {
        RecordElements record;
        record.Long(1, columns);
        RecordStatement(kColumnsRecorded, record.Array());
    }
}

void ColumnSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetColumnsAtPoint(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong(), u"段組01");
}

void ColumnSet2Procedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetColumnsAtPoint(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong(), u"段組01_2");
}

void ExecuteColumnSetProcedure(kelto::CMacroArgs& args, CMacroValue&) { ExecuteColumnSet(*args.GetItem(0)); }

}  // namespace klib

/*
 * Reaches the macro recorder through procedures called by name, with RecordMark built on
 * RecordStatement.
 */
#include "library/file/macro_recording.h"

#include "library/frame/procedure_call.h"

namespace klib {

bool IsRecording() {
    kelto::CMacroValue recording;
    CallProcedure(u"ISRECORDING", &recording);
    // Exactly 1 counts as recording; any other number does not.
    return kelto::Dereferenced(recording).ToLong() == 1;
}

void RecordStatement(int32_t statement, kelto::CMacroValue& arguments) {
    CallProcedure(u"RECORDMACRO", nullptr, kelto::CMacroArgSpec().SetLong(statement),
                  kelto::CMacroArgSpec().SetValueRef(&arguments));
}

void RecordMark(int32_t mark) {
    // RecordStatement needs an argument array to refer to, even for a mark that has no arguments.
    kelto::CMacroValue empty;
    empty.MakeArray();
    RecordStatement(mark, empty);
}

void IsRecordingProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

}  // namespace klib

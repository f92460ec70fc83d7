/*
 * Reaches the macro recorder by calling its procedures by name. Marks and number lists are packed
 * into a fresh array value, and both pass through the one call that records a statement.
 */
#include "library/frame/macro_recording.h"

#include "common/runtime/macro_array.h"
#include "library/frame/procedure_call.h"

namespace klib {

bool IsRecording() {
    kelto::CMacroValue recording;
    CallProcedure(u"ISRECORDING", &recording);
    return kelto::Dereferenced(recording).ToLong() == 1;
}

void RecordStatement(int32_t statement, kelto::CMacroValue& arguments) {
    CallProcedure(u"RECORDMACRO", nullptr, kelto::CMacroArgSpec().SetLong(statement),
                  kelto::CMacroArgSpec().SetValueRef(&arguments));
}

void RecordMark(int32_t mark) { RecordLongs(mark, {}); }

void RecordLongs(int32_t statement, std::initializer_list<int32_t> items) {
    kelto::CMacroValue arguments;
    arguments.MakeArray();
    // Keys count from 1, so the items 7 and 9 become element 1 = 7 and element 2 = 9; no items
    // leave the empty array a mark needs.
    int32_t key = 1;
    for (const int32_t item : items) arguments.GetArray()->Slot(kelto::MacroArray::Key{key++}).SetLong(item);
    RecordStatement(statement, arguments);
}

}  // namespace klib

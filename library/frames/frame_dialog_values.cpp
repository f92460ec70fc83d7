/*
 * Reads numbers out of a dialog's nested data array and builds the argument array of a recorded
 * statement. Reading goes part first, then item, and falls back to 0 when either is missing.
 */
#include "library/frames/frame_dialog_values.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_recording.h"

namespace klib {

using kelto::CMacroValue;

// The pointer leads into the data or a value it refers to, so it must not be kept after that data
// changes or goes.
const CMacroValue* FrameDialogElement(const CMacroValue& data, int32_t part, int32_t item) {
    const CMacroValue* values = ArrayElement(data, part);
    if (values == nullptr) return nullptr;
    const CMacroValue* element = ArrayElement(*values, item);
    return element != nullptr ? &kelto::Dereferenced(*element) : nullptr;
}

int32_t FrameDialogLong(const CMacroValue& data, int32_t part, int32_t item) {
    const CMacroValue* element = FrameDialogElement(data, part, item);
    return element != nullptr ? element->ToLong() : 0;
}

double FrameDialogNumber(const CMacroValue& data, int32_t part, int32_t item) {
    const CMacroValue* element = FrameDialogElement(data, part, item);
    return element != nullptr ? element->ToDouble() : 0.0;
}

double FrameLengthFactor(int32_t unit) { return unit == 1 ? 0.1 : 0.001; }

// The array has to exist before Slot is used, since Slot goes through GetArray without a test.
RecordedArguments::RecordedArguments() { arguments_.MakeArray(); }

CMacroValue& RecordedArguments::Slot(int32_t item) { return arguments_.GetArray()->Slot(kelto::MacroArray::Key{item}); }

void RecordedArguments::Long(int32_t item, int32_t value) { Slot(item).SetLong(value); }
void RecordedArguments::Number(int32_t item, double value) { Slot(item).SetDouble(value); }
void RecordedArguments::Bool(int32_t item, bool value) { Slot(item).SetBool(value); }

void RecordedArguments::Copy(int32_t item, const CMacroValue* value) {
    if (value != nullptr) Slot(item).Copy(kelto::Dereferenced(*value));
}

void RecordedArguments::RecordAs(int32_t statement) {
    // Tested here and not while filling, so callers can fill the arguments without asking whether
    // a macro is being recorded.
    if (IsRecording()) RecordStatement(statement, arguments_);
}

}  // namespace klib

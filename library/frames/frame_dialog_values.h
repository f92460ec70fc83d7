#pragma once
// What the frame commands read of a dialog's data array ({1: name, 2: kept values, 3: further
// values}): one element by part and item number, a missing one read as empty (0); the length
// factor of a dialog's unit item; and the argument array of a recorded statement.

#include <cstdint>

#include "common/macro_value.h"

namespace klib {

// The dialog data's element (part, item), references followed; null when either is missing.
const kelto::CMacroValue* FrameDialogElement(const kelto::CMacroValue& data, int32_t part, int32_t item);
int32_t FrameDialogLong(const kelto::CMacroValue& data, int32_t part, int32_t item);
double FrameDialogNumber(const kelto::CMacroValue& data, int32_t part, int32_t item);

// A stored length's factor by its unit item: unit 1 keeps tenths, any other unit thousandths.
double FrameLengthFactor(int32_t unit);

// An argument array for a recorded statement: elements set by number, the others left out.
class RecordedArguments {
public:
    RecordedArguments();
    void Long(int32_t item, int32_t value);
    void Number(int32_t item, double value);
    void Bool(int32_t item, bool value);
    // A copy of a dialog element as it stands; nothing for a missing one.
    void Copy(int32_t item, const kelto::CMacroValue* value);
    kelto::CMacroValue& Slot(int32_t item);
    // Records the statement when a macro is being recorded.
    void RecordAs(int32_t statement);

private:
    kelto::CMacroValue arguments_;
};

}  // namespace klib

#pragma once
// The six kinds of field the field dialogs set up (character, numeral, date, time, page number,
// document information), the dialog of each with its values in order, the library's state that
// steers the chain of field dialogs, and the saved data of those dialogs as the field procedures
// read and write it through "GetDialogData" and "SetDialogData".

#include <cstdint>
#include <span>

#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kFieldKindCount = 6;
inline constexpr int32_t kCharacterField = 1;
inline constexpr int32_t kNumeralField = 2;
inline constexpr int32_t kDateField = 3;
inline constexpr int32_t kTimeField = 4;
inline constexpr int32_t kPageNumberField = 5;
inline constexpr int32_t kDocInfoField = 6;

// The kind selection dialog; its value 1 is the kind.
inline constexpr const char16_t* kFieldKindDialog = u"Field01";

// One value of a kind dialog: the control's parameter name (also the property of the current
// field's kind object) and the key of the field parameter array that carries it.
struct FieldParameter {
    const char16_t* name;
    const char16_t* key;
};

struct FieldKind {
    const char16_t* keyword;   // passed to the control's field members
    const char16_t* dialog;    // "Field02" ... "Field08"
    const char16_t* typeName;  // the parameter array's "型"; null for the character kind
    const char16_t* subObject;  // the current field's property of the kind
    const char16_t* label;     // the kind's name in the kind lists
    std::span<const FieldParameter> values;  // the dialog's values from 1
};

// Kind 1 to 6; null for any other number.
const FieldKind* FieldKindOf(int32_t kind);

// The state of the dialog chain: 0 cancelled, 1 confirmed, 10 the kind dialog, 11-16 a kind's
// dialog, 100-106 pointing at a field in the document for the dialog that asked.
struct FieldDialogState {
    int32_t executionMode = 0;
    int32_t insertionEnable = 0;  // whether the kind dialogs offer print-merge insertion
    bool neutralMode = true;      // whether the dialog loop puts the window in neutral mode
    bool modeWritten = false;     // SetFieldExecutionMode was called since the last dialog opened
};
FieldDialogState& FieldState();

// "GetDialogData"({dialog}) into `data`.
void ReadFieldDialog(const char16_t* dialog, kelto::CMacroValue& data);
// A value as a 32-bit number: a boolean, a number or a text that converts; 0 for anything else
// or nothing.
int32_t FieldNumber(const kelto::CMacroValue* value);
// Value k (from 1) of a dialog data's values as FieldNumber reads it.
int32_t FieldDialogLong(const kelto::CMacroValue& data, int32_t k);
// "SetDialogData"({1: dialog, 2: values}).
void SaveFieldDialog(const char16_t* dialog, kelto::CMacroValue& values);
// "Field01" saved with value 1 = kind; the kind it holds (0 when none is readable).
void SaveFieldKind(int32_t kind);
int32_t SavedFieldKind();

}  // namespace klib

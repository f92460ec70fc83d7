/*
 * Holds what the rest of ruled-line mode shares: access to the two objects kept as window
 * properties, the remembered settings, the recording of statements and the reading and writing of
 * dialog data. Dialog data is an array of arrays addressed by element and item; reads tolerate
 * missing entries, while writes create them. SaveKeisenSettings closes the circle by copying the
 * live values of cursor and drawing object back into the stored data, from which the next start
 * fills the object.
 */
#include "library/keisenmode/keisen_mode_objects.h"

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_build.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The control is asked on every call, so the answer can differ from what the window property
// holds.
bool KeisenMakeExists() { return BoolOnGlobal(u"Edit", u"KeisenMakeExist"); }
bool KeisenModifyExists() { return BoolOnGlobal(u"Edit", u"KeisenModifyExist"); }

KeisenObject WindowKeisenObject(const char16_t* property) { return ObjectOnGlobal(u"Window", property); }

void SetWindowKeisenObject(const char16_t* property, const KeisenObject& object) {
    const KeisenObject window = GetGlobalObject(u"Window");
    if (!window) return;
    CMacroValue value;
    // The value takes a reference of its own, so the caller's stays valid. With a null object the
    // value stays empty, and putting it clears the property.
    if (object) value.SetObject(object.Get(), kelto::macro_ref::kAddRef);
    static_cast<void>(PutRefPropertyByName(*window, property, CMacroArgSpec().SetValueRef(&value)));
}

// Delete is called while the property still holds the object; the property is cleared afterwards
// even if there was no object or the call failed.
void DeleteWindowKeisenObject(const char16_t* property) {
    if (const KeisenObject object = WindowKeisenObject(property)) {
        static_cast<void>(CallMethodByName(*object, u"Delete", nullptr));
    }
    SetWindowKeisenObject(property, nullptr);
}

// Zero until an operation has been started or chosen as a default. The integer is allocated once
// and not freed, so the returned reference stays valid until the program ends.
int32_t& KeisenLastOperation() {
    static int32_t* operation = new int32_t(0);
    return *operation;
}

int32_t& KeisenColumnOperationSetting() {
    static int32_t* setting = new int32_t(0);
    return *setting;
}

// The numbers do not follow the order of the operations: 4 and 5 come before 1 to 3. An unknown
// operation gives 0.
int32_t KeisenDrawingStatement(int32_t operation) {
    switch (operation) {
        case 1: return 1679;
        case 2: return 1680;
        case 3: return 1681;
        case 4: return 1677;
        case 5: return 1678;
        default: return 0;
    }
}

// Recorded statements number the column position the other way round: 1 becomes 2, and anything
// else becomes 1.
int32_t RecordedColumnPosition(int32_t position) { return position == 1 ? 2 : 1; }

void RecordKeisenStatement(int32_t statement, std::initializer_list<int32_t> arguments) {
    if (IsRecording()) RecordLongs(statement, arguments);
}

// Records an array in which only the entry `key` is filled, for a statement where a single
// argument changed.
void RecordKeisenArgumentAt(int32_t statement, int32_t key, int32_t value) {
    if (!IsRecording()) return;
    CMacroValue arguments;
    arguments.MakeArray();
    arguments.GetArray()->Slot(kelto::MacroArray::Key{key}).SetLong(value);
    RecordStatement(statement, arguments);
}

// The name of the toolbar depends on the edition, so it is looked up on each call.
void ShowKeisenToolboxGroup(bool show) {
    CMacroValue name;
    SetTextValue(name, RuledLineToolBarName(EditionIndex()));
    CallProcedure(u"SETTOOLBOXDISPLAY", nullptr, CMacroArgSpec().SetValueRef(&name), CMacroArgSpec().SetBool(show ? 1 : 0));
}

void SetToolButton(int32_t id, bool pressed) {
    CallProcedure(u"CHANGETBXCTRLTABLE_BMPBTN", nullptr, CMacroArgSpec().SetLong(id),
                  CMacroArgSpec().SetBool(pressed ? 1 : 0));
}

namespace {

// Null when either the element or the item within it is missing.
const CMacroValue* DialogDataItem(const CMacroValue& data, int32_t element, int32_t item) {
    const CMacroValue* values = ArrayElement(data, element);
    return values ? ArrayElement(*values, item) : nullptr;
}

}  // namespace

// A missing entry reads as 0; where 0 and "not set" must be told apart, DialogDataEmpty is the
// test.
int32_t DialogDataLong(const CMacroValue& data, int32_t element, int32_t item) {
    const CMacroValue* value = DialogDataItem(data, element, item);
    return value ? kelto::Dereferenced(*value).ToLong() : 0;
}

bool DialogDataEmpty(const CMacroValue& data, int32_t element, int32_t item) {
    const CMacroValue* value = DialogDataItem(data, element, item);
    return !value || kelto::Dereferenced(*value).GetType() == kelto::macro_type::kEmpty;
}

// Returns a writable slot, creating both array levels as needed. A value that is not an array at
// either level is replaced by a new array, so its former content is lost. The cast is needed
// because the write must reach the variable that `data` refers to.
CMacroValue& DialogDataSlot(CMacroValue& data, int32_t element, int32_t item) {
    CMacroValue& resolved = const_cast<CMacroValue&>(kelto::Dereferenced(data));
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) resolved.MakeArray();
    CMacroValue& values = resolved.GetArray()->Slot(kelto::MacroArray::Key{element});
    if (values.GetType() != kelto::macro_type::kArray || !values.GetArray()) values.MakeArray();
    return values.GetArray()->Slot(kelto::MacroArray::Key{item});
}

void PutDialogDataLong(CMacroValue& data, int32_t element, int32_t item, int32_t value) {
    DialogDataSlot(data, element, item).SetLong(value);
}

void SaveKeisenDialogData(CMacroValue& data) { CallProcedure(u"SETDIALOGDATA", nullptr, CMacroArgSpec().SetValueRef(&data)); }

// Loads the stored data first and overwrites single entries, so the items not touched here keep
// their values. The cursor positions are saved for any `what`; the drawing object's settings only
// for 1, and only if the object exists.
void SaveKeisenSettings(int32_t what) {
    CMacroValue draw;
    GetDialogData(kKeisenDrawData, draw);
    PutDialogDataLong(draw, 2, 4, LongOnGlobal(u"Cursor", u"KeisenLinePosition"));
    PutDialogDataLong(draw, 2, 5, LongOnGlobal(u"Cursor", u"KeisenColumnPosition"));
    if (what == 1) {
        if (const KeisenObject make = WindowKeisenObject(kKeisenMakeProperty)) {
            PutDialogDataLong(draw, 2, 1, LongMemberOf(*make, u"LineStyle"));
            PutDialogDataLong(draw, 2, 2, LongMemberOf(*make, u"LineColor"));
            PutDialogDataLong(draw, 2, 3, LongMemberOf(*make, u"LineBackColor"));
            PutDialogDataLong(draw, 3, 1, LongMemberOf(*make, u"RoundCorner"));
            PutDialogDataLong(draw, 3, 2, LongMemberOf(*make, u"BraceType"));
            PutDialogDataLong(draw, 3, 3, LongMemberOf(*make, u"StartArrow"));
            PutDialogDataLong(draw, 3, 4, LongMemberOf(*make, u"EndArrow"));
            // From the change dialog's data only the range is updated; its style, colour and
            // corner choices stay as they were stored.
            CMacroValue change;
            GetDialogData(kKeisenChangeData, change);
            PutDialogDataLong(change, 3, 5, LongMemberOf(*make, u"ChangeRange"));
            SaveKeisenDialogData(change);
        }
    }
    SaveKeisenDialogData(draw);
}

}  // namespace klib

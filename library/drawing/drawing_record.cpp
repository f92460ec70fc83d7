/*
 * Reads and saves dialog data as a two-element array, the name in element 1 and the columns in
 * element 2. The simple-drawing functions are the same two operations with their data name filled
 * in, and the remembered mode is column 1 of what is read.
 */
#include "library/drawing/drawing_record.h"

#include "common/macro_args.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/dialog_data.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

void ReadDialogColumns(std::u16string_view dataName, CMacroValue& columns) {
    CMacroValue data;
    GetDialogData(dataName, data);
    columns.Clear();
    static_cast<void>(GetArrayItem(kelto::Dereferenced(data), columns, CMacroArgSpec().SetLong(2)));
}

void ReadDrawingColumns(CMacroValue& columns) { ReadDialogColumns(kSimpleDrawingData, columns); }

std::u16string RememberedModeName() {
    CMacroValue columns;
    ReadDrawingColumns(columns);
    CMacroValue name;
    static_cast<void>(GetArrayItem(columns, name, CMacroArgSpec().SetLong(1)));
    return IsTextValue(name) ? TextOf(name) : std::u16string();
}

void SaveDialogColumns(std::u16string_view dataName, CMacroValue& columns) {
    // A string_view need not end in a null character, which SetWide's pointer argument relies on,
    // hence the copy.
    const std::u16string name(dataName);
    CMacroValue data;
    data.MakeArray();
    PutArrayItem(data, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetLong(1));
    SetArrayItemByIndex(*data.GetArray(), 2, columns);
    SaveDialogData(data, DialogKeys::kProfile);
}

void SaveDrawingColumns(CMacroValue& columns) { SaveDialogColumns(kSimpleDrawingData, columns); }

}  // namespace klib

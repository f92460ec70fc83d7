#include "library/drawing/drawing_record.h"

#include "common/macro_args.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/dialog_data.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

void ReadDrawingColumns(CMacroValue& columns) {
    CMacroValue data;
    GetDialogData(kSimpleDrawingData, data);
    columns.Clear();
    static_cast<void>(GetArrayItem(kelto::Dereferenced(data), columns, CMacroArgSpec().SetLong(2)));
}

std::u16string RememberedModeName() {
    CMacroValue columns;
    ReadDrawingColumns(columns);
    CMacroValue name;
    static_cast<void>(GetArrayItem(columns, name, CMacroArgSpec().SetLong(1)));
    return IsTextValue(name) ? TextOf(name) : std::u16string();
}

void SaveDrawingColumns(CMacroValue& columns) {
    CMacroValue data;
    data.MakeArray();
    PutArrayItem(data, CMacroArgSpec().SetWide(kSimpleDrawingData), CMacroArgSpec().SetLong(1));
    SetArrayItemByIndex(*data.GetArray(), 2, columns);
    SaveDialogData(data, DialogKeys::kProfile);
}

}  // namespace klib

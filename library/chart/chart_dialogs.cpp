/*
 * Runs the chart's dialogs and carries one keyed array into and out of them. Callers fill the
 * array by row and column, OpenChartDialog passes it by reference together with a project array,
 * and the dialog's reply is read from that project array's Result element. The numbered entry
 * point maps a number to a name for this path, but handles the colour palette and the gradation
 * editor separately. With the remember flag, the data is fetched from the stored dialog data and
 * the reply is saved again.
 */
#include "library/chart/chart_dialogs.h"

#include <array>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_gradation_dialog.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kColourPaletteNumber = 6005;
constexpr int32_t kGradationEditNumber = 1106;

struct NumberedDialog {
    int32_t number;
    std::u16string_view name;
};

// 1106 has no row because the gradation editor takes that number before the table is searched;
// 1104 and 4006 open the same dialog.
constexpr std::array<NumberedDialog, 14> kNumberedDialogs{{
    {1101, u"系列名"},
    {1102, u"選択貼付"},
    {1103, u"省略線"},
    {1104, u"対話_複"},
    {1105, u"系列"},
    {1107, u"u登録"},
    {1108, u"u変更"},
    {1109, u"貼付"},
    {3004, u"sd形式sm"},
    {4002, u"対話_絵"},
    {4003, u"対話_度"},
    {4004, u"対話_箱"},
    {4005, u"対話_株"},
    {4006, u"対話_複"},
}};

std::u16string_view DialogNameOf(int32_t number) {
    for (const NumberedDialog& dialog : kNumberedDialogs) {
        if (dialog.number == number) return dialog.name;
    }
    return {};
}

bool HasElements(const CMacroValue& value) {
    const CMacroValue& held = kelto::Dereferenced(value);
    return held.GetType() == kelto::macro_type::kArray && held.GetArray() && held.GetArray()->Count() > 0;
}

void MakeEmptyArray(CMacroValue& value) {
    value.Clear();
    value.MakeArray();
}

// The procedure takes one array argument whose element 1 is the dialog's name; whatever the caller
// had in data is dropped first.
void RememberedData(const char16_t* name, CMacroValue& data) {
    MakeEmptyArray(data);
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), name);
    CallProcedure(u"GetDialogData", &data, CMacroArgSpec().SetArray(request.GetArray()));
}

void RunDialog(const char16_t* name, CMacroValue& project, CMacroValue& data) {
    CMacroValue ignored;
    if (HasElements(data)) {
        // Data is the seventh parameter, so the four between project and data are passed as
        // omitted.
        CallProcedure(u"OpenDialog", &ignored, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetValueRef(&project),
                      CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                      CMacroArgSpec().SetValueRef(&data));
    } else {
        CallProcedure(u"OpenDialog", &ignored, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetValueRef(&project));
    }
}

void OpenColourPalette() {
    const plat::ComPtr<kelto::CDispatchPart> dialogs = GetGlobalObject(u"Dialogs");
    if (!dialogs) return;
    CMacroValue made;
    RequireMember(CallMethodByName(*dialogs, u"Add", &made, CMacroArgSpec().SetWide(u"COLPAL")));
    const plat::ComPtr<kelto::CDispatchPart> palette = ObjectOf(made);
    if (!palette) return;
    RequireMember(PutPropertyByName(*palette, u"PARENT_FLG", CMacroArgSpec().SetLong(1)));
    CallPlainMethod(*palette, u"DoModal");
}

}  // namespace

int32_t OpenChartDialog(const char16_t* name, CMacroValue& data, bool remember) {
    CMacroValue project;
    project.MakeArray();
    SetTextValue(project.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"PROJECT")}), u"ZAVEDER");
    if (remember) RememberedData(name, data);
    RunDialog(name, project, data);

    // Emptied first, so that a dialog that hands nothing back leaves an empty array and not the
    // data that went in.
    MakeEmptyArray(data);
    if (const CMacroValue* handed = KeyedElement(project, u"Result"); handed && HasElements(*handed)) {
        data.Clear();
        data.Copy(*handed);
    }
    const CMacroValue* head = ArrayElement(data, 1);
    // The answer has to be read now: with remember, the name overwrites element 1 just below. A
    // reply whose element 1 is 2 returns 2, while the saved data carries the name there.
    const int32_t answer = head ? head->ToLong() : 0;
    if (remember && HasElements(data)) {
        SetTextValue(data.GetArray()->Slot(kelto::MacroArray::Key{1}), name);
        SaveDialogData(data, DialogKeys::kProfile);
    }
    return answer;
}

void PutDialogItem(CMacroValue& data, int32_t row, int32_t column, const CMacroArgSpec& value) {
    // Anything that is not an array is thrown away here, so a fresh value needs no preparation.
    if (data.GetType() != kelto::macro_type::kArray) MakeEmptyArray(data);
    PutArrayItem(data, value, CMacroArgSpec().SetLong(row), CMacroArgSpec().SetLong(column));
}

void CopyDialogItem(CMacroValue& data, int32_t row, int32_t column, const CMacroValue& value) {
    if (data.GetType() != kelto::macro_type::kArray) MakeEmptyArray(data);
    CMacroValue& line = data.GetArray()->Slot(kelto::MacroArray::Key{row});
    // A row that held a plain value is replaced by an empty array. For row 3 and column 5, slot 3
    // becomes the row and its slot 5 the copy.
    if (line.GetType() != kelto::macro_type::kArray) MakeEmptyArray(line);
    CMacroValue& slot = line.GetArray()->Slot(kelto::MacroArray::Key{column});
    slot.Clear();
    slot.Copy(value);
}

void PutDialogHead(CMacroValue& data, const CMacroArgSpec& value) {
    if (data.GetType() != kelto::macro_type::kArray) MakeEmptyArray(data);
    PutArrayItem(data, value, CMacroArgSpec().SetLong(1));
}

const CMacroValue* DialogItem(const CMacroValue& data, int32_t row, int32_t column) {
    const CMacroValue* line = ArrayElement(data, row);
    return line ? ArrayElement(*line, column) : nullptr;
}

void OpenPlainChartDialog(const char16_t* name) {
    CMacroValue none;
    static_cast<void>(OpenChartDialog(name, none, false));
}

void OpenChartDialogByNumberProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t number = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (number == kColourPaletteNumber) {
        OpenColourPalette();
        return;
    }
    const bool withData = args.GetCount() >= 2;
    if (number == kGradationEditNumber) {
        if (withData) EditGradation(kelto::Dereferenced(*args.GetItemAt(1)));
        return;
    }
    CMacroValue data;
    if (withData) data.Copy(kelto::Dereferenced(*args.GetItem(1)));
    const bool remember = args.GetCount() >= 3 && kelto::Dereferenced(*args.GetItem(2)).ToBool();
    // The view becomes a string because OpenChartDialog needs a null-terminated pointer.
    const std::u16string name(DialogNameOf(number));
    result.SetLong(OpenChartDialog(name.c_str(), data, remember));
    if (withData) {
        // The second argument is input and output: the caller's variable ends up with the reply,
        // or with an empty array when there was none.
        CMacroValue& target = kelto::Dereferenced(*args.GetItemAt(1));
        target.Clear();
        target.Copy(data);
    }
}

}  // namespace klib

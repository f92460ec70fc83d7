/*
 * Runs the partial save as one sequence: the save dialog, then the choice of ranges, then the
 * saving of those ranges with the dialog's data. The range unit passes through the shared
 * selection state and is kept in g_partSaveUnit between runs. Once the dialog is accepted, range
 * mode is ended on both the normal and the error path.
 */
#include "library/commands/part_save_command.h"

#include "common/runtime/macro_array.h"
#include "library/commands/key_table.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_units.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/file/ranges_save_as.h"
#include "library/file/save_dialog_options.h"
#include "library/format/advanced_range.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr const char16_t* kPartSaveDialog = u"一部保存";
constexpr int32_t kPartSaveKeyTable = 533;

// The unit the user chose in the last partial save; 0 before the first.
int32_t g_partSaveUnit = 0;

// The window count is tested first, so the Document object is required only when a window is open.
bool NoDocumentToSave() {
    if (ReadLongMember(*RequireGlobal(u"Windows"), u"Count") == 0) return true;
    return ReadBoolMember(*RequireGlobal(u"Document"), u"IsEmpty");
}

// The file object the save dialog left in its data (element 1 of its values) is closed.
void CloseDialogDocument(const CMacroValue& data) {
    // A missing element at either level means there is nothing to close, and the function returns
    // quietly.
    const CMacroValue* values = ArrayElement(data, 3);
    const CMacroValue* target = values ? ArrayElement(*values, 1) : nullptr;
    if (!target) return;
    if (const plat::ComPtr<kelto::CDispatchPart> file = ObjectOf(*target)) CallPlainMethod(*file, u"Close");
}

void SaveChosenRanges() {
    if (!IsAdvancedRange()) static_cast<void>(SetKeyTableAssign(kPartSaveKeyTable));
    // The first save starts with unit 1; if the user ended the last one with unit 3, the next
    // starts with 3.
    SetRangeUnit(g_partSaveUnit == 0 ? 1 : g_partSaveUnit);
    CMacroValue units;
    SetLongArray(units, {2, 3, 4});
    CMacroValue answer;
    CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(SelectionState().rangeUnit),
                  CMacroArgSpec().SetArray(units.GetArray()), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0),
                  CMacroArgSpec().SetLong(1));
    // Read back after the query, because the unit can change while the user chooses. It is kept
    // even when the answer is not 1 and nothing is saved.
    g_partSaveUnit = SelectionState().rangeUnit;
    CMacroValue data;
    GetDialogData(kPartSaveDialog, data);
    if (kelto::Dereferenced(answer).ToLong() == 1) {
        CMacroValue saved;
        ExecuteRangesSaveAs(kelto::Dereferenced(data), saved);
    } else {
        CloseDialogDocument(kelto::Dereferenced(data));
    }
}

}  // namespace

void SavePart(std::u16string_view caption) {
    DisplayComHistory(caption);
    if (NoDocumentToSave()) {
        static_cast<void>(ShowErrorByCode(kPartSaveWithoutDocument, nullptr, 1, 0));
        HideComHistory();
        return;
    }
    SetFileDialogType(kPartSaveDialog);
    // Any answer but 0 leaves here, before the range choice has begun, so there is no range mode
    // to end.
    if (OpenDialog(u"filesave") != 0) {
        HideComHistory();
        return;
    }
    try {
        SaveChosenRanges();
    } catch (...) {
        // The selection ends whatever stopped the save; the error goes on to the caller.
        try {
            // An error from EndRangeMode is swallowed, so that the throw below still passes on the
            // one that stopped the save.
            EndRangeMode();
        } catch (...) {
        }
        HideComHistory();
        throw;
    }
    EndRangeMode();
    HideComHistory();
}

void ClearPartSaveState() { g_partSaveUnit = 0; }

void SavePartProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SavePart(TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

}  // namespace klib

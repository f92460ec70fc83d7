/*
 * Carries out the mark dialog's OK. The number and name are dug out of the nested dialog data by
 * RunValue and passed to the cursor's Mark call, whose answer decides between an error box and
 * recording the statement.
 */
#include "library/commands/mark_set_command.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

constexpr int32_t kMarkSetRecord = 1396;

// Element `key` of the run-only values (element 3) of a dialog data, or null.
const CMacroValue* RunValue(const CMacroValue& data, int32_t key) {
    // Both levels are checked to be arrays before GetArray is used, so data of another shape reads
    // as a missing value.
    if (data.GetType() != kelto::macro_type::kArray) return nullptr;
    const CMacroValue* run = data.GetArray()->Find(MacroArray::Key{3});
    if (!run || run->GetType() != kelto::macro_type::kArray) return nullptr;
    return run->GetArray()->Find(MacroArray::Key{key});
}

}  // namespace

void ExecuteMarkSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CMacroValue& data = kelto::Dereferenced(*args.GetItem(0));
    const CMacroValue* numberValue = RunValue(data, 1);
    const CMacroValue* nameValue = RunValue(data, 2);
    // A missing number becomes 0 and a missing name an empty text; the Mark call is still made
    // with them.
    const int32_t number = numberValue ? kelto::Dereferenced(*numberValue).ToLong() : 0;
    const std::u16string name = nameValue ? TextOf(*nameValue) : std::u16string();
    const int32_t answer = LongResultOnGlobal(u"Cursor", u"Mark", CMacroArgSpec().SetLong(number), CMacroArgSpec().SetWide(name.c_str()));
    if (answer != 0) {
        ErrorMsgBoxEx(answer, nullptr);
        return;
    }
    // Reached only after an answer of 0, so a refused mark leaves no statement in the recording.
    if (!IsRecording()) return;
    CMacroValue arguments;
    arguments.MakeArray();
    arguments.GetArray()->Slot(MacroArray::Key{1}).SetLong(number);
    SetTextValue(arguments.GetArray()->Slot(MacroArray::Key{2}), name);
    RecordStatement(kMarkSetRecord, arguments);
}

}  // namespace klib

/*
 * Tells the host whether a layout box is being edited and starts external programs for it. Each
 * procedure works inside RunReportingHostErrors and carries its outcome out in a local flag. After
 * a raised error the query leaves its result unset, while the launch shows the caller's message.
 */
#include "library/proofing/layout_box_and_tools.h"

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/commands/second_start.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

bool EditingLayoutBox() {
    CMacroValue box;
    ReadMember(*RequireGlobal(u"Present"), u"Layoutbox", box);
    CMacroValue frame;
    // Item, the collection's default member, by its name.
    RequireMember(CallMethodByName(*RequireGlobal(u"FrameSelections"), u"Item", &frame, CMacroArgSpec().SetLong(1)));
    // Each value is tested for holding an object; none at index 1 of the selections means that no
    // frame is selected.
    return ObjectOf(box) && !ObjectOf(frame);
}

// True when the program was handed to the host.
bool StartTool(const std::u16string& line) {
    const std::vector<std::u16string> words = CommandLineWords(line);
    if (words.empty()) return false;
    CMacroValue arguments;
    arguments.MakeArray();
    // Arguments are keyed from 1, after the program at word 0: the line edit "my file" x stores my
    // file under 1 and x under 2. A program alone gets an empty array.
    for (size_t k = 1; k < words.size(); ++k) {
        SetTextValue(arguments.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(k)}), words[k]);
    }
    CallProcedure(u"StartProgram", nullptr, CMacroArgSpec().SetWide(words[0].c_str()), CMacroArgSpec().SetValueRef(&arguments));
    return true;
}

}  // namespace

void IsEditLayoutBoxProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    bool editing = false;
    if (RunReportingHostErrors([&] { editing = EditingLayoutBox(); })) result.SetBool(editing ? 1 : 0);
}

void VlToolExecProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string line = TextOf(*args.GetItem(0));
    const int32_t code = LongArgumentAt(args, 1);
    bool started = false;
    // The flag catches a line without words, which raises no error but starts nothing.
    if (!RunReportingHostErrors([&] { started = StartTool(line); }) || !started) static_cast<void>(ErrorMsgBoxEx(code, nullptr));
}

}  // namespace klib

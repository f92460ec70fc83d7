/*
 * Keeps what the format load, the print merge and the recorder calls pass in, so that a test can
 * compare it afterwards, and answers from fields the test sets. The recorder's procedures are free
 * functions with no object of their own, so they share the one static state, which lasts from test
 * to test until it is reset.
 */
#include "tests/library/file/document_commands_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

CommandFixtureState& CommandState() {
    static CommandFixtureState state;
    return state;
}

void CFakeCommandDocument::LoadFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    formatFiles.push_back(TextOf(*args.GetItem(0)));
    result.SetLong(loadFormatAnswer);
}

void CFakeCommandDocument::SetPrintMergeFileName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string joined;
    // The separator goes before each argument but the first, so two empty arguments give "|" and
    // no arguments give "".
    for (uint32_t i = 0; i < args.GetCount(); ++i) joined += (i ? u"|" : u"") + TextOf(*args.GetItem(i));
    mergeSettings.push_back(joined);
}

void CFakeCommandDocument::SetMergeCalcOption(kelto::CMacroArgs&, kelto::CMacroValue&) { ++calcOptionCalls; }

void CFakeDropTarget::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeDropTarget::AddFromFile(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    embedded.push_back(TextOf(*args.GetItem(1)));
}

void IsRecordingFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(CommandState().recording ? 1 : 0); }

void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecordedStatement recorded;
    recorded.statement = args.GetItem(0)->ToLong();
    // Absent elements are kept as empty text, so `arguments` has four entries and element 1 of the
    // array is `arguments[0]`.
    for (int32_t index = 1; index <= 4; ++index) {
        const kelto::CMacroValue* item = ArrayElement(*args.GetItem(1), index);
        recorded.arguments.push_back(item ? TextOf(*item) : std::u16string());
    }
    CommandState().recorded.push_back(recorded);
}

void AcceptCommandCall(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace klib::test

/*
 * Answers the calls that a load makes on its file object, its window and the named file
 * procedures, and keeps what it was asked. A test sets the answers in the fakes' fields and in the
 * shared state, runs the load, then reads the counters and the kept texts. The procedures have no
 * object of their own, so they meet the test in the single FixtureState; the members use the
 * fields of their own fake.
 */
#include "tests/library/file/load_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

// Built on the first call and kept until the program ends, so answers and counters carry over
// between tests unless a test assigns a new state.
LoadFixtureState& FixtureState() {
    static LoadFixtureState state;
    return state;
}

void CFakeFileObject::GetFullName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, fullName); }
void CFakeFileObject::GetType(CMacroArgs&, CMacroValue& result) { SetTextValue(result, u"KeltoV8.0"); }
void CFakeFileObject::GetFileSystemInfo(CMacroArgs&, CMacroValue& result) { result.SetLong(0); }
void CFakeFileObject::GetBeforeConvertType(CMacroArgs&, CMacroValue& result) { result.MakeArray(); }
void CFakeFileObject::GetReadOnly(CMacroArgs&, CMacroValue& result) { result.SetBool(0); }
void CFakeFileObject::Close(CMacroArgs&, CMacroValue&) { ++closes; }
void CFakeFileObject::DocClose(CMacroArgs&, CMacroValue&) {}

void CFakeLoadWindow::GetRunEmbedded(CMacroArgs&, CMacroValue& result) { result.SetBool(embedded); }
void CFakeLoadWindow::GetQam(CMacroArgs&, CMacroValue& result) { result.SetBool(companion); }
void CFakeLoadWindow::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(count); }
void CFakeLoadWindow::GetIsEmpty(CMacroArgs&, CMacroValue& result) { result.SetBool(empty); }
void CFakeLoadWindow::GetIsNew(CMacroArgs&, CMacroValue& result) { result.SetBool(isNew); }
// The call is counted whatever the answer, so a load set up to fail still shows in loads.
void CFakeLoadWindow::Load(CMacroArgs&, CMacroValue& result) {
    ++loads;
    result.SetLong(loadAnswer);
}
void CFakeLoadWindow::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, u"report.qkd"); }
void CFakeLoadWindow::GetType(CMacroArgs&, CMacroValue& result) { SetTextValue(result, u"KeltoV8.0"); }
// The value of a property put arrives as argument 0.
void CFakeLoadWindow::PutCaption(CMacroArgs& args, CMacroValue&) { caption = TextOf(*args.GetItem(0)); }
void CFakeLoadWindow::PutFormatInitialized(CMacroArgs&, CMacroValue&) {}
// The result takes a reference of its own, so releasing it does not use up one held by the test.
void CFakeLoadWindow::GetSelf(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CFakeLoadWindow::Dispel(CMacroArgs&, CMacroValue&) {}

// With no file set the answer is an object value holding null. The state keeps a plain pointer, so
// the test must keep the file object alive while it is set.
void GetVlDocument(CMacroArgs&, CMacroValue& result) {
    result.SetObject(FixtureState().file ? &FixtureState().file->DispatchPart() : nullptr, kelto::macro_ref::kAddRef);
}

// The mode is the third argument; only the one from the latest call is kept.
void ManageVlDocument(CMacroArgs& args, CMacroValue& result) {
    FixtureState().checkMode = args.GetItem(2)->ToLong();
    result.SetLong(FixtureState().checkResult);
}

void ConverterDisabled(CMacroArgs&, CMacroValue& result) { result.SetBool(FixtureState().converterDisabled); }

void ManagePassword(CMacroArgs&, CMacroValue& result) {
    ++FixtureState().passwordAsks;
    result.SetLong(FixtureState().passwordAnswer);
}

void FileNew(CMacroArgs&, CMacroValue& result) {
    ++FixtureState().newWindows;
    result.SetLong(1);
}

// The text is copied into the list, since the argument's buffer need not outlive the call.
// Argument 0 has to be a string.
void ShowGuidance(CMacroArgs& args, CMacroValue&) {
    FixtureState().guidance.emplace_back(args.GetItem(0)->GetStringBuffer()->View());
}

// The record may arrive through a reference, so it is resolved first. A value that is no array, or
// has no element 1, still adds an empty name, which keeps the list's length equal to the number of
// calls.
void InsertRecentFileFake(CMacroArgs& args, CMacroValue&) {
    const CMacroValue& record = kelto::Dereferenced(*args.GetItem(0));
    const CMacroValue* name = record.GetArray() ? record.GetArray()->Find(kelto::MacroArray::Key{1}) : nullptr;
    FixtureState().recentFiles.push_back(name ? TextOf(*name) : u"");
}

void AcceptCall(CMacroArgs&, CMacroValue&) {}

}  // namespace klib::test

/*
 * Plays the host for the save and close tests: a test presets answers, runs the library and then
 * reads what was recorded. The window object keeps both in its own fields, while the free
 * procedures share the single state behind CloseState(), which lasts until a test assigns it anew.
 * The dialog works in two steps: CloseOpenDialog notes the dialog's name and gives the preset
 * answer, and CloseGetDialogData supplies the target the user would have chosen.
 */
#include "tests/library/file/close_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"

namespace klib::test {

CloseFixtureState& CloseState() {
    static CloseFixtureState state;
    return state;
}

void CFakeCloseWindow::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(count); }
void CFakeCloseWindow::GetRunEmbedded(CMacroArgs&, CMacroValue& result) { result.SetBool(embedded); }
void CFakeCloseWindow::GetDocument(CMacroArgs&, CMacroValue& result) {
    // The document is this same object, so what is asked of the document reads and changes the
    // window's fields. The result takes a reference of its own, and releasing it does not end the
    // fixture's object.
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CFakeCloseWindow::GetCaption(CMacroArgs&, CMacroValue& result) { SetTextValue(result, caption); }
void CFakeCloseWindow::PutCaption(CMacroArgs& args, CMacroValue&) { caption = TextOf(*args.GetPutValue()); }
void CFakeCloseWindow::GetQuitType(CMacroArgs&, CMacroValue& result) { result.SetLong(windowQuitType); }
void CFakeCloseWindow::PutActive(CMacroArgs&, CMacroValue&) {}
void CFakeCloseWindow::GetQam(CMacroArgs&, CMacroValue& result) { result.SetBool(companion); }
void CFakeCloseWindow::GetIsNew(CMacroArgs&, CMacroValue& result) { result.SetBool(isNew); }
void CFakeCloseWindow::GetSaved(CMacroArgs&, CMacroValue& result) { result.SetBool(saved); }
void CFakeCloseWindow::GetFullName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, fullName); }
void CFakeCloseWindow::GetType(CMacroArgs&, CMacroValue& result) { SetTextValue(result, u"KeltoV8.0"); }
void CFakeCloseWindow::GetSavedOnce(CMacroArgs&, CMacroValue& result) { result.SetBool(0); }
void CFakeCloseWindow::PutMakeBackFile(CMacroArgs& args, CMacroValue&) {
    // Kept as a list, so a test can tell a single false from a property that was never put.
    makeBackFile.push_back(args.GetPutValue()->ToBool());
}
void CFakeCloseWindow::Save(CMacroArgs&, CMacroValue& result) {
    ++saves;
    result.SetLong(saveReply);
}
void CFakeCloseWindow::SaveAs(CMacroArgs& args, CMacroValue& result) {
    savedAs.push_back(TextOf(*args.GetItem(0)));
    savedAsTypes.push_back(TextOf(*args.GetItem(4)));
    // Items 0 and 4 are required, while the later ones may be left off, so the count is checked
    // first. A missing item is noted as an empty text or false, which keeps the four lists equally
    // long.
    savedAsCodeSets.push_back(args.GetCount() > 5 ? TextOf(kelto::Dereferenced(*args.GetItem(5))) : u"");
    savedAsReadOnly.push_back(args.GetCount() > 7 && kelto::Dereferenced(*args.GetItem(7)).ToBool());
    result.SetLong(saveReply);
}
// Copies land in the same lists as SaveAs, so the records do not tell the two apart.
void CFakeCloseWindow::SaveCopyAs(CMacroArgs& args, CMacroValue& result) { SaveAs(args, result); }

void CloseOpenDialog(CMacroArgs& args, CMacroValue& result) {
    CloseState().dialogs.push_back(TextOf(*args.GetItem(0)));
    result.SetLong(CloseState().dialogAnswer);
}

void CloseGetDialogData(CMacroArgs&, CMacroValue& result) {
    CMacroValue parameters;
    parameters.MakeArray();
    SetTextValue(parameters.GetArray()->Slot(kelto::MacroArray::Key{1}), CloseState().target);
    SetTextValue(parameters.GetArray()->Slot(kelto::MacroArray::Key{5}), CloseState().targetType);
    parameters.GetArray()->Slot(kelto::MacroArray::Key{7}).SetBool(CloseState().targetReadOnly);
    result.Clear();
    result.MakeArray();
    // The values sit one level down: the reader takes element 3 of the answer and finds the path
    // at 1, the type at 5 and the read-only flag at 7.
    result.GetArray()->Slot(kelto::MacroArray::Key{3}).Copy(parameters);
}

void CloseNoMacroApplications(CMacroArgs&, CMacroValue& result) { result.SetBool(0); }

void CloseFileOptions(CMacroArgs&, CMacroValue& result) {
    // An empty array means that no file option is set.
    result.Clear();
    result.MakeArray();
}

void CloseInsertFileList(CMacroArgs& args, CMacroValue&) { CloseState().recentFiles.push_back(TextOf(*args.GetItem(0))); }

void CloseShowUrl(CMacroArgs& args, CMacroValue&) { CloseState().urlsShown.push_back(TextOf(*args.GetItem(0))); }

void CloseIgnoreCall(CMacroArgs&, CMacroValue&) {}

}  // namespace klib::test

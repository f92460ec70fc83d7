/*
 * Plays the host for the library under test: members answer late-bound calls through their result
 * value and note what they were given, for the tests to read afterwards. CFakeWindows owns the
 * windows and each window holds its document, while opening, closing and activating keep the
 * global names "Window" and "Document" in step with that list. CFakeProcedures opens its windows
 * through the same list, and answers from fields a test sets beforehand. Tokens from CFakeProjects
 * count themselves, which lets PrintOut see whether the project is switched at that moment.
 */
#include "tests/library/documents/host_fixture.h"

#include "common/dispatch/global_objects.h"
#include "library/frame/document_object_call.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

void SetText(CMacroValue& result, const std::u16string& text) { SetTextValue(result, text); }

// The cast is unchecked and relies on Open, which puts CFakeWindow objects in the list.
CFakeWindow& WindowOf(const DispatchPtr& part) { return *static_cast<CFakeWindow*>(part->GetOuterObject()); }

}  // namespace

void CFakeDocument::GetName(CMacroArgs&, CMacroValue& result) {
    warningModeSeen = GetWarningMode();
    inCallSeen = IsInDocumentObjectCall();
    SetText(result, name);
}
void CFakeDocument::GetFullName(CMacroArgs&, CMacroValue& result) { SetText(result, fullName); }
void CFakeDocument::GetSaved(CMacroArgs&, CMacroValue& result) { result.SetBool(1); }
void CFakeDocument::GetIsNew(CMacroArgs&, CMacroValue& result) { result.SetLong(isNew ? 1 : 0); }
void CFakeDocument::GetInformation(CMacroArgs&, CMacroValue& result) {
    // The document serves as its own information object. The pointer is merely borrowed here, so
    // the result has to add a reference.
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CFakeDocument::GetEditable(CMacroArgs&, CMacroValue& result) { result.SetBool(editable ? 1 : 0); }
void CFakeDocument::PrintOut(CMacroArgs& args, CMacroValue& result) {
    // Emptied first, so the list describes the last print alone.
    printed.clear();
    for (uint32_t index = 0; index < args.GetCount(); ++index) printed.push_back(kelto::Dereferenced(*args.GetItem(index)).ToLong());
    printedInEdition = CFakeProjects::liveTokens > 0;
    result.SetLong(printResult);
}

void CFakeWindow::GetDocument(CMacroArgs&, CMacroValue& result) {
    result.SetObject(document.Get(), kelto::macro_ref::kAddRef);
}
void CFakeWindow::GetCaption(CMacroArgs&, CMacroValue& result) { SetText(result, caption); }
void CFakeWindow::PutCaption(CMacroArgs& args, CMacroValue&) { caption = TextOf(*args.GetPutValue()); }
void CFakeWindow::GetLeft(CMacroArgs&, CMacroValue& result) { result.SetLong(left); }
void CFakeWindow::PutLeft(CMacroArgs& args, CMacroValue&) { left = kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

void CFakeWindow::Close(CMacroArgs& args, CMacroValue&) {
    // Noted before the refusal below, so a test can read the option of a close that was refused.
    // The field starts at -1, which tells "never called" from the 0 of a call without an option.
    closeOption = args.GetCount() > 0 ? kelto::Dereferenced(*args.GetItem(0)).ToLong() : 0;
    if (refuseClose) return;
    const DispatchPtr self(&DispatchPart());
    for (size_t index = 0; index < owner->windows.size(); ++index) {
        // Returns at once, because CloseWindow has just erased from the list this loop walks.
        if (owner->windows[index].Get() == self.Get()) return owner->CloseWindow(index);
    }
}

void CFakeWindows::Item(CMacroArgs& args, CMacroValue& result) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Numbers start at 1, and one out of range leaves the result as it was. The first test is
    // needed for 0, which would pass the second and then wrap round to a huge position when 1 is
    // subtracted.
    if (index < 1 || static_cast<size_t>(index) > windows.size()) return;
    result.SetObject(windows[static_cast<size_t>(index) - 1].Get(), kelto::macro_ref::kAddRef);
}

void CFakeWindows::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(windows.size())); }

void CFakeWindows::PutCurrent(CMacroArgs& args, CMacroValue&) {
    const CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    // The value carries a plain object, so its dispatch part is fetched first; the list holds such
    // parts and they are compared by address. A window not in the list changes nothing.
    const DispatchPtr window = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    for (size_t index = 0; index < windows.size(); ++index) {
        if (windows[index].Get() == window.Get()) Activate(index);
    }
}

CFakeDocument& CFakeWindows::Open(const std::u16string& name, const std::u16string& fullName) {
    // The plain pointer is kept for the return, since ownership passes to the window on the next
    // line. The reference handed out lasts no longer than the document's owners do.
    CFakeDocument* document = new CFakeDocument(name, fullName);
    windows.push_back(kelto::AdoptDispatch(new CFakeWindow(*this, kelto::AdoptDispatch(document))));
    Activate(windows.size() - 1);
    return *document;
}

void CFakeWindows::CloseWindow(size_t index) {
    // The index counts from 0 and must be below the number of windows, as erase does not check it.
    windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(index));
    // Without this branch the global names would go on holding the closed window and its document.
    if (windows.empty()) {
        kelto::RegisterGlobalObject(u"Window", nullptr);
        kelto::RegisterGlobalObject(u"Document", nullptr);
    } else {
        // The last window in the list becomes active, whichever was active before: closing index 0
        // of three activates the one now at index 1.
        Activate(windows.size() - 1);
    }
}

void CFakeWindows::Activate(size_t index) {
    // Both names change together, so "Document" belongs to the window that "Window" gives.
    kelto::RegisterGlobalObject(u"Window", windows[index]);
    kelto::RegisterGlobalObject(u"Document", WindowOf(windows[index]).document);
}

void CFakeWindows::Arrange(CMacroArgs& args, CMacroValue&) { arranged = kelto::Dereferenced(*args.GetItem(0)).ToLong(); }

void CFakeEngine::GetBreakKeySave(CMacroArgs& args, CMacroValue& result) {
    // Counts the calls that pass false. Turning the key on again adds nothing, so a guarded call
    // that switches off and back counts as one.
    if (!kelto::Dereferenced(*args.GetItem(0)).ToBool()) ++turnedOff;
    result.SetBool(1);
}

void CFakeProcedures::GetDocCloseResult(CMacroArgs&, CMacroValue& result) { result.SetLong(closeResult); }

void CFakeProcedures::SaveAs(CMacroArgs& args, CMacroValue& result) {
    // The data is kept as a copy, because the tests read it after the call has ended.
    given.Clear();
    given.Copy(kelto::Dereferenced(*args.GetItem(0)));
    result.SetLong(answer);
}

void CFakeProcedures::FileNew(CMacroArgs&, CMacroValue& result) {
    // The new window becomes the active one through Open, which is where the library can find the
    // document.
    if (allowNew) windows->Open(u"new.qkd", u"new.qkd");
    result.SetBool(allowNew ? 1 : 0);
}

void CFakeProcedures::MaxCheck(CMacroArgs&, CMacroValue& result) { result.SetBool(allowNew ? 1 : 0); }

void CFakeProcedures::OpenDocument(CMacroArgs& args, CMacroValue& result) {
    given.Clear();
    given.Copy(kelto::Dereferenced(*args.GetItem(0)));
    // A window appears only for the answer 0, and under a fixed name whatever path was asked for.
    if (answer == 0) windows->Open(u"opened.qkd", u"/doc/opened.qkd");
    result.SetLong(answer);
}

void CFakeProcedures::NoteRun(const char16_t* procedure, CMacroArgs& args) {
    ran = std::u16string(procedure) + u":" + TextOf(kelto::Dereferenced(*args.GetItem(0)));
    // Read while the procedure runs; after the call the flag is cleared again.
    ranInCall = IsInDocumentObjectCall();
}

void CFakeProcedures::RunSystemMacro(CMacroArgs& args, CMacroValue&) { NoteRun(u"KELTO_RUNSMAC", args); }
void CFakeProcedures::RunStatement(CMacroArgs& args, CMacroValue&) { NoteRun(u"KELTO_RunStatement", args); }
void CFakeProcedures::RunFileMacro(CMacroArgs& args, CMacroValue&) { NoteRun(u"KELTO_RunFileMacro", args); }
void CFakeProcedures::RunDocumentMacro(CMacroArgs& args, CMacroValue&) { NoteRun(u"KELTO_RUNDMAC", args); }
void CFakeProcedures::GetCurrentDirectory(CMacroArgs&, CMacroValue& result) { SetText(result, u"/work"); }

// Shared by all tokens, which hold no pointer to the object that made them.
int32_t CFakeProjects::liveTokens = 0;

void CFakeProjects::GetProjects(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CFakeProjects::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(1); }
void CFakeProjects::Item(CMacroArgs&, CMacroValue& result) { result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef); }
void CFakeProjects::GetName(CMacroArgs&, CMacroValue& result) { SetText(result, u"KeltoZove"); }
void CFakeProjects::TemporaryChangeCurrent(CMacroArgs&, CMacroValue& result) {
    // Counts the switches made and never goes down, unlike liveTokens, which falls when a token
    // dies.
    ++switches;
    // Detach gives up the new token's one reference and the result takes it over. Adding another
    // here would keep the token alive for good, and liveTokens would not return to 0.
    result.SetObject(kelto::AdoptDispatch(new CFakeToken).Detach(), kelto::macro_ref::kHandOver);
}

void CFakeToken::GetName(CMacroArgs&, CMacroValue& result) { SetText(result, u"token"); }

}  // namespace klib::test

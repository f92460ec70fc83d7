#include "tests/library/documents/host_fixture.h"

#include "common/dispatch/global_objects.h"
#include "library/frame/document_object_call.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

void SetText(CMacroValue& result, const std::u16string& text) { SetTextValue(result, text); }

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
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CFakeDocument::GetEditable(CMacroArgs&, CMacroValue& result) { result.SetBool(editable ? 1 : 0); }
void CFakeDocument::PrintOut(CMacroArgs& args, CMacroValue& result) {
    printed.clear();
    for (uint32_t index = 0; index < args.GetCount(); ++index) printed.push_back(kelto::Dereferenced(*args.GetItem(index)).ToLong());
    result.SetLong(printResult);
}

void CFakeWindow::GetDocument(CMacroArgs&, CMacroValue& result) {
    result.SetObject(document.Get(), kelto::macro_ref::kAddRef);
}
void CFakeWindow::GetCaption(CMacroArgs&, CMacroValue& result) { SetText(result, caption); }
void CFakeWindow::PutCaption(CMacroArgs& args, CMacroValue&) { caption = TextOf(*args.GetPutValue()); }

void CFakeWindows::Item(CMacroArgs& args, CMacroValue& result) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (index < 1 || static_cast<size_t>(index) > windows.size()) return;
    result.SetObject(windows[static_cast<size_t>(index) - 1].Get(), kelto::macro_ref::kAddRef);
}

void CFakeWindows::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(windows.size())); }

void CFakeWindows::PutCurrent(CMacroArgs& args, CMacroValue&) {
    const CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    const DispatchPtr window = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    for (size_t index = 0; index < windows.size(); ++index) {
        if (windows[index].Get() == window.Get()) Activate(index);
    }
}

CFakeDocument& CFakeWindows::Open(const std::u16string& name, const std::u16string& fullName) {
    CFakeDocument* document = new CFakeDocument(name, fullName);
    windows.push_back(kelto::AdoptDispatch(new CFakeWindow(kelto::AdoptDispatch(document))));
    Activate(windows.size() - 1);
    return *document;
}

void CFakeWindows::CloseWindow(size_t index) {
    windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(index));
    if (windows.empty()) {
        kelto::RegisterGlobalObject(u"Document", nullptr);
    } else {
        Activate(windows.size() - 1);
    }
}

void CFakeWindows::Activate(size_t index) { kelto::RegisterGlobalObject(u"Document", WindowOf(windows[index]).document); }

void CFakeEngine::GetBreakKeySave(CMacroArgs& args, CMacroValue& result) {
    if (!kelto::Dereferenced(*args.GetItem(0)).ToBool()) ++turnedOff;
    result.SetBool(1);
}

}  // namespace klib::test

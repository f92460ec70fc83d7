/*
 * Answers the deletion's calls on a file view from plain fields that a test sets, and notes what
 * was asked of it. The view hands out its list, selection and parent as objects; a list makes its
 * entries on demand as further views that carry just a file name. Deletions and focus changes are
 * recorded without touching the disk.
 */
#include "tests/library/file/file_view_fixture.h"

#include "library/frame/macro_text_value.h"

namespace klib::test {

void CFakeFileList::Item(CMacroArgs& args, CMacroValue& result) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Indexes start at 1: with three names, 3 gives the last, while 0 and 4 leave the result as it
    // was.
    if (index < 1 || static_cast<size_t>(index) > names.size()) return;
    auto* entry = new CFakeFileView;
    entry->fileName = names[static_cast<size_t>(index) - 1];
    const auto part = kelto::AdoptDispatch(entry);
    // The result takes its own reference, since the local one ends with this method.
    result.SetObject(part.Get(), kelto::macro_ref::kAddRef);
}

void CFakeFileList::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(names.size())); }

void CFakeFileList::Delete(CMacroArgs& args, CMacroValue& result) {
    deleted.push_back(TextOf(kelto::Dereferenced(*args.GetItem(0))));
    result.SetLong(deleteAnswer);
}

void CFakeFileView::GetFiles(CMacroArgs&, CMacroValue& result) {
    result.SetObject(files.Get(), kelto::macro_ref::kAddRef);
}
void CFakeFileView::GetSelects(CMacroArgs&, CMacroValue& result) {
    result.SetObject(selects.Get(), kelto::macro_ref::kAddRef);
}
void CFakeFileView::GetPath(CMacroArgs&, CMacroValue& result) { SetTextValue(result, path); }
void CFakeFileView::GetState(CMacroArgs&, CMacroValue& result) { result.SetLong(state); }
void CFakeFileView::GetFileName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, fileName); }
void CFakeFileView::GetParent(CMacroArgs&, CMacroValue& result) {
    result.SetObject(parent.Get(), kelto::macro_ref::kAddRef);
}
void CFakeFileView::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CFakeFileView::DeleteFile(CMacroArgs&, CMacroValue&) { ++ownDeletes; }
void CFakeFileView::SetFocus(CMacroArgs&, CMacroValue&) { ++focused; }

}  // namespace klib::test

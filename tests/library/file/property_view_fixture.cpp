/*
 * Fakes for the property view, its record list and the information object, called through macro
 * arguments. Each handler stores what it was given or answers from a public field, so a test sets
 * a field beforehand or reads it after the call. Rows count from 1 toward callers and from 0 in
 * the vector, and both lookups subtract the one.
 */
#include "tests/library/file/property_view_fixture.h"

#include "library/frame/macro_text_value.h"

namespace klib::test {

void CFakeViewRecord::PutData(CMacroArgs& args, CMacroValue& result) {
    data.Clear();
    data.Copy(kelto::Dereferenced(*args.GetItem(0)));
    dataPut = true;
}

void CFakeViewRecords::Item(CMacroArgs& args, CMacroValue& result) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // An index out of range leaves result as it was. With 14 rows, 14 reads element 13 and 15
    // returns early; 0 has to be caught by the first test, because 0 - 1 would wrap.
    if (index < 1 || static_cast<size_t>(index) > records.size()) return;
    result.SetObject(records[static_cast<size_t>(index) - 1].Get(), kelto::macro_ref::kAddRef);
}

void CFakeViewRecords::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(records.size())); }

void CFakeViewRecords::Add(CMacroArgs& args, CMacroValue&) {
    auto* record = new CFakeViewRecord;
    record->title = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    records.push_back(kelto::AdoptDispatch(record));
}

// Throws std::out_of_range for a row that does not exist, row 0 included, since 0 - 1 wraps to the
// largest size_t. The cast holds only while the list is filled with CFakeViewRecord objects, as
// Add does.
CFakeViewRecord& CFakeViewRecords::Record(size_t row) const {
    return *static_cast<CFakeViewRecord*>(records.at(row - 1)->GetOuterObject());
}

void CFakePropertyView::GetRecords(CMacroArgs&, CMacroValue& result) {
    result.SetObject(records.Get(), kelto::macro_ref::kAddRef);
}
void CFakePropertyView::PutNoEntry(CMacroArgs& args, CMacroValue&) { noEntry = kelto::Dereferenced(*args.GetItem(0)).ToBool(); }
void CFakePropertyView::PutNoEntryMsg(CMacroArgs& args, CMacroValue&) {
    noEntryMsg = TextOf(kelto::Dereferenced(*args.GetItem(0)));
}
void CFakePropertyView::Refresh(CMacroArgs&, CMacroValue&) { ++refreshes; }

void CFakePropertyInfo::CreateObject(CMacroArgs&, CMacroValue& result) {
    // The same object comes back on every call, so opened and closes add up over several fills.
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CFakePropertyInfo::Open(CMacroArgs& args, CMacroValue& result) {
    opened.push_back(TextOf(kelto::Dereferenced(*args.GetItem(0))));
    result.SetLong(0);
}
void CFakePropertyInfo::Close(CMacroArgs&, CMacroValue&) { ++closes; }
void CFakePropertyInfo::GetText(CMacroArgs&, CMacroValue& result) {
    // Answers with the last opened path even after Close, which only counts.
    SetTextValue(result, opened.empty() ? u"" : opened.back());
}
void CFakePropertyInfo::GetPageCount(CMacroArgs&, CMacroValue& result) { result.SetLong(pageCount); }
void CFakePropertyInfo::GetEditingTime(CMacroArgs&, CMacroValue& result) {
    const kelto::MacroWordPair words{editingTimeWord, 0};
    result.SetCode12(&words);
}

}  // namespace klib::test

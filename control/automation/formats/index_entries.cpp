// The index entries and their entry objects (see index_entries.h).

#include "control/automation/formats/index_entries.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "common/dispatch/part_list_enumerator.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/index_table_setup.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/links/page_index_file_owner.h"
#include "control/links/page_index_manager.h"

namespace vlk {

// Presents the page index's current list to macros as a collection of entry objects. The index is
// reached through the control's edit root at each use, never cached. An entry object is tied to
// its entry only by number and copies the word, reading, parent and level from the index; its page
// numbers and enabled flag live on the object alone. Before handing out items, the collection
// compares the index's change stamp with the one its items were made at and carries surviving
// items over by number. A Source put or a Sort changes the index first and then discards every
// item.
CPageIndexManager* PageIndexOf(CVireonControl& control, bool make) {
    auto* edit = dynamic_cast<CEditPublic*>(control.GetEditRoot());
    return edit != nullptr ? edit->DocumentSite().PageIndexEntries(make) : nullptr;
}

// Number 0 stands for no entry, which is how a parent of 0 becomes an empty ParentName. Number 12
// gives "IndexEntry12".
std::u16string IndexEntryName(int32_t number) {
    if (number == 0) return {};
    std::u16string name = u"IndexEntry";
    for (const char digit : std::to_string(number)) name += static_cast<char16_t>(digit);
    return name;
}

// ---- CIndexEntry ----

bool CIndexEntry::Fetch() {
    // A read must not create an index, hence false.
    CPageIndexManager* index = PageIndexOf(live_.Get(), false);
    // The number is looked up in whichever list is current, so an item held across a Source put is
    // matched against the new list.
    const PageIndexEntry* entry = index != nullptr ? index->FindEntry(number_, index->GetCurrentList()) : nullptr;
    if (entry == nullptr) return false;
    // The copies are replaced only after the entry was found; this is what lets the getters ignore
    // a failed Fetch and answer with the last known values.
    word_ = entry->word;
    reading_ = entry->reading;
    parent_ = entry->parent;
    level_ = entry->level;
    return true;
}

std::u16string CIndexEntry::GetString() {
    static_cast<void>(Fetch());
    return word_;
}

char16_t CIndexEntry::GetKeyChar() {
    // Fetch comes first because it may replace the very strings that key refers to below.
    static_cast<void>(Fetch());
    const std::u16string& key = reading_.empty() ? word_ : reading_;
    return key.empty() ? u'\0' : key.front();
}

// Reports a vanished entry as -1, whereas the macro getter of the same name answers with the last
// level read.
int32_t CIndexEntry::GetLevel() { return Fetch() ? level_ : -1; }

void CIndexEntry::AddPageNumber(int32_t page) {
    // Narrowed before the search, so duplicates are judged by the stored value: 65537 becomes 1
    // and is not added beside an existing 1.
    const auto number = static_cast<int16_t>(page);
    if (std::find(pages_.begin(), pages_.end(), number) == pages_.end()) pages_.push_back(number);
}

// Pages 3 and 12 give "3,12" at width 1 and the same text in full-width characters at any other
// width. The separator is written before the sign is tested, so 3, -1, 5 gives "3,,5".
std::u16string CIndexEntry::FormatPageNumbers(int32_t width) const {
    const bool narrow = width == 1;
    const char16_t comma = narrow ? u',' : u'\uFF0C';
    const char16_t zero = narrow ? u'0' : u'\uFF10';
    std::u16string text;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (i > 0) text += comma;
        // Skipping negatives also keeps a minus sign out of the digit arithmetic below, which
        // holds only for 0 to 9.
        if (pages_[i] < 0) continue;
        for (const char digit : std::to_string(pages_[i])) text += static_cast<char16_t>(zero + (digit - '0'));
    }
    return text;
}

void CIndexEntry::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CIndexEntry::GetParent(CMacroArgs&, CMacroValue& result) { StoreKeltoObject(live_.Get(), result); }
void CIndexEntry::GetName(CMacroArgs&, CMacroValue& result) { SetStringResult(result, IndexEntryName(number_)); }
void CIndexEntry::GetString(CMacroArgs&, CMacroValue& result) { SetStringResult(result, GetString()); }

void CIndexEntry::GetReading(CMacroArgs&, CMacroValue& result) {
    static_cast<void>(Fetch());
    SetStringResult(result, reading_);
}

void CIndexEntry::PutReading(CMacroArgs& args, CMacroValue&) {
    // The index is not written. While the entry exists the next Fetch overwrites this text; once
    // it has gone, the text stays and later reads return it.
    reading_ = TextOfValue(*args.GetPutValue()).substr(0, PageIndexEntry::kMaxUnits);
}

void CIndexEntry::GetLevel(CMacroArgs&, CMacroValue& result) {
    static_cast<void>(Fetch());
    result.SetShort(level_);
}

void CIndexEntry::GetParentName(CMacroArgs&, CMacroValue& result) {
    static_cast<void>(Fetch());
    SetStringResult(result, IndexEntryName(parent_));
}

void CIndexEntry::PutParentName(CMacroArgs&, CMacroValue&) {}

void CIndexEntry::GetPageNumbers(CMacroArgs&, CMacroValue& result) {
    // The array is made before the loop, so an item without pages still answers with an array.
    result.MakeArray();
    kelto::MacroArray& numbers = *result.GetArray();
    for (size_t i = 0; i < pages_.size(); ++i) numbers.Slot(static_cast<int32_t>(i)).SetShort(pages_[i]);
}

void CIndexEntry::AddPageNumber(CMacroArgs& args, CMacroValue&) { AddPageNumber(args.GetItem(0)->ToLong()); }
void CIndexEntry::ClearPageNumber(CMacroArgs&, CMacroValue&) { ClearPageNumbers(); }
void CIndexEntry::GetEnabled(CMacroArgs&, CMacroValue& result) { result.SetBool(enabled_ ? 1 : 0); }
void CIndexEntry::PutEnabled(CMacroArgs& args, CMacroValue&) { enabled_ = args.GetPutValue()->ToBool(); }

// ---- CIndexEntries ----

int32_t CIndexEntries::GetCount() const {
    const CPageIndexManager* index = PageIndexOf(live_.Get(), false);
    // Counted in the index itself, so the number is current even when the items have not yet been
    // brought in line.
    return index != nullptr ? index->Count(index->GetCurrentList()) : 0;
}

CIndexEntry* CIndexEntries::GetItemAt(int32_t position) {
    Follow();
    if (position < 0 || static_cast<size_t>(position) >= items_.size()) return nullptr;
    // The pointer is borrowed from items_ and may dangle once the items are replaced, unless the
    // caller holds its own reference.
    return items_[static_cast<size_t>(position)].item;
}

CIndexEntry* CIndexEntries::FindByName(std::u16string_view name) {
    Follow();
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const Held& held) { return IndexEntryName(held.item->Number()) == name; });
    return it != items_.end() ? it->item : nullptr;
}

CIndexTableSetup* CIndexEntries::GetIndexTableSetup() {
    // A failed Make leaves setup_ null, which is what makes the next call try again.
    if (setup_ == nullptr) setupPart_ = CIndexTableSetup::Make(live_.Get(), setup_);
    return setup_;
}

// Nothing is passed on to be kept, so page numbers and enabled flags collected on the old items
// are lost.
void CIndexEntries::Rebuild() { MakeItems({}); }

void CIndexEntries::Follow() {
    const CPageIndexManager* index = PageIndexOf(live_.Get(), false);
    if (index == nullptr) {
        items_.clear();
        madeAt_ = 0;
        return;
    }
    // The old items are moved out first because MakeItems clears items_; its parameter keeps them
    // alive until they are taken over or dropped.
    if (index->ChangeStamp() != madeAt_) MakeItems(std::exchange(items_, {}));
}

void CIndexEntries::MakeItems(std::vector<Held> kept) {
    items_.clear();
    const CPageIndexManager* index = PageIndexOf(live_.Get(), false);
    // The stamp is recorded before the items are made, so a list cut short by lack of memory is
    // not completed until the index changes again or a Rebuild comes.
    madeAt_ = index != nullptr ? index->ChangeStamp() : 0;
    if (index == nullptr) return;
    try {
        std::unordered_map<int32_t, Held*> byNumber;
        // The map points into kept, which must therefore not grow or shrink while the map is in
        // use.
        for (Held& held : kept) byNumber.emplace(held.item->Number(), &held);
        const std::vector<PageIndexEntry>& entries = index->Entries(index->GetCurrentList());
        items_.reserve(entries.size());
        for (const PageIndexEntry& entry : entries) {
            if (const auto found = byNumber.find(entry.number); found != byNumber.end() && found->second->item != nullptr) {
                items_.push_back(std::move(*found->second));
                // Moving a Held only copies its raw pointer, so it is cleared by hand. The null
                // marks the item as taken, and a second entry with the same number would get a new
                // item instead of an emptied one.
                found->second->item = nullptr;
                continue;
            }
            auto* item = new (std::nothrow) CIndexEntry(live_.Get(), entry.number);
            if (item == nullptr) continue;
            items_.push_back({kelto::AdoptDispatch(item), item});
        }
    } catch (const std::bad_alloc&) {
        // The list keeps the items made so far.
    }
}

void CIndexEntries::StoreUndoStep() {
    // Without a journal the caller's change goes ahead with no undo step.
    if (CUndoJournal* journal = live_.Get().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

void CIndexEntries::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CIndexEntries::GetParent(CMacroArgs&, CMacroValue& result) { StoreKeltoObject(live_.Get(), result); }
void CIndexEntries::GetCount(CMacroArgs&, CMacroValue& result) { result.SetShort(GetCount()); }

void CIndexEntries::GetIndexTableSetup(CMacroArgs&, CMacroValue& result) {
    if (GetIndexTableSetup() != nullptr) result.SetObject(setupPart_.Get(), kelto::macro_ref::kAddRef);
}

void CIndexEntries::GetSource(CMacroArgs&, CMacroValue& result) {
    const CPageIndexManager* index = PageIndexOf(live_.Get(), false);
    result.SetLong(index != nullptr ? index->GetCurrentList() : CPageIndexManager::kDocumentList);
}

void CIndexEntries::PutSource(CMacroArgs& args, CMacroValue&) {
    // Only 16 bits count, so 65537 selects the same list as 1.
    const auto source = static_cast<int16_t>(args.GetPutValue()->ToLong());
    CPageIndexManager* index = PageIndexOf(live_.Get(), true);
    if (index == nullptr) return;
    index->SetCurrentList(source);
    // Items of the previous list go before the file is read, so none of them outlives the entries
    // it was made for.
    items_.clear();
    if (source != CPageIndexManager::kDocumentList) {
        // The read replaces the second list: one undo step.
        StoreUndoStep();
        static_cast<void>(LoadIndexSourceFile(*index, password_));
    }
    Rebuild();
}

void CIndexEntries::GetFileName(CMacroArgs&, CMacroValue& result) {
    const CPageIndexManager* index = PageIndexOf(live_.Get(), false);
    SetStringResult(result, index != nullptr ? std::u16string_view(index->FileName()) : std::u16string_view());
}

void CIndexEntries::AddAll(CMacroArgs&, CMacroValue&) { Rebuild(); }

void CIndexEntries::AddFromFile(CMacroArgs& args, CMacroValue&) {
    CPageIndexManager* index = PageIndexOf(live_.Get(), true);
    if (index == nullptr) return;
    // Only the name and password are recorded here, so this call has to come before the Source put
    // that reads the file.
    index->SetFileName(TextOfValue(*args.GetItem(0)));
    const CMacroValue& password = *args.GetItem(1);
    // An Empty second argument clears a password left by an earlier call.
    password_ = kelto::IsEmptyValue(password) ? std::u16string() : TextOfValue(password).substr(0, kMaxPasswordUnits);
}

void CIndexEntries::Delete(CMacroArgs&, CMacroValue&) {}

void CIndexEntries::Item(CMacroArgs& args, CMacroValue& result) {
    CIndexEntry* item = nullptr;
    CMacroValue index;
    // Resolved into a local so that the type of the value itself decides between a search by name
    // and one by position.
    if (args.GetCount() > 0) args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    if (index.GetType() == kelto::macro_type::kString) {
        item = FindByName(TextOfValue(index));
    } else if (const int32_t position = CollectionItemIndex(args); position >= 1 && position <= GetCount()) {
        // Macro positions start at 1, so Item(1) is list position 0. An unsuitable index arrives
        // as 0 and has already failed the range test.
        item = GetItemAt(position - 1);
    }
    if (item != nullptr) item->DispatchPart().MakeSelfValue(result);
}

void CIndexEntries::NewEnum(CMacroArgs&, CMacroValue& result) {
    Follow();
    // The enumerator gets its own list of references, so a Rebuild during a macro's loop does not
    // disturb the items still to come.
    std::vector<plat::ComPtr<kelto::CDispatchPart>> parts;
    parts.reserve(items_.size());
    for (const Held& held : items_) parts.push_back(held.part);
    kelto::CPartListEnumerator::StoreNew(std::move(parts), result);
}

void CIndexEntries::Sort(CMacroArgs&, CMacroValue&) {
    CIndexTableSetup* setup = GetIndexTableSetup();
    CPageIndexManager* index = PageIndexOf(live_.Get(), false);
    if (setup == nullptr || index == nullptr) return;
    const IndexTableSettings settings = setup->Settings();
    // The step is stored before the key, the class order and the entries change, so that it
    // precedes all three.
    StoreUndoStep();
    index->SetSortKey(settings.sortOrder);
    // A category the sort does not know leaves the one it has.
    static_cast<void>(index->SetClassOrder(settings.sortCategory));
    try {
        index->Sort();
    } catch (const std::bad_alloc&) {
        // The list stays as it was.
    }
    // Runs even when the sort ran out of memory, so the old items are replaced in either case.
    Rebuild();
}

}  // namespace vlk

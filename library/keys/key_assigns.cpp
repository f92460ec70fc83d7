/*
 * Keeps an ordered list of key assignments and merges new ones into it, whether a macro adds one
 * or a file brings many: both paths build CKeyAssign objects owned by this table and hand them to
 * Store. Lookups by name or key code compare against mode_, so the mode has to be put before Add,
 * Item by name or GetKey. Load and Save share fileName_, version_ and status_. An assignment that
 * leaves the list is detached first or while a reference is held, since callers may keep it longer
 * than the table lives.
 */
#include "library/keys/key_assigns.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <unordered_map>

#include "common/dispatch/part_list_enumerator.h"
#include "library/frame/global_object_access.h"
#include "library/frame/library_app_lock.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "library/keys/key_assign.h"
#include "library/keys/key_name.h"
#include "platform/text/code_page_932.h"
#include "platform/util/file_io.h"

namespace klib {
namespace {

// The cast is unchecked. It holds because the list gets its entries from Add and Load, and both
// wrap a new CKeyAssign.
CKeyAssign& KeyAssignOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CKeyAssign*>(part->GetOuterObject());
}

void SetKeyAssignValue(CKeyAssign* assign, kelto::CMacroValue& result) {
    result.Clear();
    if (assign) result.SetObject(&assign->DispatchPart(), kelto::macro_ref::kAddRef);
}

// The name as the table keeps it; none for a name that has a character outside ASCII.
std::optional<std::string> AsciiKeyName(std::u16string_view name) {
    std::string bytes;
    for (const char16_t unit : name) {
        // A NUL is refused too, and what passes is at most 0x7F, so the narrowing below loses
        // nothing.
        if (unit == 0 || unit > 0x7F) return std::nullopt;
        bytes.push_back(static_cast<char>(unit));
    }
    return bytes;
}

}  // namespace

PLAT_IMPLEMENT_DYNCREATE(CKeyAssigns, plat::CCmdTarget)

CKeyAssigns::CKeyAssigns() { LibraryAppLock().Lock(); }

// Detaching clears the owner pointer of assignments that callers still hold; without it their
// Delete would reach into a destroyed table.
CKeyAssigns::~CKeyAssigns() {
    DeleteAll();
    LibraryAppLock().Unlock();
}

CKeyAssign& CKeyAssigns::At(size_t index) const { return KeyAssignOf(assigns_.at(index)); }

CKeyAssign* CKeyAssigns::Add(std::string_view name, std::u16string script, uint16_t kind) {
    const std::optional<KeyOfName> key = ParseKeyName(name);
    if (!key || script.empty()) return nullptr;
    // The record takes the mode current at this moment; a later PutMode does not move it.
    KeyRecord record{mode_, key->keyCode, key->shift, kind, std::string(name), std::move(script), std::nullopt};
    auto* assign = new CKeyAssign(*this, std::move(record));
    std::vector<plat::ComPtr<kelto::CDispatchPart>> added;
    added.push_back(kelto::AdoptDispatch(assign));
    Store(std::move(added));
    // The plain pointer stays good because Store has put the assignment in the list, which now
    // holds the reference. It lasts only until the entry is replaced or removed.
    return assign;
}

// With entries of modes 1, 1, 2, a new key of mode 1 goes to the very front, a new key of mode 2
// goes to third place, and a key of mode 3 goes to the end. A key already there keeps its place
// and only the object changes.
void CKeyAssigns::Store(std::vector<plat::ComPtr<kelto::CDispatchPart>> incoming) {
    // A list with the place of each key and of each mode's first assignment keeps a whole file's
    // merge linear.
    using Entries = std::list<plat::ComPtr<kelto::CDispatchPart>>;
    const auto keyOf = [](const KeyRecord& record) {
        // Each part is 16 bits wide and gets its own bits, so different keys cannot collide: mode
        // 1, key code 65, shift 2 gives 0x100410002.
        return uint64_t{record.mode} << 32 | uint64_t{record.keyCode} << 16 | record.shift;
    };
    // From here to the last line assigns_ holds moved-from entries, so nothing called in between
    // may look into the table.
    Entries entries(std::make_move_iterator(assigns_.begin()), std::make_move_iterator(assigns_.end()));
    std::unordered_map<uint64_t, Entries::iterator> byKey;
    std::unordered_map<uint16_t, Entries::iterator> firstOfMode;
    for (auto at = entries.begin(); at != entries.end(); ++at) {
        // emplace keeps the first entry found, which is what both maps need. The stored iterators
        // stay valid because inserting into a list moves no other element; a vector would
        // invalidate them.
        byKey.emplace(keyOf(KeyAssignOf(*at).Record()), at);
        firstOfMode.emplace(KeyAssignOf(*at).Record().mode, at);
    }
    for (plat::ComPtr<kelto::CDispatchPart>& assign : incoming) {
        const KeyRecord& record = KeyAssignOf(assign).Record();
        const uint64_t key = keyOf(record);
        if (const auto same = byKey.find(key); same != byKey.end()) {
            // Detach has to come before the overwrite, which may drop the last reference to the
            // old assignment. It passes false because a replaced assignment is not marked deleted.
            KeyAssignOf(*same->second).Detach(false);
            *same->second = std::move(assign);
            continue;
        }
        const auto mode = firstOfMode.find(record.mode);
        const Entries::iterator at = entries.insert(mode != firstOfMode.end() ? mode->second : entries.end(),
                                                    std::move(assign));
        byKey.emplace(key, at);
        // The newcomer is now the first of its mode, so the next one goes before it. Two new keys
        // A and B of one mode, arriving in that order, end up as B, A.
        firstOfMode[record.mode] = at;
    }
    assigns_.assign(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
}

CKeyAssign* CKeyAssigns::FindKey(uint16_t keyCode, uint16_t shift) const {
    for (const plat::ComPtr<kelto::CDispatchPart>& entry : assigns_) {
        // The match is exact on mode, key code and shift state; callers that take a raw key code
        // normalise it first, as GetKey does.
        if (KeyAssignOf(entry).SameKey(mode_, keyCode, shift)) return &KeyAssignOf(entry);
    }
    return nullptr;
}

std::optional<size_t> CKeyAssigns::IndexOfName(std::u16string_view name) const {
    const std::optional<std::string> ascii = AsciiKeyName(name);
    // Names are compared by the key they parse to, not by spelling, so "a" finds an assignment
    // added as "A".
    const std::optional<KeyOfName> key = ascii ? ParseKeyName(*ascii) : std::nullopt;
    if (!key) return std::nullopt;
    for (size_t index = 0; index < assigns_.size(); ++index) {
        if (KeyAssignOf(assigns_[index]).SameKey(mode_, key->keyCode, key->shift)) return index;
    }
    return std::nullopt;
}

bool CKeyAssigns::Remove(CKeyAssign& assign) {
    const auto found = std::find_if(assigns_.begin(), assigns_.end(),
                                    [&](const auto& entry) { return &KeyAssignOf(entry) == &assign; });
    if (found == assigns_.end()) return false;
    // The reference is held until the function returns. Otherwise erase could destroy the
    // assignment before Detach is called on it.
    const plat::ComPtr<kelto::CDispatchPart> held = std::move(*found);
    assigns_.erase(found);
    assign.Detach(true);
    return true;
}

void CKeyAssigns::DeleteAll() {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> gone;
    // The table is already empty while the entries are detached, and their references are released
    // only when `gone` goes out of scope.
    gone.swap(assigns_);
    for (const plat::ComPtr<kelto::CDispatchPart>& entry : gone) KeyAssignOf(entry).Detach(true);
}

bool CKeyAssigns::SetFileName(std::u16string_view fileName) {
    std::optional<std::string> bytes = plat::Utf16ToCp932(fileName);
    // A name that is empty or has no form in code page 932 leaves the earlier file name in place.
    if (!bytes || bytes->empty()) return false;
    fileName_ = std::move(bytes);
    return true;
}

int32_t CKeyAssigns::Load(std::u16string_view fileName) {
    // The name is remembered before the file is opened, so it stays the one Save uses even when
    // the load fails later on.
    if (!SetFileName(fileName)) return status_ = key_table_status::kNoFile;
    const std::optional<std::string> path =
        LocalPathOfName(plat::Cp932ToUtf16(*fileName_, plat::Cp932Invalid::kReplace).value_or(u""));
    if (!path) return status_ = key_table_status::kBadPath;
    std::vector<uint8_t> bytes;
    if (const int error = plat::ReadWholeFile(*path, kMaxKeyTableFileBytes, false, bytes)) {
        return status_ = KeyTableStatusOfErrno(error);
    }
    KeyTableContents contents = ReadKeyTable(bytes);
    status_ = contents.status;
    // Only a file that ends early empties the table. The other failures, such as a missing file or
    // a wrong header, leave the assignments and the version as they were.
    if (status_ == key_table_status::kEndedEarly) DeleteAll();
    if (status_ != key_table_status::kDone) return status_;
    version_ = contents.version;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> loaded;
    loaded.reserve(contents.records.size());
    for (KeyRecord& record : contents.records) loaded.push_back(kelto::AdoptDispatch(new CKeyAssign(*this, std::move(record))));
    // Records go through the same add-or-replace rule as Add, so a key that occurs twice in the
    // file keeps the later record, in the place of the earlier one.
    Store(std::move(loaded));
    return status_;
}

int32_t CKeyAssigns::Save() {
    if (!fileName_) return status_ = key_table_status::kNoFile;
    const std::optional<std::string> path =
        LocalPathOfName(plat::Cp932ToUtf16(*fileName_, plat::Cp932Invalid::kReplace).value_or(u""));
    if (!path) return status_ = key_table_status::kBadPath;
    // The file's count is a 16-bit field, so the size is checked before anything is written.
    if (assigns_.size() > kMaxKeyTableRecords) return status_ = key_table_status::kOtherError;
    std::vector<KeyRecord> records;
    records.reserve(assigns_.size());
    for (const plat::ComPtr<kelto::CDispatchPart>& entry : assigns_) records.push_back(KeyAssignOf(entry).Record());
    status_ = KeyTableStatusOfErrno(
        plat::ReplaceFileAtomically(*path, WriteKeyTable(records), plat::NewFileAccess::Shared));
    // WriteKeyTable writes the current format version whatever version_ held, so a value put by a
    // macro is overwritten after a successful save.
    if (status_ == key_table_status::kDone) version_ = kKeyTableVersion;
    return status_;
}

void CKeyAssigns::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(PeekApplication(), kelto::macro_ref::kAddRef);
}

void CKeyAssigns::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CKeyAssigns::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(assigns_.size()));
}

void CKeyAssigns::GetMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(mode_); }

void CKeyAssigns::PutMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The short is kept as its 16 bits: -1 is stored as 65535 and matches only assignments made
    // with that same value.
    mode_ = static_cast<uint16_t>(kelto::Dereferenced(*args.GetItem(0)).ToShort());
}

void CKeyAssigns::GetFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (fileName_) SetTextValue(result, plat::Cp932ToUtf16(*fileName_, plat::Cp932Invalid::kReplace).value_or(u""));
}

void CKeyAssigns::PutFileName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    (void)SetFileName(TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

void CKeyAssigns::GetVersion(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(version_); }

void CKeyAssigns::PutVersion(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    version_ = kelto::Dereferenced(*args.GetItem(0)).ToLong();
}

void CKeyAssigns::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& key = kelto::Dereferenced(*args.GetItem(0));
    const uint32_t type = key.GetType();
    std::optional<size_t> index;
    // A number is a position over all modes, while a string is looked up in the current mode only.
    // Any other type leaves `index` unset and gives the empty value.
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        const int16_t position = key.ToShort();
        if (position >= 0 && static_cast<size_t>(position) < assigns_.size()) index = static_cast<size_t>(position);
    } else if (type == kelto::macro_type::kString) {
        index = IndexOfName(TextOf(key));
    }
    SetKeyAssignValue(index ? &At(*index) : nullptr, result);
}

void CKeyAssigns::AddMember(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::optional<std::string> name = AsciiKeyName(TextOf(kelto::Dereferenced(*args.GetItem(0))));
    std::u16string script = TextOf(kelto::Dereferenced(*args.GetItem(1)));
    const auto kind = static_cast<uint16_t>(kelto::Dereferenced(*args.GetItem(2)).ToShort());
    SetKeyAssignValue(name ? Add(*name, std::move(script), kind) : nullptr, result);
}

void CKeyAssigns::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CPartListEnumerator::StoreNew(assigns_, result);
}

void CKeyAssigns::GetKey(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto keyCode = static_cast<uint16_t>(kelto::Dereferenced(*args.GetItem(0)).ToShort());
    const auto shift = static_cast<uint16_t>(kelto::Dereferenced(*args.GetItem(1)).ToShort());
    // Folding the code first lets a lookup with 226 find an assignment stored under 220, the code
    // that the name "\" parses to.
    SetKeyAssignValue(FindKey(NormalizeKeyCode(keyCode), shift), result);
}

void CKeyAssigns::LoadMember(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(Load(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

void CKeyAssigns::SaveMember(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Without an argument, or with an empty value, the remembered name is used. A name that
    // SetFileName refuses ends the call here, so the table is not written to the earlier file by
    // mistake.
    if (args.GetCount() > 0 && !kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(0))) &&
        !SetFileName(TextOf(kelto::Dereferenced(*args.GetItem(0))))) {
        result.SetLong(status_ = key_table_status::kNoFile);
        return;
    }
    result.SetLong(Save());
}

void CKeyAssigns::DeleteAllMember(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    DeleteAll();
    result.SetBool(1);
}

}  // namespace klib

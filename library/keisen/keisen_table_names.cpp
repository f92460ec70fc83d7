/*
 * Loads a list of table styles from one stream of a compound file, keeps the list in memory and
 * writes it back whole. Open reads the stream in chunks, turns the bytes into styles and wraps
 * them in automation objects; Close appends the styles to one buffer in list order, writes it,
 * commits the storage and lets the styles go. A style object keeps a plain pointer to this list
 * and its own position, so removing a style must renumber those behind it, and dropping styles
 * must detach them first. Changes not followed by Close are lost when the list is opened again or
 * destroyed.
 */
#include "library/keisen/keisen_table_names.h"

#include "common/dispatch/part_list_enumerator.h"
#include "library/frame/global_object_access.h"
#include "library/frame/library_app_lock.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "library/keisen/keisen_table_name.h"
#include "platform/storage/compound_file.h"

namespace klib {
namespace {

constexpr uint32_t kKeisenFileMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr const char16_t* kKeisenStreamName = u"Samples";

// The downcast is unchecked. It holds because Open and Add, the two places that fill the list,
// store CKeisenTableName objects; a part of another class must not get into styles_.
CKeisenTableName& KeisenStyleOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CKeisenTableName*>(part->GetOuterObject());
}

// The stream's bytes from its start; false when a read fails.
bool ReadKeisenStream(plat::IStream& stream, std::vector<uint8_t>& bytes) {
    // The chunk holds 16 whole records, but a read may return fewer bytes. Everything is joined in
    // one vector before parsing, so a record split between two reads comes out whole.
    uint8_t chunk[16 * kKeisenStyleRecordBytes];
    for (;;) {
        uint32_t got = 0;
        if (!plat::Succeeded(stream.Read(chunk, sizeof chunk, &got))) return false;
        // A successful read of 0 bytes is the end of the stream, so an empty stream gives true and
        // no bytes.
        if (got == 0) return true;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

}  // namespace

PLAT_IMPLEMENT_DYNCREATE(CKeisenTableNames, plat::CCmdTarget)

CKeisenTableNames::CKeisenTableNames() { LibraryAppLock().Lock(); }

CKeisenTableNames::~CKeisenTableNames() {
    // A macro may still hold a style when the list dies. Detaching here keeps such a style from
    // using a pointer to a destroyed list.
    ReleaseStyles();
    LibraryAppLock().Unlock();
}

// An index past the end throws std::out_of_range, so callers check the range first, as ItemName
// does.
CKeisenTableName& CKeisenTableNames::At(size_t index) const { return KeisenStyleOf(styles_.at(index)); }

void CKeisenTableNames::ReleaseStyles() {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> gone;
    // The swap empties the member before any style is detached, so code run by Detach already sees
    // an empty list. The local vector keeps the styles alive until the loop is done.
    gone.swap(styles_);
    for (const plat::ComPtr<kelto::CDispatchPart>& style : gone) KeisenStyleOf(style).Detach(false);
}

bool CKeisenTableNames::Open(std::u16string_view fileName, kelto::CMacroValue& result) {
    result.Clear();
    fileName_ = fileName;
    const std::optional<std::string> path = LocalPathOfName(fileName);
    // A name without a local path returns before anything is released, so a list that was open
    // stays open. The failures further down leave it empty and closed.
    if (!path) return false;
    // A second OPEN lets the styles and the file of the first go unwritten.
    ReleaseStyles();
    // The old stream and storage must go before the new open: the mode shares with nobody, so
    // opening the same file again would collide with the list's own hold on it.
    stream_ = {};
    storage_ = {};
    plat::ComPtr<plat::IStorage> storage;
    if (!plat::Succeeded(plat::OpenCompoundFile(*path, kKeisenFileMode, storage.Out())) &&
        !plat::Succeeded(plat::CreateCompoundFile(*path, kKeisenFileMode | plat::STGM_CREATE, storage.Out()))) {
        return false;
    }
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = storage->OpenStream(kKeisenStreamName, kKeisenFileMode, stream.Out());
    if (plat::Succeeded(opened)) {
        std::vector<uint8_t> bytes;
        if (!ReadKeisenStream(*stream, bytes)) {
            result.SetBool(0);
            return false;
        }
        for (KeisenStyle& style : ReadKeisenStyles(bytes)) {
            // The position is read before push_back runs, so the first style gets 0, the second 1,
            // matching its place in the vector.
            styles_.push_back(kelto::AdoptDispatch(new CKeisenTableName(*this, styles_.size(), std::move(style))));
        }
    } else if (opened != plat::STG_E_FILENOTFOUND ||
               !plat::Succeeded(storage->CreateStream(kKeisenStreamName, kKeisenFileMode, stream.Out()))) {
        result.SetBool(0);
        return false;
    }
    // The members are set only after every step succeeded. After a failure stream_ is therefore
    // null, which is how Close recognises a closed list.
    storage_ = std::move(storage);
    stream_ = std::move(stream);
    result.SetBool(1);
    return true;
}

void CKeisenTableNames::Close(kelto::CMacroValue& result) {
    result.Clear();
    // Reading left the stream position at the end, so it is moved back to the start. Cutting the
    // size to 0 keeps old records from surviving behind a list that has become shorter.
    if (!stream_ || !plat::Succeeded(stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr)) ||
        !plat::Succeeded(stream_->SetSize(0))) {
        return;
    }
    std::vector<uint8_t> bytes;
    for (const plat::ComPtr<kelto::CDispatchPart>& style : styles_) AppendKeisenStyle(KeisenStyleOf(style).Style(), bytes);
    uint32_t written = 0;
    // A write that succeeds but stores fewer bytes than asked counts as failed, and then Commit is
    // not called.
    const bool whole = plat::Succeeded(stream_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
                       written == bytes.size();
    stream_ = {};
    // The file changes only when every style was written: a failed write leaves it as it was.
    const bool committed = whole && plat::Succeeded(storage_->Commit(0));
    storage_ = {};
    ReleaseStyles();
    result.SetBool(committed ? 1 : 0);
}

CKeisenTableName& CKeisenTableNames::Add() {
    KeisenStyle style;
    // The list owns the new style once it is adopted; the returned reference is borrowed and needs
    // no release by the caller.
    auto* created = new CKeisenTableName(*this, styles_.size(), std::move(style));
    styles_.push_back(kelto::AdoptDispatch(created));
    return *created;
}

bool CKeisenTableNames::Remove(size_t index) {
    if (index >= styles_.size()) return false;
    // The moved-out reference keeps the style alive through Detach, after its slot has been
    // erased.
    const plat::ComPtr<kelto::CDispatchPart> gone = std::move(styles_[index]);
    styles_.erase(styles_.begin() + static_cast<std::ptrdiff_t>(index));
    KeisenStyleOf(gone).Detach(true);
    // Styles behind the gap move down one place: removing index 1 of four gives the former 2 and 3
    // the indexes 1 and 2.
    for (size_t at = index; at < styles_.size(); ++at) KeisenStyleOf(styles_[at]).SetIndex(at);
    return true;
}

void CKeisenTableNames::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(PeekApplication(), kelto::macro_ref::kAddRef);
}

void CKeisenTableNames::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(parent_); }

void CKeisenTableNames::PutParent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    parent_.Copy(kelto::Dereferenced(*args.GetItem(0)));
}

void CKeisenTableNames::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(styles_.size()));
}

void CKeisenTableNames::OpenMember(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    (void)Open(TextOf(kelto::Dereferenced(*args.GetItem(0))), result);
}

void CKeisenTableNames::CloseMember(kelto::CMacroArgs&, kelto::CMacroValue& result) { Close(result); }

void CKeisenTableNames::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    result.Clear();
    for (const plat::ComPtr<kelto::CDispatchPart>& style : styles_) {
        if (KeisenStyleOf(style).Style().name == name) {
            result.SetObject(style.Get(), kelto::macro_ref::kAddRef);
            return;
        }
    }
}

void CKeisenTableNames::ItemName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    result.Clear();
    // The sign is tested before the cast, since a negative position would turn into a huge
    // unsigned one. With three styles, 1 to 3 reach indexes 0 to 2, while 0 and 4 leave the result
    // empty.
    if (position >= 1 && static_cast<size_t>(position) <= styles_.size()) {
        SetTextValue(result, At(static_cast<size_t>(position) - 1).Style().name);
    }
}

void CKeisenTableNames::AddMember(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.SetObject(&Add().DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeisenTableNames::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CPartListEnumerator::StoreNew(styles_, result);
}

}  // namespace klib

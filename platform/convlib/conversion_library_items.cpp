// The items kept with documents, their password settings and the pending changes of storages.

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/conversion_library_state.h"
#include "platform/convlib/document_items.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

namespace lib = library_error;

// Items that the library answers itself or through typed calls: never set as blocks.
bool IsLibraryItem(uint32_t item) {
    namespace di = document_item;
    // The names, class, password, location, protection and media are refused as blocks;
    // kDocumentInformation is not in the list, so the information list is set and read like any
    // other block.
    constexpr uint32_t kLibraryItems[] = {di::kFullPath,  di::kName,       di::kClassInformation, di::kPassword,
                                          di::kLocation, di::kProtection, di::kMedia};
    return std::find(std::begin(kLibraryItems), std::end(kLibraryItems), item) != std::end(kLibraryItems);
}

// Computed answers are four bytes, low byte first: 0x20 becomes 20 00 00 00. The stream that keeps
// the stored blocks is big-endian instead.
std::vector<uint8_t> WordBlock(uint32_t word) {
    std::vector<uint8_t> block;
    LittleEndianAppender(block).Append(word);
    return block;
}

// The computed items of a document with the given password setting; false for any other item.
bool ComputedItem(uint32_t item, const PasswordVerifier& verifier, std::vector<uint8_t>& block) {
    // Only whether a verifier is present counts here; the verifier itself never reaches the block.
    if (item == document_item::kProtection) {
        block = WordBlock(verifier ? document_item::kProtectionPasswordSet : 0);
        return true;
    }
    if (item == document_item::kMedia) {
        block = WordBlock(0);
        return true;
    }
    return false;
}

// An item of a document: a computed one or a block it keeps.
[[nodiscard]] HRESULT ItemOf(const DocumentItems& items, const PasswordVerifier& verifier, uint32_t item,
                             std::vector<uint8_t>& block) {
    // This must come before the IsLibraryItem test: kProtection and kMedia are in that list too
    // and would otherwise be answered as not found.
    if (ComputedItem(item, verifier, block)) return S_OK;
    if (IsLibraryItem(item)) return STG_E_FILENOTFOUND;
    const auto found = items.find(item);
    if (found == items.end()) return STG_E_FILENOTFOUND;
    block = found->second;
    return S_OK;
}

}  // namespace

HRESULT ConversionLibrary::SetItem(int32_t handle, uint32_t item, std::span<const uint8_t> block) {
    // DecodeDocumentItems refuses longer blocks, so one let in here would make the written stream
    // unreadable as a whole.
    if (block.size() > kMaxItemBytes || IsLibraryItem(item)) return E_INVALIDARG;
    std::lock_guard guard(state_->mutex);
    State::StorageEntry* entry = state_->Storage(handle);
    // A file handle is a valid handle that takes no items, which the caller can tell from a handle
    // that is neither file nor storage.
    if (entry == nullptr) return state_->File(handle) != nullptr ? lib::kNotSupported : lib::kBadHandle;
    DocumentItems& items = entry->content.items;
    // The limit applies to new item numbers only: with 256 items kept, a 257th is refused but an
    // existing one can still be replaced.
    if (!items.contains(item) && items.size() >= kMaxDocumentItems) return E_INVALIDARG;
    items[item].assign(block.begin(), block.end());
    entry->itemsChanged = true;
    return S_OK;
}

HRESULT ConversionLibrary::GetItem(int32_t handle, uint32_t item, std::vector<uint8_t>& block) {
    {
        // An open storage answers from its uncommitted items and the password setting of its next
        // commit. NextPassword returns a reference into shared state, so ItemOf has to finish
        // copying before the lock ends. The lock is released before ReadFileDocument runs.
        std::lock_guard guard(state_->mutex);
        if (const State::StorageEntry* entry = state_->Storage(handle)) {
            return ItemOf(entry->content.items, entry->NextPassword(), item, block);
        }
    }
    LibraryContent read;
    if (const HRESULT hr = state_->ReadFileDocument(handle, read); Failed(hr)) return hr;
    return ItemOf(read.items, read.verifier, item, block);
}

// Works on the storage directly, without handle, lock or pending state. The items share one
// stream, so all of them are read, one is replaced and the whole set is written back; a failed
// read returns before anything is overwritten.
HRESULT ConversionLibrary::StampStorage(IStorage* storage, std::span<const uint8_t> block) {
    if (storage == nullptr || block.size() > kMaxItemBytes) return E_INVALIDARG;
    DocumentItems items;
    if (const HRESULT hr = ReadDocumentItems(storage, items); Failed(hr)) return hr;
    if (!items.contains(document_item::kElementInformation) && items.size() >= kMaxDocumentItems) return E_INVALIDARG;
    items[document_item::kElementInformation].assign(block.begin(), block.end());
    return WriteDocumentItems(storage, items);
}

HRESULT ConversionLibrary::HasPendingChanges(int32_t storage, bool& pending) {
    std::lock_guard guard(state_->mutex);
    const State::StorageEntry* entry = state_->Storage(storage);
    if (entry == nullptr) return lib::kBadHandle;
    pending = entry->itemsChanged;
    // Changed items settle the answer without asking the root, and without a root they are the
    // only thing that can be pending.
    if (pending || !entry->root) return S_OK;
    bool changed = false;
    const HRESULT asked = StorageHasUncommittedChanges(entry->root.Get(), &changed);
    // When the root cannot answer, a storage handed out for writing counts as changed, so that
    // possible writes are reported rather than missed.
    pending = Succeeded(asked) ? changed : entry->handedOut;
    return S_OK;
}

HRESULT ConversionLibrary::SetPassword(int32_t file, std::u16string_view password) {
    {
        // Checks the handle before the slow hash, then lets go of the lock so that other calls can
        // go on meanwhile.
        std::lock_guard guard(state_->mutex);
        if (state_->File(file) == nullptr) return lib::kBadHandle;
    }
    // Left empty for an empty password. Stored with given set to true, it makes the next commit
    // write no password, whereas given set to false would keep the document's own.
    PasswordVerifier verifier;
    if (!password.empty()) {
        std::string made;  // hashed outside the lock: the hash takes its time on purpose
        if (const HRESULT hr = MakePasswordVerifier(password, made); Failed(hr)) return hr;
        verifier = std::move(made);
    }
    std::lock_guard guard(state_->mutex);
    // Looked up again because the file may have been closed while the lock was released. The
    // setting is then assigned through the shared pointer, not by replacing it, so storages opened
    // on the file see it too.
    State::FileEntry* entry = state_->File(file);
    if (entry == nullptr) return lib::kBadHandle;
    *entry->password = State::PendingPassword{true, std::move(verifier)};
    return S_OK;
}

// Pins the setting read from the document as a given one. NextPassword then prefers it to the
// verifier in a storage's own content, so a commit from a storage with other content still writes
// this file's password.
HRESULT ConversionLibrary::KeepDocumentPassword(int32_t file) {
    LibraryContent read;
    if (const HRESULT hr = state_->ReadFileDocument(file, read); Failed(hr)) return hr;
    std::lock_guard guard(state_->mutex);
    State::FileEntry* entry = state_->File(file);
    if (entry == nullptr) return lib::kBadHandle;
    *entry->password = State::PendingPassword{true, std::move(read.verifier)};
    return S_OK;
}

// Takes the setting the storage would commit next, pending or not. It is copied into a temporary
// before the assignment, so a storage that shares its setting with this same file does no harm.
HRESULT ConversionLibrary::CopyPasswordSetting(int32_t storage, int32_t file) {
    std::lock_guard guard(state_->mutex);
    const State::StorageEntry* from = state_->Storage(storage);
    State::FileEntry* entry = state_->File(file);
    if (from == nullptr || entry == nullptr) return lib::kBadHandle;
    *entry->password = State::PendingPassword{true, from->NextPassword()};
    return S_OK;
}

HRESULT ConversionLibrary::HasPassword(int32_t file, bool& has) {
    // Looks at the committed document, so a password given by SetPassword does not show here until
    // a commit.
    LibraryContent read;
    if (const HRESULT hr = state_->ReadFileDocument(file, read); Failed(hr)) return hr;
    has = read.verifier.has_value();
    return S_OK;
}

HRESULT ConversionLibrary::CheckPassword(int32_t file, std::u16string_view password, bool& matches) {
    LibraryContent read;
    if (const HRESULT hr = state_->ReadFileDocument(file, read); Failed(hr)) return hr;
    matches = false;
    // A document without a password gives S_OK and no match, the same as a wrong password;
    // HasPassword tells the two apart.
    if (!read.verifier) return S_OK;
    return VerifyPassword(*read.verifier, password, matches);
}

}  // namespace plat

// Documents without a path: memory documents and documents over a caller's storage.

#include <mutex>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/conversion_library_state.h"

namespace plat {

namespace {

namespace lib = library_error;

}  // namespace

HRESULT ConversionLibrary::CreateMemoryDocument(std::span<const uint8_t> bytes, int32_t& file) {
    // The bytes are copied into the entry before the lock is taken, so a large document does not
    // hold up other calls.
    State::FileEntry entry;
    entry.memory = std::make_shared<State::MemoryDocument>(State::MemoryDocument{{bytes.begin(), bytes.end()}});
    // An entry starts out refusing writes with kReadOnlyFile; without this line the new document
    // could not be written.
    entry.accessRefusal = S_OK;
    std::lock_guard guard(state_->mutex);
    file = state_->NewHandle();
    state_->files.emplace(file, std::move(entry));
    return S_OK;
}

HRESULT ConversionLibrary::GetMemoryDocumentBytes(int32_t file, std::vector<uint8_t>& bytes) {
    std::lock_guard guard(state_->mutex);
    const State::FileEntry* entry = state_->File(file);
    if (entry == nullptr) return lib::kBadHandle;
    if (!entry->memory) return lib::kNotSupported;
    // The caller gets a copy, which later commits do not change.
    bytes = entry->memory->bytes;
    return S_OK;
}

HRESULT ConversionLibrary::OpenDocumentOverStorage(IStorage* storage, bool writable, int32_t& file) {
    // Set first, so that a refused call does not leave an old handle in the caller's variable.
    file = kNoHandle;
    if (storage == nullptr) return E_INVALIDARG;
    State::FileEntry entry;
    entry.callerStorage = ComPtr<IStorage>(storage);
    entry.accessRefusal = writable ? S_OK : lib::kReadOnlyFile;
    std::lock_guard guard(state_->mutex);
    // NewHandle only finds a number that is free now; the same lock must cover the insertion that
    // takes it.
    file = state_->NewHandle();
    state_->files.emplace(file, std::move(entry));
    return S_OK;
}

}  // namespace plat

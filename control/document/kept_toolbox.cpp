/*
 * Carries one substorage unread from a loaded document to the saved ones. Keep copies it into a
 * memory storage, which no longer depends on the source, and Restore copies that into each target.
 * Restore is const and leaves the kept copy in place, so one load can serve many saves.
 */
#include "control/document/kept_toolbox.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/document/further_stream_io.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/storage_calls.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

int32_t CKeptToolbox::Keep(plat::IStorage* source) {
    // Dropped before anything can fail, so no return path leaves the toolbox of the document
    // loaded before.
    kept_.Reset();
    plat::ComPtr<plat::IStorage> toolbox;
    const plat::HRESULT opened = OpenSubStorage(source, kToolboxStorageName, nullptr, further_streams::kReadMode,
                                                nullptr, toolbox.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return MapStreamResult(opened);
    plat::ComPtr<plat::IStorage> copy;
    if (const plat::HRESULT hr = plat::CreateMemoryStorage(copy.Out()); plat::Failed(hr)) return MapStreamResult(hr);
    if (const plat::HRESULT hr = toolbox->CopyTo({}, copy.Get()); plat::Failed(hr)) return MapStreamResult(hr);
    // Taken over only after the whole copy succeeded; a partial copy dies with the local pointer.
    kept_ = std::move(copy);
    return engine_result::kOk;
}

int32_t CKeptToolbox::Restore(plat::IStorage* target) const {
    if (kept_.Get() == nullptr) return engine_result::kOk;
    plat::ComPtr<plat::IStorage> toolbox;
    plat::HRESULT hr = CreateStorageA(target, kToolboxStorageName, further_streams::kCreateMode, toolbox.Out());
    if (plat::Succeeded(hr)) hr = kept_->CopyTo({}, toolbox.Get());
    if (plat::Succeeded(hr)) hr = CommitStorage(toolbox.Get(), 0);
    // Our hold on the new storage ends before EndWriting, which may have to remove it by name.
    toolbox.Reset();
    if (plat::Succeeded(hr)) return engine_result::kOk;
    return further_streams::EndWriting(target, kToolboxStorageName, MapStreamResult(hr));
}

}  // namespace vlk

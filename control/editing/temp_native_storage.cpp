/*
 * Backs a document snapshot with a compound file over a fresh temporary file; the caller's record
 * is filled only once both exist, then committed and released through the other two calls.
 */
#include "control/editing/temp_native_storage.h"

#include <utility>

#include "platform/storage/compound_file.h"
#include "platform/util/local_file.h"

namespace vlk {

namespace {

constexpr char kPrefix[] = "snapshot-";

}  // namespace

int CreateTempNativeStorage(CTempNativeStorage& out) {
    std::string path;
    if (plat::MakeTemporaryFile({}, kPrefix, &path) != 0) return 0;
    plat::ComPtr<plat::IStorage> storage;
    const uint32_t mode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
    if (plat::Failed(plat::CreateCompoundFile(path, mode, storage.Out()))) {
        (void)plat::DeleteLocalFile(path);
        return 0;
    }
    out.storage = std::move(storage);
    out.path = std::move(path);
    return 1;
}

int CommitTempNativeStorage(CTempNativeStorage& temp) {
    return temp.storage && plat::Succeeded(temp.storage->Commit(0)) ? 1 : 0;
}

void ReleaseTempNativeStorage(CTempNativeStorage& temp) {
    // The storage is let go before its file is deleted, and the cleared path makes a second
    // release do nothing.
    temp.storage = nullptr;
    if (!temp.path.empty()) (void)plat::DeleteLocalFile(temp.path);
    temp.path.clear();
}

}  // namespace vlk

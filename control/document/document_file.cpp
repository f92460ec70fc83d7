/*
 * Wraps the control's storage save and load in a compound file that is held only for the length of
 * one call. The smart pointer lets the file go on each return path, early failures included, and a
 * failing code from the control reaches the caller unchanged.
 */
#include "control/document/document_file.h"

#include "control/core/shell/engine_result_codes.h"
#include "platform/com/unknown.h"
#include "platform/storage/compound_file.h"

namespace vlk {

namespace {

constexpr uint32_t kCreateFileMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr uint32_t kOpenFileMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;

}  // namespace

int32_t SaveDocumentFile(CVireonControl& control, const std::string& path, int32_t formatCode, uint32_t flags) {
    plat::ComPtr<plat::IStorage> file;
    if (plat::Failed(plat::CreateCompoundFile(path, kCreateFileMode, file.Out()))) return engine_result::kRequiredStreamAbsent;
    const int32_t saved = control.SaveToStorage(file.Get(), formatCode, flags, true);
    if (saved != engine_result::kOk) return saved;
    // The commit runs only once the control has reported kOk, so a failure here means the content
    // was handed over but the file could not be completed.
    return plat::Failed(file->Commit(0)) ? engine_result::kWriteFailed : engine_result::kOk;
}

int32_t LoadDocumentFile(CVireonControl& control, const std::string& path, int32_t formatCode, uint32_t flags) {
    plat::ComPtr<plat::IStorage> file;
    if (plat::Failed(plat::OpenCompoundFile(path, kOpenFileMode, file.Out()))) return engine_result::kRequiredStreamAbsent;
    return control.LoadFromStorage(file.Get(), formatCode, flags, true);
}

}  // namespace vlk

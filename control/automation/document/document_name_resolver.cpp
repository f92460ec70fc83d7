#include "control/automation/document/document_name_resolver.h"

#include "control/fileio/file_results.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

bool CDocumentNameResolver::InnerDocumentHandle(plat::IUnknown*, int32_t&) { return false; }

bool CDocumentNameResolver::ReadProperty(plat::IUnknown*, std::u16string_view, kelto::CMacroValue&) { return false; }

uint16_t CDocumentNameResolver::FullPathOfHandle(int32_t handle, std::u16string& path) {
    return plat::Failed(plat::TheConversionLibrary().GetFullPath(handle, path)) ? file_result::kFileNotFound
                                                                                : file_result::kOk;
}

}  // namespace vlk

#pragma once
// How the document object resolves a file name given as an object: through the conversion
// library's full path of a path handle. Objects that are not path handles (document-information
// objects, late-bound properties) are refused until those libraries exist.

#include "control/fileio/file_arguments.h"

namespace vlk {

class CDocumentNameResolver final : public IFileNameObjectResolver {
public:
    [[nodiscard]] bool InnerDocumentHandle(plat::IUnknown* object, int32_t& handle) override;
    [[nodiscard]] bool ReadProperty(plat::IUnknown* object, std::u16string_view name, kelto::CMacroValue& value) override;
    [[nodiscard]] uint16_t FullPathOfHandle(int32_t handle, std::u16string& path) override;
};

}  // namespace vlk

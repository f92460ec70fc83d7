#pragma once
// How the document object resolves a file name given as an object: the object's "xvlPathHandle"
// property, read late-bound through its extended dispatch, and the conversion library's full
// path of that handle. Objects without that property are refused.

#include "control/fileio/file_arguments.h"

namespace vlk {

class CDocumentNameResolver final : public IFileNameObjectResolver {
public:
    [[nodiscard]] bool InnerDocumentHandle(plat::IUnknown* object, int32_t& handle) override;
    [[nodiscard]] bool ReadProperty(plat::IUnknown* object, std::u16string_view name, kelto::CMacroValue& value) override;
    [[nodiscard]] uint16_t FullPathOfHandle(int32_t handle, std::u16string& path) override;
};

}  // namespace vlk

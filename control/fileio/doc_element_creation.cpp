#include "control/fileio/doc_element_creation.h"

#include <new>
#include <optional>

#include "control/fileio/element_info_stamp.h"
#include "control/fileio/storage_calls.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

// Stamps the element that was just created under the descriptor's name; the result is not used.
void StampNewElement(const CDocElementInfo& info, plat::IStorage* storage, const StreamDescriptor& descriptor) {
    // the stamp is informative; the element stands without it, also when memory runs out
    try {
        const std::optional<std::u16string> name = plat::Cp932ToUtf16(descriptor.name);
        if (name) {
            static_cast<void>(WriteElementInfoStamp(storage, *name, info, SelectedElementVersion(info, descriptor)));
        }
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

plat::HRESULT CreateDocStream(const CDocElementInfo* info, plat::IStorage* storage, const StreamDescriptor& descriptor,
                              uint32_t mode, bool largeKind, plat::IStream** out) {
    if (out) *out = nullptr;
    if (!info) return plat::E_FAIL;
    const plat::HRESULT hr = CreateLibraryStream(storage, descriptor.name, mode, largeKind, out);
    if (plat::Succeeded(hr)) StampNewElement(*info, storage, descriptor);
    return hr;
}

plat::HRESULT CreateDocStorage(const CDocElementInfo* info, plat::IStorage* storage,
                               const StreamDescriptor& descriptor, uint32_t mode, plat::IStorage** out) {
    if (out) *out = nullptr;
    if (!info) return plat::E_FAIL;
    const plat::HRESULT hr = CreateStorageA(storage, descriptor.name, mode, out);
    if (plat::Succeeded(hr)) StampNewElement(*info, storage, descriptor);
    return hr;
}

}  // namespace vlk

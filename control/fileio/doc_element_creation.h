#pragma once
// Creation of the document's own streams and storages with the element-information stamp.
// The control keeps the element information through its file object; these take it
// explicitly (null when the file object holds none).

#include <cstdint>

#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

// Creates the stream named by descriptor (CreateLibraryStream) and stamps it. Without element
// information nothing is created and the result is E_FAIL. A stamp that cannot be written does
// not fail the creation.
[[nodiscard]] plat::HRESULT CreateDocStream(const CDocElementInfo* info, plat::IStorage* storage, const StreamDescriptor& descriptor,
                              uint32_t mode, bool largeKind, plat::IStream** out);

// The same for a sub-storage (CreateStorageA).
[[nodiscard]] plat::HRESULT CreateDocStorage(const CDocElementInfo* info, plat::IStorage* storage,
                               const StreamDescriptor& descriptor, uint32_t mode, plat::IStorage** out);

}  // namespace vlk

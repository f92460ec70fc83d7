// Untrusted bytes as the items stream of a document: read, and when accepted, the same bytes
// are what the items encode to and what is read back after writing them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/convlib/document_item_stream.h"
#include "platform/convlib/library_stream.h"
#include "platform/storage/memory_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    if (plat::Failed(plat::WriteLibraryStream(storage.Get(), plat::kDocumentItemsStream, bytes))) return 0;

    plat::DocumentItems items;
    if (plat::Failed(plat::ReadDocumentItems(storage.Get(), items))) return 0;
    const std::vector<uint8_t> encoded = plat::EncodeDocumentItems(items);
    if (!std::equal(encoded.begin(), encoded.end(), bytes.begin(), bytes.end())) std::abort();
    if (plat::Failed(plat::WriteDocumentItems(storage.Get(), items))) std::abort();
    plat::DocumentItems again;
    if (plat::Failed(plat::ReadDocumentItems(storage.Get(), again)) || again != items) std::abort();
    return 0;
}

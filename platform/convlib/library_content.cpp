/*
 * Reads and writes the three parts of LibraryContent in the same order, stopping at the first
 * failure.
 */
#include "platform/convlib/library_content.h"

namespace plat {

HRESULT ReadLibraryContent(IStorage* storage, LibraryContent& out) {
    LibraryContent read;
    const HRESULT info = ReadClassInformation(storage, read.info);
    if (Failed(info) && info != STG_E_FILENOTFOUND) return info;
    if (const HRESULT hr = ReadDocumentItems(storage, read.items); Failed(hr)) return hr;
    if (const HRESULT hr = ReadPasswordVerifier(storage, read.verifier); Failed(hr)) return hr;
    // Reached only when all parts have been read, so out never holds a mixture.
    out = std::move(read);
    return S_OK;
}

// Nothing is undone here on failure: parts before the failing one have already been written.
HRESULT WriteLibraryContent(IStorage* storage, const LibraryContent& content) {
    if (const HRESULT hr = WriteClassInformation(storage, content.info); Failed(hr)) return hr;
    if (const HRESULT hr = WriteDocumentItems(storage, content.items); Failed(hr)) return hr;
    return WritePasswordVerifier(storage, content.verifier);
}

}  // namespace plat

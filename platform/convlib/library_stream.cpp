/*
 * Moves a whole stream between a storage and memory in one call, under exclusive sharing. A
 * transfer that reports success but moves fewer bytes than asked is still turned into an error.
 */
#include "platform/convlib/library_stream.h"

#include <string>

namespace plat {

namespace {

constexpr uint32_t kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kWriteMode = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;

}  // namespace

HRESULT ReadLibraryStream(IStorage* storage, std::u16string_view name, size_t maxBytes, std::vector<uint8_t>& bytes) {
    // The storage call takes a terminated name, which a string_view does not promise.
    const std::u16string terminated(name);
    ComPtr<IStream> stream;
    if (const HRESULT hr = storage->OpenStream(terminated.c_str(), kReadMode, stream.Out()); Failed(hr)) return hr;
    StatStg stat;
    if (const HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME); Failed(hr)) return hr;
    // Checked before the buffer is allocated, so a damaged size cannot ask for unlimited memory;
    // exactly maxBytes passes.
    if (stat.size > maxBytes) return STG_E_DOCFILECORRUPT;
    std::vector<uint8_t> read(static_cast<size_t>(stat.size));
    uint32_t got = 0;
    if (const HRESULT hr = stream->Read(read.data(), static_cast<uint32_t>(read.size()), &got); Failed(hr)) return hr;
    if (got != read.size()) return STG_E_DOCFILECORRUPT;
    bytes = std::move(read);
    return S_OK;
}

// The stream is created anew before the bytes go in, so a failed write does not put earlier
// content back here.
HRESULT WriteLibraryStream(IStorage* storage, std::u16string_view name, std::span<const uint8_t> bytes) {
    const std::u16string terminated(name);
    ComPtr<IStream> stream;
    if (const HRESULT hr = storage->CreateStream(terminated.c_str(), kWriteMode, stream.Out()); Failed(hr)) return hr;
    uint32_t written = 0;
    if (const HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) {
        return hr;
    }
    return written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
}

HRESULT RemoveLibraryStream(IStorage* storage, std::u16string_view name) {
    const std::u16string terminated(name);
    const HRESULT hr = storage->DestroyElement(terminated.c_str());
    // An absent stream counts as removed, so callers need not look for it first.
    return hr == STG_E_FILENOTFOUND ? S_OK : hr;
}

}  // namespace plat

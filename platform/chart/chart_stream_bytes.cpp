/*
 * Moves one stream between a storage and a byte vector. The opened stream goes straight into a
 * ComPtr, which releases it on each way out.
 */
#include "platform/chart/chart_stream_bytes.h"

#include <new>

#include "platform/storage/storage_result.h"

namespace plat::chart {

namespace {

constexpr size_t kStreamPiece = size_t{64} << 10;

}  // namespace

HRESULT WriteStreamBytes(IStorage& storage, const char16_t* name, const std::vector<uint8_t>& bytes) {
    IStream* created = nullptr;
    if (const HRESULT hr = storage.CreateStream(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, &created);
        Failed(hr)) {
        return hr;
    }
    const auto stream = ComPtr<IStream>::Attach(created);
    uint32_t written = 0;
    if (const HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) return hr;
    // A write can succeed and still take fewer bytes, so the count is compared as well.
    return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadStreamBytes(IStorage& storage, const char16_t* name, size_t mostBytes, std::vector<uint8_t>& out) {
    IStream* opened = nullptr;
    if (const HRESULT hr = storage.OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, &opened); Failed(hr)) return hr;
    const auto stream = ComPtr<IStream>::Attach(opened);
    std::vector<uint8_t> bytes;
    try {
        for (;;) {
            const size_t at = bytes.size();
            // Tested before growing, so the buffer passes the bound by one piece at most.
            if (at > mostBytes) return STG_E_DOCFILECORRUPT;
            bytes.resize(at + kStreamPiece);
            uint32_t read = 0;
            if (const HRESULT hr = stream->Read(bytes.data() + at, static_cast<uint32_t>(kStreamPiece), &read); Failed(hr)) {
                return hr;
            }
            bytes.resize(at + read);
            // A short read is taken as the end. A stream of exactly 64 KiB needs a second read,
            // which brings 0 bytes.
            if (read < kStreamPiece) break;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (bytes.size() > mostBytes) return STG_E_DOCFILECORRUPT;
    // Handed over only now, so out keeps its content on a failure.
    out = std::move(bytes);
    return S_OK;
}

}  // namespace plat::chart

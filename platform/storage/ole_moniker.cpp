/*
 * Implements a moniker that holds a file path, its form in a stream, and streams backed by a
 * memory storage. Saving writes a 16-byte class id and then lets the moniker write its own body;
 * loading reads the class id first and goes on only for a file moniker. The body written by Save
 * and the parsing in OleLoadFromStream mirror each other field by field, so a change to one needs
 * the same change in the other.
 */
#include "platform/storage/ole_moniker.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/com/ref_count.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

// Reference-counted holder of one path that is set at construction and not changed afterwards. The
// destructor is private, so the object can't live on the stack and ends through Release.
class FileMoniker final : public IMoniker {
public:
    explicit FileMoniker(std::u16string path) : path_(std::move(path)) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMoniker) {
            *out = static_cast<IMoniker*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }

    HRESULT GetClassID(CLSID* out) override {
        if (!out) return E_INVALIDARG;
        *out = CLSID_FileMoniker;
        return S_OK;
    }

    // The path as ANSI (ASCII kept, others '?'), and the exact UTF-16 path after it when the
    // ANSI form lost anything.
    HRESULT Save(IStream* stream, bool) override {
        if (!stream) return E_INVALIDARG;
        bool wide = false;
        std::string ansi;
        for (char16_t c : path_) {
            wide |= c >= 0x80;
            ansi.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        // The body is built in memory and sent with one Write. For a plain path of 4 characters it
        // takes 2 + 4 + 5 + 2 + 2 + 20 + 4 = 39 bytes, the 5 being the text with its terminator.
        std::vector<uint8_t> bytes;
        LittleEndianAppender out(bytes);
        out.Append<uint16_t>(0);  // no parent steps
        out.Append(static_cast<uint32_t>(ansi.size() + 1));
        out.AppendInts<char>(ansi);
        out.Append<uint8_t>(0);
        out.Append<uint16_t>(0xFFFF);
        out.Append<uint16_t>(0xDEAD);
        out.AppendBytes(std::array<uint8_t, 20>{});
        if (wide) {
            const uint32_t wideBytes = static_cast<uint32_t>(path_.size() * 2);
            // The outer size also covers the 4-byte length and the 2-byte value after it. A path
            // of 3 units gives a length of 6 and an outer size of 12. Unlike the ANSI text, the
            // wide text has no terminator.
            out.Append<uint32_t>(wideBytes + 6);
            out.Append<uint32_t>(wideBytes);
            out.Append<uint16_t>(3);
            out.AppendInts<char16_t>(path_);
        } else {
            out.Append<uint32_t>(0);
        }
        uint32_t written = 0;
        if (HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) return hr;
        // A short write that still reports success is turned into an error, since a truncated body
        // could not be loaded again.
        return written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
    }

    HRESULT GetDisplayName(std::u16string* out) override {
        if (!out) return E_INVALIDARG;
        *out = path_;
        return S_OK;
    }

private:
    ~FileMoniker() = default;
    CRefCount refs_;
    std::u16string path_;
};

}  // namespace

HRESULT CreateFileMoniker(const char16_t* path, IMoniker** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!path) return E_INVALIDARG;
    *out = new FileMoniker(path);
    return S_OK;
}

HRESULT OleSaveToStream(IMoniker* moniker, IStream* stream) {
    if (!moniker || !stream) return E_INVALIDARG;
    CLSID clsid{};
    if (HRESULT hr = moniker->GetClassID(&clsid); Failed(hr)) return hr;
    // The class id has to come first, because OleLoadFromStream decides by it whether to read the
    // rest. A failure in Save leaves the class id already written to the stream.
    if (HRESULT hr = WriteClassStm(stream, clsid); Failed(hr)) return hr;
    return moniker->Save(stream, true);
}

namespace {

// Reads exactly bytes.size() bytes at the stream's position.
HRESULT ReadExactly(IStream* stream, std::span<uint8_t> bytes) {
    // Read reports a short read as success with a smaller count, so the count has to be compared
    // as well as the result.
    uint32_t read = 0;
    if (const HRESULT hr = stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read); Failed(hr)) return hr;
    return read == bytes.size() ? S_OK : STG_E_READFAULT;
}

}  // namespace

HRESULT OleLoadFromStream(IStream* stream, IMoniker** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!stream) return E_INVALIDARG;
    CLSID clsid{};
    if (const HRESULT hr = ReadClassStm(stream, &clsid); Failed(hr)) return hr;
    if (clsid != CLSID_FileMoniker) return STG_E_DOCFILECORRUPT;
    // Parent steps and the ANSI length; each part is read only once its length is checked.
    std::array<uint8_t, 6> head{};
    if (const HRESULT hr = ReadExactly(stream, head); Failed(hr)) return hr;
    const uint32_t ansiBytes = LoadLittle<uint32_t>(head.data() + 2);
    // The length includes the terminator, so 0 is malformed and the limit is one more than the
    // longest path. Checking it here bounds the allocation below.
    if (ansiBytes == 0 || ansiBytes > kMaxMonikerPathUnits + 1) return STG_E_DOCFILECORRUPT;
    std::vector<uint8_t> ansi(ansiBytes);
    if (const HRESULT hr = ReadExactly(stream, ansi); Failed(hr)) return hr;
    if (ansi.back() != 0) return STG_E_DOCFILECORRUPT;
    std::array<uint8_t, 28> tail{};  // 0xFFFF, 0xDEAD, 20 reserved bytes, the wide part's size
    if (const HRESULT hr = ReadExactly(stream, tail); Failed(hr)) return hr;
    // The size follows 2 + 2 + 20 bytes, hence offset 24.
    const uint32_t extra = LoadLittle<uint32_t>(tail.data() + 24);
    std::u16string path;
    if (extra == 0) {
        // Stops one short of the end to drop the terminator; a length of 1 gives an empty path.
        for (size_t i = 0; i + 1 < ansi.size(); ++i) path.push_back(static_cast<char16_t>(ansi[i]));
    } else {
        std::array<uint8_t, 6> wideHead{};
        // Without this check the subtraction of 6 below could wrap around.
        if (extra < wideHead.size()) return STG_E_DOCFILECORRUPT;
        if (const HRESULT hr = ReadExactly(stream, wideHead); Failed(hr)) return hr;
        const uint32_t wideBytes = LoadLittle<uint32_t>(wideHead.data());
        // The inner length must agree with the outer one, be a whole number of 2-byte units and
        // stay within the path limit. An outer size of 12, for instance, requires an inner length
        // of 6.
        if (wideBytes != extra - wideHead.size() || wideBytes % 2 != 0 || wideBytes / 2 > kMaxMonikerPathUnits) {
            return STG_E_DOCFILECORRUPT;
        }
        std::vector<uint8_t> wide(wideBytes);
        if (const HRESULT hr = ReadExactly(stream, wide); Failed(hr)) return hr;
        for (size_t i = 0; i < wide.size(); i += 2) path.push_back(LoadLittle<uint16_t>(wide.data() + i));
    }
    return CreateFileMoniker(path.c_str(), out);
}

HRESULT CreateMemoryStream(IStream** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    ComPtr<IStorage> root;
    if (HRESULT hr = CreateMemoryStorage(root.Out()); Failed(hr)) return hr;
    // The stream keeps its storage's memory alive after the root goes.
    return root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, out);
}

HRESULT CreateMemoryStreamOver(std::span<const uint8_t> bytes, IStream** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    ComPtr<IStream> stream;
    if (HRESULT hr = CreateMemoryStream(stream.Out()); Failed(hr)) return hr;
    for (size_t at = 0; at < bytes.size();) {
        // Write takes a 32-bit count, so a larger span goes in pieces. An empty span skips the
        // loop and yields an empty stream.
        const uint32_t piece = static_cast<uint32_t>(std::min<size_t>(bytes.size() - at, UINT32_MAX));
        uint32_t written = 0;
        if (HRESULT hr = stream->Write(bytes.data() + at, piece, &written); Failed(hr)) return hr;
        if (written != piece) return STG_E_MEDIUMFULL;
        at += piece;
    }
    // The writes leave the position at the end, where a reader would get nothing.
    if (HRESULT hr = stream->Seek(0, STREAM_SEEK_SET, nullptr); Failed(hr)) return hr;
    *out = stream.Detach();
    return S_OK;
}

}  // namespace plat

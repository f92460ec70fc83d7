/*
 * Writes a storage as one embedded object of the first OLE and reads such an object back. Writing
 * turns the storage into one block of bytes and sets it between the header names and a closing
 * presentation record. Reading takes the same fields in the same order, opens the block as a
 * storage in memory and copies it into the caller's. The stream is only ever moved forward, so the
 * order of the calls is itself the layout. Small get and put helpers turn a short transfer into
 * false or an error code, which ends the conversion there.
 */
#include "platform/objects/ole1_conversion.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"
#include "platform/util/byte_order.h"

namespace plat {
namespace {

// Native data is taken in pieces of this size, so a forged size asks for no more memory than
// the stream delivers.
constexpr uint32_t kReadPiece = 64 * 1024;

// A count of 0 succeeds without calling the stream, so an empty block cannot be mistaken for a
// short put.
bool Put(OleStream* stream, const void* bytes, uint32_t count) {
    return count == 0 || stream->methods->put(stream, bytes, count) == count;
}

// The bytes go out lowest first whatever the machine's own order: 0x0501 is put as 01 05 00 00.
bool PutU32(OleStream* stream, uint32_t value) {
    std::array<uint8_t, 4> bytes{};
    StoreLittle<uint32_t>(bytes.data(), value);
    return Put(stream, bytes.data(), 4);
}

// The length counts the closing NUL: "abc" goes out as 4 and then four bytes. An empty name is the
// length 0 alone, with no NUL after it.
bool PutName(OleStream* stream, const std::string& name) {
    if (name.empty()) return PutU32(stream, 0);
    return PutU32(stream, static_cast<uint32_t>(name.size() + 1)) &&
           Put(stream, name.c_str(), static_cast<uint32_t>(name.size() + 1));
}

bool Get(OleStream* stream, void* bytes, uint32_t count) {
    return count == 0 || stream->methods->get(stream, bytes, count) == count;
}

// On a short get the value keeps what it held, so callers must test the result before using it.
bool GetU32(OleStream* stream, uint32_t* value) {
    std::array<uint8_t, 4> bytes{};
    if (!Get(stream, bytes.data(), 4)) return false;
    *value = LoadLittle<uint32_t>(bytes.data());
    return true;
}

// Reads a counted name: S_OK with it (empty for length 0).
HRESULT GetName(OleStream* stream, std::string* name) {
    uint32_t length = 0;
    if (!GetU32(stream, &length)) return CONVERT10_E_OLESTREAM_GET;
    name->clear();
    if (length == 0) return S_OK;
    // The length is checked before the buffer is made, so a forged length costs no memory.
    if (length > kOle1MaxNameLength) return CONVERT10_E_OLESTREAM_FMT;
    std::vector<char> bytes(length);
    if (!Get(stream, bytes.data(), length)) return CONVERT10_E_OLESTREAM_GET;
    if (bytes.back() != '\0') return CONVERT10_E_OLESTREAM_FMT;
    // The name ends at its first NUL, which may come before the last byte.
    name->assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
    return S_OK;
}

// Reads `size` bytes, into `bytes` when given (else they are passed over).
HRESULT GetBytes(OleStream* stream, uint32_t size, std::vector<uint8_t>* bytes) {
    std::vector<uint8_t> piece;
    while (size > 0) {
        // A size of 150000 is taken as 65536, 65536 and 18928 bytes.
        const uint32_t count = std::min(size, kReadPiece);
        uint8_t* into = nullptr;
        if (bytes != nullptr) {
            const size_t at = bytes->size();
            bytes->resize(at + count);
            // The address is taken anew for each piece, because growing the vector may move its
            // bytes.
            into = bytes->data() + at;
        } else {
            piece.resize(count);
            into = piece.data();
        }
        if (!Get(stream, into, count)) return CONVERT10_E_OLESTREAM_GET;
        size -= count;
    }
    return S_OK;
}

// The 8-bit class name of a class: its ProgID (ASCII), else its braced identifier.
std::string ClassName(const CLSID& clsid) {
    const std::u16string progId = TheClassRegistry().ProgIdFromClsid(clsid);
    // A NUL inside the ProgID rules it out as well, since a reader would end the name there.
    const bool ascii = !progId.empty() && std::all_of(progId.begin(), progId.end(), [](char16_t c) { return c > 0 && c < 0x80; });
    if (!ascii) return clsid.ToString();
    return std::string(progId.begin(), progId.end());
}

// The storage is first touched by the copy near the end, so a stream that breaks off or is
// malformed leaves it as it was. A failure after the copy has begun may leave part of it behind.
HRESULT ReadOle1Object(OleStream* stream, IStorage* storage) {
    uint32_t version = 0;
    uint32_t format = 0;
    if (!GetU32(stream, &version) || !GetU32(stream, &format)) return CONVERT10_E_OLESTREAM_GET;
    if (version != kOle1StreamVersion || format != kOle1EmbeddedFormat) return CONVERT10_E_OLESTREAM_FMT;
    std::string className;
    std::string ignored;
    if (const HRESULT hr = GetName(stream, &className); Failed(hr)) return hr;
    if (className.empty()) return CONVERT10_E_OLESTREAM_FMT;
    for (int name = 0; name < 2; ++name) {  // the topic and the item
        if (const HRESULT hr = GetName(stream, &ignored); Failed(hr)) return hr;
    }
    uint32_t nativeSize = 0;
    if (!GetU32(stream, &nativeSize)) return CONVERT10_E_OLESTREAM_GET;
    std::vector<uint8_t> native;
    if (const HRESULT hr = GetBytes(stream, nativeSize, &native); Failed(hr)) return hr;
    uint32_t presentation = 0;
    if (!GetU32(stream, &version) || !GetU32(stream, &presentation)) return CONVERT10_E_OLESTREAM_GET;
    if (version != kOle1StreamVersion) return CONVERT10_E_OLESTREAM_FMT;
    if (presentation == kOle1StandardPresentation) {
        std::array<uint8_t, 12> sizes{};
        if (const HRESULT hr = GetName(stream, &ignored); Failed(hr)) return hr;
        // The twelve bytes are width, height and data size; only the size, at offset 8, is needed
        // to pass over the data that follows.
        if (!Get(stream, sizes.data(), 12)) return CONVERT10_E_OLESTREAM_GET;
        if (const HRESULT hr = GetBytes(stream, LoadLittle<uint32_t>(sizes.data() + 8), nullptr); Failed(hr)) return hr;
    } else if (presentation != kOle1NoPresentation) {
        return CONVERT10_E_OLESTREAM_FMT;
    }
    ComPtr<IStorage> image;
    if (Failed(OpenMemoryStorage(native, STGM_READ, image.Out()))) return CONVERT10_E_OLESTREAM_FMT;
    if (const HRESULT hr = image->CopyTo({}, storage); Failed(hr)) return hr;
    // The class is read from the target after the copy, so one recorded in the image wins over the
    // stream's class name. A name the registry does not know is no error: the storage then stays
    // without a class.
    CLSID recorded{};
    if (Failed(ReadClassStg(storage, &recorded)) || recorded == GUID_NULL) {
        // An image that records no class takes the one the class name gives.
        CLSID named{};
        const std::u16string wide(className.begin(), className.end());
        if (Succeeded(TheClassRegistry().ClsidFromProgId(wide, named))) {
            if (const HRESULT hr = WriteClassStg(storage, named); Failed(hr)) return hr;
        }
    }
    // This is a success code other than S_OK, so callers must test it with Failed or Succeeded.
    return CONVERT10_S_NO_PRESENTATION;
}

}  // namespace

HRESULT OleConvertIStorageToOLESTREAM(IStorage* storage, OleStream* stream) {
    if (storage == nullptr || stream == nullptr || stream->methods == nullptr) return E_INVALIDARG;
    try {
        CLSID clsid{};
        if (Failed(ReadClassStg(storage, &clsid)) || clsid == GUID_NULL) return STG_E_DOCFILECORRUPT;
        std::vector<uint8_t> native;
        if (const HRESULT hr = SaveStorageToBytes(storage, &native); Failed(hr)) return hr;
        // The size field holds 32 bits; this check keeps the casts below from cutting a larger
        // size short.
        if (native.size() > UINT32_MAX) return STG_E_MEDIUMFULL;
        // The chain stops at the first short put, and what was put before it stays in the stream.
        // The two empty names are the topic and the item.
        const bool written = PutU32(stream, kOle1StreamVersion) && PutU32(stream, kOle1EmbeddedFormat) &&
                             PutName(stream, ClassName(clsid)) && PutName(stream, {}) && PutName(stream, {}) &&
                             PutU32(stream, static_cast<uint32_t>(native.size())) &&
                             Put(stream, native.data(), static_cast<uint32_t>(native.size())) &&
                             PutU32(stream, kOle1StreamVersion) && PutU32(stream, kOle1NoPresentation);
        return written ? S_OK : CONVERT10_E_OLESTREAM_PUT;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT OleConvertOLESTREAMToIStorage(OleStream* stream, IStorage* storage) {
    if (storage == nullptr || stream == nullptr || stream->methods == nullptr) return E_INVALIDARG;
    try {
        return ReadOle1Object(stream, storage);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace plat

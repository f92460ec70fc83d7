/*
 * Converts picture contents to and from a fixed little-endian layout and moves that layout in and
 * out of a storage stream or a file. Writing goes through EncodePictureContents and reading ends
 * in ParsePictureContents, so the same limits on extent and name hold in both directions.
 * ReadPictureFile chooses its route by the file's bytes: a compound file is read through its root
 * storage, anything else is parsed directly.
 */
#include "platform/objects/picture_contents.h"

#include <vector>

#include "platform/com/class_registry.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/compound_file_reader.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"

namespace plat::objects {
namespace {

// Both bounds are included, so 1 and kMaxExtent pass, while zero or a negative side read from
// damaged data fails.
bool ExtentInRange(gfx::Size extent) {
    return extent.width >= 1 && extent.width <= kMaxExtent && extent.height >= 1 && extent.height <= kMaxExtent;
}

}  // namespace

std::vector<uint8_t> EncodePictureContents(const PictureContents& contents) {
    // Empty is an unambiguous failure result, since valid contents take 28 bytes even without a
    // name.
    if (contents.name.size() > kMaxNameUnits || !ExtentInRange(contents.extent)) return {};
    // A name of three units gives 28 + 3 * 2 = 34 bytes.
    std::vector<uint8_t> bytes(kContentsFixedSize + contents.name.size() * 2);
    uint8_t* p = bytes.data();
    StoreLittle<uint32_t>(p, kContentsMark);
    StoreLittle<uint16_t>(p + 4, kContentsVersion);
    StoreLittle<uint16_t>(p + 6, 0);
    StoreLittle<int32_t>(p + 8, contents.extent.width);
    StoreLittle<int32_t>(p + 12, contents.extent.height);
    StoreLittle<uint32_t>(p + 16, contents.colour);
    StoreLittle<uint32_t>(p + 20, contents.edits);
    StoreLittle<uint32_t>(p + 24, static_cast<uint32_t>(contents.name.size()));
    for (size_t i = 0; i < contents.name.size(); ++i) StoreLittle<uint16_t>(p + kContentsFixedSize + 2 * i, contents.name[i]);
    return bytes;
}

HRESULT WritePictureContents(IStorage* storage, const PictureContents& contents) {
    // Encoding comes before the stream is created, so contents out of range leave an existing
    // stream untouched.
    const std::vector<uint8_t> bytes = EncodePictureContents(contents);
    if (!storage || bytes.empty()) return E_INVALIDARG;
    IStream* created = nullptr;
    if (const HRESULT hr = storage->CreateStream(kContentsStreamName, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                                 &created);
        Failed(hr)) {
        return hr;
    }
    const auto stream = ComPtr<IStream>::Attach(created);
    uint32_t written = 0;
    if (const HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) {
        return hr;
    }
    // A write can succeed and still take fewer bytes than offered; that counts as a full medium.
    return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadPictureContents(IStorage* storage, PictureContents* contents) {
    if (!storage || !contents) return E_INVALIDARG;
    IStream* opened = nullptr;
    if (const HRESULT hr = storage->OpenStream(kContentsStreamName, STGM_READ | STGM_SHARE_EXCLUSIVE, &opened);
        Failed(hr)) {
        return hr;
    }
    const auto stream = ComPtr<IStream>::Attach(opened);
    // The fixed part, then at most the largest name: a longer stream is read no further.
    std::vector<uint8_t> bytes(kContentsFixedSize + kMaxNameUnits * 2);
    uint32_t read = 0;
    if (const HRESULT hr = stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read); Failed(hr)) return hr;
    // A short read is normal, as the buffer has room for the longest name (28 + 260 * 2 = 548
    // bytes). Only a stream shorter than the fixed part is rejected here.
    if (read < kContentsFixedSize) return STG_E_DOCFILECORRUPT;
    // The span covers just the bytes read, so the parser checks the name against the stream's data
    // and not against the zeros left in the buffer.
    return ParsePictureContents(std::span<const uint8_t>(bytes.data(), read), contents);
}

HRESULT ParsePictureContents(std::span<const uint8_t> bytes, PictureContents* contents) {
    if (!contents) return E_INVALIDARG;
    if (bytes.size() < kContentsFixedSize) return STG_E_DOCFILECORRUPT;
    const uint8_t* p = bytes.data();
    if (LoadLittle<uint32_t>(p) != kContentsMark || LoadLittle<uint16_t>(p + 4) != kContentsVersion) {
        return STG_E_DOCFILECORRUPT;
    }
    // Filled apart from the output, so the caller's contents stay as they were when a check fails.
    PictureContents got;
    got.extent = {LoadLittle<int32_t>(p + 8), LoadLittle<int32_t>(p + 12)};
    // Drops the unused top byte: 0x12D2783C becomes 0xD2783C.
    got.colour = LoadLittle<uint32_t>(p + 16) & 0xFFFFFF;
    got.edits = LoadLittle<uint32_t>(p + 20);
    const uint32_t units = LoadLittle<uint32_t>(p + 24);
    // With 31 bytes and a count of 2 the name would need 28 + 4 = 32, so the data is rejected.
    // Bytes beyond the name are accepted.
    if (!ExtentInRange(got.extent) || units > kMaxNameUnits || kContentsFixedSize + size_t{units} * 2 > bytes.size()) {
        return STG_E_DOCFILECORRUPT;
    }
    got.name.resize(units);
    for (uint32_t i = 0; i < units; ++i) got.name[i] = LoadLittle<uint16_t>(p + kContentsFixedSize + 2 * size_t{i});
    *contents = std::move(got);
    return S_OK;
}

HRESULT ReadPictureFile(const std::string& path, PictureContents* contents) {
    if (!contents) return E_INVALIDARG;
    // A compound picture file holds little besides "CONTENTS"; anything far larger is not one.
    constexpr size_t kMaxPictureFile = 1 << 20;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, kMaxPictureFile, false, bytes) != 0) return MK_E_CANTOPENFILE;
    if (!StartsAsCompoundFile(bytes)) return ParsePictureContents(bytes, contents);
    ComPtr<IStorage> root;
    // The bytes read above only identified the format; the storage is opened afresh from the path.
    // Since the file was readable a moment ago, a failure here is reported as damage.
    if (Failed(OpenCompoundFile(path, STGM_READ | STGM_SHARE_DENY_WRITE, root.Out()))) return STG_E_DOCFILECORRUPT;
    return ReadPictureContents(root.Get(), contents);
}

}  // namespace plat::objects

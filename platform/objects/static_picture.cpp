/*
 * Stores a picture block and its extent in one stream of a storage, and reads them back. Writing
 * builds the whole stream in memory, a fixed head followed by the bits padded to a 16-bit
 * boundary, and hands it over in one Write. Reading goes in stages: the mark decides whether the
 * stream is of this kind at all, then the version, the extent and the length are checked, and last
 * the bits must parse as a block. The caller's picture is assigned after the last check, so a
 * failed read leaves it as it was.
 */
#include "platform/objects/static_picture.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/gfx/picture_block.h"
#include "platform/objects/picture_contents.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace plat::objects {
namespace {

constexpr uint32_t kWordsOffset = 28;

bool ExtentFits(gfx::Size extent) {
    return extent.width >= 1 && extent.height >= 1 && extent.width <= kMaxExtent && extent.height <= kMaxExtent;
}

}  // namespace

HRESULT WriteStaticPicture(IStorage* storage, const StaticPicture& picture) {
    if (!storage) return E_INVALIDARG;
    if (!ExtentFits(picture.extent) || picture.bits.empty() || picture.bits.size() > kMaxStaticPictureBits) {
        return E_INVALIDARG;
    }
    try {
        // Rounds up to whole words: 51 bytes of bits give 26 words, so the buffer has 40 + 52
        // bytes and its last byte stays zero as padding.
        const uint32_t words = static_cast<uint32_t>((picture.bits.size() + 1) / 2);
        std::vector<uint8_t> bytes(kStaticPictureHeadSize + size_t{words} * 2, 0);
        StoreLittle<uint32_t>(bytes.data(), kStaticPictureMark);
        StoreLittle<uint16_t>(bytes.data() + 4, kStaticPictureVersion);
        StoreLittle<uint16_t>(bytes.data() + 6, static_cast<uint16_t>(picture.mappingMode));
        StoreLittle<int32_t>(bytes.data() + 8, picture.extent.width);
        StoreLittle<int32_t>(bytes.data() + 12, picture.extent.height);
        StoreLittle<uint16_t>(bytes.data() + 22, 1);
        StoreLittle<uint16_t>(bytes.data() + 24, 9);
        StoreLittle<uint16_t>(bytes.data() + 26, 0x0300);
        StoreLittle<uint32_t>(bytes.data() + kWordsOffset, words);
        std::copy(picture.bits.begin(), picture.bits.end(), bytes.begin() + kStaticPictureHeadSize);
        ComPtr<IStream> stream;
        if (const HRESULT hr = storage->CreateStream(kContentsStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                     stream.Out());
            Failed(hr)) {
            return hr;
        }
        uint32_t written = 0;
        if (const HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) return hr;
        // A stream may take fewer bytes and still report success, so the count is compared too.
        return written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ReadStaticPicture(IStorage* storage, StaticPicture* picture) {
    if (!storage || !picture) return E_INVALIDARG;
    ComPtr<IStream> stream;
    if (const HRESULT hr = storage->OpenStream(kContentsStreamName, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()); Failed(hr)) {
        return hr;
    }
    std::array<uint8_t, kStaticPictureHeadSize> head{};
    uint32_t read = 0;
    if (const HRESULT hr = stream->Read(head.data(), kStaticPictureHeadSize, &read); Failed(hr)) return hr;
    // The head is zeroed beforehand and a short read is no error, so the count must show that the
    // mark was really read. S_FALSE passes a Failed test; callers have to compare with S_OK.
    if (read < 4 || LoadLittle<uint32_t>(head.data()) != kStaticPictureMark) return S_FALSE;
    if (read < kStaticPictureHeadSize || LoadLittle<uint16_t>(head.data() + 4) != kStaticPictureVersion) {
        return STG_E_DOCFILECORRUPT;
    }
    StaticPicture got;
    got.mappingMode = LoadLittle<uint16_t>(head.data() + 6);
    got.extent = {LoadLittle<int32_t>(head.data() + 8), LoadLittle<int32_t>(head.data() + 12)};
    // Doubled in 64 bits: a count of 0x80000000 words would wrap to 0 in 32.
    const uint64_t size = uint64_t{LoadLittle<uint32_t>(head.data() + kWordsOffset)} * 2;
    StatStg stat;
    if (const HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME); Failed(hr)) return hr;
    // The subtraction cannot wrap, since 40 bytes were already read from this stream. Testing here
    // keeps a false length from causing a large allocation.
    if (!ExtentFits(got.extent) || size == 0 || size > kMaxStaticPictureBits || size > stat.size - kStaticPictureHeadSize) {
        return STG_E_DOCFILECORRUPT;
    }
    try {
        got.bits.resize(static_cast<size_t>(size));
        if (const HRESULT hr = stream->Read(got.bits.data(), static_cast<uint32_t>(size), &read); Failed(hr)) return hr;
        if (read != size) return STG_E_DOCFILECORRUPT;
        // The padding byte of an odd count is not the block's: the block tells its own length.
        const std::optional<gfx::PictureBlockView> block = gfx::ReadPictureBlock(got.bits);
        if (!block) return STG_E_DOCFILECORRUPT;
        // A block of 51 bytes was read as 52; this cuts it back to 51.
        got.bits.resize(gfx::kPictureBlockHeaderSize + block->image.size());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *picture = std::move(got);
    return S_OK;
}

}  // namespace plat::objects

/*
 * Builds and takes apart the older snapshot block in two layers: the outer block with its header
 * and lengths, and inside it the image of an in-memory storage. Wrapping a picture fills a new
 * container, takes its image and puts the outer block round it; unwrapping splits the block, opens
 * the container from the copied data and reads the stream back. WrapStorage stops at the inner
 * image, so its result still has to go through BuildOldSnapShot to become a block. Failure is
 * reported by an empty result.
 */
#include "control/core/olebase/snapshot_block.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/core/olebase/picture_conversions.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The container's elements: the older picture, or the storage a block carries.
constexpr char16_t kPictureElement[] = u"Picture";
constexpr char16_t kDataElement[] = u"Data";
// Structured storage wants elements inside a storage opened with exclusive sharing, so even the
// reading mode carries that flag.
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

plat::GlobalBlock SplitBytes(std::span<const uint8_t> bytes, SnapShotHeader* header) {
    uint32_t length = 0;
    // The total size in the first four bytes is not consulted; the bounds come from the real block
    // size. A data length of 100 needs 484 + 100 = 584 bytes, so a block without the spare byte at
    // its end is still accepted.
    if (!plat::LoadAt<plat::ByteOrder::kLittle>(bytes, kSnapShotDataLengthOffset, length)) return {};
    if (!plat::FitsAt(bytes.size(), kSnapShotDataOffset, length)) return {};
    plat::GlobalBlock data = plat::GlobalBlock::CopyOf(bytes.subspan(kSnapShotDataOffset, length));
    // The header is copied only once the data is, so a failed split leaves the caller's header as
    // it was.
    if (data && header != nullptr) std::copy_n(bytes.begin() + 4, kSnapShotHeaderSize, header->begin());
    return data;
}

// The image of a new container filled by `fill`; null when it fails.
template <typename Fill>
plat::GlobalBlock ContainerImage(Fill fill) {
    plat::ComPtr<plat::IStorage> container;
    // The elements `fill` creates are held by its local pointers, which let go when it returns, so
    // they are closed before the commit and before the image is taken.
    if (plat::Failed(plat::CreateMemoryStorage(container.Out())) || !fill(container.Get()) ||
        plat::Failed(container->Commit(0))) {
        return {};
    }
    std::vector<uint8_t> image;
    if (plat::Failed(plat::SaveStorageToBytes(container.Get(), &image))) return {};
    return plat::GlobalBlock::CopyOf(image);
}

plat::ComPtr<plat::IStorage> OpenContainer(std::span<const uint8_t> data) {
    plat::ComPtr<plat::IStorage> container;
    if (data.empty() || plat::Failed(plat::OpenMemoryStorage(data, plat::STGM_READ, container.Out()))) return {};
    return container;
}

}  // namespace

plat::GlobalBlock SplitSnapShotBlock(plat::GlobalHandle block, SnapShotHeader* header, bool freeSource) {
    plat::GlobalBlock data;
    const size_t size = plat::GlobalSize(block);
    if (const auto* bytes = static_cast<const uint8_t*>(plat::GlobalLock(block))) {
        data = SplitBytes({bytes, size}, header);
        static_cast<void>(plat::GlobalUnlock(block));  // locked just above
    }
    // The result is a copy, so it outlives the source. The free must stay below the unlock and
    // outside the branch, to cover a source that could not be locked.
    if (freeSource) static_cast<void>(plat::GlobalFree(block));  // a handle that is no block frees nothing
    return data;
}

plat::GlobalBlock BuildOldSnapShot(std::span<const uint8_t> data, const SnapShotHeader& header) {
    // The total is stored in 32 bits, so data longer than 4294967295 - 485 = 4294966810 bytes is
    // refused before the sum could wrap.
    if (data.empty() || data.size() > UINT32_MAX - kSnapShotBlockOverhead) return {};
    plat::GlobalBlock block = plat::GlobalBlock::Allocate(data.size() + kSnapShotBlockOverhead);
    if (!block) return {};
    auto* bytes = static_cast<uint8_t*>(plat::GlobalLock(block.Get()));
    if (bytes == nullptr) return {};
    // For 1000 bytes of data the total is 1485: the header starts at 4, the length 1000 is at 480,
    // the data fills 484 to 1483, and 1484 is the spare byte.
    plat::StoreLittle<uint32_t>(bytes, static_cast<uint32_t>(data.size() + kSnapShotBlockOverhead));
    std::copy(header.begin(), header.end(), bytes + 4);
    plat::StoreLittle<uint32_t>(bytes + kSnapShotDataLengthOffset, static_cast<uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), bytes + kSnapShotDataOffset);
    static_cast<void>(plat::GlobalUnlock(block.Get()));
    return block;
}

SnapShotHeader DefaultSnapShotHeader(const plat::gfx::Size* extent) {
    SnapShotHeader header{};
    if (extent == nullptr) return header;
    plat::StoreLittle<uint16_t>(header.data(), 1);
    plat::StoreLittle<uint16_t>(header.data() + 2, static_cast<uint16_t>(kSnapShotHeaderSize));
    plat::StoreLittle<uint16_t>(header.data() + 4, 32);
    // The left and top at 64 and 68 stay zero; SnapShotFrame reads the same four offsets, so the
    // two must change together.
    plat::StoreLittle<int32_t>(header.data() + 72, extent->width);
    plat::StoreLittle<int32_t>(header.data() + 76, extent->height);
    return header;
}

plat::gfx::Rect SnapShotFrame(const SnapShotHeader& header) {
    const int64_t left = plat::LoadLittle<int32_t>(header.data() + 64);
    const int64_t top = plat::LoadLittle<int32_t>(header.data() + 68);
    const int64_t width = plat::LoadLittle<int32_t>(header.data() + 72);
    const int64_t height = plat::LoadLittle<int32_t>(header.data() + 76);
    // The sums are made in 64 bits and then clamped: a left of 2147483647 with a width of 1 gives
    // a right edge of 2147483647, not a negative one.
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(left), clamp(top), clamp(left + width), clamp(top + height)};
}

plat::GlobalBlock WrapPicture(std::span<const uint8_t> oldPicture, const SnapShotHeader* header) {
    if (oldPicture.empty()) return {};
    try {
        const plat::GlobalBlock data = ContainerImage([oldPicture](plat::IStorage* container) {
            plat::ComPtr<plat::IStream> stream;
            uint32_t written = 0;
            // The size is checked first because the write takes a 32-bit count, and a short write
            // counts as failure even when the call succeeds.
            return oldPicture.size() <= plat::kMaxStreamSize &&
                   plat::Succeeded(container->CreateStream(kPictureElement, kCreateMode, stream.Out())) &&
                   plat::Succeeded(stream->Write(oldPicture.data(), static_cast<uint32_t>(oldPicture.size()), &written)) &&
                   written == oldPicture.size();
        });
        if (!data) return {};
        if (header != nullptr) return BuildOldSnapShot(data.Bytes(), *header);
        const std::optional<plat::gfx::Size> extent = OldPictureExtent(oldPicture);
        return BuildOldSnapShot(data.Bytes(), DefaultSnapShotHeader(extent ? &*extent : nullptr));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

plat::GlobalBlock UnwrapPicture(plat::GlobalHandle block, plat::gfx::Rect* frame) {
    SnapShotHeader header{};
    const plat::GlobalBlock data = SplitSnapShotBlock(block, &header, false);
    if (!data) return {};
    if (frame != nullptr) *frame = SnapShotFrame(header);
    try {
        // The container and stream are declared after `data`, so they are destroyed before the
        // bytes they were opened from.
        const plat::ComPtr<plat::IStorage> container = OpenContainer(data.Bytes());
        plat::ComPtr<plat::IStream> stream;
        plat::StatStg stat;
        if (!container || plat::Failed(container->OpenStream(kPictureElement, kReadMode, stream.Out())) ||
            plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size == 0 || stat.size > plat::kMaxStreamSize) {
            return {};
        }
        plat::GlobalBlock picture = plat::GlobalBlock::Allocate(static_cast<size_t>(stat.size));
        auto* bytes = static_cast<uint8_t*>(plat::GlobalLock(picture.Get()));
        if (bytes == nullptr) return {};
        uint32_t read = 0;
        const bool whole = plat::Succeeded(stream->Read(bytes, static_cast<uint32_t>(stat.size), &read)) && read == stat.size;
        static_cast<void>(plat::GlobalUnlock(picture.Get()));
        // A short read gives null, not a partly filled picture. The move is spelled out because a
        // conditional expression does not move a local by itself.
        return whole ? std::move(picture) : plat::GlobalBlock();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

plat::GlobalBlock WrapStorage(plat::IStorage* storage) {
    if (storage == nullptr) return {};
    try {
        return ContainerImage([storage](plat::IStorage* container) {
            plat::ComPtr<plat::IStorage> element;
            return plat::Succeeded(container->CreateStorage(kDataElement, kCreateMode, element.Out())) &&
                   plat::Succeeded(storage->CopyTo({}, element.Get()));
        });
    } catch (const std::bad_alloc&) {
        return {};
    }
}

plat::ComPtr<plat::IStorage> OpenOldSnapShotStorage(std::span<const uint8_t> data) {
    // Expects the inner data as SplitSnapShotBlock returns it, not the whole block with its
    // header.
    const plat::ComPtr<plat::IStorage> container = OpenContainer(data);
    plat::ComPtr<plat::IStorage> element;
    if (!container || plat::Failed(container->OpenStorage(kDataElement, kReadMode, element.Out()))) return {};
    return element;
}

}  // namespace vlk

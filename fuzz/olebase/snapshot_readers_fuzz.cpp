// Presentation pictures from a file or another program: snapshot streams (device bitmaps and
// enhanced metafiles among them), older snapshot blocks, packed DIBs with their palettes,
// metafile bits, enhanced metafile bits and the first OLE's metafile records. The first byte picks the reader; none may read past
// the bytes, and what reads must convert and write back as it read.
#include <cstdint>
#include <span>
#include <vector>

#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_block.h"
#include "control/core/olebase/snapshot_store.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/base/global_block.h"
#include "platform/gfx/metafile.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace {

using kelto::fuzz::Check;

// Every rendering of a snapshot that read; one that writes must read back the same.
void CheckSnapShotStream(std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return;
    const plat::ComPtr<plat::IStream> stream = kelto::fuzz::StreamOf(storage.Get(), u"Press", bytes);
    if (!stream) return;
    const vlk::CSnapShotStore store;
    plat::FormatEtc format;
    plat::StgMedium medium;
    if (!store.ReadSnapShot(stream.Get(), &format, &medium)) {
        // A failed read must leave the medium empty, which is why this path returns without
        // releasing it.
        Check(medium.tymed == plat::TYMED_NULL);
        return;
    }
    plat::gfx::Size extent;
    // The extent is asked for only to run the code over the data; failing to give one is allowed.
    static_cast<void>(store.GetExtent(format, medium, &extent));
    for (const auto render : {&vlk::CSnapShotStore::RenderAsMetafilePict, &vlk::CSnapShotStore::RenderAsSnapShot32,
                              &vlk::CSnapShotStore::ToOle1Presentation}) {
        plat::FormatEtc outFormat;
        plat::StgMedium out;
        // A rendering may refuse the snapshot, but it must then leave nothing in out. The release
        // below runs in both cases.
        if (!(store.*render)(format, medium, &outFormat, &out)) Check(out.tymed == plat::TYMED_NULL);
        plat::ReleaseStgMedium(&out);
    }
    const plat::ComPtr<plat::IStream> again = kelto::fuzz::StreamOf(storage.Get(), u"Again");
    // The description is built from the format number alone, so nothing else in the FormatEtc that
    // was read reaches the write.
    const plat::FormatEtc described = store.DescriptionOf(format.format);
    Check(again && store.WriteSnapShot(&described, &medium, again.Get()));
    // Writing leaves the position behind the last byte, so without this seek the read below would
    // start at the end.
    Check(plat::Succeeded(again->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    plat::FormatEtc readFormat;
    plat::StgMedium read;
    // Only the format is compared here, not the picture's data.
    Check(store.ReadSnapShot(again.Get(), &readFormat, &read) && readFormat.format == format.format);
    plat::ReleaseStgMedium(&read);
    plat::ReleaseStgMedium(&medium);
}

// Splits an older block into header and data, unwraps and converts the picture in it, tries the
// data as a storage, then builds a block again from the two parts.
void CheckBlock(std::span<const uint8_t> bytes) {
    plat::GlobalBlock block = plat::GlobalBlock::CopyOf(bytes);
    if (!block) return;
    vlk::SnapShotHeader header{};
    const plat::GlobalBlock data = vlk::SplitSnapShotBlock(block.Get(), &header, false);
    if (!data) return;
    // The data begins kSnapShotDataOffset bytes into the block, so offset and size together must
    // stay within the input.
    Check(data.Size() + vlk::kSnapShotDataOffset <= bytes.size());
    plat::gfx::Rect frame;
    const plat::GlobalBlock picture = vlk::UnwrapPicture(block.Get(), &frame);
    if (picture) static_cast<void>(vlk::OldPictureToSnapShot32(picture.Bytes(), &frame));
    static_cast<void>(vlk::OpenOldSnapShotStorage(data.Bytes()));
    // The rebuilt block is held to its size only: the data plus a fixed overhead, whatever the
    // header says.
    Check(vlk::BuildOldSnapShot(data.Bytes(), header).Size() == data.Size() + vlk::kSnapShotBlockOverhead);
}

// The colour counts run on any input, even an empty one; the conversions run only on a DIB that
// ReadDib accepts.
void CheckDib(std::span<const uint8_t> bytes) {
    static_cast<void>(vlk::DibColorCount(bytes));
    static_cast<void>(vlk::DibColorTableSize(bytes));
    // The last field read below is two bytes at offset 14, so 16 bytes are the least that will do.
    if (bytes.size() >= 16) {
        // A bitmap of the header's sides, planes and depth gets a header whose colour table is
        // the room made for it.
        const vlk::BitmapDescription bitmap{plat::LoadLittle<int32_t>(bytes.data() + 4), plat::LoadLittle<int32_t>(bytes.data() + 8),
                                            plat::LoadLittle<uint16_t>(bytes.data() + 12),
                                            plat::LoadLittle<uint16_t>(bytes.data() + 14)};
        for (const bool keepDepth : {false, true}) {
            const std::vector<uint8_t> header = vlk::MakeBitmapInfoHeader(bitmap, keepDepth).Bytes();
            // The size test comes first because the subtractions after it are unsigned and would
            // wrap on a shorter header. A colour takes 4 bytes: with 256 colours, 1024 bytes must
            // follow the header, and both functions must agree on that.
            Check(header.size() >= vlk::kDibInfoHeaderSize &&
                  vlk::DibColorTableSize(header) == header.size() - vlk::kDibInfoHeaderSize &&
                  4 * vlk::DibColorCount(header) == header.size() - vlk::kDibInfoHeaderSize);
        }
    }
    const std::optional<plat::gfx::ImagePixels> pixels = vlk::ReadDib(bytes);
    if (!pixels) return;
    // One rgb entry for each pixel, so 3 by 2 gives 6. The sides are widened before the
    // multiplication so that the product is not formed in a narrower type.
    Check(pixels->rgb.size() == static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height));
    // The conversion may give nothing, but a snapshot it does give must turn back into a DIB that
    // reads.
    const plat::GlobalBlock recorded = vlk::DibToSnapShot32(bytes);
    if (recorded) Check(vlk::ReadDib(vlk::SnapShot32ToDib(recorded.Bytes()).Bytes()).has_value());
    const plat::gfx::GdiPictureHandle palette = vlk::DibToPalette(bytes);
    // Zero means no palette; a palette that was made must have as many entries as the DIB counts
    // colours.
    if (palette != 0) Check(plat::gfx::GetPalette(palette)->size() == vlk::DibColorCount(bytes));
    // Its metafile picture selects the same palette.
    plat::GlobalBlock pict = vlk::DibToMetafilePict(bytes);
    if (pict) {
        const plat::gfx::GdiPictureHandle selected = vlk::MetafilePictToPalette(pict.Get());
        // Either both handles exist or neither does; the entries are then compared by value, since
        // the handles are separate and each is deleted on its own.
        Check((selected != 0) == (palette != 0));
        if (selected != 0) Check(*plat::gfx::GetPalette(selected) == *plat::gfx::GetPalette(palette));
        static_cast<void>(plat::gfx::DeleteGdiPicture(selected));
        // Release gives up the block first, so that pict does not free it a second time.
        static_cast<void>(plat::gfx::FreeMetafilePictBlock(pict.Release()));
    }
    const plat::gfx::GdiPictureHandle bitmap = vlk::DibToBitmap(bytes);
    // Unlike the palette, the bitmap is required of every DIB that read, with the very same
    // pixels.
    Check(bitmap != 0 && plat::gfx::GetBitmap(bitmap)->rgb == pixels->rgb);
    for (const plat::gfx::GdiPictureHandle handle : {palette, bitmap}) static_cast<void>(plat::gfx::DeleteGdiPicture(handle));
}

// Enhanced metafile bits: what reads writes back byte for byte and converts.
void CheckEnhMetafileBits(std::span<const uint8_t> bytes) {
    const plat::gfx::EnhMetafileHandle metafile = vlk::SetEnhMetafileBits(bytes);
    if (metafile == 0) return;
    const std::vector<uint8_t> again = vlk::GetEnhMetafileBits(metafile);
    // The whole input is compared, so bytes trailing the metafile must either come back too or
    // make the read fail.
    Check(std::vector<uint8_t>(bytes.begin(), bytes.end()) == again);
    static_cast<void>(vlk::EnhMetafileToDib(metafile));
    static_cast<void>(plat::gfx::DeleteGdiPicture(vlk::EnhMetafileToPalette(metafile)));
    // Deleted last, as both conversions above work from this handle.
    static_cast<void>(plat::gfx::DeleteEnhMetafile(metafile));
}

void CheckMetafileBits(std::span<const uint8_t> bytes) {
    // The handle from SetMetafileBits is passed on untested, so the zero test on the picture is
    // the only one for both steps.
    const plat::GlobalHandle picture = vlk::MakeMetafilePictOf(vlk::SetMetafileBits(bytes), {0, 0});
    if (picture == 0) return;
    static_cast<void>(vlk::MetafilePictToDib(picture));
    // The picture is a bare handle with no owner, so it must be freed by hand.
    static_cast<void>(plat::gfx::FreeMetafilePictBlock(picture));
}

// An OLE1 metafile record: what reads writes again as a record of its own.
void CheckOle1Record(std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return;
    const plat::ComPtr<plat::IStream> stream = kelto::fuzz::StreamOf(storage.Get(), u"Ole10Native", bytes);
    if (!stream) return;
    plat::GlobalBlock picture = vlk::ReadOle1MetafileRecord(stream.Get());
    if (!picture) return;
    const plat::ComPtr<plat::IStream> again = kelto::fuzz::StreamOf(storage.Get(), u"Again");
    // The new record has only to be written; it is not read back or compared.
    Check(again && vlk::WriteOle1MetafileRecord(again.Get(), picture.Get()));
    static_cast<void>(plat::gfx::FreeMetafilePictBlock(picture.Release()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no reader to pick, and size - 1 would wrap to a huge length.
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    // The remainder gives every byte value a reader: 8 picks CheckDib, 255 CheckMetafileBits.
    // Changing the divisor or the order of the cases sends saved inputs to other readers.
    switch (data[0] % 6) {
        case 0: CheckSnapShotStream(bytes); break;
        case 1: CheckBlock(bytes); break;
        case 2: CheckDib(bytes); break;
        case 3: CheckMetafileBits(bytes); break;
        case 4: CheckOle1Record(bytes); break;
        default: CheckEnhMetafileBits(bytes); break;
    }
    return 0;
}

/*
 * Stores presentation pictures in a stream, reads them back, measures them and converts them
 * between clipboard formats. A stored picture is a fixed-size name field followed by a body whose
 * layout depends on the format. Format numbers are first reduced to a kind, and writing, reading,
 * measuring and rendering each switch on that kind. Bitmap and metafile handles mean nothing once
 * stored, so their bits are written instead and new handles are made on reading. The rendering
 * methods fill a separate output medium, and an older snapshot passes through the \"VLSnapShot32\"
 * form on its way to a metafile picture.
 */
#include "control/core/olebase/snapshot_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_block.h"
#include "platform/com/clipboard_formats.h"
#include "platform/gfx/metafile.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// These names are part of the stored form: changing one makes pictures already written under it
// unreadable. Each must fit in kSnapShotNameSize bytes, because WriteFormatName copies it without
// a length check.
constexpr std::string_view kSnapShot32Name = "VLSnapShot32";
constexpr std::string_view kSnapShotName = "VLSnapShot";
constexpr std::string_view kEnhMetaName = "ENHMETA";
constexpr std::string_view kMetafileName = "METAFILE";
constexpr std::string_view kBitmapName = "BITMAP";
constexpr std::string_view kDibName = "DIB";
// Where the bits of a "METAFILE" snapshot begin: the name and the 16-byte picture.
constexpr uint32_t kMetafileBitsOffset = kSnapShotNameSize + gfx::kMetafilePictSize;
// A "VLSnapShot" extent taken as stored only when both sides exceed this.
constexpr int32_t kLeastStoredExtent = 200;

std::string_view NameOf(SnapShotKind kind) {
    switch (kind) {
        case SnapShotKind::kSnapShot32: return kSnapShot32Name;
        case SnapShotKind::kSnapShot: return kSnapShotName;
        case SnapShotKind::kEnhMetafile: return kEnhMetaName;
        case SnapShotKind::kMetafile: return kMetafileName;
        case SnapShotKind::kBitmap: return kBitmapName;
        case SnapShotKind::kDib: return kDibName;
        // The empty name is how WriteFormatName learns that a format cannot be stored.
        default: return {};
    }
}

// The position of a stream; 0 when it cannot be asked.
uint64_t Position(plat::IStream* stream) {
    uint64_t at = 0;
    return plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_CUR, &at)) ? at : 0;
}

void SetGlobal(plat::StgMedium* out, plat::GlobalBlock block, uint32_t tymed) {
    *out = {};
    out->tymed = tymed;
    // Release gives up the block's ownership, so the memory outlives `block` and whoever holds the
    // medium has to free it.
    out->hGlobal = block.Release();
}

// A medium holding a bitmap or an enhanced metafile by handle.
void SetObject(plat::StgMedium* out, uintptr_t handle, uint32_t tymed) {
    *out = {};
    out->tymed = tymed;
    out->gdiObject = handle;
}

// The handle a medium holds in the slot of its kind.
uintptr_t HandleOf(const plat::StgMedium& medium) {
    // A metafile picture counts as a global block here: its medium holds the memory with the
    // mapping mode, extents and metafile handle, not the metafile itself.
    return medium.tymed == plat::TYMED_GDI || medium.tymed == plat::TYMED_ENHMF ? medium.gdiObject : medium.hGlobal;
}

// The bitmap's size in pixels at 96 dots an inch, in hundredths of a millimetre.
std::optional<gfx::Size> BitmapExtent(uintptr_t bitmap) {
    const std::shared_ptr<const gfx::ImagePixels> pixels = gfx::GetBitmap(bitmap);
    if (!pixels) return std::nullopt;
    return gfx::Size{PixelsToHimetric(pixels->width), PixelsToHimetric(pixels->height)};
}

// A stored "VLSnapShot" extent (1/40 mm) in hundredths, or the older picture's measured one.
std::optional<gfx::Size> SnapShotExtent(plat::GlobalHandle block) {
    SnapShotHeader header{};
    const plat::GlobalBlock data = SplitSnapShotBlock(block, &header, false);
    if (!data) return std::nullopt;
    // The product is made in 64 bits because a large stored side times 100 overflows 32. A stored
    // 400, which is 10 mm, becomes 400 * 100 / 40 = 1000.
    const int64_t width = int64_t{plat::LoadLittle<int32_t>(header.data() + 72)} * 100 / 40;
    const int64_t height = int64_t{plat::LoadLittle<int32_t>(header.data() + 76)} * 100 / 40;
    // The limit applies after conversion: a stored 80 gives 200 and is not taken, while 81 gives
    // 202 and is. An all-zero header, as DefaultSnapShotHeader makes without an extent, therefore
    // falls through to measuring the picture.
    if (width > kLeastStoredExtent && height > kLeastStoredExtent && width <= INT32_MAX && height <= INT32_MAX) {
        return gfx::Size{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    }
    const plat::GlobalBlock picture = UnwrapPicture(block, nullptr);
    const std::optional<gfx::Size> measured = picture ? OldPictureExtent(picture.Bytes()) : std::nullopt;
    if (!measured) return std::nullopt;
    // The division comes first, so the result is a multiple of 100: a measured 410 gives 10 * 100
    // = 1000, where the stored path above would give 1025.
    return gfx::Size{measured->width / 40 * 100, measured->height / 40 * 100};
}

// A metafile picture's extents when both are at least 1, else 10000 x 10000.
gfx::Size MetafileExtent(const gfx::MetafilePict& picture) {
    // One usable side is not enough: 5000 x 0 gives the substitute for both sides, as do negative
    // extents, which in a metafile picture are no real size.
    return picture.xExt >= 1 && picture.yExt >= 1 ? gfx::Size{picture.xExt, picture.yExt}
                                                  : gfx::Size{kUnsizedMetafileExtent, kUnsizedMetafileExtent};
}

// The "VLSnapShot32" picture of a "VLSnapShot" block, at the frame its header gives.
plat::GlobalBlock SnapShotToSnapShot32(plat::GlobalHandle block) {
    gfx::Rect frame;
    // UnwrapPicture sets the frame before it opens the container, so whenever a picture comes back
    // the frame is filled too.
    const plat::GlobalBlock picture = UnwrapPicture(block, &frame);
    return picture ? OldPictureToSnapShot32(picture.Bytes(), &frame) : plat::GlobalBlock();
}

}  // namespace

// The size is that of the whole stream, not of what is left after the current position, which is
// why ReadSnapShot subtracts its start. A result of 0 can mean an empty stream or one that could
// not be asked.
uint32_t GetStreamSize(plat::IStream* stream) {
    plat::StatStg stat;
    if (stream == nullptr || plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME))) return 0;
    return static_cast<uint32_t>(stat.size);
}

CSnapShotStore::CSnapShotStore()
    : snapShot_(plat::RegisterClipboardFormat(u"VLSnapShot")), snapShot32_(plat::RegisterClipboardFormat(u"VLSnapShot32")) {}

SnapShotKind CSnapShotStore::KindOf(uint32_t clipboardFormat) const {
    // A registration that failed would leave 0 in a member, so 0 is turned away before the
    // comparisons and cannot pass for a snapshot.
    if (clipboardFormat == 0) return SnapShotKind::kNone;
    // The two snapshot formats get their numbers at run time and so cannot be case labels in the
    // switch below.
    if (clipboardFormat == snapShot32_) return SnapShotKind::kSnapShot32;
    if (clipboardFormat == snapShot_) return SnapShotKind::kSnapShot;
    switch (clipboardFormat) {
        case plat::CF_ENHMETAFILE: return SnapShotKind::kEnhMetafile;
        case plat::CF_METAFILEPICT: return SnapShotKind::kMetafile;
        case plat::CF_BITMAP: return SnapShotKind::kBitmap;
        case plat::CF_DIB: return SnapShotKind::kDib;
        default: return SnapShotKind::kNone;
    }
}

plat::FormatEtc CSnapShotStore::DescriptionOf(uint32_t clipboardFormat) const {
    plat::FormatEtc format;
    format.format = clipboardFormat;
    switch (KindOf(clipboardFormat)) {
        case SnapShotKind::kMetafile: format.tymed = plat::TYMED_MFPICT; break;
        case SnapShotKind::kEnhMetafile: format.tymed = plat::TYMED_ENHMF; break;
        case SnapShotKind::kBitmap: format.tymed = plat::TYMED_GDI; break;
        // The snapshot formats and the DIB travel as global memory, and so does a format of no
        // known kind: this method does not reject anything. Only the format and medium are set;
        // the other fields keep the defaults of FormatEtc.
        default: format.tymed = plat::TYMED_HGLOBAL; break;
    }
    return format;
}

bool CSnapShotStore::WriteFormatName(plat::IStream* stream, uint32_t clipboardFormat) const {
    const std::string_view name = NameOf(KindOf(clipboardFormat));
    // Checked before the write, so an unknown format puts nothing in the stream.
    if (stream == nullptr || name.empty()) return false;
    // The field is written whole, with zeros after the name. ReadFormatName finds the end of the
    // name by the first zero, and the body starts at the same distance from the name whatever the
    // format.
    std::array<uint8_t, kSnapShotNameSize> field{};
    std::copy(name.begin(), name.end(), field.begin());
    return WriteStreamBytes(stream, field);
}

bool CSnapShotStore::ReadFormatName(plat::IStream* stream, uint32_t* clipboardFormat) const {
    std::array<uint8_t, kSnapShotNameSize> field{};
    if (stream == nullptr || clipboardFormat == nullptr || !ReadStreamBytes(stream, field)) return false;
    // A name that fills the whole field has no zero after it; `end` is then the end of the field,
    // and the name is taken at full length.
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    const std::string_view name(reinterpret_cast<const char*>(field.data()), static_cast<size_t>(end - field.begin()));
    const std::pair<std::string_view, uint32_t> names[] = {
        {kSnapShot32Name, snapShot32_},       {kSnapShotName, snapShot_}, {kEnhMetaName, plat::CF_ENHMETAFILE},
        {kMetafileName, plat::CF_METAFILEPICT}, {kBitmapName, plat::CF_BITMAP}, {kDibName, plat::CF_DIB}};
    for (const auto& [known, format] : names) {
        // The whole name must match, case included, so \"VLSnapShot\" is not mistaken for the
        // start of \"VLSnapShot32\".
        if (name == known) {
            *clipboardFormat = format;
            return true;
        }
    }
    // The caller's format is unchanged here, but the stream already stands behind the name field.
    return false;
}

bool CSnapShotStore::ReadRestAsGlobal(plat::IStream* stream, plat::StgMedium* out) {
    if (stream == nullptr || out == nullptr) return false;
    *out = {};
    // No body length is stored for the formats read this way, so the end of the stream is the only
    // end of the picture. Nothing else may follow it in the same stream.
    plat::GlobalBlock block = ReadStreamAsGlobal(stream);
    if (!block) return false;
    SetGlobal(out, std::move(block), plat::TYMED_HGLOBAL);
    return true;
}

bool CSnapShotStore::WriteSnapShot(const plat::FormatEtc* format, const plat::StgMedium* medium, plat::IStream* stream) const {
    // HandleOf picks the slot by the medium's kind; the cases below then check that this kind is
    // the one the format calls for before they use the handle.
    if (format == nullptr || medium == nullptr || HandleOf(*medium) == 0 || stream == nullptr) return false;
    const SnapShotKind kind = KindOf(format->format);
    switch (kind) {
        case SnapShotKind::kBitmap: {
            if (medium->tymed != plat::TYMED_GDI) return false;
            const plat::GlobalBlock dib = BitmapToDib(medium->gdiObject);
            // The body is made ready before the name is written, here and in the other cases, so a
            // picture that cannot be converted leaves the stream untouched. A write that fails
            // part way can still leave the name or a piece of the body behind.
            return dib && WriteFormatName(stream, format->format) && WriteStreamBytes(stream, dib.Bytes());
        }
        case SnapShotKind::kEnhMetafile: {
            if (medium->tymed != plat::TYMED_ENHMF) return false;
            const std::vector<uint8_t> bits = GetEnhMetafileBits(medium->gdiObject);
            return !bits.empty() && WriteFormatName(stream, format->format) && WriteStreamBytes(stream, bits);
        }
        case SnapShotKind::kSnapShot32:
        case SnapShotKind::kSnapShot:
        case SnapShotKind::kDib: {
            if (medium->tymed != plat::TYMED_HGLOBAL) return false;
            const std::vector<uint8_t> bytes = plat::GlobalBytes(medium->hGlobal);
            return !bytes.empty() && WriteFormatName(stream, format->format) && WriteStreamBytes(stream, bytes);
        }
        case SnapShotKind::kMetafile: {
            if (medium->tymed != plat::TYMED_MFPICT) return false;
            const std::optional<gfx::MetafilePict> picture = gfx::ReadMetafilePictBlock(medium->hGlobal);
            if (!picture) return false;
            // The substitute extent serves only for getting the bits. The fields stored below keep
            // the picture's own extents, so a picture without a size is read back without one and
            // measured by the same rule again.
            const std::vector<uint8_t> bits = GetMetafileBits(picture->metafile, MetafileExtent(*picture));
            if (bits.empty()) return false;
            uint8_t fields[gfx::kMetafilePictSize] = {};
            plat::StoreLittle<int32_t>(fields, picture->mappingMode);
            plat::StoreLittle<int32_t>(fields + 4, picture->xExt);
            plat::StoreLittle<int32_t>(fields + 8, picture->yExt);
            // This handle only fills the last four of the 16 bytes. ReadSnapShot ignores it and
            // puts the handle of its newly made metafile in the picture.
            plat::StoreLittle<uint32_t>(fields + 12, static_cast<uint32_t>(picture->metafile));
            return WriteFormatName(stream, format->format) && WriteStreamBytes(stream, fields) && WriteStreamBytes(stream, bits);
        }
        default:
            return false;
    }
}

bool CSnapShotStore::ReadSnapShot(plat::IStream* stream, plat::FormatEtc* format, plat::StgMedium* medium,
                                  plat::gfx::GdiPictureHandle* palette) const {
    if (stream == nullptr || format == nullptr || medium == nullptr) return false;
    *medium = {};
    // The medium and palette are cleared before the first read, so after a failure neither holds a
    // handle.
    if (palette != nullptr) *palette = 0;
    uint32_t clipboardFormat = 0;
    // Taken before the name is read, because the size checks below count from the start of the
    // picture, which need not be the start of the stream.
    const uint64_t start = Position(stream);
    if (!ReadFormatName(stream, &clipboardFormat)) return false;
    // Set before the body is read, so the caller sees which format was named even when the body
    // then fails. Only the format and medium are written; the aspect and other fields stay as the
    // caller had them.
    format->format = clipboardFormat;
    format->tymed = DescriptionOf(clipboardFormat).tymed;
    switch (KindOf(clipboardFormat)) {
        case SnapShotKind::kSnapShot32:
        case SnapShotKind::kSnapShot:
        case SnapShotKind::kDib:
            return ReadRestAsGlobal(stream, medium);
        case SnapShotKind::kMetafile: {
            const uint64_t size = GetStreamSize(stream);
            // Also guards the unsigned subtraction below, which would wrap to a huge length if the
            // stream ended inside the name or the fields.
            if (size < start + kMetafileBitsOffset) return false;
            uint8_t fields[gfx::kMetafilePictSize] = {};
            if (!ReadStreamBytes(stream, fields)) return false;
            try {
                // The length of the bits is not stored; they are everything from the end of the
                // fields to the end of the stream.
                std::vector<uint8_t> bits(static_cast<size_t>(size - start - kMetafileBitsOffset));
                if (!ReadStreamBytes(stream, bits)) return false;
                const gfx::MetafileHandle metafile = SetMetafileBits(bits);
                if (metafile == 0) return false;
                const gfx::MetafilePict fieldValues{plat::LoadLittle<int32_t>(fields), plat::LoadLittle<int32_t>(fields + 4),
                                                    plat::LoadLittle<int32_t>(fields + 8), metafile};
                plat::GlobalBlock picture(gfx::MakeMetafilePictBlock(fieldValues));
                if (!picture) {
                    // No block refers to the metafile yet, so it has to be deleted here or its
                    // handle would be lost.
                    static_cast<void>(gfx::DeleteMetafile(metafile));
                    return false;
                }
                SetGlobal(medium, std::move(picture), plat::TYMED_MFPICT);
                return true;
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        case SnapShotKind::kBitmap: {
            const plat::GlobalBlock dib = ReadStreamAsGlobal(stream);
            const gfx::GdiPictureHandle bitmap = dib ? DibToBitmap(dib.Bytes()) : 0;
            if (bitmap == 0) return false;
            // The stored form of a bitmap is a DIB, which is dropped on return, so the palette has
            // to be made from it now. This happens only after the bitmap exists, so a failed read
            // makes no palette that would need freeing.
            if (palette != nullptr) *palette = DibToPalette(dib.Bytes());
            SetObject(medium, bitmap, plat::TYMED_GDI);
            return true;
        }
        case SnapShotKind::kEnhMetafile: {
            const uint64_t size = GetStreamSize(stream);
            std::array<uint8_t, kEnhMetafileHeaderSize> header{};
            // Makes sure that the subtraction in the count check cannot go below zero.
            if (size < start + kSnapShotNameSize + header.size() || !ReadStreamBytes(stream, header)) return false;
            // The header's count must be backed by the bytes that follow it.
            const uint64_t count = plat::LoadLittle<uint32_t>(header.data() + 4);
            // With 500 bytes left after the header, a count of 501 is refused here, before any
            // memory is set aside for it.
            if (count > size - start - kSnapShotNameSize - header.size()) return false;
            try {
                std::vector<uint8_t> bits(header.begin(), header.end());
                // The count covers only what follows the header, so the two sizes are added. Bytes
                // past the count stay unread, unlike the other kinds, which take the stream to its
                // end.
                bits.resize(header.size() + static_cast<size_t>(count));
                if (!ReadStreamBytes(stream, std::span(bits).subspan(header.size()))) return false;
                const gfx::EnhMetafileHandle metafile = SetEnhMetafileBits(bits);
                if (metafile == 0) return false;
                SetObject(medium, metafile, plat::TYMED_ENHMF);
                return true;
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        default:
            return false;
    }
}

bool CSnapShotStore::GetExtent(const plat::FormatEtc& format, const plat::StgMedium& medium, gfx::Size* out) const {
    if (out == nullptr || HandleOf(medium) == 0) return false;
    std::optional<gfx::Size> extent;
    switch (KindOf(format.format)) {
        case SnapShotKind::kBitmap: extent = BitmapExtent(medium.gdiObject); break;
        case SnapShotKind::kEnhMetafile: extent = EnhMetafileExtent(medium.gdiObject); break;
        case SnapShotKind::kSnapShot: extent = SnapShotExtent(medium.hGlobal); break;
        case SnapShotKind::kSnapShot32: extent = SnapShot32Extent(plat::GlobalBytes(medium.hGlobal)); break;
        case SnapShotKind::kMetafile:
            // A block that cannot be read leaves `extent` empty, which ends in the common false
            // return; `out` is written only on success.
            if (const std::optional<gfx::MetafilePict> picture = gfx::ReadMetafilePictBlock(medium.hGlobal)) {
                extent = MetafileExtent(*picture);
            }
            break;
        case SnapShotKind::kDib:
            if (const std::optional<gfx::Size> pixels = DibPixelSize(plat::GlobalBytes(medium.hGlobal))) {
                extent = gfx::Size{PixelsToHimetric(pixels->width), PixelsToHimetric(pixels->height)};
            }
            break;
        default: break;
    }
    if (!extent) return false;
    *out = *extent;
    return true;
}

plat::GlobalBlock CSnapShotStore::SnapShot32Of(const plat::FormatEtc& format, const plat::StgMedium& medium) const {
    switch (KindOf(format.format)) {
        case SnapShotKind::kSnapShot32:
            // The block is measured only to check that it is a readable snapshot; one that gives
            // no extent is refused instead of being copied on.
            return SnapShot32Extent(plat::GlobalBytes(medium.hGlobal)) ? plat::GlobalBlock::CopyOf(plat::GlobalBytes(medium.hGlobal))
                                                                       : plat::GlobalBlock();
        case SnapShotKind::kSnapShot: return SnapShotToSnapShot32(medium.hGlobal);
        case SnapShotKind::kMetafile: return MetafilePictToSnapShot32(medium.hGlobal);
        case SnapShotKind::kDib: return DibToSnapShot32(plat::GlobalBytes(medium.hGlobal));
        case SnapShotKind::kBitmap: return BitmapToSnapShot32(medium.gdiObject);
        case SnapShotKind::kEnhMetafile: return EnhMetafileToSnapShot32(medium.gdiObject);
        default: return {};
    }
}

bool CSnapShotStore::RenderAsMetafilePict(const plat::FormatEtc& format, const plat::StgMedium& medium,
                                          plat::FormatEtc* outFormat, plat::StgMedium* outMedium) const {
    // The output medium is cleared before the source is read, so a caller must not pass the same
    // object as `medium` and `outMedium`. The same holds for RenderAsSnapShot32 and
    // ToOle1Presentation.
    if (outFormat == nullptr || outMedium == nullptr) return false;
    *outMedium = {};
    plat::GlobalBlock picture;
    switch (KindOf(format.format)) {
        case SnapShotKind::kMetafile: {
            plat::StgMedium copy;
            // `picture` takes over the duplicate's handle, so `copy` must not be released as well.
            if (plat::Succeeded(plat::DuplicateStgMedium(medium, &copy))) picture = plat::GlobalBlock(copy.hGlobal);
            break;
        }
        case SnapShotKind::kDib: picture = DibToMetafilePict(plat::GlobalBytes(medium.hGlobal)); break;
        case SnapShotKind::kBitmap: picture = BitmapToMetafilePict(medium.gdiObject); break;
        case SnapShotKind::kEnhMetafile: picture = EnhMetafileToMetafilePict(medium.gdiObject); break;
        case SnapShotKind::kSnapShot32: picture = SnapShot32ToMetafilePict(plat::GlobalBytes(medium.hGlobal)); break;
        case SnapShotKind::kSnapShot:
            // Done in two steps, first to the newer snapshot at the frame of the block's header,
            // then to the metafile picture; the block in between is freed when this branch ends.
            if (const plat::GlobalBlock recorded = SnapShotToSnapShot32(medium.hGlobal)) {
                picture = SnapShot32ToMetafilePict(recorded.Bytes());
            }
            break;
        default: break;
    }
    // On failure the output format keeps its old value, while the output medium is already empty.
    if (!picture) return false;
    *outFormat = DescriptionOf(plat::CF_METAFILEPICT);
    SetGlobal(outMedium, std::move(picture), plat::TYMED_MFPICT);
    return true;
}

bool CSnapShotStore::RenderAsSnapShot32(const plat::FormatEtc& format, const plat::StgMedium& medium,
                                        plat::FormatEtc* outFormat, plat::StgMedium* outMedium) const {
    if (outFormat == nullptr || outMedium == nullptr) return false;
    *outMedium = {};
    // A source already in this format comes back as a copy, so the two media can be freed
    // independently.
    plat::GlobalBlock picture = SnapShot32Of(format, medium);
    if (!picture) return false;
    *outFormat = DescriptionOf(snapShot32_);
    SetGlobal(outMedium, std::move(picture), plat::TYMED_HGLOBAL);
    return true;
}

bool CSnapShotStore::ToOle1Presentation(const plat::FormatEtc& format, const plat::StgMedium& medium,
                                        plat::FormatEtc* outFormat, plat::StgMedium* outMedium) const {
    if (outFormat == nullptr || outMedium == nullptr) return false;
    *outMedium = {};
    // Two formats are replaced by older ones: the newer snapshot becomes \"VLSnapShot\", and an
    // enhanced metafile becomes a metafile picture. Anything else, even a format of no known kind,
    // is duplicated as it is.
    if (KindOf(format.format) == SnapShotKind::kSnapShot32) {
        const plat::GlobalBlock old = SnapShot32ToOldPicture(plat::GlobalBytes(medium.hGlobal));
        // Without a header, WrapPicture makes the default one from the older picture's measured
        // extent, so a frame offset is not carried over: the new frame starts at 0, 0.
        plat::GlobalBlock block = old ? WrapPicture(old.Bytes(), nullptr) : plat::GlobalBlock();
        if (!block) return false;
        *outFormat = DescriptionOf(snapShot_);
        SetGlobal(outMedium, std::move(block), plat::TYMED_HGLOBAL);
        return true;
    }
    if (KindOf(format.format) == SnapShotKind::kEnhMetafile) return RenderAsMetafilePict(format, medium, outFormat, outMedium);
    // The format is copied only after the duplicate succeeded, so a failure leaves the caller's
    // format as it was.
    if (plat::Failed(plat::DuplicateStgMedium(medium, outMedium))) return false;
    *outFormat = format;
    return true;
}

std::optional<gfx::Size> CSnapShotStore::Measure(const plat::GlobalBlock& snapshot) {
    return SnapShot32Extent(snapshot.Bytes());
}

plat::GlobalBlock CSnapShotStore::ToIntermediate(const plat::GlobalBlock& snapshot) {
    // Gives the older picture without a block round it. Passing the result to ToSnapShotForm
    // completes the same two steps that ToOle1Presentation takes for a \"VLSnapShot32\" picture.
    return SnapShot32ToOldPicture(snapshot.Bytes());
}

plat::GlobalBlock CSnapShotStore::ToSnapShotForm(const plat::GlobalBlock& intermediate) {
    return WrapPicture(intermediate.Bytes(), nullptr);
}

// Returns a bare handle, not an owning block as the methods around it do, so nothing here deletes
// the bitmap.
uintptr_t CSnapShotStore::ToBitmap(const plat::GlobalBlock& snapshot) { return SnapShot32ToBitmap(snapshot.Bytes()); }

plat::GlobalBlock CSnapShotStore::ToDib(const plat::GlobalBlock& snapshot) { return SnapShot32ToDib(snapshot.Bytes()); }

plat::GlobalBlock CSnapShotStore::ToMetafilePicture(const plat::GlobalBlock& snapshot) {
    return SnapShot32ToMetafilePict(snapshot.Bytes());
}

}  // namespace vlk

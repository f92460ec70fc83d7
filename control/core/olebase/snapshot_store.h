#pragma once
// The store of presentation snapshots: the one place that knows the six snapshot formats. It
// writes a snapshot into a stream of an item's storage and reads it back, measures a snapshot and
// renders one as a metafile picture, as a "VLSnapShot32" picture or in the form an OLE1
// presentation keeps. The control base reaches it through ISnapShotStore.
//
// Snapshot stream: a 32-byte NUL-terminated format name ("VLSnapShot32", "VLSnapShot",
// "ENHMETA", "METAFILE", "BITMAP" or "DIB", compared case-sensitively), then the payload: the
// whole global block for "VLSnapShot32", "VLSnapShot" and "DIB"; for "METAFILE" the 16 bytes of
// the metafile picture and the metafile's bits; for "BITMAP" the bitmap as a packed DIB; for
// "ENHMETA" the enhanced metafile's bits (gdi_picture_conversions.h: an 88-byte header whose
// second word counts the bytes after it).
//
// Media handed out carry no release object: the receiver owns them. Output media are cleared
// first and hold nothing after a failure.

#include <cstdint>
#include <optional>

#include "platform/base/global_block.h"
#include "platform/com/ole_interfaces.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace vlk {

// What the control base needs of the store: measuring its snapshot and converting it into the
// forms a container may ask for. Each conversion gives a new block (or object) that the caller
// owns, or nothing when the snapshot cannot be converted.
class ISnapShotStore {
public:
    // The picture's width and height; nothing when the snapshot cannot be read.
    virtual std::optional<plat::gfx::Size> Measure(const plat::GlobalBlock& snapshot) = 0;
    // The "VLSnapShot" form, in two steps: an intermediate block, then the result from it.
    virtual plat::GlobalBlock ToIntermediate(const plat::GlobalBlock& snapshot) = 0;
    virtual plat::GlobalBlock ToSnapShotForm(const plat::GlobalBlock& intermediate) = 0;
    // A GDI bitmap object; 0 when it cannot be made.
    virtual uintptr_t ToBitmap(const plat::GlobalBlock& snapshot) = 0;
    virtual plat::GlobalBlock ToDib(const plat::GlobalBlock& snapshot) = 0;
    virtual plat::GlobalBlock ToMetafilePicture(const plat::GlobalBlock& snapshot) = 0;

protected:
    ~ISnapShotStore() = default;
};

enum class SnapShotKind { kNone, kSnapShot32, kSnapShot, kEnhMetafile, kMetafile, kBitmap, kDib };

// Extent of a metafile picture that gives none of its own.
inline constexpr int32_t kUnsizedMetafileExtent = 10000;
inline constexpr uint32_t kSnapShotNameSize = 32;

class CSnapShotStore final : public ISnapShotStore {
public:
    // Registers "VLSnapShot" and "VLSnapShot32".
    CSnapShotStore();

    uint32_t SnapShotFormat() const { return snapShot_; }
    uint32_t SnapShot32Format() const { return snapShot32_; }
    SnapShotKind KindOf(uint32_t clipboardFormat) const;

    // The 32-byte name field alone; false for a format outside the six or a short write.
    [[nodiscard]] bool WriteFormatName(plat::IStream* stream, uint32_t clipboardFormat) const;
    // False for a short read or a name outside the six.
    [[nodiscard]] bool ReadFormatName(plat::IStream* stream, uint32_t* clipboardFormat) const;
    // The rest of the stream as global memory; false when nothing is left or it reads short.
    [[nodiscard]] static bool ReadRestAsGlobal(plat::IStream* stream, plat::StgMedium* out);

    // One snapshot at the stream's position: needs a format, a medium with a handle of the
    // format's kind, and a stream; true only when every byte was written.
    [[nodiscard]] bool WriteSnapShot(const plat::FormatEtc* format, const plat::StgMedium* medium, plat::IStream* stream) const;
    // One snapshot from the stream's position (the start of a snapshot stream); sets only the
    // format's clipboard format (and its medium kind). For "BITMAP", palette (optional) receives
    // the palette of the DIB's colour table (0 when it has none), which the caller owns.
    [[nodiscard]] bool ReadSnapShot(plat::IStream* stream, plat::FormatEtc* format, plat::StgMedium* medium,
                                    plat::gfx::GdiPictureHandle* palette = nullptr) const;

    // The snapshot's extent in hundredths of a millimetre.
    [[nodiscard]] bool GetExtent(const plat::FormatEtc& format, const plat::StgMedium& medium, plat::gfx::Size* out) const;
    [[nodiscard]] bool RenderAsMetafilePict(const plat::FormatEtc& format, const plat::StgMedium& medium,
                                            plat::FormatEtc* outFormat, plat::StgMedium* outMedium) const;
    [[nodiscard]] bool RenderAsSnapShot32(const plat::FormatEtc& format, const plat::StgMedium& medium,
                                          plat::FormatEtc* outFormat, plat::StgMedium* outMedium) const;
    // A "VLSnapShot32" as a "VLSnapShot" block of its older picture, an enhanced metafile as a
    // metafile picture; any other a duplicate.
    [[nodiscard]] bool ToOle1Presentation(const plat::FormatEtc& format, const plat::StgMedium& medium,
                                          plat::FormatEtc* outFormat, plat::StgMedium* outMedium) const;
    // The description of a format as this store hands it out: content aspect, whole content, the
    // format's medium kind.
    plat::FormatEtc DescriptionOf(uint32_t clipboardFormat) const;

    // ISnapShotStore over a "VLSnapShot32" snapshot.
    std::optional<plat::gfx::Size> Measure(const plat::GlobalBlock& snapshot) override;
    plat::GlobalBlock ToIntermediate(const plat::GlobalBlock& snapshot) override;
    plat::GlobalBlock ToSnapShotForm(const plat::GlobalBlock& intermediate) override;
    uintptr_t ToBitmap(const plat::GlobalBlock& snapshot) override;
    plat::GlobalBlock ToDib(const plat::GlobalBlock& snapshot) override;
    plat::GlobalBlock ToMetafilePicture(const plat::GlobalBlock& snapshot) override;

private:
    // The "VLSnapShot32" picture of a snapshot of any readable kind; null when it has none.
    plat::GlobalBlock SnapShot32Of(const plat::FormatEtc& format, const plat::StgMedium& medium) const;

    uint32_t snapShot_;
    uint32_t snapShot32_;
};

// The size of a stream (its low 32 bits); 0 when it cannot be asked.
uint32_t GetStreamSize(plat::IStream* stream);

}  // namespace vlk

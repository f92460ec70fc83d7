// The frame item's side of the older document format: each embedded object in a storage of its
// own ("VLFM_" and four hexadecimal digits) beside the record streams, described by the frame's
// 476-byte object record and 16-byte placement record. Lengths there are in 1/40 mm (x 5 / 2
// into hundredths, x 2 / 5 back, truncated); every record and header is checked against the
// bytes present before a field is taken.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "control/core/olebase/flat_item_stream.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/snapshot_block.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"
#include "control/frames/icon_label.h"
#include "control/frames/ole_item_helpers.h"
#include "control/records/frame_storage_name.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The item's status holds one of these codes, with failures negative; the loading and saving
// methods themselves return just 1 or 0, or true and false.
constexpr int16_t kDone = 1;
constexpr int16_t kCaught = -7;
constexpr int16_t kNoDocument = -130;
constexpr int16_t kReadFailed = -141;
constexpr int16_t kWriteFailed = -142;
constexpr int16_t kMissing = -144;
constexpr int16_t kLeftOut = -149;

constexpr size_t kObjectRecordSize = 476;
constexpr size_t kPlacementSize = 16;
// Size of the header in front of the object data. WriteOldObjectHeader also stores it in the
// header at byte 4.
constexpr size_t kHeaderSize = 208;

// Exclusive sharing means a stream has to be released before the same name is opened again.
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
// STGM_CREATE replaces an element of the same name, so saving twice under one id starts again from
// an empty storage.
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;  // 0x1011

// Copies character by character, which is right for plain ASCII names such as the storage names
// passed here.
std::u16string Widen(const std::string& name) { return {name.begin(), name.end()}; }

// Loading and saving must agree on the number pairs: 32 and 35 for the flat object, 32 and 32 for
// the first OLE's layout, 0 and 40 or 0 and 39 for the stream of a kept object, and a last number
// of 12 for the picture.
std::u16string ObjectStreamName(uint32_t a, uint32_t b) { return MakeRecordStreamName(a, b, 1, 0); }

// Neither reader checks the range; callers cut the span to its full record or header size before
// taking a field.
uint16_t U16(std::span<const uint8_t> bytes, size_t at) { return plat::LoadLittle<uint16_t>(bytes.data() + at); }
uint32_t U32(std::span<const uint8_t> bytes, size_t at) { return plat::LoadLittle<uint32_t>(bytes.data() + at); }

// A length of the older format in hundredths of a millimetre.
int64_t ToHundredths(int64_t value) { return value * 5 / 2; }
// Widened to 64 bits so that doubling cannot overflow. A trip through the older format can lose up
// to two hundredths: 4 becomes 1, which reads back as 2.
int32_t ToOldUnits(int32_t value) { return static_cast<int32_t>(int64_t{value} * 2 / 5); }

bool HasStream(plat::IStorage* storage, const std::u16string& name) {
    // The probe's stream is released on return; held open in exclusive mode, it would block the
    // loader's own open of the same name.
    plat::ComPtr<plat::IStream> stream;
    return plat::Succeeded(storage->OpenStream(name.c_str(), kReadMode, stream.Out()));
}

// A stream of the first OLE's layout is usable when it holds more than its header and the
// count of 32-bit entries after it that the 16-bit value at byte 210 gives.
bool IsUsableOle1Stream(plat::IStorage* storage, const std::u16string& name) {
    plat::ComPtr<plat::IStream> stream;
    plat::StatStg stat;
    if (plat::Failed(storage->OpenStream(name.c_str(), kReadMode, stream.Out())) ||
        plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME))) {
        return false;
    }
    // Eight bytes more than the header, so that the count at byte 210 is in the buffer.
    uint8_t head[kHeaderSize + 8];
    if (!ReadStreamBytes(stream.Get(), head) || stat.size <= sizeof head) return false;
    const uint16_t count = plat::LoadLittle<uint16_t>(head + kHeaderSize + 2);
    // With 16 entries the stream must be longer than 216 + 64 = 280 bytes. With none, the size
    // test above is enough.
    return count == 0 || sizeof head + 4 * uint64_t{count} < stat.size;
}

// Kinds 1 and 2 are loaded as live objects, 3 and 4 are kept as copies of their storage. The order
// decides: a usable or damaged stream 32/32 is settled before the streams of kind 4 are looked
// for, so a damaged one gives kind 3 even if those exist.
int32_t DetectKind(plat::IStorage* storage) {
    if (HasStream(storage, ObjectStreamName(32, 35))) return 1;
    const std::u16string ole1 = ObjectStreamName(32, 32);
    if (HasStream(storage, ole1)) return IsUsableOle1Stream(storage, ole1) ? 2 : 3;
    if (HasStream(storage, ObjectStreamName(0, 40)) || HasStream(storage, ObjectStreamName(0, 39))) return 4;
    return 3;
}

// The object's size in the object record: a value that leaves 30 bits counts as 0xFFFF.
int32_t ObjectLength(std::span<const uint8_t> objectRecord, size_t at) {
    // The field is read unsigned, so a negative old value becomes huge and ends as 0xFFFF too. An
    // ordinary 1000 gives 2500.
    const int64_t value = ToHundredths(U32(objectRecord, at));
    return value > INT32_MAX || (value & 0x40000000) != 0 ? 0xFFFF : static_cast<int32_t>(value);
}

// The shown size in the placement record: a value with bit 0x20000 (a negative one) is the
// object's size.
int32_t ShownLength(std::span<const uint8_t> placement, size_t at, int32_t objectLength) {
    // Bit 0x20000 picks out exactly the negatives: the largest positive field, 32767, gives 81917,
    // still below 131072, while -1 gives -2, which has the bit set.
    const auto value = static_cast<int32_t>(ToHundredths(static_cast<int16_t>(U16(placement, at))));
    return (static_cast<uint32_t>(value) & 0x20000) != 0 ? objectLength : value;
}

// How a presentation format is coded in a header of each form; 0 when the form has no code.
uint16_t FormatCode(uint32_t format, bool formOne, const CSnapShotStore& store, bool controlObject) {
    uint32_t code = format;
    // Both snapshot formats share code 23, so FormatOfCode gives back SnapShotFormat() for either.
    if (format == store.SnapShotFormat() || format == store.SnapShot32Format()) {
        code = 23;
    } else if (format == plat::CF_ENHMETAFILE || (controlObject && format >= 0xC000)) {
        // An enhanced metafile is coded as a metafile picture, and so is a control's registered
        // format (0xC000 and up).
        code = plat::CF_METAFILEPICT;
    }
    // Form two stores the code as it is, even one that FormatOfCode would not know; form one gives
    // 0 for such a format and the header writer then refuses it.
    if (!formOne) return static_cast<uint16_t>(code);
    switch (code) {
        case plat::CF_BITMAP: return 16;
        case plat::CF_METAFILEPICT: return 32;
        case plat::CF_DIB: return 64;
        case 23: return 1;
        default: return 0;
    }
}

// The presentation format a header's code names; 0 for an unknown code.
uint32_t FormatOfCode(uint16_t code, bool formOne, const CSnapShotStore& store) {
    // 0xFFFF stands for "not form one" and leads to the second switch. The same code differs by
    // form: 32 is a metafile picture in form one and unknown, so 0, in form two.
    switch (formOne ? code : 0xFFFF) {
        case 1: return store.SnapShotFormat();
        case 16: return plat::CF_BITMAP;
        case 32: return plat::CF_METAFILEPICT;
        case 64: return plat::CF_DIB;
        case 0xFFFF: break;
        default: return 0;
    }
    switch (code) {
        case plat::CF_BITMAP:
        case plat::CF_METAFILEPICT:
        case plat::CF_DIB: return code;
        case 23: return store.SnapShotFormat();
        default: return 0;
    }
}

}  // namespace

// Reads the header from the stream's current position and leaves the stream just behind it, where
// the palette or the object data begins. Apart from the status, the item is changed only after
// every check has passed, and the caller can read further fields from the filled buffer.
int32_t CVadFrameInfo::ReadOldObjectHeader(plat::IStream* stream, std::span<uint8_t> header) {
    if (GetClientDoc() == nullptr || stream == nullptr || header.size() < kHeaderSize) {
        SetStatus(kNoDocument);
        return 0;
    }
    const std::span<uint8_t> bytes = header.first(kHeaderSize);
    if (!ReadStreamBytes(stream, bytes)) {
        SetStatus(kReadFailed);
        return 0;
    }
    const uint32_t form = U32(bytes, 0);
    const uint32_t flags = U32(bytes, 8);
    int32_t type = 0;
    // Exactly one of the low four bits must be set; a value such as 3 leaves the type 0 and the
    // header is refused below.
    switch (flags & 0xF) {
        case 1: type = kEmbeddedType; break;
        case 2: type = kLinkType; break;
        case 4:
        case 8: type = kStaticType; break;
        default: break;
    }
    if (type == 0 || (form != 1 && form != 2)) {
        SetStatus(kReadFailed);
        return 0;
    }
    const bool formOne = form == 1;
    const uint16_t link = U16(bytes, 12);
    const uint32_t leftOutBits = link & 0xF;
    // These objects get a status of their own, because LoadFromOldFormat passes that case on to
    // its caller separately from a read error.
    if (formOne ? (leftOutBits == 4 || leftOutBits == 5) : (leftOutBits == 1 || leftOutBits == 2)) {
        SetStatus(kLeftOut);
        return 0;
    }
    const CSnapShotStore store;
    const uint32_t format = FormatOfCode(U16(bytes, 14), formOne, store);
    if (format == 0) {
        SetStatus(kReadFailed);
        return 0;
    }
    SetItemType(type);
    // Bit 0x40 of byte 9 is bit 0x4000 of the flags, the one WriteOldObjectHeader sets for an item
    // displayed as an icon.
    SetDrawAspect((bytes[9] & 0x40) != 0 ? plat::DVASPECT_ICON : plat::DVASPECT_CONTENT);
    // Bytes 24 and 28 are the third and fourth of the eight lengths the writer stores from byte 16
    // on; they are already in hundredths of a millimetre.
    const plat::gfx::Size extent{plat::LoadLittle<int32_t>(bytes.data() + 24), plat::LoadLittle<int32_t>(bytes.data() + 28)};
    naturalExtent_ = extent;
    SetItemExtent(extent);
    // The two link settings sit at different bits in each form, and the writer has to use the same
    // ones. A clear bit leaves the item's present setting alone.
    if ((link & (formOne ? 0x10 : 0x20)) != 0) SetLinkUpdate(false);
    if (formOne ? (bytes[13] & 0x01) != 0 : (bytes[12] & 0x80) != 0) SetLinkLocked(true);
    plat::FormatEtc description;
    MakeFormatEtc(&description, format, plat::DVASPECT_CONTENT);
    SetPresentationFormat(description);
    return 1;
}

// The caller must have put the form, 1 or 2, into the first four bytes; the form decides the codes
// and bits used for the rest. The header goes out at the stream's current position, followed by
// the palette where there is one.
int32_t CVadFrameInfo::WriteOldObjectHeader(plat::IStream* stream, std::span<uint8_t> header) {
    if (stream == nullptr || GetClientDoc() == nullptr || header.size() < kHeaderSize) {
        SetStatus(kNoDocument);
        return 0;
    }
    const std::span<uint8_t> bytes = header.first(kHeaderSize);
    const uint32_t form = U32(bytes, 0);
    if (form != 1 && form != 2) {
        SetStatus(kMissing);
        return 0;
    }
    const bool formOne = form == 1;
    const bool control = IsControl();
    const CSnapShotStore store;
    const uint16_t code = FormatCode(GetPresentationFormat().format, formOne, store, control);
    // Form one has codes for four formats, so anything else ends the save before a byte is
    // written.
    if (formOne && code == 0) {
        SetStatus(kWriteFailed);
        return 0;
    }
    plat::StoreLittle<uint16_t>(bytes.data() + 4, kHeaderSize);
    plat::StoreLittle<uint16_t>(bytes.data() + 6, static_cast<uint16_t>(GetItemNumber() - 1));
    // A control is stored as static whatever its item type is.
    uint32_t type = 4;
    if (!control && GetItemType() == kLinkType) type = 2;
    if (!control && GetItemType() == kEmbeddedType) type = 1;
    uint32_t flags = type | (formOne ? 0 : 0x10);
    if (!formOne && IsDisplayAsIcon()) flags |= 0x4000;
    plat::StoreLittle<uint32_t>(bytes.data() + 8, flags);
    uint16_t link = 0;
    if (!GetLinkUpdate()) link |= formOne ? 0x10 : 0x20;
    if (IsLinkLocked()) link |= formOne ? 0x0100 : 0x0080;
    plat::StoreLittle<uint16_t>(bytes.data() + 12, link);
    plat::StoreLittle<uint16_t>(bytes.data() + 14, code);
    const plat::gfx::Size natural = GetNaturalExtent();
    // The natural extent is stored twice: in hundredths at bytes 24 and 28, and in the older units
    // at bytes 40 and 44. ReadOldObjectHeader takes the first pair.
    const int32_t extents[8] = {0, 0, natural.width, natural.height, 0, 0, ToOldUnits(natural.width), ToOldUnits(natural.height)};
    for (size_t i = 0; i < 8; ++i) plat::StoreLittle<int32_t>(bytes.data() + 16 + 4 * i, extents[i]);
    // Form one is followed by a palette in every case, with null passed when the item has none.
    // Form two has one just for a bitmap with a palette, and the flag at byte 176 tells the reader
    // whether to expect it.
    const bool palette = formOne || (code == plat::CF_BITMAP && oldPalette_.has_value());
    plat::StoreLittle<uint32_t>(bytes.data() + 176, palette ? 1 : 0);
    if (!WriteStreamBytes(stream, bytes) ||
        (palette && !WritePaletteToStream(stream, oldPalette_.has_value() ? &*oldPalette_ : nullptr))) {
        SetStatus(kWriteFailed);
        return 0;
    }
    return 1;
}

// Finds the object's storage through the id at byte 468 of the object record, lets DetectKind
// choose the loader, then settles the extents. A return of 0 leaves the reason in the item's
// status.
int32_t CVadFrameInfo::LoadFromOldFormat(plat::IStorage* documentStorage, std::span<const uint8_t> objectRecord,
                                         std::span<const uint8_t> placementRecord, int16_t* outStatus) {
    SetStatus(kDone);
    if (outStatus != nullptr) *outStatus = kDone;
    if (documentStorage == nullptr || objectRecord.size() < kObjectRecordSize || placementRecord.size() < kPlacementSize) {
        SetStatus(kNoDocument);
        return 0;
    }
    objectRecord = objectRecord.first(kObjectRecordSize);
    placementRecord = placementRecord.first(kPlacementSize);
    plat::ComPtr<plat::IStorage> storage;
    const std::u16string name = Widen(MakeFrameStorageName(U16(objectRecord, 468)));
    if (plat::Failed(documentStorage->OpenStorage(name.c_str(), kReadMode, storage.Out()))) {
        SetStatus(kMissing);
        return 0;
    }
    const int32_t kind = DetectKind(storage.Get());
    // Set before the loaders run because ApplyOldPlacement reads it; a failed load sets it back to
    // 0, so that no later save takes the item for a kept one.
    oldKind_ = kind;
    const int32_t loaded = kind == 1 || kind == 2 ? LoadOldObjectStream(storage.Get(), kind, objectRecord, placementRecord)
                                                  : LoadOldKept(storage.Get(), kind, objectRecord, placementRecord);
    if (loaded == 0) {
        oldKind_ = 0;
        // Other failures leave kDone in outStatus, so a caller has to look at the return value
        // first.
        if (GetStatus() == kLeftOut && outStatus != nullptr) *outStatus = kLeftOut;
        return 0;
    }
    // A presentation within 3 % of the natural extent is shown at the natural extent.
    const plat::gfx::Size natural = naturalExtent_;
    // Dividing first rounds the tolerance down: a natural width of 1050 allows 30, so 1020 to 1080
    // counts as equal, and a width below 100 allows no difference. Both directions must fit before
    // either is changed.
    const int64_t toleranceX = int64_t{natural.width} / 100 * 3;
    const int64_t toleranceY = int64_t{natural.height} / 100 * 3;
    if (std::llabs(int64_t{savedExtent_.width} - natural.width) <= toleranceX &&
        std::llabs(int64_t{savedExtent_.height} - natural.height) <= toleranceY) {
        savedExtent_ = natural;
    }
    if (U16(placementRecord, 10) != 0) rotated_ = true;
    // Comes after all the setters, so that loading by itself does not leave the item marked as
    // changed.
    SetDirty(false);
    return 1;
}

// Reads one stream front to back: header, palette, object. Each part starts where the one before
// ended, so the order cannot change.
int32_t CVadFrameInfo::LoadOldObjectStream(plat::IStorage* storage, int32_t kind, std::span<const uint8_t> objectRecord,
                                           std::span<const uint8_t> placementRecord) {
    if (GetClientDoc() == nullptr) {
        SetStatus(kNoDocument);
        return 0;
    }
    plat::ComPtr<plat::IStream> stream;
    const std::u16string name = kind == 1 ? ObjectStreamName(32, 35) : ObjectStreamName(32, 32);
    if (plat::Failed(storage->OpenStream(name.c_str(), kReadMode, stream.Out()))) {
        SetStatus(kMissing);
        return 0;
    }
    uint8_t header[kHeaderSize] = {};
    if (ReadOldObjectHeader(stream.Get(), header) == 0) return 0;
    // Kind 2 has a palette in every case, kind 1 when the header's flag says so. A wrong answer
    // here would make the palette or the object start at the wrong byte.
    const bool palette = kind == 2 || (U32(header, 176) & 1) != 0;
    bool done = !palette || ReadPaletteFromStream(stream.Get(), &oldPalette_);
    // A static picture in the flat layout is a static object: loaded, it is frozen again.
    const bool frozen = kind == 1 && GetItemType() == kStaticType;
    // Each step runs only if the one before succeeded, since after a failure the stream's position
    // means nothing.
    done = done && (kind == 1 ? LoadFromFlatStream(stream.Get()) : LoadFromOle1Stream(stream.Get()));
    done = done && (!frozen || ConvertToStatic() == 1);
    // The object brought no picture of its own, so the separate picture stream is tried. Its
    // absence does not fail the load, because the object itself is there.
    if (done && GetPresentation().tymed == plat::TYMED_NULL && GetPresentationFormat().format == CSnapShotStore().SnapShotFormat()) {
        static_cast<void>(LoadOldPresentation(storage, objectRecord));
    }
    if (!done) {
        SetStatus(kReadFailed);
        return 0;
    }
    displayAsIcon_ = GetDrawAspect() == plat::DVASPECT_ICON;
    if (displayAsIcon_) {
        // The format keeps no icon: the class's icon and label from the registry serve.
        if (GetIconData() == nullptr) SetIconData(std::make_unique<CIconLabel>());
        ole_helpers::GetIconSourceFromRegistry(*this, *GetIconData());
    }
    ApplyOldPlacement(objectRecord, placementRecord);
    return 1;
}

// Keeps both records and a copy of the whole storage, so that SaveToOldFormat can write the object
// back unchanged, and then loads something to show. Kind 4 has a stream in the first OLE's layout
// for that; kind 3 has just the picture.
int32_t CVadFrameInfo::LoadOldKept(plat::IStorage* storage, int32_t kind, std::span<const uint8_t> objectRecord,
                                   std::span<const uint8_t> placementRecord) {
    try {
        oldObjectRecord_.assign(objectRecord.begin(), objectRecord.end());
        oldPlacement_.assign(placementRecord.begin(), placementRecord.end());
        // The copy makes the item independent of the document's storage. Attach takes over the
        // returned reference without adding one, and a null result fails the load.
        oldStorage_ = plat::ComPtr<plat::IStorage>::Attach(CopyStorageToGlobal(storage));
        bool done = static_cast<bool>(oldStorage_);
        if (done && kind == 4) {
            plat::ComPtr<plat::IStream> stream;
            done = plat::Succeeded(storage->OpenStream(ObjectStreamName(0, 40).c_str(), kReadMode, stream.Out())) ||
                   plat::Succeeded(storage->OpenStream(ObjectStreamName(0, 39).c_str(), kReadMode, stream.Out()));
            uint8_t header[kHeaderSize] = {};
            // Returns at once so that the status set by the header reader, possibly kLeftOut, is
            // not replaced by kReadFailed below.
            if (done && ReadOldObjectHeader(stream.Get(), header) == 0) {
                FreeOldCopies();
                return 0;
            }
            done = done && ReadPaletteFromStream(stream.Get(), &oldPalette_) && LoadFromOle1Stream(stream.Get());
            if (done && GetPresentation().tymed == plat::TYMED_NULL &&
                GetPresentationFormat().format == CSnapShotStore().SnapShotFormat()) {
                static_cast<void>(LoadOldPresentation(storage, objectRecord));
            }
        } else if (done) {
            // With nothing but a picture to go by, the item becomes static, and a missing picture
            // fails the load, unlike in kind 4.
            done = ConvertToStatic() == 1;
            SetDrawAspect(plat::DVASPECT_CONTENT);
            done = done && LoadOldPresentation(storage, objectRecord) == 1;
        }
        if (!done) {
            SetStatus(kReadFailed);
            FreeOldCopies();
            return 0;
        }
        displayAsIcon_ = false;
        ApplyOldPlacement(objectRecord, placementRecord);
        return 1;
    } catch (const std::bad_alloc&) {
        // The exception may have come after some of the copies were made; freeing them leaves none
        // rather than a part.
        FreeOldCopies();
        SetStatus(kCaught);
        return 0;
    } catch (const plat::CException&) {
        FreeOldCopies();
        SetStatus(kCaught);
        return 0;
    }
}

// The three copies belong together: SaveToOldFormat needs all of them to write a kept object back.
void CVadFrameInfo::FreeOldCopies() {
    oldObjectRecord_.clear();
    oldPlacement_.clear();
    oldStorage_.Reset();
}

// Returns 1 with a snapshot presentation built from the picture stream. Otherwise the item is left
// with an empty presentation and no draw cache, and the caller decides whether that is a failure.
int32_t CVadFrameInfo::LoadOldPresentation(plat::IStorage* storage, std::span<const uint8_t> objectRecord) {
    const CSnapShotStore store;
    if (GetClientDoc() != nullptr) {
        // The number at byte 4 of the object record is the first half of the picture stream's
        // name; FillOldObjectRecord stores 32 there to match the stream that SaveOldObjectStream
        // creates.
        const std::u16string name = ObjectStreamName(U32(objectRecord, 4), 12);
        const plat::GlobalBlock picture = OpenStreamAsGlobal(storage, std::string(name.begin(), name.end()));
        SnapShotHeader header;
        // The object record itself serves as the header of the snapshot.
        std::copy_n(objectRecord.begin(), header.size(), header.begin());
        plat::GlobalBlock block = picture ? WrapPicture(picture.Bytes(), &header) : plat::GlobalBlock();
        if (block) {
            SetPresentationFormat(store.DescriptionOf(store.SnapShotFormat()));
            plat::StgMedium medium;
            medium.tymed = plat::TYMED_HGLOBAL;
            // Release gives up the block's ownership; otherwise its destructor would free the
            // memory that the medium now names.
            medium.hGlobal = block.Release();
            SetPresentation(medium);
            return 1;
        }
    }
    SetPresentation(plat::StgMedium{});
    ReleaseDrawCache();
    return 0;
}

// Sets the natural and the saved extent from the two records. The saved one is the cached extent
// scaled by shown over object size: cached 8000, object 4000 and shown 2000 give 4000.
void CVadFrameInfo::ApplyOldPlacement(std::span<const uint8_t> objectRecord, std::span<const uint8_t> placementRecord) {
    const plat::gfx::Size object{ObjectLength(objectRecord, 72), ObjectLength(objectRecord, 76)};
    const plat::gfx::Size shown{ShownLength(placementRecord, 4, object.width), ShownLength(placementRecord, 6, object.height)};
    plat::gfx::Size cached = GetItemExtent();
    // An extent from the object's header wins. Without one the record's object size serves,
    // replaced by the measured size of the presentation if that can be had; kind 3 stays with the
    // record.
    if (cached.width == 0 && cached.height == 0) {
        cached = object;
        plat::gfx::Size measured;
        if (oldKind_ != 3 && GetPresentation().tymed != plat::TYMED_NULL &&
            CSnapShotStore().GetExtent(GetPresentationFormat(), GetPresentation(), &measured)) {
            cached = measured;
        }
        SetItemExtent(cached);
    }
    naturalExtent_ = cached;
    savedExtent_ = {ScaleExtentValue(cached.width, shown.width, object.width),
                    ScaleExtentValue(cached.height, shown.height, object.height)};
}

// A kept object goes back from its copies and ignores the kind asked for; any other is written as
// kind 1 (flat) or 2 (the first OLE's layout). Both records are filled for the caller to store.
int32_t CVadFrameInfo::SaveToOldFormat(plat::IStorage* documentStorage, uint16_t id, std::span<uint8_t> objectRecord,
                                       std::span<uint8_t> placementRecord, int32_t kind) {
    SetStatus(kDone);
    if (documentStorage == nullptr || objectRecord.size() < kObjectRecordSize || placementRecord.size() < kPlacementSize) {
        SetStatus(kNoDocument);
        return 0;
    }
    objectRecord = objectRecord.first(kObjectRecordSize);
    placementRecord = placementRecord.first(kPlacementSize);
    const bool kept = oldKind_ == 3 || oldKind_ == 4;
    if (oldKind_ < 0 || oldKind_ > 4 || (!kept && kind != 1 && kind != 2)) {
        SetStatus(kWriteFailed);
        return 0;
    }
    const std::u16string name = Widen(MakeFrameStorageName(id));
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(documentStorage->CreateStorage(name.c_str(), kCreateMode, storage.Out()))) {
        SetStatus(kCaught);
        return 0;
    }
    bool done = false;
    if (!kept) {
        done = SaveOldObjectStream(storage.Get(), kind, objectRecord, placementRecord);
    } else if (oldStorage_ && oldObjectRecord_.size() == kObjectRecordSize && oldPlacement_.size() == kPlacementSize) {
        std::copy(oldObjectRecord_.begin(), oldObjectRecord_.end(), objectRecord.begin());
        std::copy(oldPlacement_.begin(), oldPlacement_.end(), placementRecord.begin());
        done = CopyStorageInto(oldStorage_.Get(), storage.Get());
    } else {
        SetStatus(kMissing);
    }
    // The storage is open for exclusive use, so it has to be closed before DestroyElement can be
    // expected to remove it.
    storage.Reset();
    if (!done) {
        // Nothing half-written stays behind.
        static_cast<void>(documentStorage->DestroyElement(name.c_str()));
        // A step that set its own reason keeps it; a failure without one becomes kWriteFailed.
        if (GetStatus() == kDone) SetStatus(kWriteFailed);
        return 0;
    }
    // Done last, since both ways of saving overwrite the whole record, and a kept one still holds
    // its former id. LoadFromOldFormat finds the storage by this number.
    plat::StoreLittle<uint16_t>(objectRecord.data() + 468, id);
    return 1;
}

bool CVadFrameInfo::SaveOldObjectStream(plat::IStorage* storage, int32_t kind, std::span<uint8_t> objectRecord,
                                        std::span<uint8_t> placementRecord) {
    const bool flat = kind == 1;
    plat::ComPtr<plat::IStream> stream;
    const std::u16string name = flat ? ObjectStreamName(32, 35) : ObjectStreamName(32, 32);
    if (plat::Failed(storage->CreateStream(name.c_str(), kCreateMode, stream.Out()))) return false;
    uint8_t header[kHeaderSize] = {};
    // The header writer reads the form from here, so it has to be set first: 2 for the flat
    // layout, 1 for the first OLE's.
    plat::StoreLittle<uint32_t>(header, flat ? 2 : 1);
    if (WriteOldObjectHeader(stream.Get(), header) == 0) return false;
    const bool isStatic = GetItemType() == kStaticType;
    bool written = false;
    if (flat) {
        written = isStatic ? SaveStaticToFlatStream(stream.Get()) : SaveToFlatStream(stream.Get());
    } else if (!isStatic) {
        written = SaveToOle1Stream(stream.Get());
    } else {
        // A static item can be written in the first OLE's layout only as a metafile; any other
        // medium fails the save.
        written = GetPresentation().tymed == plat::TYMED_MFPICT && WriteOle1MetafileRecord(stream.Get(), GetPresentation().hGlobal);
    }
    if (!written) return false;
    // The records are filled once the object's bytes are out, so a failure before this point
    // leaves the caller's records as they were.
    FillOldObjectRecord(objectRecord);
    FillOldPlacement(placementRecord);
    plat::ComPtr<plat::IStream> picture;
    return plat::Succeeded(storage->CreateStream(ObjectStreamName(32, 12).c_str(), kCreateMode, picture.Out())) &&
           WriteOldPicture(picture.Get());
}

void CVadFrameInfo::FillOldObjectRecord(std::span<uint8_t> record) {
    std::fill(record.begin(), record.end(), uint8_t{0});
    plat::StoreLittle<uint16_t>(record.data() + 0, 1);
    plat::StoreLittle<uint16_t>(record.data() + 2, kObjectRecordSize);
    // First half of the picture stream's name, the 32 that SaveOldObjectStream uses with 12.
    plat::StoreLittle<uint32_t>(record.data() + 4, 32);
    plat::StoreLittle<uint32_t>(record.data() + 56, 1);
    // The frame shows the presentation extent; the object's size is the frame's scaled back to
    // the natural extent (a presentation with a 0 keeps the frame's size in that direction).
    const plat::gfx::Size natural = GetNaturalExtent();
    const plat::gfx::Rect rect = GetShownRect();
    const auto span = [](int32_t from, int32_t to) { return plat::SaturateInt32(int64_t{to} - from); };
    // A frame 5000 wide showing a natural width of 8000 at 4000 gives 10000, stored as 4000 older
    // units.
    plat::StoreLittle<int32_t>(record.data() + 72, ToOldUnits(ScaleExtentValue(span(rect.left, rect.right), natural.width,
                                                                               savedExtent_.width)));
    plat::StoreLittle<int32_t>(record.data() + 76, ToOldUnits(ScaleExtentValue(span(rect.top, rect.bottom), natural.height,
                                                                               savedExtent_.height)));
}

// Without a host, an index or a frame rectangle, the presentation extent at the origin serves. A
// rectangle empty in either direction takes the natural size in both, from its own top left
// corner.
plat::gfx::Rect CVadFrameInfo::GetShownRect() const {
    const plat::gfx::Size natural = GetNaturalExtent();
    const IFrameItemHost* host = GetHost();
    plat::gfx::Rect rect;
    if (host == nullptr || GetFrameIndex() < 0 || !host->GetFrameRect(GetFrameIndex(), rect)) {
        return {0, 0, savedExtent_.width, savedExtent_.height};
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        rect.right = plat::SaturateInt32(int64_t{rect.left} + natural.width);
        rect.bottom = plat::SaturateInt32(int64_t{rect.top} + natural.height);
    }
    return rect;
}

void CVadFrameInfo::FillOldPlacement(std::span<uint8_t> record) {
    // A 0 in the first two bytes on entry means the caller has already put the shown size at bytes
    // 4 to 7. Both values must be read before the record is cleared.
    const bool keepShown = plat::LoadLittle<uint16_t>(record.data()) == 0;
    const uint32_t shown = plat::LoadLittle<uint32_t>(record.data() + 4);
    std::fill(record.begin(), record.end(), uint8_t{0});
    plat::StoreLittle<uint16_t>(record.data(), 1);
    if (keepShown) {
        plat::StoreLittle<uint32_t>(record.data() + 4, shown);
    } else {
        // The frame's size as the item shows it.
        const plat::gfx::Rect rect = GetShownRect();
        const auto shownUnits = [](int32_t from, int32_t to) {
            // The field has 16 bits: 100000 hundredths would be 40000 units and is stored as
            // 32767. Unclamped it would turn negative, which ShownLength reads as "the object's
            // size".
            return static_cast<int16_t>(std::clamp(ToOldUnits(plat::SaturateInt32(int64_t{to} - from)), 0, INT16_MAX));
        };
        plat::StoreLittle<int16_t>(record.data() + 4, shownUnits(rect.left, rect.right));
        plat::StoreLittle<int16_t>(record.data() + 6, shownUnits(rect.top, rect.bottom));
    }
}

// Builds the snapshot anew from the copies of a kind 3 object, with its object record as the
// header. Returns 0 for any other kind or when the copies are missing.
int32_t CVadFrameInfo::RenderOldPresentation(plat::StgMedium* medium) {
    if (medium == nullptr || oldKind_ != 3 || !oldStorage_ || oldObjectRecord_.size() != kObjectRecordSize) return 0;
    const plat::GlobalBlock data = WrapStorage(oldStorage_.Get());
    if (!data) return 0;
    SnapShotHeader header;
    std::copy(oldObjectRecord_.begin(), oldObjectRecord_.end(), header.begin());
    plat::GlobalBlock block = BuildOldSnapShot(data.Bytes(), header);
    if (!block || !SetGlobalMedium(medium, plat::TYMED_HGLOBAL, block.Get())) return 0;
    // The medium has the memory now, so the block must let go of it; on the failure path above the
    // block still frees it.
    static_cast<void>(block.Release());
    return 1;
}

}  // namespace vlk

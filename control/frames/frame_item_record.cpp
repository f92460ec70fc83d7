#include "control/frames/frame_item_record.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The record A's reserved bytes: after the client item's own fields, and at its end.
constexpr size_t kItemDataReserved = 16;
constexpr size_t kItemDataTail = 4;

// How the record names the two snapshot formats.
constexpr uint32_t kStoredSnapShot = 23;
constexpr uint32_t kStoredSnapShot32 = 25;

// The units of a string with its NUL, cut so that the bytes stay within limit.
void AppendText(plat::LittleEndianAppender& out, const std::u16string& text, size_t limit) {
    if (text.empty()) {
        out.Append<uint32_t>(0);
        return;
    }
    const size_t units = std::min(text.size(), limit / 2 - 1);
    out.Append<uint32_t>(static_cast<uint32_t>((units + 1) * 2));
    for (size_t i = 0; i < units; ++i) out.Append<uint16_t>(text[i]);
    out.Append<uint16_t>(0);
}

// A counted string: its units up to the first NUL, at most limit bytes of them kept. False for an
// odd count or one that the bytes do not hold.
[[nodiscard]] bool ReadText(plat::LittleEndianReader& in, size_t limit, std::u16string& text) {
    const uint32_t count = in.U32();
    if (!in.Ok() || count % 2 != 0 || count > in.Remaining()) return false;
    text.clear();
    bool ended = false;
    for (uint32_t i = 0; i < count / 2; ++i) {
        const char16_t unit = in.U16();
        if (unit == 0) ended = true;
        if (!ended && (text.size() + 1) * 2 < limit) text.push_back(unit);
    }
    return in.Ok();
}

uint32_t StoredFormat(uint32_t format, const CSnapShotStore& store) {
    if (format != 0 && format == store.SnapShotFormat()) return kStoredSnapShot;
    if (format != 0 && format == store.SnapShot32Format()) return kStoredSnapShot32;
    return format;
}

uint32_t LoadedFormat(uint32_t stored, const CSnapShotStore& store) {
    if (stored == kStoredSnapShot) return store.SnapShotFormat();
    if (stored == kStoredSnapShot32) return store.SnapShot32Format();
    return stored;
}

// Everything a record holds, read before any of it goes into the item.
struct Fields {
    int32_t type = 0;
    uint32_t number = 0;
    plat::gfx::Size extent;
    plat::FormatEtc format;
    uint32_t drawAspect = 0;
    std::u16string progId;
    int32_t frameId = -1;
    plat::gfx::Size presentation;
    plat::gfx::Point offset;
    bool displayAsIcon = false;
    int32_t iconIndex = 0;
    std::u16string iconFile;
    std::u16string label;
    bool linkUpdate = true;
    bool linkLocked = false;
    bool rotated = false;
};

// The version, type, number and moniker flag that both records begin with.
[[nodiscard]] bool ReadHead(plat::LittleEndianReader& in, Fields& f) {
    if (in.U32() != kFrameItemRecordVersion || !in.Ok()) return false;
    f.type = in.I32();
    f.number = in.U32();
    static_cast<void>(in.U16());  // the moniker flag
    return in.Ok();
}

void AppendHead(plat::LittleEndianAppender& out, const CVireClientItem& item) {
    out.Append<uint32_t>(kFrameItemRecordVersion);
    out.Append<int32_t>(item.GetItemType() != 0 ? item.GetItemType() : CVlClientItem::kEmbeddedType);
    out.Append<uint32_t>(item.GetItemNumber());
    out.Append<uint16_t>(0);  // no moniker is assigned to an item here
}

// The presentation format: format, device, aspect, index and medium kind.
void ReadFormat(plat::LittleEndianReader& in, const CSnapShotStore& store, plat::FormatEtc& format) {
    format.format = LoadedFormat(in.U32(), store);
    static_cast<void>(in.U32());  // the device, a pointer when written
    format.aspect = in.U32();
    format.index = in.I32();
    format.tymed = in.U32();
}

void AppendFormat(plat::LittleEndianAppender& out, const plat::FormatEtc& format, const CSnapShotStore& store) {
    out.Append<uint32_t>(StoredFormat(format.format, store));
    out.Append<uint32_t>(0);  // the device is not stored
    out.Append<uint32_t>(format.aspect);
    out.Append<int32_t>(format.index);
    out.Append<uint32_t>(format.tymed);
}

// Fields 14 to 25 of the record B: the frame's part, which the record A carries too.
[[nodiscard]] bool ReadFrameFields(plat::LittleEndianReader& in, Fields& f) {
    f.frameId = in.I32();
    f.presentation = {in.I32(), in.I32()};
    f.offset = {in.I32(), in.I32()};
    f.displayAsIcon = in.U32() != 0;
    f.iconIndex = in.I32();
    if (!ReadText(in, kIconTextBytes, f.iconFile) || !ReadText(in, kIconTextBytes, f.label)) return false;
    f.linkUpdate = in.U32() != 0;
    f.linkLocked = in.U32() != 0;
    f.rotated = in.U32() != 0;
    return in.Ok();
}

[[nodiscard]] bool ReadFields(plat::LittleEndianReader& in, const CSnapShotStore& store, Fields& f) {
    if (!ReadHead(in, f)) return false;
    f.extent = {in.I32(), in.I32()};
    ReadFormat(in, store, f.format);
    f.drawAspect = f.format.aspect;
    // The ProgID has no length of its own to keep to: any the bytes hold.
    if (!ReadText(in, SIZE_MAX, f.progId)) return false;
    return ReadFrameFields(in, f) && in.Skip(32) && in.Ok();
}

// The record A: the client item's own 64-byte record, the frame's part, 4 reserved bytes.
[[nodiscard]] bool ReadDataFields(plat::LittleEndianReader& in, const CSnapShotStore& store, Fields& f) {
    if (!ReadHead(in, f)) return false;
    f.drawAspect = in.U32();
    f.extent = {in.I32(), in.I32()};
    ReadFormat(in, store, f.format);
    static_cast<void>(in.U16());  // the view-notification flag
    if (!in.Skip(kItemDataReserved)) return false;
    return ReadFrameFields(in, f) && in.Skip(kItemDataTail) && in.Ok();
}

void AppendFrameFields(plat::LittleEndianAppender& out, const CVireClientItem& item) {
    const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(&item);
    const plat::gfx::Size presentation =
        frameItem != nullptr ? frameItem->GetSavedExtent()
                             : plat::gfx::Size{CVadFrameInfo::kDefaultNaturalExtent, CVadFrameInfo::kDefaultNaturalExtent};
    const plat::gfx::Point offset = frameItem != nullptr ? frameItem->GetStoredOffset() : plat::gfx::Point{};
    const CIconLabel* icon = frameItem != nullptr ? frameItem->GetIconData() : nullptr;
    const bool iconic = frameItem != nullptr && frameItem->IsDisplayAsIcon();
    out.Append<int32_t>(item.GetFrameIndex());
    out.Append<int32_t>(presentation.width);
    out.Append<int32_t>(presentation.height);
    out.Append<int32_t>(offset.x);
    out.Append<int32_t>(offset.y);
    out.Append<uint32_t>(iconic ? 1 : 0);
    out.Append<int32_t>(icon != nullptr ? icon->GetIconIndex() : 0);
    // The icon's texts go only with an iconic item whose icon data holds both.
    const bool texts = iconic && icon != nullptr && !icon->GetIconFile().empty() && !icon->GetLabel().empty();
    AppendText(out, texts ? icon->GetIconFile() : std::u16string(), kIconTextBytes);
    AppendText(out, texts ? icon->GetLabel() : std::u16string(), kIconTextBytes);
    out.Append<uint32_t>(item.GetLinkUpdate() ? 1 : 0);
    out.Append<uint32_t>(item.IsLinkLocked() ? 1 : 0);
    out.Append<uint32_t>(frameItem != nullptr && frameItem->IsRotated() ? 1 : 0);
}

// The fields read go into the item; the ProgID only from a record that carries one.
void ApplyFields(CVadFrameInfo& item, Fields& f, bool takeNumber, bool withProgId) {
    item.SetItemType(f.type);
    if (takeNumber) item.SetSourceNumber(f.number);
    item.SetItemNumber(f.number);
    item.SetItemExtent(f.extent);
    item.SetPresentationFormat(f.format);
    item.SetDrawAspect(f.drawAspect);
    if (withProgId) item.SetProgId(std::move(f.progId));
    item.SetFrameId(f.frameId);
    item.SetExtents(f.presentation, f.offset);
    item.SetDisplayAsIconFlag(f.displayAsIcon);
    if (CIconLabel* icon = item.GetIconData()) {
        icon->SetIconIndex(f.iconIndex);
        icon->SetIconFile(f.iconFile);
        icon->SetLabel(f.label);
    }
    item.SetLinkUpdate(f.linkUpdate);
    item.SetLinkLocked(f.linkLocked);
    item.SetRotated(f.rotated);
    item.SetNaturalExtent(f.extent);
    item.SetDirty(false);
    item.SetRecordRead();
}

// One record at `at` read whole by readFields before the item takes any of it.
bool ReadRecord(std::span<const uint8_t> bytes, size_t& at, CVadFrameInfo& item, const CSnapShotStore& store,
                bool takeNumber, bool (*readFields)(plat::LittleEndianReader&, const CSnapShotStore&, Fields&),
                bool withProgId) {
    if (at > bytes.size()) return false;
    plat::LittleEndianReader in(bytes.subspan(at));
    Fields f;
    if (!readFields(in, store, f)) return false;
    at += in.Position();
    ApplyFields(item, f, takeNumber, withProgId);
    return true;
}

}  // namespace

void AppendFrameItemRecord(std::vector<uint8_t>& bytes, const CVireClientItem& item, const CSnapShotStore& store) {
    const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(&item);
    plat::LittleEndianAppender out(bytes);
    AppendHead(out, item);
    out.Append<int32_t>(item.GetItemExtent().width);
    out.Append<int32_t>(item.GetItemExtent().height);
    AppendFormat(out, item.GetPresentationFormat(), store);
    AppendText(out, frameItem != nullptr ? frameItem->GetProgId() : std::u16string(), SIZE_MAX);
    AppendFrameFields(out, item);
    bytes.resize(bytes.size() + 32, 0);
}

bool ReadFrameItemRecord(std::span<const uint8_t> bytes, size_t& at, CVadFrameInfo& item, const CSnapShotStore& store,
                         bool takeNumber) {
    return ReadRecord(bytes, at, item, store, takeNumber, ReadFields, true);
}

void AppendFrameItemDataRecord(std::vector<uint8_t>& bytes, const CVireClientItem& item, const CSnapShotStore& store) {
    plat::LittleEndianAppender out(bytes);
    AppendHead(out, item);
    out.Append<uint32_t>(item.GetDrawAspect());
    out.Append<int32_t>(item.GetItemExtent().width);
    out.Append<int32_t>(item.GetItemExtent().height);
    AppendFormat(out, item.GetPresentationFormat(), store);
    out.Append<uint16_t>(0);  // no view notification is asked for
    bytes.resize(bytes.size() + kItemDataReserved, 0);
    AppendFrameFields(out, item);
    bytes.resize(bytes.size() + kItemDataTail, 0);
}

bool ReadFrameItemDataRecord(std::span<const uint8_t> bytes, size_t& at, CVadFrameInfo& item, const CSnapShotStore& store,
                             bool takeNumber) {
    return ReadRecord(bytes, at, item, store, takeNumber, ReadDataFields, false);
}

}  // namespace vlk

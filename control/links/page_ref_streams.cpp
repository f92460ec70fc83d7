// The page-reference manager's streams: "PageReferenceLink" (and its copy form in a transfer
// storage), the settings record 0x2003, and the links read back from a paste.

#include <algorithm>
#include <array>
#include <new>
#include <set>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/format_kind.h"
#include "control/links/link_stream_io.h"
#include "control/links/page_ref_manager.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace result = engine_result;

namespace {

constexpr uint16_t kLinkVersion = 1;
constexpr uint16_t kRecordLength = 16;
constexpr uint16_t kLinkEndTag = 0xFFFF;
// Cast to int32_t this is -1, the value an entry uses for a field that is gone, so absent
// positions pass through the streams without a special case.
constexpr uint32_t kNoPosition = 0xFFFFFFFF;
// The highest link id a stream may name (the link table's directory holds 32767 entries).
constexpr uint16_t kMaxId = 32766;

// Sub-record tags of the settings record.
constexpr uint16_t kFormatTag = 0;
constexpr uint16_t kKindsTag = 1;
constexpr uint16_t kNameTag = 2;
// The highest known tag: LoadSettingsRecord skips whatever lies above it, so a new sub-record with
// a higher tag needs this bound moved as well.
constexpr uint16_t kStylesTag = 3;

// The 16 bytes of a record after its sequence number and length. Positions stay unsigned here so
// that they compare directly with kNoPosition.
struct StreamRecord {
    uint32_t refPos = 0;
    uint32_t anchorPos = 0;
    uint16_t page = 0;
    uint16_t id = 0;
    uint16_t areaKind = 0;
    uint16_t areaId = 0;
};

// The records of a stream of either form: 1, -21, -2.
int32_t ParseStream(std::span<const uint8_t> bytes, std::vector<StreamRecord>& out) {
    // The streams are big-endian, while the slots of the link table hold their entries
    // little-endian.
    plat::BigEndianReader r(bytes);
    LinkStreamHead head;
    if (!ReadLinkStreamHead(r, head)) return result::kBadData;
    if (head.version0 != kLinkVersion || head.version1 != kLinkVersion) return result::kUnsupportedVersion;
    const uint16_t count = head.count;  // the records themselves tell where they end
    // Each record takes at least 20 bytes, 4 of head and 16 of data, so a count of 5 needs 100
    // bytes left. Checking this before the reserve keeps a damaged count from asking for memory
    // the stream could never fill.
    if (!r.Ok() || count > r.Remaining() / (4U + kRecordLength)) return result::kBadData;
    out.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        r.U16();  // the sequence number
        const uint16_t length = r.U16();
        // A longer record is accepted and its surplus skipped below: a length of 20 skips 4 bytes.
        // A shorter one cannot hold the fields and fails the whole stream.
        if (length < kRecordLength) return result::kBadData;
        StreamRecord record;
        record.refPos = r.U32();
        record.anchorPos = r.U32();
        record.page = r.U16();
        record.id = r.U16();
        record.areaKind = r.U16();
        record.areaId = r.U16();
        if (!r.Skip(length - kRecordLength) || !r.Ok()) return result::kBadData;
        out.push_back(record);
    }
    return result::kOk;
}

}  // namespace

// Builds both stream forms, which share one record layout and differ only in the two position
// fields. With markedOnly, entries without copy marks are left out.
std::vector<uint8_t> CPageRefManager::LinkBytes(bool markedOnly) const {
    std::vector<uint8_t> bytes;
    plat::BigEndianAppender out(bytes);
    BeginLinkStream(out, kLinkVersion, kLinkVersion);
    uint16_t written = 0;
    for (const int16_t id : LinkIds()) {
        PageRefLink link;
        if (!ReadLink(id, link) || (markedOnly && link.copyMarks == 0)) continue;
        uint32_t refPos = static_cast<uint32_t>(link.refPos);
        // The document form stores only whether the pair is complete, not where the anchor stands:
        // 1 for a paired entry, else kNoPosition. LoadLinkBytes derives paired from this field
        // again.
        uint32_t second = link.paired == 1 ? 1U : kNoPosition;
        if (markedOnly) {
            // The copy form gives real positions, but only for the halves that were marked. With
            // only the anchor marked (0x0F), the reference position becomes 0xFFFFFFFF, and
            // ReadPastedBytes then sees a half copy.
            refPos = (link.copyMarks & PageRefLink::kReferenceCopied) != 0 ? static_cast<uint32_t>(link.refPos) : kNoPosition;
            second = (link.copyMarks & PageRefLink::kAnchorCopied) != 0 ? static_cast<uint32_t>(link.anchorPos) : kNoPosition;
        }
        // The sequence number counts records written, not slots, so skipped entries leave no gaps
        // and the final value is the count handed to FinishLinkStream.
        out.Append(written++);
        out.Append(kRecordLength);
        out.Append(refPos);
        out.Append(second);
        out.Append(link.page);
        out.Append(link.id);
        out.Append(static_cast<uint16_t>(link.areaKind));
        out.Append(static_cast<uint16_t>(link.areaId));
    }
    FinishLinkStream(bytes, kLinkEndTag, written);
    return bytes;
}

int32_t CPageRefManager::SaveLinks(plat::IStorage* storage) const {
    if (count_ < 1) return RemoveLinkStream(storage, kStreamName);
    try {
        return WriteWholeLinkStream(storage, kStreamName, LinkBytes(false));
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
}

int32_t CPageRefManager::LoadLinks(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != result::kOk) return read;
    return LoadLinkBytes(bytes);
}

// Works in two passes: every id is checked before the first slot is touched, so bad data leaves
// the table as it was. When the table cannot grow during the second pass, the links already added
// remain.
int32_t CPageRefManager::LoadLinkBytes(std::span<const uint8_t> bytes) {
    if (links_ == nullptr) return result::kOtherFailure;
    std::vector<StreamRecord> records;
    try {
        if (const int32_t parsed = ParseStream(bytes, records); parsed != result::kOk) return parsed;
        std::set<uint16_t> ids;
        for (const StreamRecord& record : records) {
            // every id names one slot the directory can hold
            if (record.id > kMaxId || !ids.insert(record.id).second) return result::kBadData;
            // A length other than 0 means the slot already holds a link, which a load must not
            // overwrite.
            if (links_->GetSlotLength(static_cast<int16_t>(record.id)) != 0) return result::kBadData;
        }
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    for (const StreamRecord& record : records) {
        PageRefLink link;
        link.refPos = static_cast<int32_t>(record.refPos);
        link.anchorPos = static_cast<int32_t>(record.anchorPos);
        // A stored 1 gives a paired entry with anchorPos 1; 0xFFFFFFFF gives an unpaired one with
        // anchorPos -1.
        link.paired = record.anchorPos != kNoPosition ? 1 : 0;
        link.page = record.page;
        link.id = record.id;
        link.changed = 1;
        // Each loaded entry counts as orphaned until AfterLoad meets its anchor in one of the
        // texts.
        link.orphan = 1;
        link.areaKind = record.areaKind;
        link.areaId = record.areaId;
        if (const int32_t added = AddLoadedLink(link); added != result::kOk) return added;
    }
    return result::kOk;
}

// Takes the slot first and fills it second; count_ rises only when both worked, so it keeps
// matching the filled slots. Unlike ResolvePasted, nothing is journaled here.
int32_t CPageRefManager::AddLoadedLink(const PageRefLink& link) {
    if (links_ == nullptr || link.id > kMaxId) return result::kBadData;
    const auto id = static_cast<int16_t>(link.id);
    if (links_->GetSlotLength(id) != 0) return result::kBadData;
    std::array<uint8_t, PageRefLink::kSize> slot{};
    link.Encode(slot);
    if (links_->SetSlot(id, 1) != 1) return result::kNoMemory;
    if (links_->InsertElements(id, 0, PageRefLink::kSize, slot) != static_cast<int32_t>(PageRefLink::kSize)) {
        static_cast<void>(links_->FreeSlot(id));  // the slot made a moment ago goes back
        return result::kNoMemory;
    }
    ++count_;
    return result::kOk;
}

// ---- The settings record ----

std::vector<uint8_t> CPageRefManager::SettingsRecordBody() const {
    std::vector<uint8_t> body;
    if (!IsNonDefault()) return body;
    plat::BigEndianAppender out(body);
    // One length serves format, kinds and styles, so these sub-records have the same number of
    // units.
    const auto n = static_cast<uint16_t>(format_.Length());
    const auto appendUnits = [&](uint16_t tag, const auto& units, uint16_t count) {
        out.Append(tag);
        // The length field counts bytes, not units: 5 units are written as 10.
        out.Append(static_cast<uint16_t>(2 * count));
        for (uint16_t i = 0; i < count; ++i) out.Append(static_cast<uint16_t>(units[i]));
    };
    appendUnits(kFormatTag, format_.format, n);
    appendUnits(kKindsTag, format_.kinds, n);
    // Without styles the sub-record is left out, and the reader keeps the values of a fresh
    // PageRefFormat.
    if (format_.hasStyles != 0) appendUnits(kStylesTag, format_.styles, n);
    appendUnits(kNameTag, format_.styleSheetName, static_cast<uint16_t>(format_.styleSheetName.size()));
    // The closing tag carries a zero length. LoadSettingsRecord accepts a body only when it
    // reaches this tag.
    out.Append(kLinkEndTag);
    out.Append(uint16_t{0});
    return body;
}

// Parses into a local format and replaces format_ only at the end, so a broken body never leaves
// settings half read: it leads to the defaults instead.
int32_t CPageRefManager::LoadSettingsRecord(std::span<const uint8_t> body, int32_t fileVersion) {
    PageRefFormat format;
    plat::BigEndianReader r(body);
    bool closed = false;
    // Four bytes are the tag and length that head each sub-record.
    while (r.Ok() && r.Remaining() >= 4) {
        const uint16_t tag = r.U16();
        const uint16_t length = r.U16();
        if (tag == kLinkEndTag) {
            closed = true;
            break;
        }
        if (tag > kStylesTag) {
            if (!r.Skip(length)) break;
            continue;
        }
        // Units are two bytes wide, so an odd length or one past the end stops the loop with
        // closed still false, which leads to the defaults.
        if (length % 2 != 0 || length > r.Remaining()) break;
        std::u16string units;
        for (uint16_t i = 0; i < length / 2; ++i) units += static_cast<char16_t>(r.U16());
        // the arrays keep their last unit for the terminator
        const size_t kept = std::min(units.size(), PageRefFormat::kUnits - 1);
        switch (tag) {
            case kFormatTag: std::copy_n(units.begin(), kept, format.format.begin()); break;
            case kKindsTag:
                std::transform(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(kept), format.kinds.begin(),
                               format_kind::FromStored);
                break;
            case kStylesTag:
                std::copy_n(units.begin(), kept, format.styles.begin());
                // The flag follows the content, not the presence of the sub-record: one holding
                // nothing but kNoStyle counts as having no styles.
                format.hasStyles = std::any_of(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(kept),
                                               [](char16_t s) { return s != PageRefFormat::kNoStyle; })
                                       ? 1
                                       : 0;
                break;
            // Only kNameTag arrives here, since higher tags were skipped above and the other three
            // have their own cases.
            default: format.styleSheetName = units.substr(0, PageRefFormat::kNameUnits); break;
        }
    }
    if (!closed || !r.Ok()) return LoadDefaults() ? result::kOk : result::kBadData;
    constexpr int32_t kOldestFileVersion = 3;
    // For a version-3 file a style sheet name that is empty or names no text style gives way to
    // the default, and the body's references are marked to be recomputed.
    if (fileVersion == kOldestFileVersion) {
        if (format.styleSheetName.empty() || !HasTextStyle(format.styleSheetName)) format.styleSheetName = kDefaultStyleSheet;
        InvalidateFrom(0, 0, 0);
    }
    format_ = std::move(format);
    return result::kOk;
}

// ---- Copy and paste ----

void CPageRefManager::MarkForCopy(int16_t id, uint16_t kind) {
    PageRefLink link;
    if (!ReadLink(id, link)) return;
    // Serves as the sign that something is marked. SaveMarked and ClearMarks return at once while
    // it is negative, so it must be set whenever a mark is.
    if (firstMarked_ < 0) firstMarked_ = id;
    // Marks add up over calls: an entry whose anchor and reference are both copied ends with 0x0F
    // | 0xF0 = 0xFF.
    if (kind == kAnchorKind) link.copyMarks |= PageRefLink::kAnchorCopied;
    if (kind == kReferenceKind) link.copyMarks |= PageRefLink::kReferenceCopied;
    static_cast<void>(WriteLink(id, link));  // the slot was just read whole
}

int32_t CPageRefManager::SaveMarked(plat::IStorage* storage) {
    if (firstMarked_ < 0 || count_ < 1) return result::kOk;
    int32_t saved = result::kOk;
    try {
        saved = WriteWholeLinkStream(storage, kStreamName, LinkBytes(true));
    } catch (const std::bad_alloc&) {
        saved = result::kNoMemory;
    }
    // The marks go even when the write failed; otherwise the next copy would carry these links
    // too.
    ClearMarks();
    return saved;
}

void CPageRefManager::ClearMarks() {
    if (firstMarked_ < 0) return;
    for (const int16_t id : LinkIds()) {
        PageRefLink link;
        if (!ReadLink(id, link) || link.copyMarks == 0) continue;
        link.copyMarks = 0;
        static_cast<void>(WriteLink(id, link));  // the slot was just read whole
    }
    firstMarked_ = -1;
}

int32_t CPageRefManager::ReadPasted(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != result::kOk) return read;
    return ReadPastedBytes(bytes);
}

int32_t CPageRefManager::ReadPastedBytes(std::span<const uint8_t> bytes) {
    std::vector<StreamRecord> records;
    try {
        if (const int32_t parsed = ParseStream(bytes, records); parsed != result::kOk) return parsed;
        // The previous paste's links are dropped only once the new stream has parsed, so bad data
        // leaves them in place. Running out of memory clears them.
        pasted_.clear();
        pasted_.reserve(records.size());
        for (const StreamRecord& record : records) {
            PastedPageRef pasted;
            pasted.refPos = static_cast<int32_t>(record.refPos);
            pasted.anchorPos = static_cast<int32_t>(record.anchorPos);
            pasted.page = record.page;
            pasted.oldId = record.id;
            pasted.areaKind = record.areaKind;
            pasted.areaId = record.areaId;
            pasted.bothCopied = record.refPos != kNoPosition && record.anchorPos != kNoPosition;
            pasted_.push_back(pasted);
        }
    } catch (const std::bad_alloc&) {
        pasted_.clear();
        return result::kNoMemory;
    }
    return result::kOk;
}

// Called for each pasted field. A link copied whole gets a new id, shared by its two fields; a
// link of which only one half was copied can only rejoin its old entry, and only in the document
// it came from.
int32_t CPageRefManager::ResolvePasted(uint16_t oldId, uint16_t kind, uint32_t flags, uint16_t areaId) {
    if (kind != kAnchorKind && kind != kReferenceKind) return kNoLink;
    // Searched from the back, so of several records with the same old id the last one counts.
    auto it = std::find_if(pasted_.rbegin(), pasted_.rend(), [&](const PastedPageRef& p) { return p.oldId == oldId; });
    if (it == pasted_.rend()) return kNoLink;
    PastedPageRef& pasted = *it;
    if (!pasted.bothCopied) {
        if ((flags & kPasteIntoSource) == 0) return kNoLink;
        // One half pasted back into the document it came from re-attaches to its old link when
        // that link lost exactly this half.
        PageRefLink link;
        const auto id = static_cast<int16_t>(oldId);
        if (!ReadLink(id, link) || link.paired != 0) return -1;
        // An anchor fits an entry with anchorPos -1 and a live reference, say refPos 40; a
        // reference fits one whose refPos is -1. Otherwise the half is still there, and joining
        // would give the link two of the same kind.
        const bool fits = kind == kAnchorKind ? link.anchorPos == -1 && link.refPos != -1 : link.refPos == -1;
        if (!fits) return -1;
        link.copyMarks = 0;
        link.changed = 1;
        link.paired = 1;
        return WriteLink(id, link) ? oldId : -1;
    }
    // The second field of a pair ends here: if old id 5 became 9 for the first field, this one
    // gets 9 too.
    if (pasted.resolved) return pasted.newId;
    const int16_t id = NewLinkId();
    if (id < 0) return kNoLink;
    PageRefLink link;
    link.changed = 1;
    link.paired = 1;
    link.page = pasted.page;
    link.fresh = 1;
    link.id = static_cast<uint16_t>(id);
    // The flags are tested in the order body, layout box, footnote, and the first one set decides;
    // with none set the kind is -1.
    link.areaKind = (flags & kPasteBody) != 0 ? 0 : (flags & kPasteLayoutBox) != 0 ? 3 : (flags & kPasteFootnote) != 0 ? 1 : -1;
    link.areaId = areaId;
    std::array<uint8_t, PageRefLink::kSize> slot{};
    link.Encode(slot);
    // Must come before the insertion and the change of count_, so that the journal sees the count
    // from before the paste.
    chainJournal_.Record(kCountCode);
    if (links_->InsertElements(id, 0, PageRefLink::kSize, slot) != static_cast<int32_t>(PageRefLink::kSize)) {
        static_cast<void>(links_->FreeSlot(id));  // the slot taken a moment ago goes back
        return kNoLink;
    }
    ++count_;
    // Set only after the insertion succeeded; after a failure the pair's other field tries for an
    // id of its own.
    pasted.resolved = true;
    pasted.newId = id;
    return id;
}

}  // namespace vlk

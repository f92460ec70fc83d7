// The streams "NumberingLink" and "NumberingReferenceLink": the records of both chains in chain
// order, big-endian; their copy forms hold the records marked for a copy, and a paste reads them
// back.
#include <new>
#include <set>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/link_stream_io.h"
#include "control/links/link_table.h"
#include "control/links/numbering_settings.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint16_t kLinkVersion = 2;  // the second version word: 32-bit area ids
constexpr uint16_t kLinkRecordWord = 24;
constexpr uint16_t kNumberingEndWord = 0xFFFF;
// Ids run from 0 to 32765, so a stream can hold at most 32766 distinct records, a count that still
// fits the int16_t of count_ and referenceCount_.
constexpr int16_t kLargestNumberingId = 32765;

// The header's count and the records' bytes; false when the header does not fit the bytes.
[[nodiscard]] bool ReadHeader(std::span<const uint8_t> bytes, uint16_t& version, uint16_t& count,
                              std::span<const uint8_t>& records) {
    plat::BigEndianReader reader(bytes);
    LinkStreamHead head;
    // The total must cover the head itself, or the subtraction in the subspan below would wrap
    // round, and it must not pass the end of the bytes. The count is limited here, so the later
    // casts of a record count to int16_t lose nothing.
    if (!ReadLinkStreamHead(reader, head) || head.total < kLinkStreamHeadSize || head.total > bytes.size() ||
        head.count > static_cast<uint32_t>(kLargestNumberingId) + 1) {
        return false;
    }
    version = head.version1;
    count = head.count;
    // The records end where the head's total says, so bytes of the stream behind that point are
    // not read as records.
    records = bytes.subspan(kLinkStreamHeadSize, head.total - kLinkStreamHeadSize);
    return true;
}

// AreaKeyOf gives the kinds 0, 1 and 3; a record with kind -1 is accepted as well.
bool IsAreaKind(int32_t kind) { return kind == 0 || kind == 1 || kind == 3 || kind == -1; }

}  // namespace

// An empty chain removes the stream instead of writing one without records, so that the links of
// an earlier save do not stay in the storage.
int32_t CNumberingSettings::SaveLinks(plat::IStorage* storage) {
    if (count_ == 0 || first_ < 0) return RemoveLinkStream(storage, kLinkStreamName);
    return WriteLinkChain(storage, false);
}

int32_t CNumberingSettings::SaveReferences(plat::IStorage* storage) {
    if (referenceCount_ == 0 || firstReference_ < 0) return RemoveLinkStream(storage, kReferenceStreamName);
    return WriteReferenceChain(storage, false);
}

// The references are written only if the links went well or there were none. The marks are dropped
// whatever the outcome, so a copy that failed has to mark its links and references again before
// another try.
int32_t CNumberingSettings::SaveMarkedLinks(plat::IStorage* storage) {
    int32_t saved = engine_result::kOk;
    if (!markedLinks_.empty()) saved = WriteLinkChain(storage, true);
    if (saved == engine_result::kOk && !markedReferences_.empty()) saved = WriteReferenceChain(storage, true);
    ResetMarks();
    return saved;
}

// Works in two passes because a record names the next written link, which is known only once the
// marked ones are picked. With a chain 4, 7, 9 and marks on 4 and 9, record 4 goes out with next 9
// and record 9 with next -1. Their prev values go out as stored; ReadPastedLinks skips both fields
// and goes by the order.
int32_t CNumberingSettings::WriteLinkChain(plat::IStorage* storage, bool markedOnly) {
    std::vector<uint8_t> bytes;
    try {
        // The links to write, in chain order; each is written with the next written one as its next.
        std::vector<NumberingLink> written;
        int32_t visited = 0;
        // The walk takes at most count_ + 1 steps, so it ends even if the next ids form a circle.
        // An id without a readable record fails the save rather than cutting the chain short.
        for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
            NumberingLink link;
            if (!ReadLink(id, link)) return engine_result::kWriteFailed;
            id = link.next;
            if (!markedOnly || markedLinks_.contains(link.id)) written.push_back(link);
        }
        // MarkLink takes any id that has a record, chained or not, so the walk along the chain
        // alone can miss marked links.
        if (markedOnly) AppendUnchainedMarked(markedLinks_, written, [this](int16_t id, NumberingLink& link) { return ReadLink(id, link); });
        plat::BigEndianAppender out(bytes);
        BeginLinkStream(out, 1, kLinkVersion);
        for (size_t i = 0; i < written.size(); ++i) {
            const NumberingLink& link = written[i];
            // The order and the widths of these fields have to match ReadPastedLinks, which reads
            // 30 bytes for each record of this version. A change here needs the same change there.
            out.Append(static_cast<uint16_t>(i));
            out.Append(kLinkRecordWord);
            out.Append(i + 1 < written.size() ? written[i + 1].id : int16_t{-1});
            out.Append(link.prev);
            out.Append(link.position);
            out.Append(link.fixed);
            out.Append(link.referenced);
            out.Append(link.level);
            out.Append(link.number);
            out.Append(link.fixedNumber);
            out.Append(link.reference);
            out.Append(link.id);
            out.Append(static_cast<int16_t>(link.areaKind));
            out.Append(link.areaId);
        }
        FinishLinkStream(bytes, kNumberingEndWord, static_cast<uint16_t>(written.size()));
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    // The storage is touched only after all bytes are built, so an unreadable record or a lack of
    // memory leaves it as it was.
    return WriteWholeLinkStream(storage, kLinkStreamName, bytes);
}

// Same two passes as WriteLinkChain, with records of 12 bytes: next, prev, position, target and
// id. No area is written for a reference.
int32_t CNumberingSettings::WriteReferenceChain(plat::IStorage* storage, bool markedOnly) {
    std::vector<uint8_t> bytes;
    try {
        std::vector<NumberingReference> written;
        int32_t visited = 0;
        for (int16_t id = firstReference_; id >= 0 && visited <= referenceCount_; ++visited) {
            NumberingReference reference;
            if (!ReadReference(id, reference)) return engine_result::kWriteFailed;
            id = reference.next;
            if (!markedOnly || markedReferences_.contains(reference.id)) written.push_back(reference);
        }
        if (markedOnly) {
            AppendUnchainedMarked(markedReferences_, written,
                            [this](int16_t id, NumberingReference& reference) { return ReadReference(id, reference); });
        }
        plat::BigEndianAppender out(bytes);
        BeginLinkStream(out, 1, 1);
        for (size_t i = 0; i < written.size(); ++i) {
            const NumberingReference& reference = written[i];
            out.Append(i + 1 < written.size() ? written[i + 1].id : int16_t{-1});
            out.Append(reference.prev);
            out.Append(reference.position);
            // The stream has no field for resolved. A target of -1 stands for an unresolved
            // reference, and ReadPastedReferences derives the flag from it again.
            out.Append(reference.resolved != 0 ? reference.target : int16_t{-1});
            out.Append(reference.id);
        }
        FinishLinkStream(bytes, kNumberingEndWord, static_cast<uint16_t>(written.size()));
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return WriteWholeLinkStream(storage, kReferenceStreamName, bytes);
}

int32_t CNumberingSettings::LoadLinks(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != engine_result::kOk) return read;
    return LoadLinkBytes(bytes);
}

int32_t CNumberingSettings::LoadReferences(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != engine_result::kOk) return read;
    return LoadReferenceBytes(bytes);
}

int32_t CNumberingSettings::LoadLinkBytes(std::span<const uint8_t> bytes) {
    std::vector<NumberingLink> loaded;
    // Parsing finishes before anything is replaced, so bad bytes return an error and the present
    // links stay as they are.
    if (const int32_t parsed = ReadPastedLinks(bytes, loaded); parsed != engine_result::kOk) return parsed;
    return AdoptLinkChain(loaded);
}

// Replaces the whole chain and its table. The ids must be distinct and in range, as
// ReadPastedLinks makes sure, because each id is the slot its record goes to. Loaded ids 5, 2, 8
// give link 2 the prev 5 and the next 8, whatever the stream said.
int32_t CNumberingSettings::AdoptLinkChain(std::vector<NumberingLink>& loaded) {
    // Chained in the order given, so that no id read can make the chain circle.
    for (size_t i = 0; i < loaded.size(); ++i) {
        loaded[i].prev = i > 0 ? loaded[i - 1].id : int16_t{-1};
        loaded[i].next = i + 1 < loaded.size() ? loaded[i + 1].id : int16_t{-1};
        loaded[i].fresh = 0;
    }
    // The ends and the count are cleared together with the table, so a failure in the loop below
    // leaves an empty chain and not one that points at freed slots.
    static_cast<void>(links_->Reset());
    first_ = last_ = -1;
    count_ = 0;
    for (const NumberingLink& link : loaded) {
        if (links_->SetSlot(link.id, 1) != 1 || WriteLink(link.id, link) != 1) {
            static_cast<void>(links_->Reset());
            return engine_result::kBadData;
        }
    }
    count_ = static_cast<int16_t>(loaded.size());
    first_ = loaded.empty() ? int16_t{-1} : loaded.front().id;
    last_ = loaded.empty() ? int16_t{-1} : loaded.back().id;
    return engine_result::kOk;
}

int32_t CNumberingSettings::LoadReferenceBytes(std::span<const uint8_t> bytes) {
    std::vector<NumberingReference> loaded;
    if (const int32_t parsed = ReadPastedReferences(bytes, loaded); parsed != engine_result::kOk) return parsed;
    return AdoptReferenceChain(loaded);
}

// As AdoptLinkChain, but a reference that has a target starts with orphan set. ValidateReferences
// must run once the links are loaded too; a reference still marked as orphan after that loses its
// field and its record in UpdateReferenceResult. One without a target is no orphan and shows a run
// of '=' instead.
int32_t CNumberingSettings::AdoptReferenceChain(std::vector<NumberingReference>& loaded) {
    for (size_t i = 0; i < loaded.size(); ++i) {
        loaded[i].prev = i > 0 ? loaded[i - 1].id : int16_t{-1};
        loaded[i].next = i + 1 < loaded.size() ? loaded[i + 1].id : int16_t{-1};
        loaded[i].created = 0;
        loaded[i].fresh = 0;
        // A reference with a target waits for ValidateReferences to find it.
        loaded[i].orphan = loaded[i].resolved;
    }
    static_cast<void>(references_->Reset());
    firstReference_ = lastReference_ = -1;
    referenceCount_ = 0;
    for (const NumberingReference& reference : loaded) {
        if (references_->SetSlot(reference.id, 1) != 1 || WriteReference(reference.id, reference) != 1) {
            static_cast<void>(references_->Reset());
            return engine_result::kBadData;
        }
    }
    referenceCount_ = static_cast<int16_t>(loaded.size());
    firstReference_ = loaded.empty() ? int16_t{-1} : loaded.front().id;
    lastReference_ = loaded.empty() ? int16_t{-1} : loaded.back().id;
    return engine_result::kOk;
}

// All or nothing: at the first bad record out is emptied and kBadData returned. The links given
// back are not chained and touch no member, so a caller can either adopt them as the whole chain
// or take them one by one through AdoptPastedLink.
int32_t CNumberingSettings::ReadPastedLinks(std::span<const uint8_t> bytes, std::vector<NumberingLink>& out) {
    out.clear();
    uint16_t version = 0;
    uint16_t count = 0;
    std::span<const uint8_t> body;
    if (!ReadHeader(bytes, version, count, body)) return engine_result::kBadData;
    try {
        plat::BigEndianReader reader(body);
        std::set<int16_t> ids;
        for (uint16_t i = 0; i < count; ++i) {
            static_cast<void>(reader.U16());  // the sequence number and the record word are not used
            static_cast<void>(reader.U16());
            NumberingLink link;
            static_cast<void>(reader.I16());  // next and prev follow from the order
            static_cast<void>(reader.I16());
            link.position = reader.I32();
            link.fixed = reader.U8() != 0 ? 1 : 0;
            link.referenced = reader.U8() != 0 ? 1 : 0;
            link.level = reader.I16();
            link.number = reader.I16();
            link.fixedNumber = reader.I16();
            link.reference = reader.I16();
            link.id = reader.I16();
            link.areaKind = reader.I16();
            // Version 2 holds 32 bits here, other versions 16, which makes their records 28 bytes
            // long instead of 30. A 32-bit value with the top bit set turns negative and is
            // refused below.
            link.areaId = version == kLinkVersion ? static_cast<int32_t>(reader.U32()) : reader.U16();
            // One test of Ok covers all reads of the record, so nothing read is used before it. A
            // repeated id is refused because two records cannot share a slot, and the level is
            // checked because it later indexes the format's levels.
            if (!reader.Ok() || link.id < 0 || link.id > kLargestNumberingId || !ids.insert(link.id).second ||
                link.level < 0 || link.level >= kNumberingLevels || !IsAreaKind(link.areaKind) || link.areaId < 0 ||
                link.areaId > 0xFFFF) {
                out.clear();
                return engine_result::kBadData;
            }
            // A fixed number out of range does not refuse the stream; the link just becomes an
            // automatic one and gets its number from the chain.
            if (link.fixed != 0 && (link.fixedNumber < 0 || link.fixedNumber > kNumberLimit)) link.fixed = 0;
            // The stored number is not relied on: numberValid 0 makes ComputeNumber work it out
            // again, and dirty makes UpdateResult render the text anew.
            link.dirty = 1;
            link.created = 1;
            link.numberValid = 0;
            out.push_back(link);
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

// Follows ReadPastedLinks, but the version makes no difference to the layout. Whether the target
// exists is not tested here, since the links may come from another stream.
int32_t CNumberingSettings::ReadPastedReferences(std::span<const uint8_t> bytes, std::vector<NumberingReference>& out) {
    out.clear();
    uint16_t version = 0;
    uint16_t count = 0;
    std::span<const uint8_t> body;
    if (!ReadHeader(bytes, version, count, body)) return engine_result::kBadData;
    try {
        plat::BigEndianReader reader(body);
        std::set<int16_t> ids;
        for (uint16_t i = 0; i < count; ++i) {
            NumberingReference reference;
            static_cast<void>(reader.I16());  // next and prev follow from the order
            static_cast<void>(reader.I16());
            reference.position = reader.I32();
            reference.target = reader.I16();
            reference.id = reader.I16();
            if (!reader.Ok() || reference.id < 0 || reference.id > kLargestNumberingId ||
                !ids.insert(reference.id).second) {
                out.clear();
                return engine_result::kBadData;
            }
            reference.dirty = 1;
            // Any negative target counts as none and is stored as -1, so -5 in the stream gives
            // resolved 0 and target -1.
            reference.resolved = reference.target >= 0 ? 1 : 0;
            if (reference.target < 0) reference.target = -1;
            out.push_back(reference);
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

}  // namespace vlk

// The stream "FootnoteLink": the footnote link records in chain order, big-endian; its copy form
// holds the records marked for a copy, and a paste reads it back.
#include <new>
#include <set>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_stream_io.h"
#include "control/links/link_table.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Saves the footnote links to a stream and rebuilds them from one. Saving walks the chain,
// collects the records and builds the whole stream in memory before any of it goes to the storage.
// Loading parses every record first and touches the table only when all of them are sound, so a
// malformed stream leaves the present links alone. The order of the records carries the chain:
// AdoptLinkChain derives both chains from it. A paste uses the same parser but gets the bare
// records and leaves the table untouched.
constexpr uint16_t kFootnoteVersion[2] = {1, 1};
// Six 16-bit chain and number fields, two more for id and fixedNumber, two 32-bit positions and
// two flag bytes: 16 + 8 + 2 = 26. It must change with the fields that WriteChain appends.
constexpr uint16_t kFootnotePayloadLength = 26;
constexpr uint16_t kFootnoteEndWord = 0xFFFF;
constexpr int16_t kLargestFootnoteId = 32766;

// The records of a "FootnoteLink" stream in the order written, their chains not read: 1, -21, -2.
int32_t ParseFootnoteRecords(std::span<const uint8_t> bytes, std::vector<FootnoteLink>& loaded) {
    plat::BigEndianReader reader(bytes);
    LinkStreamHead head;
    if (!ReadLinkStreamHead(reader, head)) return engine_result::kBadData;
    if (head.version0 != kFootnoteVersion[0] || head.version1 != kFootnoteVersion[1]) return engine_result::kUnsupportedVersion;
    const uint16_t count = head.count;
    // The lower bound on total keeps the subtraction below from wrapping, the upper one keeps the
    // subspan inside the bytes. Ids run from 0 to 32766, so more than 32767 records could not all
    // have distinct ids; the cap also lets the count fit the 16-bit count_.
    if (head.total < kLinkStreamHeadSize || head.total > bytes.size() || count > static_cast<uint32_t>(kLargestFootnoteId) + 1) {
        return engine_result::kBadData;
    }
    // Confined to the stated total, so a record cannot run into bytes that follow it.
    plat::BigEndianReader records(bytes.subspan(kLinkStreamHeadSize, head.total - kLinkStreamHeadSize));
    std::set<int16_t> ids;
    for (uint16_t i = 0; i < count; ++i) {
        static_cast<void>(records.U16());  // the sequence number
        const uint16_t length = records.U16();
        // A longer payload is accepted and its surplus skipped after the known fields: a length of
        // 30 skips 4 bytes.
        if (!records.Ok() || length < kFootnotePayloadLength) return engine_result::kBadData;
        FootnoteLink link;
        static_cast<void>(records.I16());  // next and prev follow from the order
        static_cast<void>(records.I16());
        link.markPosition = records.I32();
        link.areaPosition = records.I32();
        link.numbered = records.U8() != 0 ? 1 : 0;
        link.fixed = records.U8() != 0 ? 1 : 0;
        static_cast<void>(records.I16());  // so do the numbered chain's
        static_cast<void>(records.I16());
        link.number = records.I16();
        link.pageGroup = records.I16();
        link.id = records.I16();
        link.fixedNumber = records.I16();
        if (!records.Skip(length - kFootnotePayloadLength) || !records.Ok()) return engine_result::kBadData;
        // insert reports false for an id seen before; two records with one id would share a slot
        // and overwrite each other.
        if (link.id < 0 || link.id > kLargestFootnoteId || !ids.insert(link.id).second) return engine_result::kBadData;
        loaded.push_back(link);
    }
    return engine_result::kOk;
}

}  // namespace

int32_t CFootnoteManager::SaveLinks(plat::IStorage* storage) {
    if (count_ == 0 || first_ < 0) return RemoveLinkStream(storage, kStreamName);
    return WriteChain(storage, false);
}

int32_t CFootnoteManager::SaveMarkedLinks(plat::IStorage* storage) {
    if (marked_.empty()) return engine_result::kOk;
    // The marks are cleared whether or not the write succeeded, so a later copy starts with none.
    const int32_t saved = WriteChain(storage, true);
    marked_.clear();
    return saved;
}

int32_t CFootnoteManager::WriteChain(plat::IStorage* storage, bool markedOnly) {
    std::vector<uint8_t> bytes;
    try {
        std::vector<FootnoteLink> written;
        int32_t visited = 0;
        // The bound on visited ends the walk even if damaged records form a circle.
        for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
            FootnoteLink link;
            if (!ReadLink(id, link)) return engine_result::kWriteFailed;
            id = link.next;
            if (!markedOnly || marked_.contains(link.id)) written.push_back(link);
        }
        // MarkLink accepts any readable record, and a pasted footnote stays out of the chain until
        // its mark is first updated, so the walk alone can miss a marked link.
        if (markedOnly) AppendUnchainedMarked(marked_, written, [this](int16_t id, FootnoteLink& link) { return ReadLink(id, link); });
        plat::BigEndianAppender out(bytes);
        BeginLinkStream(out, kFootnoteVersion[0], kFootnoteVersion[1]);
        for (size_t i = 0; i < written.size(); ++i) {
            const FootnoteLink& link = written[i];
            out.Append(static_cast<uint16_t>(i));
            out.Append(kFootnotePayloadLength);
            // Written as they stand, even when a marked subset leaves out the records they name;
            // the parser ignores these four chain fields.
            out.Append(link.next);
            out.Append(link.prev);
            out.Append(link.markPosition);
            out.Append(link.areaPosition);
            out.Append(link.numbered);
            out.Append(link.fixed);
            out.Append(link.nextNumbered);
            out.Append(link.prevNumbered);
            out.Append(link.number);
            out.Append(link.pageGroup);
            out.Append(link.id);
            out.Append(link.fixedNumber);
        }
        FinishLinkStream(bytes, kFootnoteEndWord, static_cast<uint16_t>(written.size()));
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return WriteWholeLinkStream(storage, kStreamName, bytes);
}

int32_t CFootnoteManager::LoadLinks(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != engine_result::kOk) return read;
    return LoadLinkBytes(bytes);
}

int32_t CFootnoteManager::LoadLinkBytes(std::span<const uint8_t> bytes) {
    std::vector<FootnoteLink> loaded;
    try {
        if (const int32_t parsed = ParseFootnoteRecords(bytes, loaded); parsed != engine_result::kOk) return parsed;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return AdoptLinkChain(loaded);
}

// With ids 5, 2, 9 of which 5 and 9 are numbered, the text chain becomes 5, 2, 9 and the numbered
// chain 5, 9. An index equal to the size means that no numbered record has been met yet.
int32_t CFootnoteManager::AdoptLinkChain(std::vector<FootnoteLink>& loaded) {
    // The records are chained in the order given, so that no id read can make a chain run in a
    // circle or point at a record that is not there.
    size_t lastNumbered = loaded.size();
    for (size_t i = 0; i < loaded.size(); ++i) {
        FootnoteLink& link = loaded[i];
        link.prev = i > 0 ? loaded[i - 1].id : int16_t{-1};
        link.next = i + 1 < loaded.size() ? loaded[i + 1].id : int16_t{-1};
        link.marked = 0;
        link.markFresh = link.areaFresh = 0;
        // Numbered records start dirty and without a valid number, so they are numbered afresh;
        // the others keep the number read from the stream as valid.
        link.markDirty = link.areaDirty = link.numbered;
        link.numberValid = link.numbered != 0 ? 0 : 1;
        if (link.numbered != 0) {
            if (lastNumbered < loaded.size()) {
                link.prevNumbered = loaded[lastNumbered].id;
                loaded[lastNumbered].nextNumbered = link.id;
            }
            lastNumbered = i;
        }
    }
    Reset();
    for (const FootnoteLink& link : loaded) {
        // The slot with exactly this id must be claimed before the record is written, because the
        // chain refers to records by slot number.
        if (links_->SetSlot(link.id, 1) != 1 || WriteLink(link.id, link) != 1) {
            Reset();
            return engine_result::kBadData;
        }
    }
    count_ = static_cast<int16_t>(loaded.size());
    first_ = loaded.empty() ? int16_t{-1} : loaded.front().id;
    last_ = loaded.empty() ? int16_t{-1} : loaded.back().id;
    loaded_ = true;
    return engine_result::kOk;
}

int32_t CFootnoteManager::ReadPastedLinks(std::span<const uint8_t> bytes, std::vector<FootnoteLink>& out) {
    out.clear();
    // Set beforehand because the empty catch leaves it as the result when memory runs out.
    int32_t parsed = engine_result::kNoMemory;
    try {
        parsed = ParseFootnoteRecords(bytes, out);
    } catch (const std::bad_alloc&) {
    }
    if (parsed != engine_result::kOk) out.clear();
    return parsed;
}

}  // namespace vlk

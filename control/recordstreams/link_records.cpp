// The link records of the document record stream: reading them into entries by link number,
// registering those in the managers, and writing the managers' links back.
#include "control/recordstreams/link_records.h"

#include <algorithm>
#include <array>
#include <new>
#include <set>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/records/record_fields.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk {

namespace {

// Moves links between the managers' chains and stored entries keyed by field number. On load,
// ReadRecord decodes a record into a map and registers its entries, remembering in numberingIds_
// and referenceNumbers_ which id each stored number received. The numbering links have to be read
// before the references, whose targets are looked up in numberingIds_, and SettleNumbering must
// follow both. On save, the writers walk a manager's chain, build the same kind of map and write
// it as fields; for numbering marks and footnotes field 0 is the chain's head, so ids that start
// at 0 are shifted by one.
constexpr int32_t kLargestNumberingId = 0x7FFE;

// The fixed extent lets a decoder rely on exactly kSize bytes, so the size has to be checked
// before the span is made.
template <class Entry>
using EntryDecoder = Entry (*)(std::span<const uint8_t, Entry::kSize>);

// Reads a record-field body (after the leading u16 when there is one) into entries by field
// number: 1; 0 when the body does not consume the length or a field is shorter than an entry
// (nothing kept); -7 when memory runs out.
template <class Entry>
int32_t ReadEntries(plat::IStream* stream, uint32_t length, bool leadingWord, EntryDecoder<Entry> decode,
                    std::map<uint16_t, Entry>& out) {
    // Entries of an earlier record must not survive a failed read, so each failure leaves the map
    // empty.
    out.clear();
    if (leadingWord) {
        std::array<uint8_t, 2> ignored{};
        // The word's value is ignored, but it counts toward the body length and so is taken off
        // before the fields are read.
        if (length < ignored.size() || ReadRecordBytes(stream, ignored) != engine_result::kOk) return 0;
        length -= static_cast<uint32_t>(ignored.size());
    }
    try {
        auto buffer = plat::GrowableBuffer::Create();
        CRecordFields fields;
        if (!buffer || fields.Attach(buffer.get(), false) != 1) return engine_result::kNoMemory;
        int32_t result = 0;
        // Both are needed: the result tells whether the read worked, the returned count whether
        // the fields fill the body exactly.
        if (fields.ReadBody(stream, length, &result) != length || result != engine_result::kOk) {
            return result == engine_result::kNoMemory ? engine_result::kNoMemory : 0;
        }
        std::vector<uint8_t> bytes;
        for (uint16_t i = 0; i < fields.FieldCount(); ++i) {
            // Field numbers may have gaps; a missing one simply has no entry in the map.
            if (fields.HasField(i) != 1) continue;
            const uint32_t units = fields.UnitCount(i);
            // Sized in bytes, so the unit size used in the stream does not matter; the cast widens
            // the product before multiplying.
            bytes.resize(static_cast<size_t>(units) * fields.UnitSize(i));
            // A field longer than an entry is accepted and its tail dropped, but a single short
            // field discards the whole record.
            if (bytes.size() < Entry::kSize || fields.GetField(i, 0, units, bytes) != units) {
                out.clear();
                return 0;
            }
            out.emplace(i, decode(std::span<const uint8_t, Entry::kSize>(bytes.data(), Entry::kSize)));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

// Writes the entries as a record-field body, each in the field of its number, after a u16 0
// when leadingWord: 1 with the length, -3, or -7.
template <class Entry>
int32_t WriteEntries(plat::IStream* stream, const std::map<uint16_t, Entry>& entries, bool leadingWord,
                     uint32_t* length) {
    try {
        auto buffer = plat::GrowableBuffer::Create();
        CRecordFields fields;
        if (!buffer || fields.Attach(buffer.get(), false) != 1) return engine_result::kNoMemory;
        std::array<uint8_t, Entry::kSize> bytes{};
        for (const auto& [number, entry] : entries) {
            EncodeLinkEntry(entry, bytes);
            // With a unit size of one byte, the unit count passed and returned is the entry size
            // itself.
            if (fields.DefineField(number, 1) != 1 ||
                fields.InsertUnits(number, 0, Entry::kSize, bytes) != Entry::kSize) {
                return engine_result::kWriteFailed;
            }
        }
        // Nothing goes to the stream until all the fields are built in the buffer, so a failure up
        // to here leaves the stream as it was.
        uint32_t written = 0;
        if (leadingWord) {
            const std::array<uint8_t, 2> zero{};
            if (WriteRecordBytes(stream, zero) != engine_result::kOk) return engine_result::kWriteFailed;
            written = static_cast<uint32_t>(zero.size());
        }
        int32_t result = 0;
        const uint32_t body = fields.WriteBody(stream, &result);
        if (result != engine_result::kOk) return engine_result::kWriteFailed;
        *length = written + body;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

// Shifts an id to its stored number but keeps "none": with an offset of 1, 4 becomes 5 while -1
// stays -1. A plain sum would turn -1 into 0, the number of the head.
int16_t Offset(int16_t id, int16_t offset) { return id >= 0 ? static_cast<int16_t>(id + offset) : int16_t{-1}; }

// -1 stands for "not registered", the same value the chains use for no link.
int16_t LookUp(const std::map<int16_t, int16_t>& map, int16_t key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : int16_t{-1};
}

// The chain of the settings' numbering marks in chain order; false when a mark cannot be read.
bool ReadLinkChain(const CNumberingSettings& numbering, std::vector<NumberingLink>& out) {
    int32_t visited = 0;
    // The count bounds the walk, so a chain that loops back still ends: with 3 links at most 4
    // reads are made.
    for (int16_t id = numbering.GetFirst(); id >= 0 && visited <= numbering.GetCount(); ++visited) {
        NumberingLink link;
        if (numbering.ReadLink(id, link) != 1) return false;
        out.push_back(link);
        id = link.next;
    }
    return true;
}

// Walks like ReadLinkChain and likewise appends to out, which the caller passes in empty.
bool ReadReferenceChain(const CNumberingSettings& numbering, std::vector<NumberingReference>& out) {
    int32_t visited = 0;
    for (int16_t id = numbering.GetFirstReference(); id >= 0 && visited <= numbering.GetReferenceCount(); ++visited) {
        NumberingReference reference;
        if (numbering.ReadReference(id, reference) != 1) return false;
        out.push_back(reference);
        id = reference.next;
    }
    return true;
}

// Changes the codes in place, once per record read. ReadRecord calls it before testing the result,
// which does no harm as a failed read leaves the map empty.
template <class Entry>
void TakeLooksSizeCodes(std::map<uint16_t, Entry>& entries) {
    for (auto& [number, entry] : entries) entry.head.sizeCode = LinkLooksSizeCode(entry.head.sizeCode);
}

}  // namespace

// Stored numbers are those of the last numbering-link record registered; -1 for others.
int16_t CLinkRecords::NumberingIdOf(int16_t stored) const { return LookUp(numberingIds_, stored); }
int16_t CLinkRecords::ReferenceNumberOf(int16_t stored) const { return LookUp(referenceNumbers_, stored); }

// A frame pass covers a single box, chosen by its number. Other passes cover all areas that are
// not boxes, whatever their id.
bool CLinkRecords::InPass(int32_t areaKind, int32_t areaId) const {
    if (pass_.kind == record_pass_kind::kFrame)
        return areaKind == NumberingAreaKey::kBoxText && areaId == pass_.frameNumber;
    return areaKind != NumberingAreaKey::kBoxText;
}

// ---- load ----

int32_t CLinkRecords::ReadRecord(plat::IStream* stream, uint16_t tag, uint32_t bodyLength,
                                 const LinkManagers& managers) {
    // Each case replaces the map of its own record kind only, so the maps of kinds read earlier
    // remain for the later steps.
    switch (tag) {
    case document_record_tag::kNumberingLinks: {
        const int32_t read = ReadEntries(stream, bodyLength, true, &DecodeNumberingLink, numberingLinks_);
        TakeLooksSizeCodes(numberingLinks_);
        // An empty record is returned as read, without clearing numberingIds_ or marking numbering
        // as seen.
        if (read != engine_result::kOk || numberingLinks_.empty()) return read;
        readNumbering_ = true;
        return managers.numbering != nullptr ? RegisterNumberingLinks(*managers.numbering) : 0;
    }
    case document_record_tag::kNumberingReferences: {
        const int32_t read = ReadEntries(stream, bodyLength, true, &DecodeNumberingReference, numberingReferences_);
        TakeLooksSizeCodes(numberingReferences_);
        if (read != engine_result::kOk || numberingReferences_.empty()) return read;
        readNumbering_ = true;
        return managers.numbering != nullptr ? RegisterNumberingReferences(*managers.numbering) : 0;
    }
    case document_record_tag::kPageReferences: {
        const int32_t read = ReadEntries(stream, bodyLength, true, &DecodePageReference, pageReferences_);
        TakeLooksSizeCodes(pageReferences_);
        // Differs from the numbering cases: an empty record gives 0 here, and a missing manager
        // gives -2 instead of 0.
        if (read != engine_result::kOk || pageReferences_.empty()) return read == engine_result::kOk ? 0 : read;
        if (managers.pageReferences == nullptr) return engine_result::kBadData;
        return RegisterPageReferences(*managers.pageReferences);
    }
    case document_record_tag::kFootnoteLinks: {
        // Without footnote settings nothing has made the footnote styles yet, so full-size ones
        // are added first, even if the links then fail to read.
        if (!footnoteSettingsRead_ && managers.styleSheet != nullptr) {
            static_cast<void>(managers.styleSheet->AddFootnoteStyles(100, 100, 0, false));
        }
        // Footnote links have no leading word, which WriteFootnoteLinks matches by passing false
        // as well.
        const int32_t read = ReadEntries(stream, bodyLength, false, &DecodeFootnoteLink, footnoteLinks_);
        if (read != engine_result::kOk || footnoteLinks_.empty()) return read;
        return managers.footnotes != nullptr ? RegisterFootnoteLinks(*managers.footnotes) : 0;
    }
    default:
        return 0;
    }
}

// Walks the stored chain from the head in field 0 and appends its marks behind those the settings
// already have, giving them new ids. Stored numbers are therefore valid only through numberingIds_
// afterwards.
int32_t CLinkRecords::RegisterNumberingLinks(CNumberingSettings& numbering) {
    numberingIds_.clear();
    const auto head = numberingLinks_.find(0);
    // Without a head that names itself 0 there is no start for the walk, and the settings stay as
    // they are.
    if (head == numberingLinks_.end() || head->second.own != 0) return 0;
    try {
        std::vector<NumberingLink> chain;
        if (!ReadLinkChain(numbering, chain)) return engine_result::kBadData;
        // New ids start above the largest in use: with 0, 1 and 4 present the first new one is 5.
        // This keeps marks of passes loaded earlier intact.
        int32_t nextId = 0;
        for (const NumberingLink& link : chain) nextId = std::max<int32_t>(nextId, link.id + 1);
        std::set<int16_t> visited;
        for (int16_t number = head->second.head.wordA; number >= 0;) {
            const auto found = numberingLinks_.find(static_cast<uint16_t>(number));
            // A number without an entry ends the chain quietly; the marks gathered so far are
            // still adopted.
            if (found == numberingLinks_.end()) break;
            // A chain that comes back to a link already read.
            if (!visited.insert(number).second) return engine_result::kBadData;
            const StoredNumberingLink& entry = found->second;
            // An entry without this flag gets no mark, but its wordA is still followed to the next
            // one.
            if ((entry.head.flags & link_flag::kRegistered) != 0) {
                // The level is checked before it indexes the counters. The id limit of 0x7FFE
                // leaves room for the shift by one on save, which would overflow int16_t from
                // 0x7FFF.
                if (entry.level < 0 || entry.level >= kStoredNumberingLevels || nextId > kLargestNumberingId) {
                    return engine_result::kBadData;
                }
                NumberingLink link;
                link.id = static_cast<int16_t>(nextId++);
                link.level = entry.level;
                // The counters hold the numbers of all seven levels at this mark; its own is the
                // one at its level, so level 1 with counters 2, 3, 0... has number 3.
                link.number = entry.counters[static_cast<size_t>(entry.level)];
                link.fixed = (entry.head.flags & link_flag::kRestart) != 0 ? 1 : 0;
                link.fixedNumber = entry.restartValue;
                // Still the stored reference number; SettleNumbering replaces it once the
                // references are known.
                link.reference = entry.reference;
                link.areaKind = pass_.kind == record_pass_kind::kFrame ? NumberingAreaKey::kBoxText : 0;
                link.areaId = pass_.kind == record_pass_kind::kFrame ? pass_.frameNumber : 0;
                chain.push_back(link);
                numberingIds_[number] = link.id;
            }
            number = entry.head.wordA;
        }
        // The whole chain, old marks and new, is handed over in one call, so the errors found
        // during the walk leave the settings unchanged.
        if (numbering.AdoptLinkChain(chain) != engine_result::kOk) return engine_result::kBadData;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

// References have no head entry. They are appended in field-number order, and the stored wordA and
// wordB are not used to order them.
int32_t CLinkRecords::RegisterNumberingReferences(CNumberingSettings& numbering) {
    referenceNumbers_.clear();
    try {
        std::vector<NumberingReference> chain;
        if (!ReadReferenceChain(numbering, chain)) return engine_result::kBadData;
        std::set<int16_t> taken;
        for (const NumberingReference& reference : chain) taken.insert(reference.id);
        for (const auto& [field, entry] : numberingReferences_) {
            const auto id = static_cast<int16_t>(field);
            // A clash with a reference already in the settings fails the record instead of
            // replacing that reference.
            if (!taken.insert(id).second) return engine_result::kBadData;
            NumberingReference reference;
            reference.id = id;
            // Gives -1 if the target mark was not registered, and the reference then counts as
            // unresolved. This is why the links must have been registered before.
            reference.target = NumberingIdOf(entry.target);
            reference.resolved = reference.target >= 0 ? 1 : 0;
            chain.push_back(reference);
            // Keyed by the number the entry gives itself, which may differ from its field;
            // SettleNumbering looks marks' references up by it.
            referenceNumbers_[entry.own] = id;
        }
        if (numbering.AdoptReferenceChain(chain) != engine_result::kOk) return engine_result::kBadData;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

// Unlike numbering marks, footnotes keep their stored numbers as ids, and the chain handed over
// holds this record's links only, without those the manager had.
int32_t CLinkRecords::RegisterFootnoteLinks(CFootnoteManager& footnotes) {
    const auto head = footnoteLinks_.find(0);
    if (head == footnoteLinks_.end()) return 0;
    try {
        std::vector<FootnoteLink> chain;
        std::set<int16_t> visited;
        // The walk ends at a link already taken, which also ends a chain that comes back.
        for (int16_t number = head->second.head.wordA; number > 0 && visited.insert(number).second;) {
            // A number without an entry ends the walk, and the links before it are kept.
            const auto found = footnoteLinks_.find(static_cast<uint16_t>(number));
            if (found == footnoteLinks_.end()) break;
            const StoredFootnoteLink& entry = found->second;
            FootnoteLink link;
            link.id = number;
            link.numbered = (entry.head.flags & link_flag::kUnnumbered) == 0 ? 1 : 0;
            link.fixed = (entry.head.flags & link_flag::kRestart) != 0 ? 1 : 0;
            link.fixedNumber = entry.firstValue;
            link.pageGroup = entry.secondValue;
            chain.push_back(link);
            number = entry.head.wordA;
        }
        // A head with no links behind it leaves the manager untouched.
        if (chain.empty()) return 0;
        if (footnotes.AdoptLinkChain(chain) != engine_result::kOk) return engine_result::kBadData;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

int32_t CLinkRecords::RegisterPageReferences(CPageRefManager& pageReferences) {
    for (const auto& [field, entry] : pageReferences_) {
        // Only entries with kBit5 set and kBit11 clear become links; the rest are passed over
        // without an error.
        if ((entry.head.flags & link_flag::kBit11) != 0 || (entry.head.flags & link_flag::kBit5) == 0) continue;
        PageRefLink link;
        // For page references wordA carries the page, not a next link, and the field number is the
        // id.
        link.page = static_cast<uint16_t>(entry.head.wordA);
        link.id = field;
        // WritePageReferences sets kBit0 on every entry, so links it saved come back marked as
        // changed.
        link.changed = (entry.head.flags & link_flag::kBit0) != 0 ? 1 : 0;
        link.paired = (entry.head.flags & link_flag::kBit6) != 0 ? 1 : 0;
        link.orphan = 1;  // until an anchor with this id is found in a text
        link.areaKind = pass_.kind == record_pass_kind::kFrame ? NumberingAreaKey::kBoxText : 0;
        link.areaId = pass_.kind == record_pass_kind::kFrame ? pass_.frameNumber : 0;
        // Links go in one at a time, so those added before a failure remain. Only lack of memory
        // keeps its own code; other failures become -2.
        if (const int32_t added = pageReferences.AddLoadedLink(link); added != engine_result::kOk) {
            return added == engine_result::kNoMemory ? added : engine_result::kBadData;
        }
    }
    return engine_result::kOk;
}

// Turns the stored reference numbers in newly loaded marks into ids of the settings. Call it once
// after both numbering records: a second run would take the ids it wrote for stored numbers and
// map them again.
void CLinkRecords::SettleNumbering(CNumberingSettings* numbering) {
    if (numbering == nullptr) return;
    std::vector<NumberingLink> chain;
    std::set<int16_t> registered;
    try {
        if (!ReadLinkChain(*numbering, chain)) return;
        // Collected before anything is changed, so running out of memory leaves all marks as they
        // were.
        for (const auto& [stored, id] : numberingIds_) registered.insert(id);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (NumberingLink& link : chain) {
        if (!registered.contains(link.id)) continue;  // a mark of another pass keeps its reference
        const int16_t mapped = ReferenceNumberOf(link.reference);
        NumberingReference reference;
        // The mapping alone is not enough; the reference must also still be readable in the
        // settings, or the mark ends with -1 and referenced 0.
        const bool found = mapped >= 0 && numbering->ReadReference(mapped, reference) == 1;
        link.reference = found ? mapped : int16_t{-1};
        link.referenced = found ? 1 : 0;
        static_cast<void>(numbering->WriteLink(link.id, link));  // the slot was just read
    }
    // Runs after the last mark is written, so it sees the final references.
    numbering->ValidateReferences();
}

// Reads the record, changes only its area and writes it back, which keeps its target and its place
// in the chain. An unknown reference or null settings are ignored.
void CLinkRecords::SetNumberingReferenceSource(CNumberingSettings* numbering, int16_t reference, int32_t areaValue,
                                               int32_t sourceText) {
    NumberingReference record;
    if (numbering == nullptr || numbering->ReadReference(reference, record) != 1) return;
    record.areaKind = areaValue;
    record.areaId = sourceText;
    static_cast<void>(numbering->WriteReference(reference, record));  // the slot was just read
}

// ---- save ----

void CLinkRecords::ApplyLooks(const CLinkLooksList& list, uint16_t key, StoredLinkHead& head) const {
    LinkLooks looks;
    // Without looks under the key the head keeps the size code, fonts and flags it had.
    if (list.FindKeyedEntry(key, looks) != 1) return;
    // The size code comes from a callback; when none is set it is 0 and only the fonts can bring
    // in the looks flag.
    head.sizeCode = sizeCodeOf_ ? sizeCodeOf_(looks.attributes) : uint16_t{0};
    head.fonts = StoredFontsOf(looks.fonts, fonts_);
    const bool hasFont = std::ranges::any_of(head.fonts, [](uint16_t font) { return font != kNoStoredFont; });
    // The flag is raised only if there is something to apply: a nonzero size code or at least one
    // stored font.
    if (head.sizeCode != 0 || hasFont) head.flags |= link_flag::kLooks;
}

// Writes the marks of the pass as a chain from a head in field 0, recomputing the counters of all
// levels at each mark on the way.
int32_t CLinkRecords::WriteNumberingLinks(plat::IStream* stream, const CNumberingSettings* numbering,
                                          uint32_t* length) {
    *length = 0;
    if (numbering == nullptr) return 0;
    try {
        std::vector<NumberingLink> chain;
        if (!ReadLinkChain(*numbering, chain)) return engine_result::kWriteFailed;
        // The marks of a pass are taken as one unbroken run: it starts here, and the loop below
        // stops at the first mark of another area.
        const auto first =
            std::ranges::find_if(chain, [&](const NumberingLink& link) { return InPass(link.areaKind, link.areaId); });
        NumberingLink probe;
        // Field 0 belongs to the head. If a mark with id 0 exists, all numbers move up by one, so
        // ids 0, 1, 2 are stored as 1, 2, 3; otherwise ids are stored unchanged.
        const int16_t offset = numbering->ReadLink(0, probe) == 1 ? 1 : 0;
        const NumberingLevels& levels = numbering->CurrentFormat().levels;
        std::array<int16_t, kStoredNumberingLevels> counters{};
        // -1 means that the level has not counted yet; it is stored as 0.
        counters.fill(-1);
        std::map<uint16_t, StoredNumberingLink> entries;
        StoredNumberingLink head;
        head.head.wordB = -1;
        head.head.flags = link_flag::kBit0 | link_flag::kRegistered;
        uint16_t lastWritten = 0;
        for (auto it = first; it != chain.end() && InPass(it->areaKind, it->areaId); ++it) {
            const NumberingLink& link = *it;
            // Levels past the seventh have no place in the record.
            if (link.level < 0 || link.level >= kStoredNumberingLevels) continue;
            StoredNumberingLink entry;
            const auto own = static_cast<uint16_t>(link.id + offset);
            entry.own = static_cast<int16_t>(own);
            // Points back to the mark written last, or to the head when 0. The statement below
            // fills the forward link of that predecessor, so marks skipped for their level leave
            // no gap in the chain.
            entry.head.wordB = static_cast<int16_t>(lastWritten);
            (lastWritten == 0 ? head : entries[lastWritten]).head.wordA = entry.own;
            entry.head.flags = link_flag::kBit0 | link_flag::kRegistered | (link.fixed != 0 ? link_flag::kRestart : 0);
            // The looks are keyed by the mark's own id, without the offset.
            ApplyLooks(numberingLooks_, static_cast<uint16_t>(link.id), entry.head);
            entry.level = link.level;
            // A bit mask of the mark's level and the levels above it. Counters outside it are
            // reset, so sublevels start over: with level 1 under level 0, marks at levels 0, 1, 1,
            // 0, 1 count 1, 1.1, 1.2, 2, 2.1.
            const uint16_t chainLevels = AncestorLevels(levels, link.level) | static_cast<uint16_t>(1u << link.level);
            for (int16_t level = 0; level < kStoredNumberingLevels; ++level) {
                if ((chainLevels & (1u << level)) == 0) counters[static_cast<size_t>(level)] = -1;
            }
            int16_t& own_counter = counters[static_cast<size_t>(link.level)];
            // One less than the wanted start, because the next line adds one: a fixed number of 5
            // sets 4 and then counts to 5.
            if (link.fixed != 0) own_counter = static_cast<int16_t>(link.fixedNumber - 1);
            // A reset counter of -1 is raised to 0 first, so the first mark of a level is number
            // 1.
            own_counter = static_cast<int16_t>(std::max<int16_t>(own_counter, 0) + 1);
            std::ranges::transform(counters, entry.counters.begin(),
                                   [](int16_t counter) { return std::max<int16_t>(counter, 0); });
            entry.restartValue = link.fixedNumber;
            entry.reference = link.reference;
            entries[own] = entry;
            lastWritten = own;
        }
        // Stored numbers of marks are never 0, so 0 here means that no mark was written and the
        // record is left out.
        if (lastWritten == 0) return 0;
        // Put in last because its forward link is known only once the first mark has been handled.
        entries[0] = head;
        const int32_t written = WriteEntries(stream, entries, true, length);
        return written == engine_result::kOk ? written : (*length = 0, written);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CLinkRecords::WriteNumberingReferences(plat::IStream* stream, const CNumberingSettings* numbering,
                                               uint32_t* length) {
    *length = 0;
    // References belong to the passes outside frames; a frame pass writes none.
    if (pass_.kind == record_pass_kind::kFrame || numbering == nullptr || numbering->GetFirstReference() < 0) return 0;
    try {
        std::vector<NumberingReference> chain;
        if (!ReadReferenceChain(*numbering, chain)) return engine_result::kWriteFailed;
        NumberingLink probe;
        // Taken from the marks, not the references: targets must carry the same shift that
        // WriteNumberingLinks gives the marks' numbers.
        const int16_t offset = numbering->ReadLink(0, probe) == 1 ? 1 : 0;
        std::map<uint16_t, StoredNumberingReference> entries;
        for (const NumberingReference& reference : chain) {
            StoredNumberingReference entry;
            // The references have no head, so their ids and links are stored unshifted and field 0
            // can hold an ordinary reference.
            entry.head.wordA = reference.next;
            entry.head.wordB = reference.prev;
            // A target that is set but not resolved is stored as -1, without the two flags that go
            // with a target.
            const bool hasTarget = reference.resolved != 0 && reference.target >= 0;
            entry.head.flags =
                link_flag::kBit0 | link_flag::kBit6 | (hasTarget ? link_flag::kRegistered | link_flag::kBit5 : 0);
            ApplyLooks(referenceLooks_, static_cast<uint16_t>(reference.id), entry.head);
            entry.target = hasTarget ? Offset(reference.target, offset) : int16_t{-1};
            entry.own = reference.id;
            entries[static_cast<uint16_t>(reference.id)] = entry;
        }
        if (entries.empty()) return 0;
        return WriteEntries(stream, entries, true, length);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CLinkRecords::WriteFootnoteLinks(plat::IStream* stream, const CFootnoteManager* footnotes,
                                         bool footnoteTextHasBytes, uint32_t* length) {
    *length = 0;
    if (pass_.kind == record_pass_kind::kFrame || footnotes == nullptr) return 0;
    // Text without links still gets a record, which then holds only the head.
    if (footnotes->GetCount() == 0 && !footnoteTextHasBytes) return 0;
    try {
        FootnoteLink probe;
        // As with numbering marks, field 0 is the head, so a link with id 0 moves all numbers up
        // by one.
        const int16_t offset = footnotes->ReadLink(0, probe) == 1 ? 1 : 0;
        std::map<uint16_t, StoredFootnoteLink> entries;
        StoredFootnoteLink head;
        // With no links this stays -1, which ends the walk at once on load.
        head.head.wordA = Offset(footnotes->GetFirst(), offset);
        head.head.wordB = -1;
        head.head.flags = UnpackLinkFlags(0x10, 0x04);
        head.head.fonts = {0, 0, 0, 0};
        head.firstValue = -1;
        entries[0] = head;
        int32_t visited = 0;
        for (int16_t id = footnotes->GetFirst(); id >= 0 && visited <= footnotes->GetCount(); ++visited) {
            FootnoteLink link;
            // An unreadable link ends the walk without failing the record; the links before it are
            // still written.
            if (footnotes->ReadLink(id, link) != 1) break;
            StoredFootnoteLink entry;
            entry.head.wordA = Offset(link.next, offset);
            // The first link points back to the head, number 0, where Offset would have given -1.
            entry.head.wordB = link.prev >= 0 ? Offset(link.prev, offset) : int16_t{0};
            // On load only kUnnumbered decides whether a link is numbered; kBit8 and kBit9 are
            // written for numbered links but not tested there.
            entry.head.flags = link_flag::kRegistered | (link.fixed != 0 ? link_flag::kRestart : 0) |
                               (link.numbered == 0 ? link_flag::kUnnumbered : link_flag::kBit8 | link_flag::kBit9);
            // The numbered links form a second chain within the first; it is stored with the same
            // shift but not read back by RegisterFootnoteLinks.
            entry.firstLink = Offset(link.nextNumbered, offset);
            entry.secondLink = Offset(link.prevNumbered, offset);
            entry.firstValue = link.fixedNumber;
            entry.secondValue = link.pageGroup;
            entries[static_cast<uint16_t>(id + offset)] = entry;
            id = link.next;
        }
        return WriteEntries(stream, entries, false, length);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CLinkRecords::WritePageReferences(plat::IStream* stream, const CPageRefManager* pageReferences,
                                          uint32_t* length) {
    *length = 0;
    if (pass_.kind == record_pass_kind::kFrame || pageReferences == nullptr || pageReferences->GetCount() == 0)
        return 0;
    try {
        std::map<uint16_t, StoredPageReference> entries;
        for (const int16_t id : pageReferences->LinkIds()) {
            PageRefLink link;
            // An unreadable link fails the whole record before anything reaches the stream.
            if (!pageReferences->ReadLink(id, link)) return engine_result::kWriteFailed;
            StoredPageReference entry;
            // Without a head or a chain, wordA is free for the page and wordB repeats the id.
            // kBit5 has to be set, as loading skips entries that lack it.
            entry.head.wordA = static_cast<int16_t>(link.page);
            entry.head.wordB = id;
            entry.head.flags = link_flag::kBit0 | link_flag::kRegistered | link_flag::kBit5 |
                               (link.paired != 0 ? link_flag::kBit6 : 0);
            ApplyLooks(pageReferenceLooks_, static_cast<uint16_t>(id), entry.head);
            entries[static_cast<uint16_t>(id)] = entry;
        }
        if (entries.empty()) return 0;
        return WriteEntries(stream, entries, true, length);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk

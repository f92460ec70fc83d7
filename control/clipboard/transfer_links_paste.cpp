// The links of pasted fields: read from the transfer document, and for every copy that goes in
// links of the target's tables.
#include <algorithm>
#include <map>
#include <new>
#include <unordered_set>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_links.h"
#include "control/clipboard/transfer_links_fields.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_stream_io.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/grouping_file_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

namespace code = transfer_code;
using namespace transfer_link;

// Narrows the readers' results to two errors: running out of memory keeps its own code, and
// whatever else is not kOk counts as bad data.
void ThrowUnlessRead(int32_t read) {
    if (read != code::kOk) throw CpErrorCode(read == code::kNoMemory ? code::kNoMemory : code::kBadData);
}

// Reads a copy's pasted records into the target's table (made when missing).
template <class Table, class Bytes>
void ReadPastedInto(Table* table, const Bytes& bytes) {
    // The callers ask for the table to be made, so null here means it could not be had and is
    // reported as a lack of memory.
    if (table == nullptr) throw CpErrorCode(code::kNoMemory);
    ThrowUnlessRead(table->ReadPastedBytes(bytes));
}

// The whole stream `name` of the transfer document; false when it is not there.
bool ReadTransferLinkStream(plat::IStorage* transfer, const char* name, std::vector<uint8_t>& bytes) {
    // A missing stream is a normal case and leaves `bytes` untouched, so a caller that reuses the
    // buffer must look at the result first. A stream that is there but does not read throws.
    plat::ComPtr<plat::IStream> stream;
    if (!OpenTransferStream(transfer, name, stream)) return false;
    ThrowUnlessRead(ReadWholeLinkStream(stream.Get(), bytes));
    return true;
}

// The pointer leads into the map and holds until that record is removed; null means the link did
// not travel.
template <class Record>
const Record* FindPasted(const std::unordered_map<uint16_t, Record>& records, uint16_t oldId) {
    const auto found = records.find(oldId);
    return found != records.end() ? &found->second : nullptr;
}

// The records read, by their ids (the readers refuse an id met twice).
template <class Record>
void KeepById(const std::vector<Record>& read, std::unordered_map<uint16_t, Record>& out) {
    // Cleared first, so that loading again replaces the earlier records. The key is the id as an
    // unsigned 16-bit value, the form in which the fields' data units hold it.
    out.clear();
    for (const Record& record : read) out.emplace(static_cast<uint16_t>(record.id), record);
}

// The fields of a list in text order whose `span` data units (the id alone, or with the unit
// after it) lie in the units taken from `start`: apply(index of the id in `units`, field).
template <class Apply>
void ForFieldsIn(const std::vector<CFieldLinkId>& fields, int32_t start, const std::u16string& units, int32_t span,
                 Apply apply) {
    // The binary search needs the list sorted by `at`, which FindFieldLinkIds provides. With start
    // 100 and 50 units, a field with at = 108 is applied at index 8.
    const auto first = std::lower_bound(fields.begin(), fields.end(), start,
                                        [](const CFieldLinkId& field, int32_t at) { return field.at < at; });
    for (auto field = first; field != fields.end() && int64_t{field->at} - start < static_cast<int64_t>(units.size());
         ++field) {
        // Keeps the access inside `units`: with 50 units, an id at index 49 passes for span 1, but
        // for span 2 it would need 51 units and is passed over.
        if (int64_t{field->at} - start + span <= static_cast<int64_t>(units.size())) {
            apply(static_cast<size_t>(field->at - start), *field);
        }
    }
}

}  // namespace

// Reads the link streams before the target is touched. Page references, index entries, notes and
// named ranges stay as raw bytes, because BeginCopy reads them into the target's tables once per
// copy; the probes here are thrown away and serve to find bad data early. Footnote and numbering
// links are parsed once into maps, from which the copies take single records.
void CPastedLinks::Load(plat::IStorage* transfer, std::initializer_list<CTextStore*> texts) {
    hasPageReferences_ = ReadTransferLinkStream(transfer, CPageRefManager::kStreamName, pageReferences_);
    if (hasPageReferences_) {
        // Read now, so that a stream that does not read refuses the paste before anything changes.
        CPageRefManager probe;
        ThrowUnlessRead(probe.ReadPastedBytes(pageReferences_));
    }
    hasIndexEntries_ = ReadTransferLinkStream(transfer, CPageIndexManager::kStreamName, indexEntries_);
    if (hasIndexEntries_) {
        CPageIndexManager probe;
        ThrowUnlessRead(probe.ReadPastedBytes(indexEntries_));
    }
    hasNotes_ = ReadTransferLinkStream(transfer, CNoteTable::kStreamName, notes_);
    if (hasNotes_) {
        std::map<int32_t, Note> probe;
        ThrowUnlessRead(CNoteTable::ParseBytes(notes_, probe));
    }
    hasNamedRanges_ = ReadTransferLinkStream(transfer, CNamedRangeTable::kStreamName, namedRanges_);
    if (hasNamedRanges_) {
        CNamedRangeTable probe;
        ThrowUnlessRead(probe.ReadPastedBytes(namedRanges_));
    }
    // Only the links whose numbering fields came along are taken.
    try {
        // One buffer serves the three streams in turn. The catch below turns a failed allocation
        // into kNoMemory, while a CpErrorCode thrown in here passes through unchanged.
        std::vector<uint8_t> bytes;
        std::vector<FootnoteLink> footnotes;
        if (ReadTransferLinkStream(transfer, CFootnoteManager::kStreamName, bytes)) {
            ThrowUnlessRead(CFootnoteManager::ReadPastedLinks(bytes, footnotes));
        }
        KeepById(footnotes, footnotes_);
        std::vector<NumberingLink> numberings;
        if (ReadTransferLinkStream(transfer, CNumberingSettings::kLinkStreamName, bytes)) {
            ThrowUnlessRead(CNumberingSettings::ReadPastedLinks(bytes, numberings));
        }
        // Collected over the given texts together, so a numbering in the footnote text counts as
        // well as one in the body.
        std::unordered_set<uint16_t> present;
        for (CTextStore* text : texts) {
            if (text == nullptr) continue;
            for (const CFieldLinkId& field : FindFieldLinkIds(*text, CNumberingSettings::kNumberingKind)) {
                present.insert(field.id);
            }
        }
        // The filter also steers the references: AdoptNumberings takes a target found in
        // numberings_ as one that came along, and a link left in without its field would get a new
        // numbering that no pasted field shows.
        std::erase_if(numberings, [&](const NumberingLink& link) { return !present.contains(static_cast<uint16_t>(link.id)); });
        KeepById(numberings, numberings_);
        std::vector<NumberingReference> references;
        if (ReadTransferLinkStream(transfer, CNumberingSettings::kReferenceStreamName, bytes)) {
            ThrowUnlessRead(CNumberingSettings::ReadPastedReferences(bytes, references));
        }
        KeepById(references, numberingReferences_);
    } catch (const std::bad_alloc&) {
        throw CpErrorCode(code::kNoMemory);
    }
}

// Rolls back files still pending. After FinishFiles(true) files_ is null, so a committed paste is
// not undone here.
CPastedLinks::~CPastedLinks() { FinishFiles(false); }

// Needs a later FinishFiles to settle the entries, which stay pending until then. Without the
// stream files_ remains as it was and no table is made in the target.
void CPastedLinks::MergeFiles(ITextDocument& document, plat::IStorage* transfer) {
    plat::ComPtr<plat::IStream> stream;
    if (!OpenTransferStream(transfer, CGroupingFileTable::kStreamName, stream)) return;
    CGroupingFileTable* files = document.GetGroupingFileNames(1);
    if (files == nullptr) throw CpErrorCode(code::kNoMemory);
    // Set before reading, so that the failure branch below can take back whatever entries
    // PasteFrom added before it stopped.
    files_ = files;
    const int32_t read = files->PasteFrom(CGroupingFileTable::kRootId, stream.Get());
    if (read != code::kOk) {
        FinishFiles(false);
        throw CpErrorCode(read == code::kNoMemory ? code::kNoMemory : code::kBadData);
    }
}

// Can be called repeatedly: the pointer is dropped after the first call, and later ones find
// nothing to finish. The id map goes with it, since its ids belong to that one merge.
void CPastedLinks::FinishFiles(bool commit) {
    if (files_ != nullptr) files_->FinishPaste(commit);
    files_ = nullptr;
    fileIds_.clear();
}

// Remembers the answer per old id, a miss included, so that fields naming the same file get the
// same entry in each copy until FinishFiles. The entries this paste added are asked first, then
// those the target held before.
uint16_t CPastedLinks::FileIdFor(uint16_t oldId) {
    if (files_ == nullptr) return kNoId;
    if (const auto known = fileIds_.find(oldId); known != fileIds_.end()) return known->second;
    uint16_t id = kNoId;
    // A file the target held already is named by the target's entry.
    if (!files_->FindPasted(oldId, id) && !files_->FindHeldForPaste(oldId, id)) id = kNoId;
    try {
        fileIds_.emplace(oldId, id);
    } catch (const std::bad_alloc&) {
        throw CpErrorCode(code::kNoMemory);
    }
    return id;
}

// With no files merged, FileIdFor answers 0xFFFF, so a pasted field does not keep a file id that
// means something else in the target.
void CPastedLinks::AdoptFiles(CTextStore& text, int32_t start, std::u16string& units) {
    ForFieldsIn(FieldsOf(text, CGroupingFileTable::kFieldKind), start, units, 1,
                [&](size_t at, const CFieldLinkId& field) { units[at] = FileIdFor(field.id); });
}

// Must run before Adopt, which takes the area and the source flag from here. A text that is
// neither the body nor the footnote text counts as a layout box, and its id is kept as the area
// id: text 12 as a box gives areaId_ 12, while body and footnotes give 0.
void CPastedLinks::SetPlace(bool intoSource, uint16_t textId) {
    const uint32_t area = textId == CDocTextStores::kBodyStoreId       ? CPageRefManager::kPasteBody
                          : textId == CDocTextStores::kFootnoteStoreId ? CPageRefManager::kPasteFootnote
                                                                       : CPageRefManager::kPasteLayoutBox;
    intoSource_ = intoSource;
    placeFlags_ = area | (intoSource ? CPageRefManager::kPasteIntoSource : 0);
    areaId_ = area == CPageRefManager::kPasteLayoutBox ? textId : 0;
}

// Opens a copy: Adopt and AdoptFootnote refuse to work until document_ is set. Forgetting the
// numbering ids makes the next copy adopt numberings anew instead of sharing those of the copy
// before it.
void CPastedLinks::BeginCopy(ITextDocument& document) {
    document_ = &document;
    numberingIds_.clear();
    // Read again for every copy: each copy's fields get links of their own.
    if (hasPageReferences_) ReadPastedInto(document.GetPageReferSettings(kMake), pageReferences_);
    // For this getter and the two below, 1 asks for the table to be made, while the page
    // references use kMake, which is 0.
    if (hasIndexEntries_) ReadPastedInto(document.GetPageIndexLinks(1), indexEntries_);
    if (hasNotes_) ReadPastedInto(document.GetNoteTable(1), notes_);
    if (hasNamedRanges_) ReadPastedInto(document.GetNamedRangeTable(1), namedRanges_);
}

// Drops the pasted page-reference and index records that BeginCopy read, looking the tables up
// without making them. Harmless without a BeginCopy, as document_ is null then. The file ids are
// kept, because they hold across copies.
void CPastedLinks::EndCopy() {
    if (document_ != nullptr && hasPageReferences_) {
        if (CPageRefManager* references = document_->GetPageReferSettings(kIfMade)) references->ClearPasted();
    }
    if (document_ != nullptr && hasIndexEntries_) {
        if (CPageIndexManager* index = document_->GetPageIndexLinks(0)) index->ClearPasted();
    }
    numberingIds_.clear();
    document_ = nullptr;
}

// Finds a free slot whose id no footnote text uses, then fills it from the travelled link or as a
// new one. If AllocLinkId gives 3 and then 4 while 3 is taken, 3 is held aside, 4 is used, and 3
// is given back.
uint16_t CPastedLinks::AdoptFootnote(uint16_t oldId, const std::unordered_set<uint16_t>& taken) {
    CFootnoteManager* footnotes = document_ != nullptr ? document_->GetFootnoteSettings(kMake) : nullptr;
    if (footnotes == nullptr) throw CpErrorCode(code::kNoMemory);
    // A slot whose id a footnote text of the target uses already (one that lost its link) is
    // passed over and given back.
    std::vector<int16_t> passed;
    int16_t id = footnotes->AllocLinkId();
    // Refused slots stay allocated during the search, so that they are not handed out again. The
    // size test bounds the loop at one more refusal than there are taken ids.
    while (id >= 0 && taken.contains(static_cast<uint16_t>(id)) && passed.size() <= taken.size()) {
        passed.push_back(id);
        id = footnotes->AllocLinkId();
    }
    for (const int16_t unused : passed) footnotes->FreeLinkId(unused);
    // Also catches a loop that ended on its bound with an id that is still taken.
    if (id < 0 || taken.contains(static_cast<uint16_t>(id))) throw CpErrorCode(code::kNoMemory);
    const FootnoteLink* pasted = FindPasted(footnotes_, oldId);
    // A footnote that came without its link is made new, numbered as this document numbers.
    const int32_t made = pasted != nullptr ? footnotes->AdoptPastedLink(id, *pasted) : footnotes->CreateLink(id, 0, 0, 0);
    // The slot was allocated above but holds no usable link, so it is freed before the error
    // leaves.
    if (made != 1) {
        footnotes->FreeLinkId(id);
        throw CpErrorCode(code::kNoMemory);
    }
    return static_cast<uint16_t>(id);
}

// Runs between BeginCopy and EndCopy. The four steps overwrite units in place and do not change
// the length, so indexes worked out from `start` hold from one step to the next.
void CPastedLinks::Adopt(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText) {
    if (document_ == nullptr) throw CpErrorCode(code::kNoMemory);
    AdoptNumberings(text, start, units, inFootnoteText);
    AdoptPageReferences(text, start, units, inFootnoteText);
    AdoptMarkedPlaces(text, start, units);
    AdoptFiles(text, start, units);
}

// The tables are looked up without being made, since BeginCopy made them if their stream
// travelled. If it did not, the pointer is null and the fields get 0xFFFF instead of an id from
// another document.
void CPastedLinks::AdoptMarkedPlaces(CTextStore& text, int32_t start, std::u16string& units) {
    CPageIndexManager* index = hasIndexEntries_ ? document_->GetPageIndexLinks(0) : nullptr;
    const uint32_t indexFlags = intoSource_ ? CPageIndexManager::kPasteIntoSource : 0;
    ForFieldsIn(FieldsOf(text, CPageIndexManager::kFieldKind), start, units, 1, [&](size_t at, const CFieldLinkId& field) {
        const int32_t number = index != nullptr ? index->ResolvePasted(field.id, indexFlags) : -1;
        units[at] = number < 0 ? kNoId : static_cast<char16_t>(number);
    });
    CNoteTable* notes = hasNotes_ ? document_->GetNoteTable(0) : nullptr;
    ForFieldsIn(FieldsOf(text, kNoteKind), start, units, 1, [&](size_t at, const CFieldLinkId& field) {
        const int32_t id = notes != nullptr ? notes->PastedId(NoteIdOf(field)) : -1;
        const auto value = static_cast<uint32_t>(id);
        // Splits the new id the way NoteIdOf joined the old one: 0x00010005 is written as 0x0005
        // and then 0x0001. Without a note both units become 0xFFFF. The index test keeps the
        // second write inside `units`.
        units[at] = id < 0 ? kNoId : plat::LowHalf(value);
        if (field.hasSecond && at + 1 < units.size()) units[at + 1] = id < 0 ? kNoId : plat::HighHalf(value);
    });
    CNamedRangeTable* ranges = hasNamedRanges_ ? document_->GetNamedRangeTable(0) : nullptr;
    // Span 2 requires both data units to lie in `units`, which is what makes the write to at + 1
    // below valid.
    ForFieldsIn(FieldsOf(text, kNamedRangeKind), start, units, 2, [&](size_t at, const CFieldLinkId& field) {
        if (!field.hasSecond) return;
        uint16_t id = kNoId;
        uint16_t item = kNoId;
        // Both halves are reset on failure, so a name is not left paired with an item that was not
        // resolved.
        if (ranges == nullptr || ranges->ResolvePastedItem(field.id, field.second, id, item) != 1) {
            id = item = kNoId;
        }
        units[at] = static_cast<char16_t>(id);
        units[at + 1] = static_cast<char16_t>(item);
    });
}

// Scans a text once per kind and keeps the list for later pieces and copies. The key is the text's
// address, so the transfer texts must stay alive and unchanged while this object is in use. The
// returned reference survives later additions, because push_back on a deque does not move its
// elements.
const std::vector<CFieldLinkId>& CPastedLinks::FieldsOf(CTextStore& text, uint16_t kind) {
    for (const FieldsOfKind& known : fields_) {
        if (known.text == &text && known.kind == kind) return known.fields;
    }
    try {
        fields_.push_back({&text, kind, FindFieldLinkIds(text, kind)});
    } catch (const std::bad_alloc&) {
        throw CpErrorCode(code::kNoMemory);
    }
    return fields_.back().fields;
}

// Adopts a numbering once per copy and gives the same new id to its fields and to the references
// that follow it, whichever asks first. The area key depends on the destination: {0, 0} for the
// body, {1, 1} for footnote text, and {3, 12} for layout box 12.
uint16_t CPastedLinks::NumberingIdFor(uint16_t oldId, bool inFootnoteText) {
    if (const auto known = numberingIds_.find(oldId); known != numberingIds_.end()) return known->second;
    const NumberingLink* pasted = FindPasted(numberings_, oldId);
    CNumberingSettings* numbering = document_->GetNumberingSettings(kMake);
    if (pasted == nullptr || numbering == nullptr) return kNoId;
    // The key is the text the copy goes into; the field's first update takes its own.
    const NumberingAreaKey key = inFootnoteText ? NumberingAreaKey{1, 1}
                                 : (placeFlags_ & CPageRefManager::kPasteLayoutBox) != 0
                                     ? NumberingAreaKey{3, areaId_}
                                 : (placeFlags_ & CPageRefManager::kPasteFootnote) != 0 ? NumberingAreaKey{1, 1}
                                                                                         : NumberingAreaKey{0, 0};
    const int16_t id = numbering->AdoptPastedLink(*pasted, key);
    if (id < 0) throw CpErrorCode(code::kNoMemory);
    numberingIds_.emplace(oldId, static_cast<uint16_t>(id));
    return static_cast<uint16_t>(id);
}

void CPastedLinks::AdoptNumberings(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText) {
    ForFieldsIn(FieldsOf(text, CNumberingSettings::kNumberingKind), start, units, 1,
                [&](size_t at, const CFieldLinkId& field) { units[at] = NumberingIdFor(field.id, inFootnoteText); });
    ForFieldsIn(FieldsOf(text, CNumberingSettings::kReferenceKind), start, units, 1, [&](size_t at, const CFieldLinkId& field) {
        // Set beforehand, so that the early returns below leave the reference without a link.
        units[at] = kNoId;
        const NumberingReference* pasted = FindPasted(numberingReferences_, field.id);
        if (pasted == nullptr || pasted->resolved == 0) return;
        // Suppose the reference pointed to numbering 3. If 3 travelled and was adopted as 9, the
        // target is 9; if it did not travel but the paste goes back into its source, the target
        // stays 3; otherwise it stays -1 and the field keeps 0xFFFF.
        const auto oldTarget = static_cast<uint16_t>(pasted->target);
        int16_t target = -1;
        if (FindPasted(numberings_, oldTarget) != nullptr) {
            // The numbering came along: the reference follows the new one.
            target = static_cast<int16_t>(NumberingIdFor(oldTarget, inFootnoteText));
        } else if (intoSource_) {
            // Back in its own document it refers to the numbering it referred to, while that is there.
            target = static_cast<int16_t>(oldTarget);
        }
        CNumberingSettings* numbering = document_->GetNumberingSettings(kMake);
        // Also stops a numbering that could not be adopted: NumberingIdFor's 0xFFFF becomes -1 as
        // a signed 16-bit value.
        if (target < 0 || numbering == nullptr) return;
        const int16_t id = numbering->AdoptPastedReference(target);
        if (id >= 0) units[at] = static_cast<char16_t>(id);
    });
}

void CPastedLinks::AdoptPageReferences(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText) {
    if (!hasPageReferences_) {
        // Nothing travelled: no field keeps an id of another document.
        for (const uint16_t kind : kPageRefKinds) {
            ForFieldsIn(FieldsOf(text, kind), start, units, 1,
                        [&](size_t at, const CFieldLinkId&) { units[at] = kNoId; });
        }
        // Leaves before the table is asked for with kMake, so a paste without page references does
        // not create one in the target.
        return;
    }
    CPageRefManager* references = document_->GetPageReferSettings(kMake);
    if (references == nullptr) throw CpErrorCode(code::kNoMemory);
    // Units bound for the footnote text take the footnote area whatever the main destination is,
    // and keep just the source flag from placeFlags_. In a paste into layout box 12, the box's own
    // units resolve with area id 12 and its footnotes with 0.
    const uint32_t flags =
        inFootnoteText ? CPageRefManager::kPasteFootnote | (placeFlags_ & CPageRefManager::kPasteIntoSource) : placeFlags_;
    const uint16_t areaId = inFootnoteText ? 0 : areaId_;
    for (const uint16_t kind : kPageRefKinds) {
        ForFieldsIn(FieldsOf(text, kind), start, units, 1, [&](size_t at, const CFieldLinkId& field) {
            // The kind goes along with the old id, so that anchor and reference are resolved as
            // separate halves. A negative result means no link, and the field gets 0xFFFF.
            const int32_t id = references->ResolvePasted(field.id, kind, flags, areaId);
            units[at] = static_cast<char16_t>(id < 0 ? kNoId : id);
        });
    }
}

}  // namespace vlk

/*
 * Loads and saves a document's storage as a fixed sequence of streams. The contents are handled by
 * the callbacks in steps_ and the tables reached through document_; the class sets the order and
 * holds what the steps share, such as the pass, the storage, the kept record bodies and the notes.
 * Setup comes before the rest. A full load is ReadAll and then FinishLoad, a style load is
 * ReadStyleRecords alone, and a save ends in WriteAll or WriteFrameDocument. The first step that
 * fails ends a sequence, except for one stream that may fail while saving.
 */
#include "control/recordstreams/record_serializer.h"

#include <algorithm>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/frames/doc_frame_table.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/recordstreams/chain_record.h"
#include "control/recordstreams/stream_of_kind.h"

namespace vlk {

namespace {

namespace result = engine_result;
namespace stream_kind = record_stream_kind;
namespace tag = document_record_tag;

// Special style ids count down from kSpecialStyleBase: 0xFFFD is index 1, 0xFFF7 index 7 and
// 0xFFDF index 31.
constexpr uint16_t kFirstSpecialStyle = 0xFFDF;
constexpr uint16_t kFirstMarkedSpecialStyle = 0xFFF7;
constexpr uint16_t kLastSpecialStyle = 0xFFFD;
constexpr int32_t kSpecialStyleBase = 0xFFFE;
constexpr int32_t kStyleImportFlags = 3;

// The reader of a record whose table is not joined to the serializer yet: a stream that carries
// it is not read as if it did not.
int32_t RecordNotReadYet(plat::IStream*, uint16_t, uint32_t) { return kRecordStepNotBuilt; }

// Not the plain opposite of KeepsEarlierRecords: a code other than 3, 4, 8 and 9 satisfies
// neither.
bool KeepsFigures(const RecordPass& pass) { return pass.formatCode == 4 || pass.formatCode == 9; }

// The write of one table stream: the table with no entries leaves the stream as it is.
int32_t WriteTableStream(plat::IStorage* storage, const RecordTableStream& table) {
    if (!table.hasEntries()) return result::kOk;
    return WriteStreamOfKind(storage, table.kind, table.write);
}

}  // namespace

CRecordSerializer::CRecordSerializer(RecordSerializerDocument document, RecordSerializerSteps steps)
    : document_(std::move(document)), steps_(std::move(steps)) {}

// The storage is held as a plain pointer and used by the later reads and writes, so it must stay
// valid until they are done. The settings' stream layout follows the format code and has to be set
// before a settings stream is moved.
void CRecordSerializer::Setup(const RecordPass& pass, plat::IStorage* storage) {
    pass_ = pass;
    storage_ = storage;
    settings_.SetStreamLayout(pass.formatCode);
}

// Runs at the start of ReadAll, so what was read is still there for FinishLoad, and at the end of
// both writes, so marks made while writing do not reach the next pass. The frame states are not
// touched.
void CRecordSerializer::ResetTables() {
    frameBodies_.Reset();
    notes_.Reset();
    specialStylesUsed_ = {};
    specialStyleIds_ = {};
    for (const std::function<void()>& reset : steps_.resetTables) reset();
}

// Builds the list of tags with their readers and writers, used for both loading and saving. The
// functions hold this object and its kept bodies by reference, so the list must not outlive the
// serializer.
std::vector<DocumentRecordEntry> CRecordSerializer::DocumentRecordTable() {
    const auto keptEntry = [this](uint16_t recordTag) -> DocumentRecordEntry {
        // Dereferenced at once, so keptEntry may be used only with tags that frameBodies_ has a
        // body for.
        KeptRecordBody& body = *frameBodies_.BodyOfTag(recordTag);
        return {recordTag, [&body](plat::IStream* stream, uint16_t, uint32_t length) { return body.Read(stream, length); },
                [&body, recordTag](plat::IStream* stream, uint32_t* total) {
                    // A body that does not exist counts as written: no record is put out and the
                    // total stays as it was.
                    if (!body.Exists()) return static_cast<int32_t>(result::kOk);
                    return WriteRecord(
                        stream, recordTag, [&body](plat::IStream* out, uint32_t* length) { return body.Write(out, length); },
                        total);
                }};
    };
    const RecordReader namedRanges = [this](plat::IStream* stream, uint16_t recordTag, uint32_t length) {
        return ReadNamedRanges(stream, recordTag, length);
    };
    // The entry for kNamedRangeItems has no writer of its own because the writer of
    // kNamedRangeNames puts out both records.
    std::vector<DocumentRecordEntry> entries{
        {tag::kPageStyles, RecordNotReadYet, {}},
        {tag::kTextStyles, RecordNotReadYet, {}},
        {tag::kFootnoteLinks, RecordNotReadYet, {}},
        {tag::kFootnoteTextBytes, RecordNotReadYet, {}},
        {tag::kFootnoteTextRuns, RecordNotReadYet, {}},
        {tag::kNumberingLinks, RecordNotReadYet, {}},
        {tag::kNumberingReferences, RecordNotReadYet, {}},
        {tag::kPageReferences, RecordNotReadYet, {}},
        {tag::kNamedRangeNames, namedRanges,
         [this](plat::IStream* stream, uint32_t* total) { return WriteNamedRanges(stream, total); }},
        {tag::kNamedRangeItems, namedRanges, {}},
        {tag::kNotes, [this](plat::IStream* stream, uint16_t, uint32_t length) { return notes_.Read(stream, length); },
         [this](plat::IStream* stream, uint32_t* total) {
             return NoteRecord::Write(stream, document_.notes ? document_.notes(false) : nullptr, total);
         }},
        {tag::kChain, {}, [this](plat::IStream* stream, uint32_t* total) { return WriteChain(stream, total); }},
        keptEntry(tag::kLayoutBoxes),
        keptEntry(tag::kFrameDocuments),
        keptEntry(tag::kFramePictures),
        keptEntry(tag::kMergeFields),
    };
    // A joined entry replaces reader and writer together and keeps the place in the order. One
    // whose tag is not in the list above has no effect.
    for (const DocumentRecordEntry& joined : steps_.documentRecords) {
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [&joined](const DocumentRecordEntry& entry) { return entry.tag == joined.tag; });
        if (same != entries.end()) *same = joined;
    }
    return entries;
}

int32_t CRecordSerializer::ReadNamedRanges(plat::IStream* stream, uint16_t recordTag, uint32_t length) const {
    // A frame's own document carries no named ranges: its records are skipped.
    if (!pass_.IsMain()) return 0;
    // A load asks for the table with true and takes null as out of memory; a save asks with false
    // and takes null as nothing to write.
    CNamedRangeTable* ranges = document_.namedRanges ? document_.namedRanges(true) : nullptr;
    if (ranges == nullptr) return result::kNoMemory;
    return recordTag == tag::kNamedRangeNames ? ranges->ReadNamedRangesFirst(stream, length)
                                              : ranges->ReadNamedRangesSecond(stream, length);
}

const CNamedRangeTable* CRecordSerializer::NamedRangesToWrite() const {
    if (!pass_.IsMain() || !document_.namedRanges) return nullptr;
    const CNamedRangeTable* ranges = document_.namedRanges(false);
    // An empty table is treated like none, so neither of the two records is written for it.
    return ranges != nullptr && ranges->Count() != 0 ? ranges : nullptr;
}

int32_t CRecordSerializer::WriteNamedRanges(plat::IStream* stream, uint32_t* total) const {
    const CNamedRangeTable* ranges = NamedRangesToWrite();
    if (ranges == nullptr) return result::kOk;
    // The table's writers return the length and give their status through a pointer, while
    // WriteRecord wants it the other way round; the inner function swaps the two.
    const auto bodyOf = [ranges](bool first) {
        return [ranges, first](plat::IStream* out, uint32_t* length) {
            int32_t written = result::kOk;
            *length = first ? ranges->WriteNamedRangesFirst(out, &written) : ranges->WriteNamedRangesSecond(out, &written);
            return written;
        };
    };
    // The items follow only when the names were written, and both add to the same total.
    if (const int32_t names = WriteRecord(stream, tag::kNamedRangeNames, bodyOf(true), total); names != result::kOk)
        return names;
    return WriteRecord(stream, tag::kNamedRangeItems, bodyOf(false), total);
}

int32_t CRecordSerializer::WriteChain(plat::IStream* stream, uint32_t* total) {
    const int32_t count = chainCount_;
    // The count is used once, whatever the write gives.
    chainCount_ = 0;
    // Only a main document of format code 3 or 8 gets the record. In other passes the count is
    // used up as well, with nothing written.
    if (!pass_.IsMain() || !pass_.KeepsEarlierRecords()) return result::kOk;
    return WriteChainRecord(stream, count, total);
}

int32_t CRecordSerializer::ReadTableStreams() {
    for (const RecordTableStream& table : steps_.tables) {
        if (const int32_t read = ReadStreamOfKind(storage_, table.kind, table.read); read != result::kOk) return read;
    }
    return result::kOk;
}

// Each step runs only while the result is still kOk, so the first failure is returned unchanged
// and the later streams are not read. What was read up to then stays in the tables until the next
// reset.
int32_t CRecordSerializer::ReadAll() {
    if (storage_ == nullptr) return result::kBadData;
    ResetTables();
    int32_t read = steps_.readStoredTexts(storage_);
    if (read == result::kOk) read = ReadStreamOfKind(storage_, stream_kind::kSettings, steps_.readSettings);
    if (read == result::kOk) {
        const std::vector<DocumentRecordEntry> entries = DocumentRecordTable();
        read = ReadStreamOfKind(storage_, stream_kind::kDocumentRecords, [this, &entries](plat::IStream* stream) {
            return ReadDocumentRecords(stream, entries, steps_.afterDocumentRecords);
        });
    }
    if (read == result::kOk) read = ReadTableStreams();
    // The figures are loaded by FinishLoad, once the document takes what was read.
    if (read == result::kOk && FrameTable() == nullptr) read = record_result::kFrameDataMissing;
    if (read == result::kOk) read = ReadStreamOfKind(storage_, stream_kind::kFontPaths, steps_.readFontPaths);
    if (read == result::kOk) read = ReadStreamOfKind(storage_, stream_kind::kGroupingFiles, steps_.readGroupingFiles);
    return read;
}

// The common first part of WriteAll and WriteFrameDocument. Its check of the storage covers their
// later steps too, since those run only after kOk.
int32_t CRecordSerializer::WriteTextsAndRecords() {
    if (storage_ == nullptr) return result::kWriteFailed;
    int32_t written = steps_.writeStoredTexts(storage_);
    if (written == result::kOk) written = WriteStreamOfKind(storage_, stream_kind::kSettings, steps_.writeSettings);
    if (written == result::kOk) {
        const std::vector<DocumentRecordEntry> entries = DocumentRecordTable();
        written = WriteStreamOfKind(storage_, stream_kind::kDocumentRecords,
                                    [&entries](plat::IStream* stream) { return WriteDocumentRecords(stream, entries); });
    }
    return written;
}

int32_t CRecordSerializer::WriteTableStreams() {
    for (const RecordTableStream& table : steps_.tables) {
        const int32_t written = WriteTableStream(storage_, table);
        // The footnote text's ruled-line objects are not worth a failed save.
        if (written != result::kOk && table.kind != stream_kind::kFootnoteRuledObjects) return written;
    }
    return result::kOk;
}

// With a format code other than 4 and 9 there is nothing to write and that is a success. With
// those codes a missing frame table or figure manager fails the save, just as a zero from Save
// does.
int32_t CRecordSerializer::WriteFiguresOfDocument() {
    if (!KeepsFigures(pass_)) return result::kOk;
    CDocFrameTable* frames = FrameTable();
    CFigureManager* figures = frames != nullptr ? frames->GetFigureManager() : nullptr;
    return figures != nullptr && figures->Save(storage_, false) != 0 ? result::kOk : result::kWriteFailed;
}

int32_t CRecordSerializer::WriteAll() {
    int32_t written = WriteTextsAndRecords();
    if (written == result::kOk) written = WriteTableStreams();
    if (written == result::kOk) written = WriteFiguresOfDocument();
    if (written == result::kOk) written = WriteStreamOfKind(storage_, stream_kind::kGroupingFiles, steps_.writeGroupingFiles);
    // Reached after a failure as well, so a broken save leaves no marks behind.
    ResetTables();
    return written;
}

int32_t CRecordSerializer::WriteFrameDocument() {
    int32_t written = WriteTextsAndRecords();
    if (written == result::kOk) {
        // steps_.tables must hold an entry of kind kBodyRuledObjects, since the result is
        // dereferenced without a test. The other table streams are not written for a frame.
        const RecordTableStream& ruledObjects = *std::find_if(steps_.tables.begin(), steps_.tables.end(),
            [](const RecordTableStream& table) { return table.kind == stream_kind::kBodyRuledObjects; });
        written = WriteTableStream(storage_, ruledObjects);
    }
    if (written == result::kOk) written = steps_.saveFrameFigures(storage_);
    ResetTables();
    return written;
}

// Walks the whole settings stream but passes on only the listed tags; other records answer 0 and
// the walk goes on. Capturing tags copies just the view and not the values, so the functions must
// not be kept beyond this call.
int32_t CRecordSerializer::ReadSettingsTags(std::initializer_list<uint16_t> tags) {
    return ReadStreamOfKind(storage_, stream_kind::kSettings, [this, tags](plat::IStream* stream) {
        return ReadRecordList(stream, [this, tags](plat::IStream* at, uint16_t recordTag, uint32_t length) {
            if (std::find(tags.begin(), tags.end(), recordTag) == tags.end()) return 0;
            return steps_.readSettingsRecord(at, recordTag, length);
        });
    });
}

// Reads the settings stream twice, each time with its own set of tags, and settles the settings in
// between. FinishLoad then settles them again, with the second set read. ResetTables is not called
// here, and only flags code 3 keeps FinishLoad from loading figures, registering styles and
// applying notes.
int32_t CRecordSerializer::ReadStyleRecords() {
    if (storage_ == nullptr) return result::kBadData;
    int32_t read = ReadSettingsTags({0x3061, 0x3062, 0x3069, 0x306A, 0x306B, 0x306C, 0x3071, 0x3072, 0x3073, 0x3074,
                                     0x3079, 0x3081, 0x30B9, 0x30C1, 0x30C2, 0x3141});
    if (read == result::kOk) read = steps_.settleSettings();
    if (read != result::kOk) return read;
    // The printer-font styles and fonts: any failure is bad data.
    if (ReadSettingsTags({0x30A1, 0x30E1, 0x30F1, 0x3101}) != result::kOk) return result::kBadData;
    return FinishLoad();
}

// The named ranges are prepared first if there is a table, and a negative answer is reported as
// out of memory. The style tables are built only after the settings were prepared.
int32_t CRecordSerializer::PrepareSave() {
    CNamedRangeTable* ranges = document_.namedRanges ? document_.namedRanges(false) : nullptr;
    if (ranges != nullptr && ranges->PrepareNamedRanges() < 0) return result::kNoMemory;
    int32_t prepared = steps_.prepareSettings();
    if (prepared == result::kOk) prepared = steps_.buildStyleTables();
    return prepared;
}

// A zero from Load is reported with the same code as a missing frame table, so the caller cannot
// tell the two apart.
int32_t CRecordSerializer::LoadFigures() {
    CDocFrameTable* frames = FrameTable();
    if (frames == nullptr) return record_result::kFrameDataMissing;
    CFigureManager* figures = frames->GetFigureManager();
    if (figures == nullptr || figures->Load(storage_, *frames) == 0) return record_result::kFrameDataMissing;
    return result::kOk;
}

int32_t CRecordSerializer::ApplyNotes() {
    // Tested first, so the note table is asked for with true only when notes were read.
    if (!notes_.HasBlock()) return result::kOk;
    CNoteTable* notes = document_.notes ? document_.notes(true) : nullptr;
    return notes != nullptr ? notes_.ApplyTo(*notes) : result::kNoMemory;
}

// A style import, flags code 3, only settles the settings. Otherwise the figures come first, and
// the styles are registered from settled settings before the notes are applied.
int32_t CRecordSerializer::FinishLoad() {
    const bool styleImport = pass_.flagsCode == kStyleImportFlags;
    int32_t finished = styleImport ? result::kOk : LoadFigures();
    if (finished == result::kOk) finished = steps_.settleSettings();
    if (finished == result::kOk && !styleImport) finished = steps_.registerStyles();
    if (finished == result::kOk && !styleImport) finished = ApplyNotes();
    return finished;
}

int32_t CRecordSerializer::CheckFramesForSave() {
    const CDocFrameTable* frames = FrameTable();
    if (frames == nullptr) return record_result::kFrameDataMissing;
    // Used when the document gives no lookup, so a frame whose layout is asked for answers
    // kRecordStepNotBuilt.
    const FrameLayoutLookup notBuilt = [](int32_t, FrameLayoutObject&) { return kRecordStepNotBuilt; };
    return vlk::CheckFramesForSave(*frames, pass_.formatCode,
                                   document_.frameLayout ? document_.frameLayout : notBuilt, frameStates_);
}

CDocFrameTable* CRecordSerializer::FrameTable() const { return document_.frames ? document_.frames() : nullptr; }

// An index outside the list gives 0, the same as a stored state of 0.
int16_t CRecordSerializer::GetFrameState(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= frameStates_.size()) return 0;
    return frameStates_[static_cast<size_t>(index)];
}

bool CRecordSerializer::SetFrameState(int32_t index, int16_t state) {
    if (index < 0 || static_cast<size_t>(index) >= frameStates_.size()) return false;
    int16_t& slot = frameStates_[static_cast<size_t>(index)];
    // This state is final: once a frame has it, later changes are refused with false.
    if (slot == frame_state::kLeftOut) return false;
    slot = state;
    return true;
}

// Turns an id into its index by counting down from the base, or gives 0 for an id outside the
// special range. While saving, ids from 0xFFF7 up are also marked as used: 0xFFF7 has index 7 and
// marks slot 6. Lower ones such as 0xFFDF, index 31, are not marked.
int32_t CRecordSerializer::SpecialStyleIndex(uint16_t id) {
    if (id < kFirstSpecialStyle || id > kLastSpecialStyle) return 0;
    const int32_t index = kSpecialStyleBase - id;
    if (pass_.saving && id >= kFirstMarkedSpecialStyle) specialStylesUsed_[static_cast<size_t>(index - 1)] = true;
    return index;
}

bool CRecordSerializer::IsSpecialStyleUsed(int32_t index) const {
    // Indexes start at 1 and the marks at 0, hence the upper bound with <= and the subtraction.
    return index >= 1 && static_cast<size_t>(index) <= specialStylesUsed_.size() &&
           specialStylesUsed_[static_cast<size_t>(index - 1)];
}

// The way back from SpecialStyleIndex: index 7 asks the document for 0xFFFE - 7 = 0xFFF7. The
// answer is -1 for an index outside 1 to 31 or when the document has no lookup.
int32_t CRecordSerializer::SpecialStyleId(int32_t index) {
    if (index <= 0 || index > kSpecialStyleBase - kFirstSpecialStyle || !document_.specialTextStyle) return -1;
    // This cache is addressed by the index itself, not by index - 1 as the marks are. An index
    // beyond its size is looked up each time.
    const bool cached = static_cast<size_t>(index) < specialStyleIds_.size();
    if (cached && specialStyleIds_[static_cast<size_t>(index)].has_value()) return *specialStyleIds_[static_cast<size_t>(index)];
    const int32_t id = document_.specialTextStyle(static_cast<uint16_t>(kSpecialStyleBase - index));
    // A negative answer is not kept, so the next call asks the document again.
    if (cached && id >= 0) specialStyleIds_[static_cast<size_t>(index)] = id;
    return id;
}

// Each slot starts at -1, which differs from an id of 0. A count of 0 gives an empty map, whereas
// no map at all means that memory ran out.
std::optional<std::vector<int32_t>> CRecordSerializer::NewIdMap(size_t count) {
    try {
        return std::vector<int32_t>(count, -1);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vlk

/*
 * Turns the settings record stream into document state and back. The reading entry points for
 * whole streams share the walk in ReadRecords, which passes each record to ReadRecord. From there
 * block bodies go to the serializer's slots, linked and pane records go straight to their owners,
 * and most of the rest waits in pending_ until ApplyPending runs after the last record. Writing is
 * a fixed sequence of steps that stops at the first failure. The page-setting blocks pass through
 * the serializer both ways, so FillBlocks has to run before Write, and ApplyBlocks after a
 * reading.
 */
#include "control/recordstreams/document_settings.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/side_data_store.h"
#include "control/records/record_stream_name.h"
#include "control/recordstreams/link_format_records.h"
#include "control/recordstreams/select_list_level_record.h"
#include "control/recordstreams/settings_block_table.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/stored_path.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

namespace tag {
constexpr uint16_t kBodyTextLength = 0x3001;
constexpr uint16_t kCarriedWord = 0x3002;
constexpr uint16_t kConstantA = 0x3011;
constexpr uint16_t kConstantB = 0x3021;
constexpr uint16_t kCaret = 0x3031;
constexpr uint16_t kStateFlags = 0x3041;
constexpr uint16_t kPaneFirst = 0x3051;
constexpr uint16_t kPaneSecond = 0x3056;
constexpr uint16_t kPaneThird = 0x305D;
constexpr uint16_t kZerosA = 0x3091;
constexpr uint16_t kFontList = kFontListTag;
constexpr uint16_t kZerosB = 0x30B2;
constexpr uint16_t kAnchors = 0x30D1;
constexpr uint16_t kNumbering = link_format_tag::kNumberingFormat;
constexpr uint16_t kPageReference = link_format_tag::kPageReferFormat;
constexpr uint16_t kFootnote = link_format_tag::kFootnoteSettings;
constexpr uint16_t kSelectListLevels = 0x3111;
constexpr uint16_t kSideNotesFirst = 0x3121;
constexpr uint16_t kSideNotesSecond = 0x3131;
constexpr uint16_t kPageIndexFile = 0x3151;
constexpr uint16_t kMergeSource = 0x3161;
constexpr uint16_t kMergeRecord = 0x3162;
}  // namespace tag

// These two bodies are written as they stand. The switch in ReadRecord does not name their tags,
// nor those of the two zero-filled records, so their content has no effect on a reading.
constexpr std::array<uint8_t, 6> kConstantABytes = {0x02, 0x00, 0x00, 0x00, 0x2F, 0x00};
constexpr std::array<uint8_t, 6> kConstantBBytes = {0x04, 0x00, 0x0F, 0x00, 0x00, 0x00};
constexpr uint32_t kZerosALength = 68;
constexpr uint32_t kZerosBLength = 16;
constexpr uint16_t kMaxCaretParagraph = 32000;
constexpr uint32_t kPageIndexFieldSize = 512;
constexpr uint32_t kMergePathFieldSize = 255;
// 255 bytes of path, then a 16-bit type word at offset 255, 257 bytes in all. ReadMergeSource
// accepts no other length.
constexpr uint32_t kMergeSourceBodySize = kMergePathFieldSize + 2;
constexpr size_t kStoredPathBufferUnits = 512;
// Merge record numbers above this one are stored as kMergeRecordCut.
constexpr int32_t kMaxMergeRecord = 1000;
constexpr uint16_t kMergeRecordCut = 999;
// The two bytes that end side-note blob 1 once it is loaded; its stored form ends in two others.
constexpr std::array<uint8_t, 2> kSideNotesEnd = {0x07, 0x00};

// The main document's records: a frame pass neither writes nor reads them.
bool MainPassOnly(uint16_t tagValue) {
    // ReadRecord asks this for a full reading. The writers do not use it but test the pass
    // themselves, so a tag added here needs a matching test on the writing side.
    switch (tagValue) {
        case tag::kCaret:
        case tag::kStateFlags:
        case tag::kAnchors:
        case tag::kSideNotesFirst:
        case tag::kSideNotesSecond:
        case tag::kMergeSource:
        case tag::kMergeRecord:
            return true;
        default:
            return false;
    }
}

// These records go through the handlers in linked_. The same test selects the records of the link
// reading and tells ReadStyleRecord which of the two style readings a tag belongs to.
bool IsLinkTag(uint16_t tagValue) {
    return tagValue == tag::kFontList || tagValue == tag::kNumbering || tagValue == tag::kPageReference ||
           tagValue == tag::kFootnote;
}

// Handlers and the model may answer with codes of their own. Callers of a reading have to tell
// lack of memory from a bad stream, so any other code met while walking the records becomes bad
// data.
int32_t ReadFailure(int32_t code) {
    return code == engine_result::kNoMemory ? engine_result::kNoMemory : engine_result::kBadData;
}

// Besides lack of memory, this keeps the code that WriteLinked gives for a record that is due but
// has no writer. Any other code becomes a failed write.
int32_t WriteFailure(int32_t code) {
    return code == engine_result::kNoMemory || code == engine_result::kOtherFailure ? code
                                                                                      : engine_result::kWriteFailed;
}

// Reads a little-endian value from the front of the body. A longer body is accepted and its tail
// left unread: a 6-byte body for a uint32_t gives the value of its first 4 bytes. A shorter body
// fails and leaves the value untouched. Callers that need an exact length check it themselves, as
// ReadMergeRecord does.
template <class Value>
int32_t ReadValue(plat::IStream* stream, uint32_t bodyLength, Value& value) {
    std::array<uint8_t, sizeof(Value)> bytes{};
    if (bodyLength < bytes.size() || ReadRecordBytes(stream, bytes) != engine_result::kOk) {
        return engine_result::kBadData;
    }
    value = plat::LoadLittle<Value>(bytes.data());
    return engine_result::kOk;
}

// The body writer captures a view of the bytes and not a copy, so the caller's buffer has to live
// until WriteRecord returns. The length is set before the bytes are written.
int32_t WriteBytesRecord(plat::IStream* stream, uint16_t tagValue, std::span<const uint8_t> bytes, uint32_t* total) {
    return WriteRecord(
        stream, tagValue,
        [bytes](plat::IStream* out, uint32_t* length) {
            *length = static_cast<uint32_t>(bytes.size());
            return WriteRecordBytes(out, bytes);
        },
        total);
}

// The type chosen for Value fixes the stored width: uint32_t gives a 4-byte body, uint16_t a
// 2-byte one. Callers therefore name it explicitly instead of letting it follow from the argument.
template <class Value>
int32_t WriteValueRecord(plat::IStream* stream, uint16_t tagValue, Value value, uint32_t* total) {
    std::array<uint8_t, sizeof(Value)> bytes{};
    plat::StoreLittle<Value>(bytes.data(), value);
    return WriteBytesRecord(stream, tagValue, bytes, total);
}

int32_t WriteZerosRecord(plat::IStream* stream, uint16_t tagValue, uint32_t length, uint32_t* total) {
    const std::vector<uint8_t> zeros(length, 0);
    return WriteBytesRecord(stream, tagValue, zeros, total);
}

// Runs the steps in order; the first result other than 1 ends the run.
template <class... Steps>
int32_t RunInOrder(Steps&&... steps) {
    int32_t result = engine_result::kOk;
    // The fold over && stops at the first step whose result is not kOk, and that result stays in
    // the variable. If the second of three steps fails, the third is not called and the second's
    // code is returned.
    static_cast<void>((((result = steps()) == engine_result::kOk) && ...));
    return result;
}

}  // namespace

// ---- Reading ----

int32_t CDocumentSettings::ReadFromStorage(plat::IStorage* storage) {
    // A null storage gives the same answer as a stream that cannot be opened.
    plat::ComPtr<plat::IStream> stream =
        storage != nullptr ? OpenRecordStream(storage, RecordStreamId::OfKind(record_stream_kind::kSettings)) : nullptr;
    if (!stream) return engine_result::kRequiredStreamAbsent;
    return Read(stream.Get());
}

int32_t CDocumentSettings::Read(plat::IStream* stream) { return ReadRecords(stream, Reading::kAll); }
int32_t CDocumentSettings::ReadStyleBlocks(plat::IStream* stream) { return ReadRecords(stream, Reading::kStyleBlocks); }
int32_t CDocumentSettings::ReadStyleLinks(plat::IStream* stream) { return ReadRecords(stream, Reading::kStyleLinks); }

int32_t CDocumentSettings::ReadStyleRecord(plat::IStream* stream, uint16_t tagValue, uint32_t bodyLength) {
    // A tag that is not a link tag is tried as a block, and one missing from the block table
    // answers 0 before the stream is touched. Neither kind of record uses pending_, so no
    // ApplyPending is needed here. A link tag whose reader is unset still answers 1.
    const Reading reading = IsLinkTag(tagValue) ? Reading::kStyleLinks : Reading::kStyleBlocks;
    if (reading == Reading::kStyleBlocks && !FindSettingsBlockRecord(tagValue)) return 0;
    try {
        // The last argument is true because the caller's record list has already checked that the
        // body lies within the stream.
        const int32_t code = ReadRecord(stream, tagValue, bodyLength, reading, true);
        return code == engine_result::kOk ? code : ReadFailure(code);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CDocumentSettings::ReadRecords(plat::IStream* stream, Reading reading) {
    if (stream == nullptr) return engine_result::kBadData;
    // Values left by an earlier reading that failed before ApplyPending would otherwise reach the
    // document with this one.
    pending_ = {};
    try {
        plat::StatStg stat;
        // The size is needed to judge each body length below. The seek makes the reading
        // independent of where the caller left the stream.
        if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) ||
            plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
            return engine_result::kBadData;
        }
        std::array<uint8_t, kRecordHeaderSize> header{};
        // Steps over the total length at the start of the stream. It has to be there, but its
        // value is not used; the buffer is then reused for the record headers.
        if (ReadRecordBytes(stream, std::span(header).first(kRecordListLengthSize)) != engine_result::kOk) {
            return engine_result::kBadData;
        }
        // Records follow until the stream ends; each is at least a header long, so the walk is
        // bounded by the stream's size.
        uint64_t position = kRecordListLengthSize;
        for (;;) {
            uint32_t got = 0;
            // The tag is read apart from the rest of the header to tell a proper end from a cut
            // one. No bytes at this point means that the last record was complete, while a single
            // byte, or a tag without its length, is bad data.
            if (plat::Failed(stream->Read(header.data(), 2, &got))) return engine_result::kBadData;
            if (got == 0) break;
            if (got != 2 || ReadRecordBytes(stream, std::span(header).subspan(2)) != engine_result::kOk) {
                return engine_result::kBadData;
            }
            const uint16_t tagValue = plat::LoadLittle<uint16_t>(header.data());
            const uint32_t length = plat::LoadLittle<uint32_t>(header.data() + 2);
            // The stored length includes the header, so a record with a 4-byte body stores
            // kRecordHeaderSize + 4. A smaller value than the header size would make the
            // subtraction below wrap to a huge body length.
            if (length < kRecordHeaderSize) return engine_result::kBadData;
            const uint32_t bodyLength = length - kRecordHeaderSize;
            position += kRecordHeaderSize;
            // The position is compared first so that the subtraction cannot wrap. A body that runs
            // past the end is not refused here: ReadRecord refuses it for the tags it reads and
            // ignores it for those it skips.
            const bool bodyInStream = position <= stat.size && bodyLength <= stat.size - position;
            if (const int32_t code = ReadRecord(stream, tagValue, bodyLength, reading, bodyInStream);
                code != engine_result::kOk) {
                return ReadFailure(code);
            }
            position += bodyLength;
            // Seeks to a position counted from the record lengths, not from where the handler
            // stopped. A handler that reads less than its body, as ReadValue may, therefore does
            // not shift the next header.
            if (plat::Failed(stream->Seek(static_cast<int64_t>(position), plat::STREAM_SEEK_SET, nullptr))) {
                return engine_result::kBadData;
            }
        }
        // What goes to the document goes only once the whole stream has read.
        if (const int32_t code = ApplyPending(); code != engine_result::kOk) return code;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    // A stored length of 0 counts as no length: with 0 in the stream and a measured length of
    // 1200, BodyTextLength gives 1200. SetMeasuredTextLength has to be called before the reading
    // for this to work. Style readings are left out because they skip the length record.
    if (reading == Reading::kAll && pass_.IsMain() && bodyTextLength_ == 0) bodyTextLength_ = measuredTextLength_;
    return engine_result::kOk;
}

int32_t CDocumentSettings::ReadRecord(plat::IStream* stream, uint16_t tagValue, uint32_t bodyLength, Reading reading,
                                      bool bodyInStream) {
    const std::optional<SettingsBlockRecord> block = FindSettingsBlockRecord(tagValue);
    // Each reading has its own filter: the block table, the link tags, or, for a full reading, all
    // tags except the main document's in a frame pass. A record that is filtered out counts as
    // read, and ReadRecords then seeks past it.
    const bool handled = reading == Reading::kStyleBlocks ? block.has_value()
                         : reading == Reading::kStyleLinks ? IsLinkTag(tagValue)
                                                           : pass_.IsMain() || !MainPassOnly(tagValue);
    if (!handled) return engine_result::kOk;
    if (block) {
        if (!bodyInStream) return engine_result::kBadData;
        return ReadBlock(stream, *block, bodyLength);
    }
    if (IsLinkTag(tagValue)) {
        const LinkedSettingsRecord& linked = tagValue == tag::kFontList    ? linked_.fontList
                                             : tagValue == tag::kNumbering ? linked_.numbering
                                             : tagValue == tag::kPageReference ? linked_.pageReference
                                                                               : linked_.footnote;
        // Tested before the body's extent, so a linked record that nobody reads is skipped even
        // when its length runs past the end of the stream.
        if (!linked.read) return engine_result::kOk;
        if (!bodyInStream) return engine_result::kBadData;
        // A handler that does not take its record (0) found bad data.
        const int32_t code = linked.read(stream, tagValue, bodyLength);
        return code == 0 ? engine_result::kBadData : code;
    }
    // The list repeats the cases of ReadOwnRecord so that the extent check applies to the records
    // read there, while an unknown tag passes whatever its length. A new record of this class has
    // to be added in both switches; if it is missing here, it is silently skipped.
    switch (tagValue) {
        case tag::kBodyTextLength:
        case tag::kCarriedWord:
        case tag::kCaret:
        case tag::kStateFlags:
        case tag::kPaneFirst:
        case tag::kPaneSecond:
        case tag::kPaneThird:
        case tag::kAnchors:
        case tag::kSelectListLevels:
        case tag::kSideNotesFirst:
        case tag::kSideNotesSecond:
        case tag::kPageIndexFile:
        case tag::kMergeSource:
        case tag::kMergeRecord:
            return bodyInStream ? ReadOwnRecord(stream, tagValue, bodyLength) : engine_result::kBadData;
        default:
            return engine_result::kOk;
    }
}

int32_t CDocumentSettings::ReadBlock(plat::IStream* stream, const SettingsBlockRecord& block, uint32_t bodyLength) {
    // The shape gives two sizes: bodySize for the bytes in the stream and blockSize for the
    // unpacked block. The length check uses the first, the buffers the second.
    const SettingsBodyShape shape = ShapeOfSettingsBody(block.form);
    // A secondKind of kCount marks a record with a single block. Otherwise two bodies of the same
    // form follow each other, so a bodySize of 40 needs at least 80 bytes. Extra bytes after them
    // are ignored.
    const bool twoHalves = block.secondKind != SettingsRecordKind::kCount;
    if (bodyLength < shape.bodySize * (twoHalves ? 2 : 1)) return engine_result::kBadData;
    std::vector<uint8_t> first(shape.blockSize);
    std::vector<uint8_t> second(twoHalves ? shape.blockSize : 0);
    if (ReadSettingsBody(stream, block.form, first) == 0) return engine_result::kBadData;
    if (twoHalves && ReadSettingsBody(stream, block.form, second) == 0) return engine_result::kBadData;
    // Both halves have been read by now, so a broken second half leaves both slots as they were.
    serializer_.SetRecord(block.kind, first);
    if (twoHalves) serializer_.SetRecord(block.secondKind, second);
    return engine_result::kOk;
}

int32_t CDocumentSettings::ReadOwnRecord(plat::IStream* stream, uint16_t tagValue, uint32_t bodyLength) {
    switch (tagValue) {
        case tag::kBodyTextLength:
            // This length and the carried word go into their fields at once and not through
            // pending_, so they keep the new values even if a later record fails.
            return ReadValue(stream, bodyLength, bodyTextLength_);
        case tag::kCarriedWord:
            return ReadValue(stream, bodyLength, carriedWord_);
        case tag::kCaret: {
            // Paragraph first, then line, each a little-endian word. Unlike the plain values
            // above, the caret must have exactly this length.
            std::array<uint8_t, 4> words{};
            if (bodyLength != words.size() || ReadRecordBytes(stream, words) != engine_result::kOk) {
                return engine_result::kBadData;
            }
            pending_.caret.emplace(plat::LoadLittle<uint16_t>(words.data()),
                                   plat::LoadLittle<uint16_t>(words.data() + 2));
            return engine_result::kOk;
        }
        case tag::kStateFlags: {
            // The stored flags are not applied: the document keeps its own.
            uint16_t flags = 0;
            // The value is read just to check that the body holds a whole word.
            return ReadValue(stream, bodyLength, flags);
        }
        case tag::kPaneFirst:
        case tag::kPaneSecond:
        case tag::kPaneThird:
            // The pane goes to the model at once, so a failure later in the stream does not take
            // it back. The model is told whether the format is 4 or 9, as in WriteHead.
            return model_.ReadPaneRecord(tagValue, stream, bodyLength, Format4or9());
        case tag::kAnchors:
            return anchors_.Read(stream, bodyLength);
        case tag::kSelectListLevels:
            return ReadSelectListLevels(stream, bodyLength);
        case tag::kSideNotesFirst:
            return ReadSideNotes(stream, CSideDataStore::kSideNotes, bodyLength);
        case tag::kSideNotesSecond:
            return ReadSideNotes(stream, CSideDataStore::kCellData, bodyLength);
        case tag::kPageIndexFile:
            return ReadPageIndexFile(stream, bodyLength);
        case tag::kMergeSource:
            return ReadMergeSource(stream, bodyLength);
        case tag::kMergeRecord:
            return ReadMergeRecord(stream, bodyLength);
        default:
            return engine_result::kOk;
    }
}

int32_t CDocumentSettings::ReadSelectListLevels(plat::IStream* stream, uint32_t bodyLength) {
    // The buffer takes its size from the stream's own length field. ReadRecord has already checked
    // that so many bytes remain, which keeps a false length from causing a huge allocation.
    std::vector<uint8_t> body(bodyLength);
    if (ReadRecordBytes(stream, body) != engine_result::kOk) return engine_result::kBadData;
    const std::optional<SelectListLevels> levels = ParseSelectListLevels(body);
    if (!levels) return engine_result::kBadData;
    pending_.levels = std::move(*levels);
    return engine_result::kOk;
}

int32_t CDocumentSettings::ReadSideNotes(plat::IStream* stream, int32_t id, uint32_t bodyLength) {
    // Blob 1 is stored with two bytes of its own at the end, which loading replaces.
    const bool first = id == CSideDataStore::kSideNotes;
    // Without this check the copy below would start before the beginning of a blob shorter than
    // two bytes. In a 10-byte body, bytes 8 and 9 are the ones replaced; the blob keeps its
    // length.
    if (first && bodyLength < kSideNotesEnd.size()) return engine_result::kBadData;
    std::vector<uint8_t> blob(bodyLength);
    if (ReadRecordBytes(stream, blob) != engine_result::kOk) return engine_result::kBadData;
    if (first) std::copy(kSideNotesEnd.begin(), kSideNotesEnd.end(), blob.end() - kSideNotesEnd.size());
    // A repeated record adds a second entry for the same id, and ApplyPending goes through both in
    // stream order.
    pending_.sideData.emplace_back(id, std::move(blob));
    return engine_result::kOk;
}

int32_t CDocumentSettings::ReadPageIndexFile(plat::IStream* stream, uint32_t bodyLength) {
    std::array<uint8_t, kPageIndexFieldSize> field{};
    // A shorter body leaves the rest of the field zero, and of a longer one the first 512 bytes
    // are read. Neither is an error.
    if (ReadRecordBytes(stream, std::span(field).first(std::min(bodyLength, kPageIndexFieldSize))) !=
        engine_result::kOk) {
        return engine_result::kBadData;
    }
    const std::u16string documentPath = model_.DocumentPath();
    const std::optional<std::u16string> name =
        DecodeStoredPath(field, kStoredPathBufferUnits, DocumentFolderOf(documentPath));
    // A name that cannot be decoded is dropped and the reading goes on, so the document's
    // page-index name is not set. ReadMergeSource treats the same case as bad data.
    if (name) pending_.pageIndexName = std::move(*name);
    return engine_result::kOk;
}

int32_t CDocumentSettings::ReadMergeSource(plat::IStream* stream, uint32_t bodyLength) {
    std::array<uint8_t, kMergeSourceBodySize> body{};
    if (bodyLength != body.size() || ReadRecordBytes(stream, body) != engine_result::kOk) {
        return engine_result::kBadData;
    }
    // A path field that starts with a zero byte means that there is no merge source. The record is
    // accepted, the type word is ignored and the document's source is not touched.
    if (body[0] == 0) return engine_result::kOk;
    const std::u16string documentPath = model_.DocumentPath();
    const std::optional<std::u16string> path = DecodeStoredPath(
        std::span(body).first(kMergePathFieldSize), kStoredPathBufferUnits, DocumentFolderOf(documentPath));
    // Any value other than 0 counts as set, although WriteMergeSource stores just 0 or 1.
    const bool type4 = plat::LoadLittle<uint16_t>(body.data() + kMergePathFieldSize) != 0;
    if (!path) return engine_result::kBadData;
    pending_.mergeSource = MergeSourceSetting{std::move(*path), type4};
    return engine_result::kOk;
}

int32_t CDocumentSettings::ReadMergeRecord(plat::IStream* stream, uint32_t bodyLength) {
    uint16_t number = 0;
    // ReadValue alone would accept a longer body, so the exact length is tested first.
    if (bodyLength != sizeof(number) || ReadValue(stream, bodyLength, number) != engine_result::kOk) {
        return engine_result::kBadData;
    }
    pending_.mergeRecord = number;
    return engine_result::kOk;
}

int32_t CDocumentSettings::ApplyPending() {
    // The steps are not undone: if the select-list levels are refused, the caret has already been
    // set, while the side data and everything after it are not applied.
    if (pending_.caret) model_.SetPendingCaret(pending_.caret->first, pending_.caret->second);
    if (pending_.levels) {
        if (const int32_t code = model_.ApplySelectListLevels(*pending_.levels); code != engine_result::kOk) {
            return code;
        }
    }
    // Without a store the side data is dropped and the reading still succeeds.
    if (CSideDataStore* store = model_.SideData(); store != nullptr) {
        for (const auto& [id, blob] : pending_.sideData) {
            if (!store->CreateOrClear(id)) return engine_result::kNoMemory;
            const bool appended = store->Append(blob);
            // Closed before the result is tested, so that a failed append does not leave the blob
            // open in the store.
            store->Close();
            if (!appended) return engine_result::kNoMemory;
        }
    }
    if (pending_.pageIndexName) {
        if (const int32_t code = model_.SetPageIndexFileName(*pending_.pageIndexName); code != engine_result::kOk) {
            return code;
        }
    }
    // The source is set before the record number, and a refusal of either makes the whole reading
    // bad data.
    if (pending_.mergeSource && !model_.SetMergeSource(pending_.mergeSource->path, pending_.mergeSource->type4)) {
        return engine_result::kBadData;
    }
    if (pending_.mergeRecord && !model_.SetMergeRecord(*pending_.mergeRecord)) return engine_result::kBadData;
    return engine_result::kOk;
}

int32_t CDocumentSettings::SetMergeRecordForEarlierFormat(int32_t number) {
    // The result is not an engine code. With format 9 the call returns 9 and leaves the model
    // alone; with an earlier format it returns the list's answer as 1 or 0.
    if (!pass_.KeepsEarlierRecords()) return pass_.formatCode;
    return model_.SetMergeRecord(number) ? 1 : 0;
}

// ---- Writing ----

int32_t CDocumentSettings::Write(plat::IStream* stream) {
    int32_t code = engine_result::kWriteFailed;
    try {
        code = WriteRecordList(stream,
                               [this](plat::IStream* out, uint32_t* total) { return WriteRecords(out, total); });
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return code == engine_result::kOk ? code : WriteFailure(code);
}

int32_t CDocumentSettings::WriteRecords(plat::IStream* stream, uint32_t* total) {
    // The steps follow ascending tags, which is why WriteBlocks is called for three separate tag
    // ranges with other records between them. The reader goes by tag and does not depend on this
    // order. The font list passes true and is always written; the other linked records depend on
    // their present handler.
    return RunInOrder([&] { return WriteHead(stream, total); },
                      [&] { return WriteBlocks(stream, total, 0x3061, 0x3081); },
                      [&] { return WriteZerosRecord(stream, tag::kZerosA, kZerosALength, total); },
                      [&] { return WriteLinked(stream, tag::kFontList, linked_.fontList, true, total); },
                      [&] { return WriteZerosRecord(stream, tag::kZerosB, kZerosBLength, total); },
                      [&] { return WriteBlocks(stream, total, 0x30B9, 0x30C2); },
                      [&] {
                          // The anchors are written for the main document, matching MainPassOnly,
                          // which makes a frame pass skip them when reading.
                          if (!pass_.IsMain()) return engine_result::kOk;
                          return WriteRecord(
                              stream, tag::kAnchors,
                              [this](plat::IStream* out, uint32_t* length) { return anchors_.Write(out, length); },
                              total);
                      },
                      [&] { return WriteLinked(stream, tag::kNumbering, linked_.numbering, false, total); },
                      [&] { return WriteLinked(stream, tag::kPageReference, linked_.pageReference, false, total); },
                      [&] { return WriteLinked(stream, tag::kFootnote, linked_.footnote, false, total); },
                      [&] { return WriteSideNotes(stream, tag::kSideNotesFirst, CSideDataStore::kSideNotes, total); },
                      [&] { return WriteSideNotes(stream, tag::kSideNotesSecond, CSideDataStore::kCellData, total); },
                      [&] { return WriteBlocks(stream, total, 0x3141, 0x3141); },
                      [&] { return WritePageIndexFile(stream, total); },
                      [&] { return WriteMergeSource(stream, total); });
}

int32_t CDocumentSettings::WriteHead(plat::IStream* stream, uint32_t* total) {
    uint16_t paragraph = 0;
    uint16_t line = 0;
    uint16_t state = 0;
    // In a frame pass the caret and the state word keep their zeros, but both records are still
    // written below.
    if (pass_.IsMain()) {
        // Without a caret from the model both words are reset, so nothing it may have put in one
        // of them is stored.
        if (!model_.GetCaretWords(paragraph, line)) paragraph = line = 0;
        // A caret in paragraph 40000 is stored as 32000. The line is not limited.
        paragraph = std::min(paragraph, kMaxCaretParagraph);
        const uint32_t flags = model_.StateFlags();
        // Bits 0 and 1 keep their place, bits 8 and 9 move down to bits 4 and 5, and the others
        // are dropped. Flags of 0x302 give 0x2 | 0x30 = 0x32.
        state = static_cast<uint16_t>((flags & 0x3) | ((flags >> 4) & 0x30));
    }
    std::array<uint8_t, 4> caret{};
    plat::StoreLittle<uint16_t>(caret.data(), paragraph);
    plat::StoreLittle<uint16_t>(caret.data() + 2, line);
    const auto pane = [&](uint16_t tagValue) {
        return WriteRecord(
            stream, tagValue,
            [&](plat::IStream* out, uint32_t* length) { return model_.WritePaneRecord(tagValue, out, length, Format4or9()); }, total);
    };
    // The first pane is written for every format, the second and third for formats 4 and 9 alone.
    return RunInOrder([&] { return WriteValueRecord<uint32_t>(stream, tag::kBodyTextLength, bodyTextLength_, total); },
                      [&] { return WriteValueRecord<uint16_t>(stream, tag::kCarriedWord, carriedWord_, total); },
                      [&] { return WriteBytesRecord(stream, tag::kConstantA, kConstantABytes, total); },
                      [&] { return WriteBytesRecord(stream, tag::kConstantB, kConstantBBytes, total); },
                      [&] { return WriteBytesRecord(stream, tag::kCaret, caret, total); },
                      [&] { return WriteValueRecord<uint16_t>(stream, tag::kStateFlags, state, total); },
                      [&] { return pane(tag::kPaneFirst); },
                      [&] { return Format4or9() ? pane(tag::kPaneSecond) : engine_result::kOk; },
                      [&] { return Format4or9() ? pane(tag::kPaneThird) : engine_result::kOk; });
}

int32_t CDocumentSettings::WriteBlocks(plat::IStream* stream, uint32_t* total, uint16_t firstTag, uint16_t lastTag) {
    for (const SettingsBlockRecord& block : SettingsBlockRecords()) {
        // Both ends of the range belong to it, so a call with the same tag twice selects that one
        // tag. Within the range the records come in table order.
        if (block.tag < firstTag || block.tag > lastTag) continue;
        // A required block is due whether or not its slot is filled, and the check below then
        // fails if it is empty. A block required for formats 4 and 9 is left out in the other
        // formats, even when its slot is filled.
        const bool required = block.rule == SettingsBlockRule::kRequired ||
                              (block.rule == SettingsBlockRule::kRequiredFor4or9 && Format4or9());
        const bool written =
            required || (block.rule == SettingsBlockRule::kWhenPresent && serializer_.HasRecord(block.kind));
        if (!written) continue;
        const bool twoHalves = block.secondKind != SettingsRecordKind::kCount;
        // A two-block record is never stored by halves: when the first block is present and the
        // second is missing, the write fails, even for a block that is written just when present.
        if (!serializer_.HasRecord(block.kind) || (twoHalves && !serializer_.HasRecord(block.secondKind))) {
            return engine_result::kWriteFailed;
        }
        const int32_t code = WriteRecord(
            stream, block.tag,
            [&](plat::IStream* out, uint32_t* length) {
                const uint32_t bodySize = static_cast<uint32_t>(ShapeOfSettingsBody(block.form).bodySize);
                *length = 0;
                // Writes the halves in the order in which ReadBlock reads them and adds up their
                // sizes: two bodies of 40 bytes give a length of 80. A single block has kCount as
                // its second kind, which is passed over.
                for (const SettingsRecordKind kind : {block.kind, block.secondKind}) {
                    if (kind == SettingsRecordKind::kCount) continue;
                    if (WriteSettingsBody(out, block.form, serializer_.GetRecord(kind)) != bodySize) {
                        return engine_result::kWriteFailed;
                    }
                    *length += bodySize;
                }
                return engine_result::kOk;
            },
            total);
        if (code != engine_result::kOk) return code;
    }
    return engine_result::kOk;
}

int32_t CDocumentSettings::WriteLinked(plat::IStream* stream, uint16_t tagValue, const LinkedSettingsRecord& linked,
                                       bool always, uint32_t* total) {
    // The missing writer matters only once the record is due, so a conditional record without
    // handlers is left out quietly, while a font list without a writer fails the whole write.
    if (!always && (!linked.present || !linked.present())) return engine_result::kOk;
    if (!linked.write) return engine_result::kOtherFailure;
    return WriteRecord(stream, tagValue, linked.write, total);
}

int32_t CDocumentSettings::WriteSideNotes(plat::IStream* stream, uint16_t tagValue, int32_t id, uint32_t* total) {
    const CSideDataStore* store = model_.SideData();
    if (!pass_.IsMain() || store == nullptr) return engine_result::kOk;
    const std::optional<std::span<const uint8_t>> blob = store->View(id);
    // An id without a blob gives no record. A blob that exists but is empty still gives one, with
    // an empty body.
    if (!blob) return engine_result::kOk;
    return WriteBytesRecord(stream, tagValue, *blob, total);
}

int32_t CDocumentSettings::WritePageIndexFile(plat::IStream* stream, uint32_t* total) {
    const std::u16string name = model_.PageIndexFileName();
    if (name.empty()) return engine_result::kOk;
    // The limit counts encoded bytes, not characters: 255 double-byte characters take 510 bytes
    // and fit, 256 take 512 and fail. A name with no form in code page 932 fails the write as
    // well.
    const std::optional<std::string> bytes = plat::Utf16ToCp932(name);
    // The field keeps a terminating zero.
    if (!bytes || bytes->size() >= kPageIndexFieldSize) return engine_result::kWriteFailed;
    std::array<uint8_t, kPageIndexFieldSize> field{};
    std::copy(bytes->begin(), bytes->end(), field.begin());
    return WriteBytesRecord(stream, tag::kPageIndexFile, field, total);
}

int32_t CDocumentSettings::WriteMergeSource(plat::IStream* stream, uint32_t* total) {
    if (!pass_.IsMain()) return engine_result::kOk;
    const std::optional<MergeSourceSetting> source = model_.MergeSource();
    if (!source) return engine_result::kOk;
    std::array<uint8_t, kMergeSourceBodySize> body{};
    const std::u16string documentPath = model_.DocumentPath();
    // A path that cannot be encoded into its 255 bytes fails the write; the merge source is not
    // silently left out.
    if (!EncodeStoredPath(source->path, std::span(body).first(kMergePathFieldSize), pass_.printView,
                          DocumentFolderOf(documentPath))) {
        return engine_result::kWriteFailed;
    }
    plat::StoreLittle<uint16_t>(body.data() + kMergePathFieldSize, source->type4 ? 1 : 0);
    if (const int32_t code = WriteBytesRecord(stream, tag::kMergeSource, body, total); code != engine_result::kOk) {
        return code;
    }
    // The record number is stored only behind a merge source and only in formats 4 and 9. For the
    // earlier formats it comes from the body text through SetMergeRecordForEarlierFormat.
    if (!Format4or9()) return engine_result::kOk;
    const std::optional<int32_t> number = model_.MergeRecordForSave();
    if (!number) return engine_result::kOk;
    // 1000 is stored as 1000, 1001 as 999, and a negative number as 0. The limits also keep the
    // value within 16 bits.
    const uint16_t stored = *number > kMaxMergeRecord ? kMergeRecordCut : static_cast<uint16_t>(std::max(*number, 0));
    return WriteValueRecord<uint16_t>(stream, tag::kMergeRecord, stored, total);
}

// ---- The page-setting blocks ----

int32_t CDocumentSettings::FillBlocks(const CLayoutStyleSheet& sheet,
                                      const settings_records::PageSettingDocument* document) {
    try {
        // The slots are set to this pass's format before the converter fills them. ApplyBlocks
        // does the same before it reads them.
        serializer_.SetStreamLayout(pass_.formatCode);
        CDocPageLayout layout;
        if (sheet.GetDocPageLayout(layout) != engine_result::kOk) return engine_result::kOtherFailure;
        return settings_records::WritePageSetting(layout, serializer_, document);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CDocumentSettings::ApplyBlocks(CLayoutStyleSheet& sheet,
                                       const settings_records::PageSettingDocument* document) {
    try {
        serializer_.SetStreamLayout(pass_.formatCode);
        CDocPageLayout layout;
        // The converter works on a copy of the sheet's layout. If it fails, the copy is discarded
        // and the sheet has not been touched.
        CopyDocPageLayout(layout, sheet.DocPageLayout());
        if (const int32_t code = settings_records::ReadPageSetting(serializer_, layout, document);
            code != engine_result::kOk) {
            return code;
        }
        // Part of the load: no undo step of its own and no check of the user's change.
        return sheet.SetDocPageLayout(layout, 1) != 0 ? engine_result::kOk : engine_result::kLayoutRefused;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk

/*
 * Answers questions about a merge-data file and reads its names and records, with each entry point
 * working on a CMergeSource of its own. The source's kind code picks the path: address books and
 * calculation tables go through the caller's converted pair as comma text, the rest through
 * OpenByKind and the decoder for that kind. A read fills a MergeReadState, whose record length
 * must be set before decoding starts, and passes values to a sink that appends to a string or
 * feeds a CMergeRecordWriter. The pair is the only state that lasts from one call to the next.
 */
#include "control/mergedata/merge_source_reads.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/mergedata/merge_source.h"
#include "control/mergedata/merge_source_text.h"
#include "control/mergedata/v6_merge_table.h"
#include "platform/convlib/conversion_library.h"
#include "platform/convlib/merge_table_files.h"

namespace vlk {

namespace {

namespace kind = merge_source_kind;
namespace check = merge_file_check;

// The splitter takes a 16-bit record length. Clamping a count of 65536 gives 65535, where a bare
// cast would give 0, which means no splitting by count.
constexpr uint32_t kMaxMergeRecordLength = 0xFFFF;

// The operations that take a pair test this before OpenByKind, so a source of these kinds is
// detected but not opened by kind there.
bool IsConvertedKind(uint16_t code) { return code == kind::kAddressBook || code == kind::kCalcTable; }

// Takes the caller's pair, or makes one when both are -1: false when it is refused or cannot be
// made (a calculation table needs a range).
bool GetOrMakePair(uint16_t code, int32_t document, MergeConvertedPair& pair, const MergeTableOptions& options) {
    const bool hasNames = pair.names != plat::kNoHandle;
    const bool hasData = pair.data != plat::kNoHandle;
    if (hasNames != hasData) return false;
    // A complete pair is taken as it stands, without comparing it with the document or the
    // options. A caller that changes the file, the range or the title must release the pair first.
    if (hasNames) return true;
    // The new handles land in the caller's pair, so the next call with that pair returns above
    // without converting again. Nothing here closes them.
    const plat::HRESULT made = code == kind::kAddressBook
                                   ? plat::ConvertAddressBook(document, pair.names, pair.data)
                                   : plat::ConvertCalcTable(document, options.range, options.title, pair.names, pair.data);
    return plat::Succeeded(made);
}

// The field count of one document of a pair: false when it cannot be read.
bool CountFieldsOf(int32_t document, uint32_t& count) {
    const std::unique_ptr<IMergeByteElement> bytes = OpenMergeByteElement(document);
    return bytes != nullptr && CountCommaSourceFields(*bytes, count) == engine_result::kOk;
}

// The document of the pair whose fields give the count: the names with a title row, else the data.
int32_t CountedDocument(const MergeConvertedPair& pair, bool title) { return title ? pair.names : pair.data; }

// A sink that appends to a unit buffer, each record end kept as a field separator.
MergeValueSink AppendingTo(std::u16string& out) {
    // The sink holds a reference, so the string must outlive it. Answering false makes the text
    // reader stop with kNoMemory, and units appended before that stay in the string.
    return [&out](std::span<const char16_t> values) {
        try {
            for (const char16_t value : values) out.push_back(value == kRecordEnd ? kFieldSeparator : value);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    };
}

uint16_t RecordLengthOf(uint32_t fieldCount) { return static_cast<uint16_t>(std::min(fieldCount, kMaxMergeRecordLength)); }

// Fills the store from the pair's data document. The fields are counted in a pass of their own
// first, because the splitter needs the record length before the first byte is decoded.
int32_t ReadConvertedPair(int32_t document, uint16_t code, uint32_t& fieldCount, bool title, CMergeRecordStore& store,
                          MergeConvertedPair& pair, const MergeTableOptions& options) {
    if (!GetOrMakePair(code, document, pair, options)) return engine_result::kOtherFailure;
    uint32_t counted = 0;
    if (!CountFieldsOf(CountedDocument(pair, title), counted)) return engine_result::kOtherFailure;
    // The caller's count is replaced only once the counting has succeeded.
    fieldCount = counted;
    const std::unique_ptr<IMergeByteElement> data = OpenMergeByteElement(pair.data);
    if (data == nullptr) return engine_result::kOtherFailure;
    MergeReadState state;
    // Pair documents are comma text by construction, so the caller's commaMode plays no part on
    // this path.
    state.comma.commaFields = true;
    state.splitter.SetRecordLength(RecordLengthOf(fieldCount));
    CMergeRecordWriter writer(store);
    return ReadCommaSourceText(*data, state, [&writer](std::span<const char16_t> v) { return writer.Put(v); });
}

}  // namespace

void MergeConvertedPair::Release() {
    // The loop runs over pointers so that the members themselves are reset. A second Release then
    // closes nothing, and the next read converts afresh.
    for (int32_t* handle : {&names, &data}) {
        if (*handle != plat::kNoHandle) plat::TheConversionLibrary().CloseFile(*handle);
        *handle = plat::kNoHandle;
    }
}

namespace {

// The check answer of an opened source (OpenByKind's result given).
int32_t CheckAnswerOf(CMergeSource& source, int32_t opened) {
    const uint16_t code = source.Kind();
    // A source without text still has a usable kind, so kMergeTextAbsent passes. An open result
    // equal to the kind code passes too, as OpenByKind may answer with the code instead of kOk.
    if (opened != engine_result::kOk && opened != engine_result::kMergeTextAbsent && opened != code) return check::kUnusable;
    // This must come before the version range below, which also holds 6 and would report a merge
    // table as a plain document.
    if (code == 6 && source.TableStream() != nullptr) return check::kTable;
    if (code >= 5 && code <= kind::kLastVersion) return check::kDocument;
    switch (code) {
        case kind::kText: return check::kText;
        case kind::kAddressBook: return check::kTable;
        case kind::kCalcTable: return check::kCalcTable;
        case kind::kNotLoadable: return check::kNotLoadable;
        default: return check::kUnusable;
    }
}

}  // namespace

int32_t CheckMergeFile(std::u16string_view path, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(check::kUnusable, [&]() -> int32_t {
        CMergeSource source(classes);
        // The open has to come first, since CheckAnswerOf reads the kind that it leaves in the
        // source.
        const int32_t opened = source.OpenPathByKind(path);
        return CheckAnswerOf(source, opened);
    });
}

int32_t GetMergeSourceInfo(int32_t document, uint32_t& fieldCount, MergeConvertedPair& pair,
                           const MergeTableOptions& options, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(check::kUnusable, [&]() -> int32_t {
        CMergeSource source(classes);
        if (source.DetectKind(document) != 1) return check::kUnusable;
        const uint16_t code = source.Kind();
        if (IsConvertedKind(code)) {
            // The range is required even when the pair is already made, so an empty range is
            // refused before the pair is looked at.
            if (code == kind::kCalcTable && options.range.empty()) return check::kUnusable;
            // An address book counts its names document whatever options.title says. A calculation
            // table without a title row has to count the data document instead.
            const bool title = code == kind::kAddressBook || options.title;
            uint32_t counted = 0;
            if (!GetOrMakePair(code, document, pair, options) || !CountFieldsOf(CountedDocument(pair, title), counted)) {
                return check::kUnusable;
            }
            fieldCount = counted;
            return code == kind::kAddressBook ? check::kTable : check::kCalcTable;
        }
        // Text files and plain documents leave fieldCount as the caller set it; CountTextFields
        // gives the count for text.
        const int32_t answer = CheckAnswerOf(source, source.OpenByKind(document));
        if (answer == check::kTable) {
            const uint16_t count = GetTableFieldCount(source.TableStream());
            // The file is still readable as a version-6 document, so it is downgraded rather than
            // refused, and fieldCount stays untouched.
            if (count == kMergeTableCountUnreadable) return check::kDocument;
            fieldCount = count;
        }
        return answer;
    });
}

int32_t CountTextFields(int32_t document, uint32_t& fieldCount, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(engine_result::kOtherFailure, [&]() -> int32_t {
        // Set ahead of the steps that may run out of memory, so the count is 0 on that way out as
        // well.
        fieldCount = 0;
        CMergeSource source(classes);
        // Only a plain kOk will do here: a source whose text is absent has nothing to count, and
        // one without Bytes() is not text-like.
        if (source.OpenByKind(document) != engine_result::kOk || source.Bytes() == nullptr ||
            CountCommaSourceFields(*source.Bytes(), fieldCount) != engine_result::kOk) {
            fieldCount = 0;
            return engine_result::kOtherFailure;
        }
        return engine_result::kOk;
    });
}

int32_t ReadMergeFieldNames(std::u16string* names, int32_t document, uint32_t& fieldCount, MergeConvertedPair& pair,
                            const MergeTableOptions& options, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(engine_result::kNoMemory, [&]() -> int32_t {
        if (names == nullptr) return engine_result::kInvalidArgument;
        CMergeSource source(classes);
        if (source.DetectKind(document) != 1) return engine_result::kCannotCreate;
        const uint16_t code = source.Kind();
        MergeReadState state;
        if (IsConvertedKind(code)) {
            // Without a title row a calculation table has no field names.
            if (code == kind::kCalcTable && !options.title) return engine_result::kCannotCreate;
            if (!GetOrMakePair(code, document, pair, options) || !CountFieldsOf(pair.names, fieldCount)) {
                return engine_result::kCannotCreate;
            }
            const std::unique_ptr<IMergeByteElement> bytes = OpenMergeByteElement(pair.names);
            if (bytes == nullptr) return engine_result::kCannotCreate;
            state.comma.commaFields = true;
            // The count just taken from the names document is the record length, so the longest
            // line of names fits in one record.
            state.splitter.SetRecordLength(RecordLengthOf(fieldCount));
            return ReadCommaSourceText(*bytes, state, AppendingTo(*names));
        }
        const int32_t opened = source.OpenByKind(document);
        // Absent document text is no obstacle, because the names come from the table stream.
        if ((opened != engine_result::kOk && opened != engine_result::kMergeTextAbsent) || code != 6 ||
            source.TableStream() == nullptr) {
            return engine_result::kCannotCreate;
        }
        const uint16_t count = GetTableFieldCount(source.TableStream());
        std::vector<uint8_t> nameBytes;
        if (count == kMergeTableCountUnreadable) return engine_result::kCannotCreate;
        // The name line must yield exactly as many names as the table announces. A shorter one is
        // bad data, and fieldCount is not changed.
        if (ReadTableNameLine(source.TableStream(), count, nameBytes) != count) return engine_result::kBadData;
        fieldCount = count;
        state.splitter.SetRecordLength(count);
        // The stored names are version-6 text, so they go through the legacy decoder. The
        // temporary byte element owns the moved bytes and lives until the read returns.
        return ReadLegacyText(*MergeBytesOf(std::move(nameBytes)), LegacyTextMode::kVersion6, state, AppendingTo(*names));
    });
}

int32_t ReadMergeRecords(int32_t document, bool commaMode, uint32_t& fieldCount, CMergeRecordStore& store,
                         MergeConvertedPair& pair, const MergeTableOptions& options, IMergeFileClasses& classes) {
    return AnswerOnMemoryFailure(engine_result::kNoMemory, [&]() -> int32_t {
        // Cleared before anything can fail, so an early error leaves an empty store and not the
        // records of an earlier read.
        store.Clear();
        CMergeSource source(classes);
        if (source.DetectKind(document) != 1) return engine_result::kOtherFailure;
        const uint16_t code = source.Kind();
        if (IsConvertedKind(code)) {
            const bool title = code == kind::kAddressBook || options.title;
            return ReadConvertedPair(document, code, fieldCount, title, store, pair, options);
        }
        const int32_t opened = source.OpenByKind(document);
        // Tested before the open result, so versions 3 and 4 give this answer however the open
        // went.
        if (code == kind::kFirstVersion || code == 4) return engine_result::kUnsupportedVersion;
        if (opened == kMergePieceIndexFailed) return opened;
        // The store is already empty at this point, which is the right result for a document
        // without text.
        if (opened == engine_result::kMergeTextAbsent) return engine_result::kOk;
        if (opened != engine_result::kOk) return engine_result::kOtherFailure;
        MergeReadState state;
        if (plat::IStream* table = code == 6 ? source.TableStream() : nullptr) {
            const uint16_t count = GetTableFieldCount(table);
            // A table's own count overrides the caller's; when it is unreadable, the caller's
            // record length stays in force.
            if (count != kMergeTableCountUnreadable) fieldCount = count;
            MergeTableSeparator separator{};
            if (GetTableSeparator(table, separator) == 1) {
                const size_t length = TableSeparatorLength(separator);
                // The length is checked before the narrowing cast and the copy, so at most
                // kMaxMergeSeparatorBytes bytes reach the decoder's state.
                if (length > kMaxMergeSeparatorBytes) return engine_result::kOtherFailure;
                state.legacy.separatorLength = static_cast<uint8_t>(length);
                std::copy_n(separator.begin(), length, state.legacy.separator.begin());
            }
        }
        // Must follow the table branch, which may have replaced fieldCount. A count of 0 stays 0.
        state.splitter.SetRecordLength(RecordLengthOf(fieldCount));
        state.comma.commaFields = commaMode;
        CMergeRecordWriter writer(store);
        const MergeValueSink sink = [&writer](std::span<const char16_t> v) { return writer.Put(v); };
        // The cast relies on kind codes 5 and 6 being the LegacyTextMode values for those
        // versions.
        if (code >= 5 && code <= 6) return ReadLegacyText(source.DocumentText(), static_cast<LegacyTextMode>(code), state, sink);
        // A segment that cannot be opened or ends early stops this reader with kOk, so success can
        // mean that only the leading records were stored.
        if (code >= 7 && code <= kind::kLastVersion) return ReadDocumentTextSegments(source.TextStream(), state, sink);
        if (code == kind::kText) return ReadCommaSourceText(*source.Bytes(), state, sink);
        return engine_result::kOtherFailure;
    });
}

}  // namespace vlk

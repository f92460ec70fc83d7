/*
 * Keeps the two record lists and moves them between memory and their streams. A list number is
 * turned into a vector by ListOf, and its null for an unknown number becomes a 0 or a result code
 * in the calling method. A list is filled either by CreateList and then AppendRecord with rising
 * indexes, or as a whole by Read, which replaces what was there.
 */
#include "control/recordstreams/ruled_line_records.h"

#include <new>
#include <span>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/length_prefixed_stream.h"
#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr uint32_t kCountWordSize = 2;

}  // namespace

void CRuledLineRecords::Clear() {
    for (std::vector<RuledLineRecord>& list : lists_) list.clear();
    dropped_ = 0;
}

// The two list constants double as indexes into lists_, so the test also guards the array access.
const std::vector<RuledLineRecord>* CRuledLineRecords::ListOf(int32_t list) const {
    return list == kMainList || list == kFootnoteList ? &lists_[static_cast<size_t>(list)] : nullptr;
}

std::vector<RuledLineRecord>* CRuledLineRecords::ListOf(int32_t list) {
    return list == kMainList || list == kFootnoteList ? &lists_[static_cast<size_t>(list)] : nullptr;
}

// Unlike Clear, leaves the dropped count alone, so drops noted for both lists add up.
int32_t CRuledLineRecords::CreateList(int32_t list) {
    std::vector<RuledLineRecord>* records = ListOf(list);
    if (records == nullptr) return 0;
    records->clear();
    return 1;
}

int32_t CRuledLineRecords::AppendRecord(int32_t list, const RuledLineRecord& record, int32_t index) {
    std::vector<RuledLineRecord>* records = ListOf(list);
    // The highest index accepted is 0xFFFE, which makes the count 0xFFFF, the most the 16-bit
    // count word of Write can hold.
    if (records == nullptr || index < 0 || static_cast<size_t>(index) != records->size() || index >= kMaxRecords) {
        return 0;
    }
    try {
        records->push_back(record);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CRuledLineRecords::GetRecord(int32_t list, RuledLineRecord& out, int32_t index) const {
    const std::vector<RuledLineRecord>* records = ListOf(list);
    if (records == nullptr || index < 0 || static_cast<size_t>(index) >= records->size()) return 0;
    out = (*records)[static_cast<size_t>(index)];
    return 1;
}

int32_t CRuledLineRecords::Count(int32_t list) const {
    const std::vector<RuledLineRecord>* records = ListOf(list);
    return records != nullptr ? static_cast<int32_t>(records->size()) : 0;
}

int32_t CRuledLineRecords::Read(int32_t list, plat::IStream* stream) {
    std::vector<RuledLineRecord>* records = ListOf(list);
    if (records == nullptr || stream == nullptr) return engine_result::kBadData;
    // Emptied before anything is read, so a failure below leaves no records of an earlier stream.
    records->clear();
    try {
        std::vector<uint8_t> content;
        if (const int32_t read = ReadLengthPrefixedStream(stream, content); read != engine_result::kOk) return read;
        // The records, then the count word (up to two bytes after the records are passed over).
        const size_t recordBytes = content.size() - content.size() % RuledLineRecord::kSize;
        // 34 bytes of content are 2 records and a tail of 2; 35 bytes leave a tail of 3 and are
        // refused. A tail of 0 or 1 passes too.
        const size_t tail = content.size() - recordBytes;
        const size_t count = recordBytes / RuledLineRecord::kSize;
        if (tail > kCountWordSize || count > static_cast<size_t>(kMaxRecords)) {
            return engine_result::kBadData;
        }
        records->resize(count);
        for (size_t i = 0; i < count; ++i) {
            plat::LoadInts<plat::ByteOrder::kLittle, uint16_t>(content.data() + i * RuledLineRecord::kSize,
                                                               (*records)[i].words);
        }
    } catch (const std::bad_alloc&) {
        records->clear();
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

int32_t CRuledLineRecords::Write(int32_t list, plat::IStream* stream) const {
    const std::vector<RuledLineRecord>* records = ListOf(list);
    // Tested before the stream, so an empty list has nothing to write even when the stream is
    // null. An unknown list number gets the same answer.
    if (records == nullptr || records->empty()) return kRecordNothingToWrite;
    if (stream == nullptr) return engine_result::kWriteFailed;
    try {
        // The total counts its own length word: 3 records give 4 + 48 + 2 = 54.
        const size_t total = kStreamLengthSize + records->size() * RuledLineRecord::kSize + kCountWordSize;
        std::vector<uint8_t> bytes(total);
        plat::StoreLittle<uint32_t>(bytes.data(), static_cast<uint32_t>(total));
        uint8_t* at = bytes.data() + kStreamLengthSize;
        for (const RuledLineRecord& record : *records) {
            plat::StoreInts<plat::ByteOrder::kLittle, uint16_t>(at, record.words);
            at += RuledLineRecord::kSize;
        }
        plat::StoreLittle<uint16_t>(at, static_cast<uint16_t>(records->size()));
        // The bytes are complete before the stream is first touched, so running out of memory
        // while building them leaves it unchanged.
        if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)) ||
            WriteRecordBytes(stream, bytes) != engine_result::kOk) {
            return engine_result::kWriteFailed;
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

}  // namespace vlk

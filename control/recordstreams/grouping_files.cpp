/*
 * Holds the paths of grouped files under small numbers during one load or save. A load fills the
 * map from the stream, and each file is taken out as it is registered in the document's table; a
 * save fills the map by numbering files and then writes it all at once. The document's path must
 * be set before either, since stored paths are decoded and encoded against its folder. Number 0
 * stays out of the map because field 0 of the stream is the header.
 */
#include "control/recordstreams/grouping_files.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/packed_grouping_entry.h"
#include "control/records/record_fields.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/stored_path.h"
#include "control/styles/grouping_file_table.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"

namespace vlk {
namespace {

constexpr uint32_t kLengthSize = 4;

// A failed seek is reported as a write failure, as only the writing side seeks.
int32_t SeekTo(plat::IStream* stream, uint64_t position) {
    return plat::Failed(stream->Seek(static_cast<int64_t>(position), plat::STREAM_SEEK_SET, nullptr))
               ? engine_result::kWriteFailed
               : engine_result::kOk;
}

// The entry is stored as one-byte units, the shape that ReadGroupingFiles asks of a field before
// it takes it.
bool InsertEntry(CRecordFields& fields, uint16_t field, const GroupingEntry& entry) {
    std::array<uint8_t, kGroupingEntrySize> bytes{};
    WriteGroupingEntry(entry, bytes);
    return fields.DefineField(field, 1) == 1 && fields.InsertUnits(field, 0, bytes.size(), bytes) == bytes.size();
}

}  // namespace

void CGroupingFiles::ClearGroupingFiles() {
    // This is the one place that resets the refused count. Reading and writing empty only the
    // paths, so the count can still be reported after the table is written.
    paths_.clear();
    refused_ = 0;
}

const std::u16string* CGroupingFiles::PathOf(uint16_t number) const {
    const auto found = paths_.find(number);
    return found == paths_.end() ? nullptr : &found->second;
}

bool CGroupingFiles::AddGroupingFile(uint16_t number, std::span<const uint8_t> storedPath) {
    if (number == 0) return false;
    try {
        std::optional<std::u16string> path =
            DecodeStoredPath(storedPath, kMaxStoredPathUnits, DocumentFolderOf(documentPath_));
        if (!path) return false;
        // A path already held under the number is replaced.
        paths_[number] = std::move(*path);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CGroupingFiles::RegisterGroupingFile(uint16_t number, CGroupingFileTable& files, uint16_t parentId,
                                          uint16_t* outId) {
    const auto found = paths_.find(number);
    if (found == paths_.end()) return false;
    uint16_t id = 0;
    // The entry is erased only after the document's table has taken the path, so a refused file
    // can be tried again. A second call for a number already moved finds nothing and returns
    // false.
    if (files.AddFile(found->second, parentId, id, false) != 1) return false;
    paths_.erase(found);
    if (outId != nullptr) *outId = id;
    return true;
}

bool CGroupingFiles::NumberGroupingFile(const CGroupingFileTable& files, uint16_t fileId, uint16_t* outNumber) {
    std::u16string path;
    if (!files.GetPathText(fileId, path)) return false;
    // Searched before the limit is tested, so a file that has its number still gets it from a full
    // table. The paths are compared as exact text.
    const auto held =
        std::find_if(paths_.begin(), paths_.end(), [&](const auto& entry) { return entry.second == path; });
    if (held != paths_.end()) {
        *outNumber = held->first;
        return true;
    }
    if (paths_.size() >= kMaxFiles) {
        ++refused_;
        return false;
    }
    // The map runs in ascending order, so this stops at the first gap: with 1, 2 and 4 taken the
    // new number is 3, and with an empty map it is 1.
    uint16_t number = 1;
    for (const auto& [taken, unused] : paths_) {
        if (taken != number) break;
        ++number;
    }
    try {
        paths_.emplace(number, std::move(path));
    } catch (const std::bad_alloc&) {
        return false;
    }
    *outNumber = number;
    return true;
}

int32_t CGroupingFiles::ReadGroupingFiles(plat::IStream* stream) {
    // Emptied before the first read, so a failed load leaves no files of an earlier pass behind.
    paths_.clear();
    std::array<uint8_t, kLengthSize> lengthBytes{};
    if (ReadRecordBytes(stream, lengthBytes) != engine_result::kOk) return engine_result::kBadData;
    const uint32_t total = plat::LoadLittle<uint32_t>(lengthBytes.data());
    // The total includes its own 4 bytes; a smaller value would make the subtraction below wrap. A
    // total of 300 stands for a body of 296 bytes.
    if (total < kLengthSize) return engine_result::kBadData;
    try {
        auto buffer = plat::GrowableBuffer::Create();
        CRecordFields fields;
        if (!buffer || fields.Attach(buffer.get(), false) != 1) return engine_result::kNoMemory;
        int32_t result = engine_result::kBadData;
        if (fields.ReadBody(stream, total - kLengthSize, &result) != total - kLengthSize) return result;
        // Starts behind the header. The list of numbers in field 0 is not consulted, as the field
        // index itself is the number.
        for (uint16_t k = 1; k < fields.FieldCount(); ++k) {
            // A field of another shape is passed over without ending the load. The files after it
            // keep their numbers, because entries are keyed by k and not counted.
            if (fields.UnitSize(k) != 1 || fields.UnitCount(k) != kGroupingEntrySize) continue;
            std::array<uint8_t, kGroupingEntrySize> bytes{};
            if (fields.GetField(k, 0, bytes.size(), bytes) != bytes.size()) continue;
            const GroupingEntry entry = ReadGroupingEntry(bytes);
            // an entry whose path does not convert is left out
            static_cast<void>(AddGroupingFile(k, entry.path));
        }
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CGroupingFiles::WriteGroupingFiles(plat::IStream* stream) {
    if (paths_.empty()) return kRecordNothingToWrite;
    // Stays the answer when building stops early, so a path that cannot be encoded or a field that
    // cannot be inserted is answered like a lack of memory, with the stream untouched.
    int32_t result = engine_result::kNoMemory;
    try {
        auto buffer = plat::GrowableBuffer::Create();
        CRecordFields fields;
        GroupingEntry header;
        header.type = GroupingEntry::kHeaderType;
        header.reference = GroupingEntry::kNoReference;
        header.counts[0] = static_cast<uint16_t>(paths_.size());
        header.flag = 1;
        const std::u16string_view folder = DocumentFolderOf(documentPath_);
        bool built = buffer && fields.Attach(buffer.get(), false) == 1 && fields.Reset() == 1 &&
                     EncodeStoredPath(documentPath_, header.path, false, folder) && InsertEntry(fields, 0, header);
        // Each file gets its own field, and its number is appended to field 0 behind the header
        // entry. Files 1 and 3 make field 0 292 bytes long: the 288 of the entry, then 01 00 03
        // 00.
        for (auto it = paths_.begin(); built && it != paths_.end(); ++it) {
            GroupingEntry entry;
            std::array<uint8_t, 2> number{};
            plat::StoreLittle<uint16_t>(number.data(), it->first);
            built = EncodeStoredPath(it->second, entry.path, false, folder) && InsertEntry(fields, it->first, entry) &&
                    fields.InsertUnits(0, fields.UnitCount(0), number.size(), number) == number.size();
        }
        if (built) {
            // The body is written first, behind the space for the length, because its size is
            // known only afterwards. A body of 600 bytes then puts 604 at the start of the stream.
            result = SeekTo(stream, kLengthSize);
            uint32_t written = 0;
            if (result == engine_result::kOk) written = fields.WriteBody(stream, &result);
            std::array<uint8_t, kLengthSize> length{};
            plat::StoreLittle<uint32_t>(length.data(), written + kLengthSize);
            if (result == engine_result::kOk) result = SeekTo(stream, 0);
            if (result == engine_result::kOk) result = WriteRecordBytes(stream, length);
            // Whatever code a seek or write gave, the caller sees one write failure.
            if (result != engine_result::kOk) result = engine_result::kWriteFailed;
        }
    } catch (const std::bad_alloc&) {
        result = engine_result::kNoMemory;
    }
    // Emptied after a failure as well, so a second call finds nothing to write unless the files
    // are numbered again.
    paths_.clear();
    return result;
}

}  // namespace vlk

#pragma once
// The grouping-file table of one serializer pass: the files that the document groups with
// itself, by the numbers the stored text refers to them with (1 and up; 0 is the document), and
// the stream of kind 0x01 that keeps them: a u32 total length counting itself, then one record
// body whose field 0 holds the header entry (the document's own path) and the list of numbers,
// and whose field k holds the 288-byte entry of grouped file k (packed_grouping_entry.h).
//
// On load the stream fills the table and the text import moves each file it meets into the
// document's grouping file-name table; on save the text export numbers the document's files
// (at most 100) and the table is written, or the stream dropped when it is empty.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "platform/storage/storage.h"

namespace vlk {

class CGroupingFileTable;

class CGroupingFiles {
public:
    static constexpr size_t kMaxFiles = 100;

    // The document being read or written: relative stored paths are taken against its folder.
    void SetDocumentPath(std::u16string path) { documentPath_ = std::move(path); }

    // Reads the stream of kind 0x01 into the emptied table (StreamPass shape): 1; -2 for a
    // short or bad stream; -7 without memory. An entry that cannot be read or converted is
    // left out.
    [[nodiscard]] int32_t ReadGroupingFiles(plat::IStream* stream);
    // Writes the table into the stream of kind 0x01 and empties it: 1; -9 when the table is
    // empty (the stream is to be deleted); -3 when a write fails; -7 when the document's path
    // or a file's path has no stored form.
    [[nodiscard]] int32_t WriteGroupingFiles(plat::IStream* stream);
    void ClearGroupingFiles();

    // Puts the stored path, converted, under the number (1 and up): false for number 0 or a
    // path without a UTF-16 form.
    [[nodiscard]] bool AddGroupingFile(uint16_t number, std::span<const uint8_t> storedPath);
    // Moves the file of the number into the document's table under parentId: true with its id
    // there; false when the number holds no file or the table refuses it.
    [[nodiscard]] bool RegisterGroupingFile(uint16_t number, CGroupingFileTable& files, uint16_t parentId,
                                            uint16_t* outId);
    // The number of the document's file of that id in this table, given a new number when it
    // has none yet: false when the file is not in the document's table, or when the table
    // holds 100 files already (counted in RefusedFiles, for the save to report).
    [[nodiscard]] bool NumberGroupingFile(const CGroupingFileTable& files, uint16_t fileId, uint16_t* outNumber);

    size_t Count() const { return paths_.size(); }
    // The path under a number; null when there is none.
    const std::u16string* PathOf(uint16_t number) const;
    // Files the export asked to number beyond the 100th since the table was last emptied.
    size_t RefusedFiles() const { return refused_; }

private:
    std::map<uint16_t, std::u16string> paths_;
    std::u16string documentPath_;
    size_t refused_ = 0;
};

}  // namespace vlk

#pragma once
// What print merge asks of a merge-data file: its kind as a merge file, its field count and
// field names, and its records. Each operation opens a CMergeSource on the file, does its work
// and closes it; a document handle passed in belongs to the caller (a conversion-library file).
//
// Address books and calculation tables are read through a converted pair: two memory documents
// of comma-separated text, the field names and the data (platform/convlib/merge_table_files.h).
// The caller keeps the pair between calls and releases it: both handles -1 asks for a fresh
// conversion, which fills both; both set reuses them; one set and the other -1 is refused.

#include <cstdint>
#include <string>
#include <string_view>

#include "control/mergedata/merge_file_classes.h"
#include "control/mergedata/merge_source_records.h"

namespace vlk {

struct MergeConvertedPair {
    int32_t names = -1;
    int32_t data = -1;
    // Closes both documents.
    void Release();
};

// The calculation options of the item list: the range of a calculation table and whether its
// first row holds the field names.
struct MergeTableOptions {
    std::u16string range;
    bool title = false;
};

// The answers of CheckMergeFile and GetMergeSourceInfo.
namespace merge_file_check {
inline constexpr int32_t kUnusable = 0;
inline constexpr int32_t kText = 1;          // a text file
inline constexpr int32_t kDocument = 2;      // a document of versions 5-8
inline constexpr int32_t kTable = 3;         // an address book, or a version-6 merge table
inline constexpr int32_t kCalcTable = 4;     // a calculation table
inline constexpr int32_t kNotLoadable = 5;   // a file the load converter cannot take
}  // namespace merge_file_check

// The kind of the file at path as a merge file (merge_file_check); 0 when it cannot be opened.
int32_t CheckMergeFile(std::u16string_view path, IMergeFileClasses& classes = ConversionLibraryFileClasses());

// As CheckMergeFile for an opened document; the field count is set for kTable and kCalcTable (a
// merge table whose count cannot be read answers kDocument). An address book or calculation
// table makes or reuses the pair (0 when it is refused or cannot be made; a calculation table
// needs a range).
int32_t GetMergeSourceInfo(int32_t document, uint32_t& fieldCount, MergeConvertedPair& pair,
                           const MergeTableOptions& options,
                           IMergeFileClasses& classes = ConversionLibraryFileClasses());

// The most fields of any line of a text-like source (text, address book or calculation table as
// bytes): 1, or -32 and a count of 0.
[[nodiscard]] int32_t CountTextFields(int32_t document, uint32_t& fieldCount,
                                      IMergeFileClasses& classes = ConversionLibraryFileClasses());

// The field names, each ended by kFieldSeparator, into names, and their count: 1; -34 without a
// names buffer (nothing opened); -1 when the pair is refused or cannot be made, or the kind has
// no field names (a version-6 document needs a merge table); -2 when a read fails; -7 when
// memory runs out.
[[nodiscard]] int32_t ReadMergeFieldNames(std::u16string* names, int32_t document, uint32_t& fieldCount,
                                          MergeConvertedPair& pair, const MergeTableOptions& options,
                                          IMergeFileClasses& classes = ConversionLibraryFileClasses());

// Reads every record into the store (cleared first). fieldCount is the record length asked for
// (0: records are not split by count) and answers the one used: a merge table's, or the count of
// a converted pair's fields. Results: 1; -2 a read failed; -7 a record cannot be stored; -21 a
// document of version 3 or 4; -23 the piece index cannot be built; -32 the kind cannot be
// detected or read, the pair is refused or cannot be made, or a merge table's separator is
// longer than 3 bytes. A document without its text stream has no records (1).
[[nodiscard]] int32_t ReadMergeRecords(int32_t document, bool commaMode, uint32_t& fieldCount, CMergeRecordStore& store,
                                       MergeConvertedPair& pair, const MergeTableOptions& options,
                                       IMergeFileClasses& classes = ConversionLibraryFileClasses());

}  // namespace vlk

#pragma once
// The kind of a file offered as merge data, told from the class record the conversion library
// reports for it. Two code sets: the source kind decides how a merge-data source opens and reads
// the file; the item-list kind is the coarser answer the print-merge item list checks before it
// attaches a file. The two differ for the same class ("RTF" is 32 as a source kind, 102 for the
// item list), so each has its own table.

#include <cstdint>
#include <string_view>

#include "control/mergedata/merge_file_classes.h"
#include "platform/convlib/class_information.h"

namespace vlk {

// Source kinds. A document of the word processor of versions 3 to 8 has its version as kind.
namespace merge_source_kind {
inline constexpr uint16_t kNone = 0;            // not determined
inline constexpr uint16_t kFirstVersion = 3;    // the document versions 3-8 are their own kinds
inline constexpr uint16_t kLastVersion = 8;
inline constexpr uint16_t kText = 16;           // "Text" or "Unicode Text"
inline constexpr uint16_t kAddressBook = 17;    // "VL Address..." of version 1
inline constexpr uint16_t kCalcTable = 18;      // a class the calculation-table converter reads
inline constexpr uint16_t kOtherClass = 32;     // any other class
inline constexpr uint16_t kNotLoadable = 48;    // the load converter cannot take the file
}  // namespace merge_source_kind

// Item-list kinds.
namespace merge_item_list_kind {
inline constexpr int32_t kVersion3 = 1;
inline constexpr int32_t kVersion4 = 2;
inline constexpr int32_t kVersion5 = 3;
inline constexpr int32_t kVersion6 = 4;
inline constexpr int32_t kReadable = 5;   // versions 7 and 8, an address book, a calculation table
inline constexpr int32_t kText = 18;      // "Text" or "Unicode Text"
inline constexpr int32_t kRtf = 102;      // "RTF"
inline constexpr int32_t kUnusable = 99;  // anything else, and a class that cannot be read
}  // namespace merge_item_list_kind

// The source kind as a merge-data source stores it.
struct MergeSourceKindRecord {
    uint16_t code = merge_source_kind::kNone;
};

// Determines the source kind of an opened file (a conversion-library handle): 1 when the class
// was read (the code is written when the class determines one; a "VL Kelto" of a version
// outside 3-8 leaves it as it was), 0 when the class cannot be had (the code is untouched).
[[nodiscard]] int32_t DetectSourceKind(int32_t file, MergeSourceKindRecord& kind,
                                       IMergeFileClasses& classes = ConversionLibraryFileClasses());
// The same for a file given by path, opened for the look and closed again; 0 also when the file
// cannot be opened.
[[nodiscard]] int32_t DetectSourceKindOfPath(std::u16string_view path, MergeSourceKindRecord& kind,
                                             IMergeFileClasses& classes = ConversionLibraryFileClasses());
// The source kind of an opened file; merge_source_kind::kNone when it is not determined.
uint16_t GetSourceKind(int32_t file, IMergeFileClasses& classes = ConversionLibraryFileClasses());
bool IsAddressBookSource(int32_t file, IMergeFileClasses& classes = ConversionLibraryFileClasses());
bool IsCalcTableSource(int32_t file, IMergeFileClasses& classes = ConversionLibraryFileClasses());
// The item-list kind of an opened file (merge_item_list_kind).
int32_t GetItemListKind(int32_t file, IMergeFileClasses& classes = ConversionLibraryFileClasses());

}  // namespace vlk

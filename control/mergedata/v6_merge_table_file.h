#pragma once
// The checks and the export of version-6 merge table files by path, as the document object
// offers them: whether the file is protected by a password, whether it is a version-6 merge
// table, and its table written into a new comma-separated file (v6_merge_table_export.h).

#include <cstdint>
#include <string_view>

#include "control/mergedata/merge_file_classes.h"

namespace vlk {

namespace v6_merge_answer {
inline constexpr int32_t kDone = 0;               // a merge table, or converted
inline constexpr int32_t kArgumentRefused = -1;   // a path or password that cannot be passed on
inline constexpr int32_t kWrongPassword = -2;
inline constexpr int32_t kNotMergeTable = -4;     // not a version-6 document with a merge table
inline constexpr int32_t kTargetRefused = -5;     // the target exists and is not a file to replace
inline constexpr int32_t kNotFound = -6;
inline constexpr int32_t kTargetFailed = -7;      // the target cannot be made otherwise
inline constexpr int32_t kFailed = -10;           // any other failure
}  // namespace v6_merge_answer

// The longest password passed on, in UTF-16 units.
inline constexpr size_t kMaxMergePasswordUnits = 256;

// 1 protected, 0 not protected or the file cannot be opened, -10 the protection cannot be told,
// -1 a path that cannot be passed on (empty, or holding a 0 character).
int32_t CheckV6MergeFilePassword(std::u16string_view path);

// v6_merge_answer: kDone, kWrongPassword, kNotMergeTable, kNotFound, kFailed or kArgumentRefused.
int32_t CheckV6MergeFile(std::u16string_view path, std::u16string_view password,
                         IMergeFileClasses& classes = ConversionLibraryFileClasses());

// Writes the table of the file at path as comma-separated text into target (replaced whole, or
// left as it was when the conversion fails): v6_merge_answer, as CheckV6MergeFile and kTargetRefused
// or kTargetFailed.
int32_t ConvertV6MergeFileToCsv(std::u16string_view path, std::u16string_view password, std::u16string_view target,
                                IMergeFileClasses& classes = ConversionLibraryFileClasses());

}  // namespace vlk

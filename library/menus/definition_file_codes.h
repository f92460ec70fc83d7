#pragma once
// The negative results that the definition-file helpers and the merge table share; 0 is success.

namespace klib::definition_file_code {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = -1;
inline constexpr int kBadPath = -2;
inline constexpr int kMissingElement = -3;
inline constexpr int kBadFile = -11;  // wrong identification, version or layout
inline constexpr int kElementUnreadable = -13;
inline constexpr int kOutOfMemory = -21;
inline constexpr int kProjectLimit = -22;
inline constexpr int kSharingViolation = -31;  // the file is in use
inline constexpr int kAccessDenied = -32;      // write-protected
inline constexpr int kProjectState = -33;
inline constexpr int kProjectFormat = -34;
inline constexpr int kOtherError = -99;

}  // namespace klib::definition_file_code

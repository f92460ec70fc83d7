#pragma once
// The results of a phrase file's conversion into an album file (IPhraseFile.ConvertToAlbumFile).

#include <cstdint>

namespace vlk::album_result {

inline constexpr int32_t kOk = 0;
inline constexpr int32_t kNoFileName = 0x1012276;          // a file name is empty
inline constexpr int32_t kNoPhraseRecord = 0x101000B;      // the phrases' record body cannot be had
inline constexpr int32_t kPhraseFileUnreadable = 0x1012277;  // the phrase file cannot be opened
inline constexpr int32_t kNotAPhraseFile = 0x1012278;      // the header cannot be read or is not taken
inline constexpr int32_t kNoPhrases = 0x1012279;           // the directory cannot be read or is empty
inline constexpr int32_t kAlbumNotWritten = 0x101227A;     // the album file cannot be made or written

}  // namespace vlk::album_result

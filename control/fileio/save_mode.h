#pragma once
// The storage mode word of a save target derived from the kept storage, and what it does to the
// save flags: a backup or a new version written in the kept native version-8 form stays (or
// becomes) a fast save; any other new version is not fast.
//
// Mode word: 8 a new version of the document; 10 a copy (a range, or a copy or footnote save of
// the whole document); 14 a backup; 5 any other save mode; plus 0x800 for the kept version-8
// form; plus 0x100 (read-only target) or 0x200 when a target file is open.

#include <cstdint>

namespace vlk {

namespace save_mode_word {
inline constexpr uint32_t kNewVersion = 8;
inline constexpr uint32_t kCopy = 10;
inline constexpr uint32_t kBackup = 14;
inline constexpr uint32_t kOtherMode = 5;
inline constexpr uint32_t kSameNativeForm = 0x800;
inline constexpr uint32_t kReadOnlyFile = 0x100;
inline constexpr uint32_t kWritableFile = 0x200;
}  // namespace save_mode_word

struct SaveModeDecision {
    uint32_t mode = 0;
    uint32_t saveFlags = 0;  // the flags with the fast flag set or cleared
};

// keptVersion8: the kept file is a native version-8 document; sameForm: a new version is written
// in that form too (a backup always is). targetFileOpen: the save opened a target file.
SaveModeDecision DecideSaveMode(uint32_t saveFlags, bool keptVersion8, bool sameForm, bool targetFileOpen);

}  // namespace vlk

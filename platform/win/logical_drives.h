#pragma once
// The machine's drive letters: which exist and of what kind each is. The kinds are the numbers
// the document utility answers for a path (1 removable, 3 fixed disk; others as a caller sets
// them). At first only "C:" exists, a fixed disk; tests and scripts set other drives.

#include <cstdint>

namespace plat::win {

inline constexpr int32_t kDriveLetterCount = 26;  // "A:" to "Z:"
inline constexpr int32_t kDriveAbsent = 0;
inline constexpr int32_t kDriveRemovable = 1;
inline constexpr int32_t kDriveFixed = 3;

// Bit n set: drive letter n (0 = "A:") exists.
uint32_t GetLogicalDrives();
// The kind of drive `index` (0 = "A:"); kDriveAbsent for a drive that does not exist or an index
// outside 0 to 25.
int32_t GetDriveKind(int32_t index);
// The drive letter's index (either case), -1 for anything else.
int32_t DriveIndexOf(char16_t letter);
// Sets the kind of drive `index`; kDriveAbsent (or a negative kind) removes the drive. An index
// outside 0 to 25 is ignored.
void SetDriveKind(int32_t index, int32_t kind);
// Back to the one fixed disk "C:".
void ResetDrives();

}  // namespace plat::win

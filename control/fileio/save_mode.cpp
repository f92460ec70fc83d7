/*
 * Derives the storage mode word and the adjusted save flags in one pass, the first matching case
 * winning.
 */
#include "control/fileio/save_mode.h"

#include "control/fileio/file_operation_flags.h"

namespace vlk {

SaveModeDecision DecideSaveMode(uint32_t saveFlags, bool keptVersion8, bool sameForm, bool targetFileOpen) {
    namespace word = save_mode_word;
    SaveModeDecision decision{0, saveFlags};
    const uint32_t mode = saveFlags & save_flag::kModeMask;
    // Tested first, so another mode gives 5 even with the copy or backup flag set.
    if (mode != 0 && mode != save_flag::kModeRange) {
        decision.mode = word::kOtherMode;
    } else if (mode == save_flag::kModeRange || (saveFlags & save_flag::kCopyOrFootnote) != 0) {
        decision.mode = word::kCopy;
    } else if ((saveFlags & save_flag::kBackup) != 0) {
        decision.mode = word::kBackup;
        // A backup can gain the fast flag here; a new version can only keep or lose it.
        if (keptVersion8) {
            decision.mode |= word::kSameNativeForm;
            decision.saveFlags |= save_flag::kFast;
        }
    } else {
        decision.mode = word::kNewVersion;
        if (keptVersion8 && sameForm) {
            decision.mode |= word::kSameNativeForm;
        } else {
            decision.saveFlags &= ~save_flag::kFast;
        }
    }
    // Added to whichever mode was chosen: a version 8 backup to a writable file gives 14 + 0x800 +
    // 0x200 = 0xA0E.
    if (targetFileOpen) {
        decision.mode |= (saveFlags & save_flag::kReadOnly) != 0 ? word::kReadOnlyFile : word::kWritableFile;
    }
    return decision;
}

}  // namespace vlk

/*
 * Checks how the flags of a save, together with three facts about the document and its file,
 * become a mode word and an adjusted set of flags. DecideSaveMode runs once per table row, and its
 * result is compared in three parts: the mode, the fast flag and the remaining flags.
 */
#include "control/fileio/save_mode.h"

#include <gtest/gtest.h>

#include "control/fileio/file_operation_flags.h"

namespace {

using namespace vlk;

TEST(SaveMode, TheModeWordAndTheFastFlagFollowTheKindOfSave) {
    namespace flag = save_flag;
    struct Case {
        const char* what;
        uint32_t flags;
        bool keptVersion8;
        bool sameForm;
        bool fileOpen;
        uint32_t mode;
        bool fast;  // the fast flag afterwards
    };
    // Read the modes as a base plus bits: the first row is 8 with 0x800, an open file adds 0x200
    // (0xA08), and read-only puts 0x100 in its place (0x908). Without an open file the read-only
    // flag leaves the mode at 8.
    const Case cases[] = {
        {"new version in the kept form", flag::kFast, true, true, false, 0x808, true},
        {"new version in another form", flag::kFast, true, false, false, 8, false},
        {"new version of an older kept file", flag::kFast, false, true, false, 8, false},
        {"new version into a file", flag::kFast, true, true, true, 0xA08, true},
        {"read-only target file", flag::kFast | flag::kReadOnly, true, true, true, 0x908, true},
        {"read-only flag without a file", flag::kReadOnly, false, false, false, 8, false},
        {"backup of a version-8 file", flag::kBackup, true, false, false, 0x80E, true},
        {"backup of an older file", flag::kBackup | flag::kFast, false, false, false, 14, true},
        {"copy", flag::kCopy | flag::kFast, true, true, true, 0x20A, true},
        {"footnote text", flag::kFootnoteText, true, true, false, 10, false},
        {"copy with the backup flag", flag::kCopy | flag::kBackup, true, true, false, 10, false},
        {"range", flag::kModeRange | flag::kReadOnly, true, true, true, 0x10A, false},
        {"other save mode", 3 | flag::kFast, true, true, false, 5, true},
    };
    for (const Case& c : cases) {
        const SaveModeDecision decision = DecideSaveMode(c.flags, c.keptVersion8, c.sameForm, c.fileOpen);
        EXPECT_EQ(decision.mode, c.mode) << c.what;
        EXPECT_EQ((decision.saveFlags & flag::kFast) != 0, c.fast) << c.what;
        // The decision may set or clear the fast flag; the other flags have to come back as they
        // went in.
        EXPECT_EQ(decision.saveFlags & ~flag::kFast, c.flags & ~flag::kFast) << c.what;
    }
}

}  // namespace

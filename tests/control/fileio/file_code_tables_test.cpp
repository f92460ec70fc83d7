// The result codes, messages, backup extensions and saves by extension that the file code
// answers, each from its table, and the paths that lead from one table into the next.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control/fileio/engine_code_map.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/save_by_extension.h"
#include "platform/storage/storage_result.h"
#include "platform/util/utf16_string.h"

namespace {

using namespace plat;
using namespace vlk;

// One test walks five tables. The first two pass the output of one mapping into the next, so a
// wrong code in the middle fails at its own check as well as at the message made from it. The
// checks are EXPECT, not ASSERT, so one wrong row does not hide the rows after it.
TEST(FileCodeTables, ResultCodesMessagesBackupExtensionsAndSavesByExtension) {
    // A storage result through the engine code to the message the host receives.
    struct StorageCase {
        HRESULT result;
        int32_t engineCode;
        uint32_t message;
    };
    // A full medium becomes -6, and -6 becomes 0x01010868. Success is engine code 1 with message
    // 0, whereas engine code 0 is a failure: it stands for the file that was not found and shares
    // the message 0x01010838 with -41 and -32.
    const StorageCase storageCases[] = {
        {S_OK, 1, 0},
        {STG_E_MEDIUMFULL, -6, 0x01010868},
        {E_OUTOFMEMORY, -7, 0x0101000A},
        {STG_E_WRITEFAULT, -3, 0x01010867},
        {STG_E_FILENOTFOUND, 0, 0x01010838},
        {STG_E_ACCESSDENIED, -41, 0x01010838},
        {E_FAIL, -32, 0x01010838},
    };
    for (const StorageCase& c : storageCases) {
        // The code just computed is passed on, not the one expected in the row, so the two
        // mappings are tested joined together.
        const int32_t code = MapStreamResult(c.result);
        EXPECT_EQ(code, c.engineCode) << std::hex << c.result;
        EXPECT_EQ(EngineCodeToMessage(code), c.message) << std::hex << c.result;
    }

    // A conversion-library result through the file result to the messages of the file object,
    // of an automation load and of an automation save.
    struct LibraryCase {
        // Unsigned, so that literals with the top bit set fit without narrowing; the cast to
        // HRESULT is made at the call.
        uint32_t libraryResult;
        uint16_t fileResult;
        uint32_t message;
        uint32_t loadMessage;
        uint32_t saveMessage;
    };
    // Library results 0 and 1 both count as success. A result with a message of its own keeps it
    // on the three routes, as 24 does with 0x01010868. One with only the general 0x01010001 gets a
    // message for the direction instead: 0x80030002 becomes file result 9, which reads 0x01010838
    // after a load and 0x01010867 after a save.
    const LibraryCase libraryCases[] = {
        {0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0},
        {0x80030070, 24, 0x01010868, 0x01010868, 0x01010868},  // medium full, as the engine's -6
        {0x8007000E, 3, 0x0101000A, 0x0101000A, 0x0101000A},   // out of memory, as the engine's -7
        {0x800F0016, 11, 0x010104D7, 0x010104D7, 0x010104D7},
        {0x800F001B, 11, 0x010104D7, 0x010104D7, 0x010104D7},
        {0x800F0012, 38, 0x01010907, 0x01010907, 0x01010907},
        {0x800F0013, 38, 0x01010907, 0x01010907, 0x01010907},
        {0x800F0025, 21, 0x01010839, 0x01010839, 0x01010839},
        {0x80030002, 9, 0x01010001, 0x01010838, 0x01010867},
        {0x80030106, 19, 0x01010001, 0x01010838, 0x01010867},
        {0x800F001C, 18, 0x01010001, 0x01010838, 0x01010867},
        {0x800F002B, 31, 0x01010001, 0x01010838, 0x01010867},
        {0x800F0000, 42, 0x01010001, 0x01010838, 0x01010867},
        {0x800F0021, 4, 0x01010001, 0x01010838, 0x01010867},
        {0x80004005, 5, 0x01010001, 0x01010838, 0x01010867},  // unmapped: general failure
        {0x800F0036, 5, 0x01010001, 0x01010838, 0x01010867},
    };
    for (const LibraryCase& c : libraryCases) {
        // A new state for each row, so nothing left in it by an earlier row can change this row's
        // messages.
        FileMessageState state;
        const uint16_t result = MapLibraryResult(static_cast<HRESULT>(c.libraryResult));
        EXPECT_EQ(result, c.fileResult) << std::hex << c.libraryResult;
        EXPECT_EQ(MessageCodeOf(result, state), c.message) << std::hex << c.libraryResult;
        // The load message is derived from the message code, while GetMessageCode below starts
        // again from the file result.
        EXPECT_EQ(NormalizeLoadResultCode(MessageCodeOf(result, state)), c.loadMessage) << std::hex << c.libraryResult;
        EXPECT_EQ(GetMessageCode(result, state), c.saveMessage) << std::hex << c.libraryResult;
    }

    // File results the file code makes itself.
    struct ResultCase {
        uint16_t fileResult;
        uint32_t message;
        uint32_t saveMessage;
    };
    // The last three rows have only the general message, which a save replaces with 0x01010867;
    // the other rows give the same message on both routes. Different results may share a message,
    // as 56 and 301 do.
    const ResultCase resultCases[] = {
        {37, 20, 20},  // a cancel, also of a copy, is reported as a cancel after a save too
        {43, 0x0101094E, 0x0101094E},
        {44, 0x0101094F, 0x0101094F},
        {45, 0x0101094D, 0x0101094D},
        {46, 0x01010950, 0x01010950},
        {22, 0x0101083E, 0x0101083E},
        {26, 0x0101083B, 0x0101083B},
        {28, 0x0101085E, 0x0101085E},
        {29, 0x0101085F, 0x0101085F},
        {39, 0x01010877, 0x01010877},
        {41, 0x01011B9E, 0x01011B9E},
        {51, 0x0101083A, 0x0101083A},
        {55, 0x0101085C, 0x0101085C},
        {56, 0x01010838, 0x01010838},
        {301, 0x01010838, 0x01010838},
        {74, 0x01010867, 0x01010867},
        {411, 0x01010867, 0x01010867},
        {79, 0x01010869, 0x01010869},
        {412, 0x01010855, 0x01010855},
        {413, 0x01010908, 0x01010908},
        {414, 0x01010876, 0x01010876},
        {53, 0x01010001, 0x01010867},
        {80, 0x01010001, 0x01010867},
        {1, 0x01010001, 0x01010867},
    };
    for (const ResultCase& c : resultCases) {
        FileMessageState state;
        EXPECT_EQ(MessageCodeOf(c.fileResult, state), c.message) << c.fileResult;
        EXPECT_EQ(GetMessageCode(c.fileResult, state), c.saveMessage) << c.fileResult;
    }

    // Backup extensions by internal code.
    struct BackupCase {
        int32_t code;
        std::u16string_view extension;
    };
    // Extensions are given without a dot. Several codes share BAK, and an empty extension is the
    // answer for codes without a backup, which include the negative ones and 99.
    const BackupCase backupCases[] = {
        {2, u"$SW"}, {3, u"$AW"},  {4, u"$BW"},  {5, u"$FW"},  {6, u"$KD"},  {8, u"$KW"},
        {9, u"$UW"}, {10, u"$VW"}, {11, u"$KT"}, {16, u"BAK"}, {17, u"BAK"}, {18, u"BAK"},
        {25, u"BAK"}, {53, u"BAK"}, {105, u"BAK"}, {102, u"$TF"},
        // No backup.
        {1, u""}, {21, u""}, {101, u""}, {-2, u""}, {-1, u""}, {99, u""},
    };
    for (const BackupCase& c : backupCases) EXPECT_EQ(GetBackupExtension(c.code), c.extension) << c.code;

    // Saves by the path's extension.
    struct ExtensionCase {
        // No path at all differs from a path without a known extension: the first gives format
        // code -2 and no converter name, the second is saved as Text with 18.
        std::optional<std::u16string_view> path;
        bool replace;
        std::u16string_view converterName;
        int32_t formatCode;
        uint32_t saveFlags;
    };
    // The extension is what follows the last dot of the last path part, in either letter case:
    // report.QKD.txt is text, the dot in the folder my.QKD does not count, and a bare QKD has no
    // extension. With a path, a save that may not replace adds 0x20000000 to 0x1000000, giving
    // 0x21000000; without a path the flags stay 0x1000000 whatever replace says.
    const ExtensionCase extensionCases[] = {
        {u"C:\\doc\\report.QKD", true, u"KeltoV8.0", 90, 0x1000000},
        {u"C:\\doc\\report.qkd", false, u"KeltoV8.0", 90, 0x21000000},
        {u"/tmp/report.qFw", true, u"KeltoV7.0", 90, 0x1000000},
        {u"report.QBW", true, u"KeltoV6.0", 90, 0x1000000},
        {u"report.QAW", false, u"KeltoV5.0", 90, 0x21000000},
        {u"report.txt", true, u"Text", 18, 0x1000000},
        {u"report.QKT", true, u"Text", 18, 0x1000000},  // templates are not among the extensions
        {u"report.QKD.txt", true, u"Text", 18, 0x1000000},
        {u"C:\\my.QKD\\report", false, u"Text", 18, 0x21000000},
        {u"QKD", true, u"Text", 18, 0x1000000},
        {std::nullopt, false, u"", -2, 0x1000000},
        {std::nullopt, true, u"", -2, 0x1000000},
    };
    for (const ExtensionCase& c : extensionCases) {
        // Names the row in a failure message; the UTF-16 path is turned into UTF-8 for the output
        // stream, and a missing path reads as (none).
        const std::string label = Utf16ToUtf8(c.path.value_or(u"(none)"));
        const ExtensionSave asked = ExtensionSaveFor(c.path, c.replace);
        // The path comes back exactly as asked, a missing one included.
        EXPECT_EQ(asked.path, c.path);
        EXPECT_TRUE(asked.converterName == c.converterName) << label;
        // KeltoV5.0 to KeltoV8.0 share format code 90, so only the converter name tells these
        // saves apart.
        EXPECT_EQ(asked.formatCode, c.formatCode) << label;
        EXPECT_EQ(asked.saveFlags, c.saveFlags) << label;
    }
}

}  // namespace

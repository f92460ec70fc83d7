/*
 * Checks how a file operation's result number becomes the message code a caller sees, and how load
 * questions are worded and answered. The message tests fill a FileMessageState, pass it to
 * MessageCodeOf or, for saves, GetMessageCode, and run some codes on through
 * NormalizeLoadResultCode. The one-shot flags are reached through a pointer in that state and are
 * cleared by being read, so the order of calls in their test matters.
 */
#include "control/fileio/file_results.h"

#include <gtest/gtest.h>

#include "control/fileio/engine_code_map.h"
#include "control/fileio/load_questions.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"

namespace {

using namespace vlk;

TEST(FileResults, LoadStatusWordReportsTheLockProblemOfAWholeLoad) {
    // Result 0 can still carry a status: the upper byte of the kept open state selects the lock
    // problem, and certain load or save flags suppress it.
    struct Case {
        uint32_t loadFlags;
        uint32_t saveFlags;
        uint16_t keptOpenState;
        uint32_t status;
    };
    // The last row shows that other flag bits leave the report alone: load flags 0x1030 with save
    // flags 0x1000010 still give 1 for 0x0103.
    const Case cases[] = {
        {0, 0, 0x0003, 0},
        {0, 0, 0x0103, 1},    // in use
        {0, 0, 0x0201, 3},    // read-only folder
        {0, 0, 0x0401, 2},    // read-only file
        {0, 0, 0x0801, 4},    // write-protected disk
        {0, 0, 0x1001, 5},    // class not lockable
        {0, 0, 0x0501, 0},    // a combination
        {0, 0, 0x2001, 0},
        {0x1002, 0, 0x0103, 0},  // an insertion
        {0x103, 0, 0x0401, 0},   // formats only
        {0x1000, 8, 0x0103, 0},  // a range save
        {0x1030, 0x1000010, 0x0103, 1},
    };
    for (const Case& c : cases) {
        FileMessageState state;
        state.loadFlags = c.loadFlags;
        state.saveFlags = c.saveFlags;
        state.keptOpenState = c.keptOpenState;
        EXPECT_EQ(MessageCodeOf(0, state), c.status) << std::hex << c.keptOpenState;
        EXPECT_EQ(NormalizeLoadResultCode(MessageCodeOf(0, state)), c.status) << std::hex << c.keptOpenState;
        EXPECT_EQ(GetMessageCode(0, state), 0u);
    }
}

TEST(FileResults, OneShotFlagsAreReportedOnce) {
    LoadOneShotFlags oneShot{true, true};
    FileMessageState state;
    state.keptOpenState = 0x0103;
    state.oneShot = &oneShot;
    // State 0x0103 gives 1, addTen makes it 11, and setHighBit adds 0x8000.
    EXPECT_EQ(MessageCodeOf(0, state), 0x8000u + 11);
    EXPECT_FALSE(oneShot.addTen);
    EXPECT_FALSE(oneShot.setHighBit);
    EXPECT_EQ(MessageCodeOf(0, state), 1u);

    oneShot.addTen = true;
    // Flag 2 suppresses the lock status, so the ten is added to 0: first 10, then 0 once the flag
    // is used up.
    state.loadFlags = 2;
    EXPECT_EQ(MessageCodeOf(0, state), 10u);
    EXPECT_EQ(MessageCodeOf(0, state), 0u);

    // A save's message reads (and so clears) them but reports success as 0.
    oneShot.setHighBit = true;
    EXPECT_EQ(GetMessageCode(0, state), 0u);
    EXPECT_FALSE(oneShot.setHighBit);

    // Another result leaves them for the next load's status.
    oneShot.addTen = true;
    EXPECT_EQ(MessageCodeOf(5, state), 0x01010001u);
    EXPECT_TRUE(oneShot.addTen);
}

TEST(FileResults, ControlErrorsReportTheControlsMessageAndNeverSuccess) {
    FileMessageState state;
    state.errorDetail = 0x0101086B;
    EXPECT_EQ(MessageCodeOf(33, state), 0x0101086Bu);
    EXPECT_EQ(NormalizeLoadResultCode(MessageCodeOf(33, state)), 0x0101086Bu);
    EXPECT_EQ(GetMessageCode(33, state), 0x0101086Bu);

    // Without a detail each function falls back to its own code, and normalizing replaces the
    // generic 0x01010001 with 0x01010838.
    state.errorDetail = 0;
    EXPECT_EQ(MessageCodeOf(33, state), 0x01010001u);
    EXPECT_EQ(NormalizeLoadResultCode(MessageCodeOf(33, state)), 0x01010838u);
    EXPECT_EQ(GetMessageCode(33, state), 0x01010867u);

    // A small detail (a raw control code) is not taken for success after a save.
    state.errorDetail = 31;
    EXPECT_EQ(GetMessageCode(33, state), 31u);
}

TEST(FileResults, TransferReaderResults) {
    const std::pair<int32_t, uint16_t> cases[] = {
        {0, 9}, {1, 0}, {-43, 14}, {-11, 10}, {-7, 3}, {-1, 15}, {-2, 8}, {2, 8}, {-44, 8},
    };
    for (const auto& [reader, result] : cases) EXPECT_EQ(MapTransferReaderResult(reader), result) << reader;
}

TEST(LoadQuestions, TextsFitTheMessageBoxBuffer) {
    const uint32_t questions[] = {
        load_question::kWriteProtected,  load_question::kInUse,
        load_question::kReadOnlyFolder,  load_question::kReadOnlyFile,
        load_question::kReadOnlyFolderNoForcedEdit, load_question::kWriteProtectedNoForcedEdit,
        load_question::kVersion3FilesMissing, 0x01010001,
    };
    for (const uint32_t question : questions) {
        // The limit counts bytes of code page 932, where a kanji takes two and a half-width
        // katakana one, so the length is measured after conversion.
        const std::optional<std::string> bytes = plat::Utf16ToCp932(LoadQuestionText(question));
        ASSERT_TRUE(bytes.has_value()) << std::hex << question;
        EXPECT_LE(bytes->size(), kQuestionTextMaxBytes) << std::hex << question;
    }
    EXPECT_EQ(plat::Utf16ToUtf8(LoadQuestionText(load_question::kInUse)), "他で編集されています。読込を続けますか？");
    EXPECT_EQ(plat::Utf16ToUtf8(LoadQuestionText(load_question::kWriteProtected)),
              "ディスクが保護されているため、\n参照専用で読み込みます。\n読み込みますか？");
    EXPECT_EQ(plat::Utf16ToUtf8(LoadQuestionText(load_question::kVersion3FilesMissing)),
              "Ver.3ﾌｧｲﾙを読み込むために必要なﾌｧｲﾙが見つかりません。ﾃｷｽﾄとして読み込みますか？");
    EXPECT_EQ(plat::Utf16ToUtf8(LoadQuestionText(0x01010838)), "処理を継続しますか？");
}

TEST(LoadQuestions, AnswersGoOnOrCancel) {
    EXPECT_EQ(QuestionResultOfBoxAnswer(true), 0);
    EXPECT_EQ(QuestionResultOfBoxAnswer(false), 37);
    // Answers 4 and -1 cancel with 37, the same result as a refused box, while -2 goes on although
    // it is negative too.
    for (const int32_t answer : {4, -1}) EXPECT_EQ(QuestionResultOfHostAnswer(answer), 37) << answer;
    for (const int32_t answer : {0, 1, 2, 3, 6, 7, -2}) EXPECT_EQ(QuestionResultOfHostAnswer(answer), 0) << answer;
}

}  // namespace

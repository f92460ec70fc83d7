// What the drop and the open write into a recorded macro: a file dropped on a window and
// embedded there records the drop statement (891) with the file, and an open records its marks
// and the open statement (1452) with the file and the load record's values; nothing is recorded
// while no recording runs.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/file/document_management.h"
#include "library/file/file_drop.h"
#include "library/file/open_command.h"
#include "library/frame/macro_recording.h"
#include "tests/library/file/document_check_fixture.h"
#include "tests/library/file/document_commands_fixture.h"
#include "tests/library/file/record_building.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;

constexpr int32_t kDropStatement = 891;
constexpr int32_t kOpenStatement = 1452;

class FileRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommandState() = {};
        file_ = kelto::AdoptDispatch(file = new CCheckedFile);
        engine_ = kelto::AdoptDispatch(engine = new CCheckEngine);
        engine->file = file;
        kelto::RegisterGlobalObject(u"MacroEngine", engine_);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeCommandProcedures));
        target_ = kelto::AdoptDispatch(target = new CFakeDropTarget);
    }
    void TearDown() override {
        ReleaseSharedFileObjects();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        CommandState() = {};
    }

    // FILERDROPFILES with one file dropped on the target window.
    void Drop(const char16_t* path) {
        CMacroValue files;
        files.MakeArray();
        PutText(files, 1, path);
        CMacroValue none;
        kelto::CMacroArgs args(5);
        const std::array<kelto::CMacroArgSpec, 5> specs = {
            kelto::CMacroArgSpec().SetLong(1), kelto::CMacroArgSpec().SetValueRef(&files),
            kelto::CMacroArgSpec().SetValueRef(&none), kelto::CMacroArgSpec().SetValueRef(&none),
            kelto::CMacroArgSpec().SetObject(&target->DispatchPart())};
        args.SetFromSpecs(std::array<const kelto::CMacroArgSpec*, 5>{&specs[0], &specs[1], &specs[2], &specs[3],
                                                                       &specs[4]});
        CMacroValue result;
        FilerDropFilesProcedure(args, result);
    }

    std::vector<int32_t> RecordedNumbers() const {
        std::vector<int32_t> numbers;
        for (const RecordedStatement& recorded : CommandState().recorded) numbers.push_back(recorded.statement);
        return numbers;
    }

    CCheckedFile* file = nullptr;
    CCheckEngine* engine = nullptr;
    CFakeDropTarget* target = nullptr;

private:
    plat::ComPtr<kelto::CDispatchPart> file_;
    plat::ComPtr<kelto::CDispatchPart> engine_;
    plat::ComPtr<kelto::CDispatchPart> target_;
};

TEST_F(FileRecordingTest, AFileEmbeddedByADropIsRecordedWithItsNameOnlyWhileRecording) {
    // Not a document this program loads: the file goes into the window's document.
    Drop(u"/tmp/picture.png");
    EXPECT_EQ(target->embedded, std::vector<std::u16string>{u"/tmp/picture.png"});
    EXPECT_TRUE(CommandState().recorded.empty());

    CommandState().recording = true;
    Drop(u"/tmp/picture.png");
    ASSERT_EQ(RecordedNumbers(), std::vector<int32_t>{kDropStatement});
    EXPECT_EQ(CommandState().recorded[0].arguments,
              (std::vector<std::u16string>{u"2", u"/tmp/picture.png", u"2", u"0"}));
}

TEST_F(FileRecordingTest, AnOpenRecordsItsMarksAndThenTheOpenStatementWithTheFile) {
    CommandState().recording = true;
    CMacroValue record;
    record.MakeArray();
    PutText(record, 1, u"/tmp/memo.qkd");
    PutLong(record, 3, 1);
    RecordOpenStatement(record, OpenRecording::kByPath);
    EXPECT_EQ(RecordedNumbers(), (std::vector<int32_t>{record_mark::kDeleteToMark, record_mark::kClear,
                                                       record_mark::kStartLine, kOpenStatement}));
    const RecordedStatement& open = CommandState().recorded.back();
    EXPECT_EQ(open.arguments[0], u"/tmp/memo.qkd");
    EXPECT_EQ(open.arguments[2], u"1");
}

}  // namespace
}  // namespace klib::test

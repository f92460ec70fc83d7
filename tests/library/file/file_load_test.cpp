// The load of a file into the current window: no window, the file check's refusal, a converter
// switched off, when the password is asked, and a load that the control answers with a notice.
#include <gtest/gtest.h>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_load.h"
#include "library/file/macro_value_reading.h"
#include "library/file/open_command.h"
#include "tests/library/file/load_fixture.h"
#include "tests/library/messages/message_host_fixture.h"
#include "tests/library/file/record_building.h"

namespace klib::test {
namespace {

class FileLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        FixtureState() = {};
        file_ = kelto::AdoptDispatch(file = new CFakeFileObject);
        FixtureState().file = file;
        const auto windowPart = kelto::AdoptDispatch(window = new CFakeLoadWindow);
        kelto::RegisterGlobalObject(u"Windows", windowPart);
        kelto::RegisterGlobalObject(u"Window", windowPart);
        kelto::RegisterGlobalObject(u"Document", windowPart);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeFileProcedures));
    }
    void TearDown() override {
        kelto::SetApplicationObject(nullptr);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        FixtureState() = {};
    }

    // The load's result, or the error it raised.
    int32_t Load(const CMacroValue& value, int32_t* messageOutput = nullptr) {
        try {
            return FilerNewLoad(value, messageOutput, -1, 0, -1);
        } catch (const kelto::CMacroException& error) {
            raised = error.GetError().code;
            kelto::ResetMacroError();
            return kRaised;
        }
    }

    using Shown = std::vector<std::pair<int32_t, std::u16string>>;
    static constexpr int32_t kRaised = 0x7fffffff;
    ScopedMessageHost messages;
    CFakeFileObject* file = nullptr;
    CFakeLoadWindow* window = nullptr;
    kelto::MacroErrorCode raised = kelto::MacroErrorCode::kNone;

private:
    plat::ComPtr<kelto::CDispatchPart> file_;
};

TEST_F(FileLoadTest, WithoutAWindowThereIsNothingToLoadInto) {
    kelto::RegisterGlobalObject(u"Window", nullptr);
    CMacroValue path;
    SetTextValue(path, u"report.qkd");
    EXPECT_EQ(Load(path), load_result::kNoWindow);
    EXPECT_EQ(FixtureState().checkMode, 0);  // not even checked
}

TEST_F(FileLoadTest, TheFileCheckRefusalIsTheResult) {
    FixtureState().checkResult = 0x10307d0;
    CMacroValue path;
    SetTextValue(path, u"missing.qkd");
    EXPECT_EQ(Load(path), 0x10307d0);
    EXPECT_EQ(FixtureState().checkMode, 3);
    EXPECT_EQ(FixtureState().passwordAsks, 0);
}

TEST_F(FileLoadTest, AConverterSwitchedOffClosesTheFile) {
    FixtureState().converterDisabled = true;
    CMacroValue path;
    SetTextValue(path, u"report.doc");
    int32_t message = 0;
    EXPECT_EQ(Load(path, &message), load_result::kNotConverted);
    EXPECT_EQ(message, load_message::kConverterOff);
    EXPECT_EQ(file->closes, 1);
}

TEST_F(FileLoadTest, ARecordWithoutAPasswordAsksAndAnEmptyOneDoesNot) {
    CMacroValue record;
    record.MakeArray();
    PutText(record, 1, u"report.qkd");
    // Asked: the query is cancelled, and the load stops with 1; the query closed the file.
    EXPECT_EQ(Load(record), load_result::kNoPassword);
    EXPECT_EQ(FixtureState().passwordAsks, 1);
    EXPECT_EQ(file->closes, 0);

    // Not asked: the load shows its wait guidance and goes on to the document utility, which
    // this fixture lacks; on the way out the guidance is ended and the file object closed.
    PutText(record, 2, u"");
    EXPECT_EQ(Load(record), kRaised);
    EXPECT_EQ(raised, kelto::MacroErrorCode::kProcedureNotFound);
    EXPECT_EQ(FixtureState().passwordAsks, 1);
    EXPECT_EQ(file->closes, 1);
    EXPECT_EQ(FixtureState().guidance, (std::vector<std::u16string>{u"しばらくお待ちください", u""}));

    // A plain path asks too.
    CMacroValue path;
    SetTextValue(path, u"report.qkd");
    EXPECT_EQ(Load(path), load_result::kNoPassword);
    EXPECT_EQ(FixtureState().passwordAsks, 2);
}

TEST_F(FileLoadTest, ABackupFileIsAnnouncedBeforeItLoads) {
    file->fullName = u"report.$kd";
    CMacroValue record;
    record.MakeArray();
    PutText(record, 1, u"report.$kd");
    PutText(record, 2, u"");
    // The guidance that it loads in mode 3 comes first, in the self-closing confirmation; then the
    // load goes on to the document utility, which this fixture lacks.
    EXPECT_EQ(Load(record), kRaised);
    EXPECT_EQ(raised, kelto::MacroErrorCode::kProcedureNotFound);
    EXPECT_EQ(messages->shown, (Shown{{0x1030842, u"MsgCfm"}}));
    EXPECT_EQ(FixtureState().guidance, (std::vector<std::u16string>{u"しばらくお待ちください", u""}));
    EXPECT_EQ(file->closes, 1);
}

TEST_F(FileLoadTest, AnAnswerFromTenOnLoadsTheFileAndShowsTheNotice) {
    kelto::SetApplicationObject(window->GetDispatch());
    // A record with its password (empty) and text code set, so that nothing is asked.
    CMacroValue record;
    record.MakeArray();
    PutText(record, 1, u"report.qkd");
    PutText(record, 2, u"");
    PutText(record, 9, u"Shift_JIS");
    // Answers other than 0 and 10 number the caption.
    struct Case {
        int32_t answer;
        const char16_t* caption;
        Shown messages;
    };
    const Case cases[] = {
        {0, u"report.qkd", {}},
        {10, u"report.qkd", {{load_message::kLoadedWithNotice, u"MsgBox"}}},
        {19, u"report.qkd<1>", {{load_message::kLoadedWithNotice, u"MsgBox"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        messages->shown.clear();
        FixtureState().recentFiles.clear();
        window->caption.clear();
        window->loadAnswer = c.answer;
        EXPECT_EQ(Load(record), load_result::kLoaded);
        EXPECT_EQ(window->caption, c.caption);
        EXPECT_EQ(FixtureState().recentFiles, std::vector<std::u16string>{u"report.qkd"});
        EXPECT_EQ(messages->shown, c.messages);
    }
    EXPECT_EQ(window->loads, 3);
    EXPECT_EQ(file->closes, 3);

    // With the message output the notice is not shown: the caller gets the control's answer.
    messages->shown.clear();
    window->loadAnswer = 10;
    int32_t message = 0;
    EXPECT_EQ(Load(record, &message), load_result::kLoaded);
    EXPECT_EQ(message, 10);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(FileLoadTest, TheOnlyWindowIsReusedWhenItsDocumentIsEmptyAndNew) {
    struct Case {
        int32_t count;
        bool empty, isNew, embedded, companion;
        int32_t madeNew;
    };
    const Case cases[] = {
        {1, true, true, false, false, 0},  {2, true, true, false, false, 1}, {1, false, true, false, false, 1},
        {1, true, false, false, false, 1}, {1, true, true, true, false, 1},  {1, true, true, false, true, 1},
    };
    for (const Case& c : cases) {
        window->count = c.count;
        window->empty = c.empty;
        window->isNew = c.isNew;
        window->embedded = c.embedded;
        window->companion = c.companion;
        FixtureState().newWindows = 0;
        int32_t madeNew = -1;
        EXPECT_EQ(OpenWindowForLoad(0, &madeNew), 1);
        EXPECT_EQ(madeNew, c.madeNew);
        EXPECT_EQ(FixtureState().newWindows, c.madeNew);
    }
}

}  // namespace
}  // namespace klib::test

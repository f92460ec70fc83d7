// The document file check: the file states that open, fail with a message, or give a result by
// mode; the silent modes; the extensions tried in turn with only the first message reported;
// the path that cannot be reached; and the file tests built on it.
#include <gtest/gtest.h>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "tests/library/file/document_check_fixture.h"

namespace klib::test {
namespace {

class DocumentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = kelto::AdoptDispatch(file = new CCheckedFile);
        engine_ = kelto::AdoptDispatch(engine = new CCheckEngine);
        engine->file = file;
        kelto::RegisterGlobalObject(u"MacroEngine", engine_);
    }
    void TearDown() override {
        ReleaseSharedFileObjects();
        kelto::ClearGlobalObjects();
    }

    int32_t Check(const std::u16string& path, int32_t mode, const CMacroValue& record = CMacroValue()) {
        found.clear();
        message = 0;
        return FilerManageVldocument(file->DispatchPart(), path, mode, found, record, &message, false);
    }

    CCheckedFile* file = nullptr;
    CCheckEngine* engine = nullptr;
    std::u16string found;
    int32_t message = 0;

private:
    plat::ComPtr<kelto::CDispatchPart> file_;
    plat::ComPtr<kelto::CDispatchPart> engine_;
};

TEST_F(DocumentCheckTest, AFileStateGivesTheResultOrTheMessageOfItsMode) {
    struct Case {
        int32_t state;
        int32_t mode;
        int32_t result;
        int32_t message;
        int32_t closes;
    };
    const Case cases[] = {
        {0, 3, 0, 0, 0},                  // opened and loadable: left open for the load
        {1, 3, -1, 0x10307d8, 1},         // no such file
        {-5, 3, -1, 0x10307cf, 1},        // mode 3 has its own message for -5
        {-5, 4, 2, 0, 1},                 // others: 2, which closes
        {-16, 6, 0, 0, 0},                // read-only: nothing to report in mode 6
        {-22, 4, 1, 0, 1},                // 1 closes too
        {-29, 3, -1, 0, 1},               // closed without a message
        {-99, 3, -1, 0x1030849, 1},       // any other state
        {-99, 32, -1, 0, 0},              // mode 32 stays silent on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " mode " << c.mode);
        file->states[u"report.qkd"] = c.state;
        file->closes = 0;
        EXPECT_EQ(Check(u"report.qkd", c.mode), c.result);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(file->closes, c.closes);
    }
}

TEST_F(DocumentCheckTest, AnOldOrUnreadableFileCannotBeLoaded) {
    file->states[u"old.qkd"] = 0;
    file->application = u"VL Kelto";
    file->major = 2;
    EXPECT_EQ(Check(u"old.qkd", 3), -1);
    EXPECT_EQ(message, 0x1030848);
    // Mode 7 is mode 1 without that test.
    EXPECT_EQ(Check(u"old.qkd", 7), 0);
    EXPECT_EQ(message, 0);
}

TEST_F(DocumentCheckTest, ASilentModeAnswersWithTheMessageCode) {
    file->states[u"gone.qkd"] = -1;
    found.clear();
    EXPECT_EQ(FilerManageVldocument(file->DispatchPart(), u"gone.qkd", 1002, found, CMacroValue(), nullptr, false),
              0x10307d0);
}

TEST_F(DocumentCheckTest, ExtensionsAreTriedInTurnAndTheFoundNameHandedBack) {
    CMacroValue record;
    record.MakeArray();
    SetTextValue(record.GetArray()->Slot(kelto::MacroArray::Key{1}), u"/docs/");
    SetTextValue(record.GetArray()->Slot(kelto::MacroArray::Key{2}), u"report");
    CMacroValue& extensions = record.GetArray()->Slot(kelto::MacroArray::Key{3});
    extensions.MakeArray();
    SetTextValue(extensions.GetArray()->Slot(kelto::MacroArray::Key{1}), u"qxw");
    SetTextValue(extensions.GetArray()->Slot(kelto::MacroArray::Key{2}), u"qkd");

    file->states[u"/docs/report.qkd"] = 0;
    EXPECT_EQ(Check(u"/docs/report", 1, record), 0);
    EXPECT_EQ(found, u"/docs/report.qkd");
    EXPECT_EQ(file->opened, (std::vector<std::u16string>{u"/docs/report", u"/docs/report.qxw", u"/docs/report.qkd"}));

    // None exists: mode 1 keeps the last try's result and reports that no name was found,
    // once; mode 21 answers 14.
    file->states.clear();
    EXPECT_EQ(Check(u"/docs/report", 1, record), -10);
    EXPECT_EQ(message, 0x1030834);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(Check(u"/docs/report", 21, record), 14);

    // An empty file name is refused before anything is opened.
    SetTextValue(record.GetArray()->Slot(kelto::MacroArray::Key{2}), u"");
    file->opened.clear();
    found.clear();
    EXPECT_EQ(FilerManageVldocument(file->DispatchPart(), u"/docs/", 1001, found, record, nullptr, false), 0x10307d5);
    EXPECT_TRUE(file->opened.empty());
}

TEST_F(DocumentCheckTest, APathThatCannotBeReachedIsNotOpened) {
    engine->pathType = 3;
    EXPECT_EQ(Check(u"/nowhere/report.qkd", 3), -1);
    EXPECT_EQ(message, 0x10307d0);
    EXPECT_TRUE(file->opened.empty());
}

TEST_F(DocumentCheckTest, NativeFileTestsReadTheVersionOfTheType) {
    file->states[u"report.qkd"] = 0;
    CMacroValue path;
    SetTextValue(path, u"report.qkd");
    EXPECT_TRUE(IsKeltoFile(path, -1, false, 0));
    EXPECT_FALSE(IsKeltoFile(path, 0, false, 0));  // version 0: no native document is that old
    EXPECT_TRUE(IsKeltoFile(path, 8, true, 3));
    EXPECT_FALSE(IsKeltoFile(path, 4, false, 3));
    EXPECT_TRUE(IsKeltoCanLoadFile(path, 1));
    file->application = u"HTML";
    EXPECT_FALSE(IsKeltoCanLoadFile(path, 5));
    // A path that does not open is no native file; the object is closed again.
    CMacroValue missing;
    SetTextValue(missing, u"missing.qkd");
    file->closes = 0;
    EXPECT_FALSE(IsKeltoFile(missing, -1, false, 0));
    EXPECT_EQ(file->closes, 1);
}

}  // namespace
}  // namespace klib::test

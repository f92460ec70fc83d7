// The overwrite save, the save-as engine and the close confirmation over stand-in host objects:
// which question is asked, what the quit type decides, what is saved and the close result left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_close.h"
#include "library/file/file_save.h"
#include "library/file/file_save_as.h"
#include "library/file/file_save_lower_version.h"
#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/file/save_dialog_options.h"
#include "tests/library/file/close_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

// Lies outside the results the tests expect, so a raised macro error cannot pass for an answer of
// the library.
constexpr int32_t kRaised = 0x7fffffff;

class CloseSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both states are process-wide and would otherwise carry over what an earlier test left in
        // them.
        CloseState() = {};
        CurrentQuitState() = {};
        // windowPart_ owns the object; window is a plain pointer to it for setting and reading the
        // fake's fields, valid as long as windowPart_ is.
        windowPart_ = kelto::AdoptDispatch(window = new CFakeCloseWindow);
        // One object stands behind all three names and is the application as well, so whichever
        // way the library reaches the host, it meets the same fields.
        for (const char16_t* name : {u"Windows", u"Window", u"Document"}) kelto::RegisterGlobalObject(name, windowPart_);
        kelto::SetApplicationObject(windowPart_);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeCloseProcedures));
        messages->placeholderCodes = {close_message::kSaveChanges, close_message::kSaveNewDocument};
    }
    void TearDown() override {
        // The registrations are global: left in place they would keep the fakes alive and go on
        // answering in later tests.
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::SetApplicationObject(nullptr);
        ResetSaveDialogOption();
        CloseState() = {};
        CurrentQuitState() = {};
    }

    template <class Call>
    int32_t Run(Call call) {
        // An error raised by the library becomes kRaised, with its code kept in raised, so the
        // test fails on a comparison and not on an escaped exception. The error state is cleared
        // so that the next call starts without it.
        try {
            return call();
        } catch (const kelto::CMacroException& error) {
            raised = error.GetError().code;
            kelto::ResetMacroError();
            return kRaised;
        }
    }
    int32_t Close(int32_t quitType) {
        // The close reads the quit type from the shared state, so it is set before the call. The
        // answer is 1 when the window may close and 0 when it stays, which leaves room for
        // kRaised.
        CurrentQuitState().quitType = quitType;
        return Run([&] { return CanICloseWindow(window->DispatchPart(), 0, false) ? 1 : 0; });
    }

    // The codes of the messages shown, in order.
    std::vector<int32_t> ShownCodes() const {
        std::vector<int32_t> codes;
        for (const auto& [code, dialog] : messages->shown) codes.push_back(code);
        return codes;
    }
    // The "File" placeholder of the last message that took placeholders.
    std::u16string ShownFile() const {
        const CMacroValue& placeholders = messages->placeholders;
        // Without a placeholder array, or without a "File" entry in it, the answer is an empty
        // text, so the test fails on the comparison instead of following a null pointer.
        if (placeholders.GetType() != kelto::macro_type::kArray) return {};
        const CMacroValue* file = placeholders.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"File")});
        return file ? TextOf(*file) : std::u16string();
    }

    ScopedMessageHost messages;
    CFakeCloseWindow* window = nullptr;
    kelto::MacroErrorCode raised = kelto::MacroErrorCode::kNone;

private:
    plat::ComPtr<kelto::CDispatchPart> windowPart_;
};

TEST_F(CloseSaveTest, WithoutAWindowTheSaveAnswersOneAndSavesNothing) {
    window->count = 0;
    EXPECT_EQ(Run([] { return SaveCurrentDocument(nullptr); }), save_result::kNoWindow);
    EXPECT_EQ(window->saves, 0);
}

TEST_F(CloseSaveTest, AnEmbeddedOrCompanionDocumentIsSavedInPlaceWithoutBackup) {
    for (const bool companion : {false, true}) {
        // Exactly one of the two flags is set in each round, so each is shown to be enough by
        // itself.
        window->embedded = !companion;
        window->companion = companion;
        window->makeBackFile.clear();
        window->saves = 0;
        // Starts at a value the save does not give, so the 0 below proves that the output was
        // written.
        int32_t output = -5;
        EXPECT_EQ(Run([&] { return SaveCurrentDocument(&output); }), 0);
        EXPECT_EQ(output, 0);
        EXPECT_EQ(window->saves, 1);
        EXPECT_EQ(window->makeBackFile, std::vector<bool>{false});
    }
}

TEST_F(CloseSaveTest, ANewDocumentGoesToTheSaveAsDialogAndACancelAnswersMinusOne) {
    // The dialog's preset answer is 1, and only 0 confirms, so each save in this test ends as a
    // cancelled dialog.
    window->isNew = true;
    EXPECT_EQ(Run([] { return SaveCurrentDocument(nullptr); }), save_result::kCancelled);
    EXPECT_EQ(CloseState().dialogs, std::vector<std::u16string>{u"filesave"});
    EXPECT_EQ(FileDialogType(), u"別名で保存");
    int32_t output = 0;
    EXPECT_EQ(Run([&] { return SaveCurrentDocument(&output); }), save_result::kCancelled);
    // The return value only says that the save was cancelled; the output tells that the dialog was
    // the cause.
    EXPECT_EQ(output, save_result::kDialogCancelled);
    EXPECT_EQ(window->saves, 0);
    EXPECT_TRUE(window->savedAs.empty());
}

TEST_F(CloseSaveTest, AReadOnlySaveAsksFirstAndADeclineSavesNothing) {
    // The save-as values by element: 1 is the path, 5 the type, 7 the read-only flag and 13 the
    // text code set.
    CMacroValue parameters;
    parameters.MakeArray();
    SetTextValue(parameters.GetArray()->Slot(kelto::MacroArray::Key{1}), u"copy.rtf");
    SetTextValue(parameters.GetArray()->Slot(kelto::MacroArray::Key{5}), u"RTFV1.0");
    parameters.GetArray()->Slot(kelto::MacroArray::Key{7}).SetBool(1);
    SetTextValue(parameters.GetArray()->Slot(kelto::MacroArray::Key{13}), u"EUC");
    // Answer 6 declines and 5 agrees, here as in the close question further down.
    messages->answers = {6};
    EXPECT_EQ(Run([&] { return FilerSaveAs(parameters); }), save_result::kCancelled);
    EXPECT_EQ(ShownCodes(), std::vector<int32_t>{save_result::kReadOnlyQuestion});
    EXPECT_TRUE(window->savedAs.empty());

    // Agreed: the document is saved as the type's name, enters the recent files, names the
    // window and shows its path in the address box.
    messages->answers = {5};
    // A different caption is set first, so the last check shows that the save really renamed the
    // window.
    window->caption = u"無題";
    EXPECT_EQ(Run([&] { return FilerSaveAs(parameters); }), 0);
    // The path shown is the document's own full name, asked for after the save, and not the target
    // copy.rtf. The fake's SaveAs leaves that name unchanged, which is why report.qkd appears here
    // and in the recent files.
    EXPECT_EQ(CloseState().urlsShown, std::vector<std::u16string>{u"report.qkd"});
    EXPECT_EQ(window->savedAs, std::vector<std::u16string>{u"copy.rtf"});
    EXPECT_EQ(window->savedAsTypes, std::vector<std::u16string>{u"RTFV1.0"});
    // The code set and the read-only flag reach SaveAs at their own places.
    EXPECT_EQ(window->savedAsCodeSets, std::vector<std::u16string>{u"EUC"});
    EXPECT_EQ(window->savedAsReadOnly, std::vector<bool>{true});
    EXPECT_EQ(CloseState().recentFiles, std::vector<std::u16string>{u"report.qkd"});
    EXPECT_EQ(window->caption, u"report.qkd");
}

TEST_F(CloseSaveTest, QuitTypeThreeClosesAChangedDocumentWithoutAskingOrSaving) {
    // The fake's document counts as changed by default, because saved starts as false.
    EXPECT_EQ(Close(3), 1);
    EXPECT_TRUE(ShownCodes().empty());
    EXPECT_EQ(window->saves, 0);
    EXPECT_TRUE(window->savedAs.empty());
}

TEST_F(CloseSaveTest, QuitTypeTwoRefusesANewDocumentWithCloseResult92) {
    window->isNew = true;
    window->windowQuitType = 1;  // the window's own quit type does not overrule this refusal
    EXPECT_EQ(Close(2), 0);
    EXPECT_EQ(CurrentQuitState().closeResult, close_result::kNewDocumentNotSaved);
    EXPECT_TRUE(ShownCodes().empty());
    EXPECT_TRUE(CloseState().dialogs.empty());
}

TEST_F(CloseSaveTest, QuitTypeTwoSavesAChangedDocumentThroughTheSaveDialogWithoutAsking) {
    EXPECT_EQ(Close(2), 0);  // the dialog is cancelled: the window stays, the reason untouched
    EXPECT_TRUE(ShownCodes().empty());
    EXPECT_EQ(CloseState().dialogs, std::vector<std::u16string>{u"filesave"});
    EXPECT_EQ(CurrentQuitState().closeResult, close_result::kNone);
}

TEST_F(CloseSaveTest, ASavedDocumentClosesWithoutAQuestion) {
    window->saved = true;
    EXPECT_EQ(Close(0), 1);
    EXPECT_TRUE(ShownCodes().empty());
    EXPECT_EQ(CurrentQuitState().closeResult, close_result::kNone);
}

TEST_F(CloseSaveTest, TheQuestionNamesTheCaptionAndItsAnswerDecides) {
    struct Case {
        bool isNew;
        int32_t answer;
        int32_t windowQuitType;
        int32_t closes;
        int32_t message;
        int32_t closeResult;
    };
    // The window's own quit type of 1 lets the window close after a cancel, yet the refusal stays
    // recorded as the close result. In the last row the user agrees to save, but the dialog's
    // preset answer cancels it, and that counts as a refusal too.
    const Case cases[] = {
        {false, 4, 0, 0, close_message::kSaveChanges, close_result::kRefused},        // cancel
        {false, -1, 0, 0, close_message::kSaveChanges, close_result::kRefused},       // not shown
        {false, 4, 1, 1, close_message::kSaveChanges, close_result::kRefused},        // the window closes anyway
        {false, 6, 0, 1, close_message::kSaveChanges, close_result::kNone},           // discard
        {true, 6, 0, 1, close_message::kSaveNewDocument, close_result::kNone},        // discard a new one
        {true, 5, 0, 0, close_message::kSaveNewDocument, close_result::kRefused},     // its dialog cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The quit state is not reset here. The third row leaves kRefused behind and the fourth
        // expects kNone, so the close must clear the result of the one before.
        CloseState() = {};
        messages->shown.clear();
        messages->answers = {c.answer};
        window->isNew = c.isNew;
        window->windowQuitType = c.windowQuitType;
        window->caption = u"R&D report.qkd";
        EXPECT_EQ(Close(0), c.closes);
        EXPECT_EQ(ShownCodes(), std::vector<int32_t>{c.message});
        // The name is quoted and its & doubled, since Windows dialog text takes a single & as the
        // mark of an access key.
        EXPECT_EQ(ShownFile(), u"'R&&D report.qkd'");
        EXPECT_EQ(CurrentQuitState().closeResult, c.closeResult);
        EXPECT_EQ(window->saves, 0);
        EXPECT_TRUE(window->savedAs.empty());
        EXPECT_TRUE(IsEmptyValue(SaveDialogOption()));  // the dialog's option record is dropped
    }
}

TEST_F(CloseSaveTest, AnsweringYesSavesThroughTheSaveDialog) {
    messages->answers = {5};
    // An answer of 0 confirms the dialog, so the target set below is read and the save goes
    // through.
    CloseState().dialogAnswer = 0;
    CloseState().target = u"report.rtf";
    // The save runs, the address box shows the document's path and the window may close.
    EXPECT_EQ(Close(0), 1);
    EXPECT_EQ(CloseState().urlsShown, std::vector<std::u16string>{u"report.qkd"});
    EXPECT_EQ(CloseState().dialogs, std::vector<std::u16string>{u"filesave"});
    EXPECT_EQ(window->savedAs, std::vector<std::u16string>{u"report.rtf"});
    EXPECT_TRUE(IsEmptyValue(SaveDialogOption()));
}

TEST_F(CloseSaveTest, AnEmbeddedDocumentIsSavedInPlaceAndClosesWithoutAQuestion) {
    window->embedded = true;
    EXPECT_EQ(Close(0), 1);
    EXPECT_EQ(window->saves, 1);
    EXPECT_EQ(window->makeBackFile, std::vector<bool>{false});
    // Besides allowing the close, the save in place leaves a note in the quit state that the last
    // window was saved.
    EXPECT_EQ(CurrentQuitState().lastWindowSaved, 1);
    EXPECT_TRUE(ShownCodes().empty());
}

TEST(SaveNamesTest, VersionsBackupsAndQuotedNames) {
    // The first letter of the extension becomes $ and the rest keeps its case. A name without an
    // extension has no backup name and gives an empty text.
    EXPECT_EQ(BackupFileName(u"report.qxw"), u"report.$xw");
    EXPECT_EQ(BackupFileName(u"C:\\doc\\REPORT.QKD"), u"C:\\doc\\REPORT.$KD");
    EXPECT_EQ(BackupFileName(u"ab"), u"");
    // The number's tens give the version: 30 and 71 divide to 3 and 7. Zero gives no suffix.
    EXPECT_EQ(VersionSuffix(30), u"Ver.3");
    EXPECT_EQ(VersionSuffix(71), u"Ver.7");
    EXPECT_EQ(VersionSuffix(0), u"");
    // The letters' case is ignored along with the extension.
    EXPECT_TRUE(IsSamePathIgnoringExtension(u"Report.qfw", u"report.qkd"));
    EXPECT_FALSE(IsSamePathIgnoringExtension(u"report.qfw", u"other.qkd"));
    EXPECT_EQ(DisplayNameForMessage(u"a&b"), u"'a&&b'");
    // One character over the limit of 40: the name is cut there and the three dots are added on
    // top, inside the quotes.
    const std::u16string longName(41, u'x');
    EXPECT_EQ(DisplayNameForMessage(longName), u"'" + std::u16string(40, u'x') + u"...'");
}

TEST(SaveNamesTest, AnOlderFileReplacesItsBackupOrIsDeleted) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "kelto_lower_version_test";
    // Files left by an interrupted run would change which of the two cases below applies.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // library looks at the file.
    const auto write = [](const fs::path& path, const char* text) { std::ofstream(path) << text; };
    const auto name = [](const fs::path& path) {
        const std::string text = path.string();
        return std::u16string(text.begin(), text.end());
    };
    write(folder / "report.qxw", "old");
    write(folder / "report.$xw", "older");
    // A backup already exists, so the file takes its place: the backup's text changes from "older"
    // to "old" and the original name is gone.
    EXPECT_EQ(DeleteOrKeepAsBackup(name(folder / "report.qxw")), 1);
    EXPECT_FALSE(fs::exists(folder / "report.qxw"));
    std::ifstream backup(folder / "report.$xw");
    std::string kept;
    backup >> kept;
    EXPECT_EQ(kept, "old");

    write(folder / "memo.qxw", "old");
    // Without an earlier backup the file is simply deleted and none is created. The answer is 1 in
    // both cases; a file that does not exist gives 0.
    EXPECT_EQ(DeleteOrKeepAsBackup(name(folder / "memo.qxw")), 1);
    EXPECT_FALSE(fs::exists(folder / "memo.qxw"));
    EXPECT_FALSE(fs::exists(folder / "memo.$xw"));
    EXPECT_EQ(DeleteOrKeepAsBackup(name(folder / "missing.qxw")), 0);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace klib::test

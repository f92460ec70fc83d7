// The password question before a load: no question for a document without a password, the
// typed password accepted, a cancel closing the document, a path that does not open, and the
// filer's global values the dialog and the question share.
#include <gtest/gtest.h>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/file/document_management.h"
#include "library/file/document_password.h"
#include "library/file/filer_global_store.h"
#include "library/file/macro_value_reading.h"
#include "tests/library/file/document_check_fixture.h"

namespace klib::test {
namespace {

// Puts the password question to one fake file, which the engine also hands out when the code under
// test makes its own document object. The outcome is a text when the load may go on, and a number
// naming the reason when it may not, so the tests check its kind before its value.
class DocumentPasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog's state is static, so its count, typed text and cancel flag would otherwise
        // reach the next test.
        PasswordDialog() = {};
        file_ = kelto::AdoptDispatch(file = new CCheckedFile);
        engine_ = kelto::AdoptDispatch(engine = new CCheckEngine);
        engine->file = file;
        kelto::RegisterGlobalObject(u"MacroEngine", engine_);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CPasswordDialogProcedures));
        // Lets the path be opened by the test that passes a path instead of an object; AskFor sets
        // the state for its own path.
        file->states[u"secret.qkd"] = 0;
    }
    void TearDown() override {
        ReleaseSharedFileObjects();
        ClearFilerGlobalStore();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
    }

    // Asks with the file object opened on `path`.
    void AskFor(const std::u16string& path, int32_t companion = 0) {
        file->states[path] = 0;
        // Set directly instead of through Open, so the file counts as open without an entry in
        // `opened`. The type getter answers empty text while this name is empty.
        file->openName = path;
        CMacroValue object;
        object.SetObject(&file->DispatchPart(), kelto::macro_ref::kAddRef);
        // Cleared so that an outcome left by an earlier question cannot pass for this one's.
        outcome.Clear();
        FilerManagePassword(object, outcome, companion);
    }

    bool CompanionFlagStored() {
        CMacroValue key;
        SetTextValue(key, u"QAMExec");
        CMacroValue flag;
        FetchFilerGlobal(key, flag);
        return flag.ToBool();
    }

    // Tells only whether a non-empty text is left, so an entry that was removed and one that was
    // overwritten with empty text look the same here.
    bool PasswordLeftInStore() {
        CMacroValue key;
        SetTextValue(key, u"Password");
        CMacroValue typed;
        FetchFilerGlobal(key, typed);
        return !TextOf(typed).empty();
    }

    CCheckedFile* file = nullptr;
    CCheckEngine* engine = nullptr;
    CMacroValue outcome;

private:
    plat::ComPtr<kelto::CDispatchPart> file_;
    plat::ComPtr<kelto::CDispatchPart> engine_;
};

TEST_F(DocumentPasswordTest, ADocumentWithoutAPasswordNeedsNoQuestion) {
    AskFor(u"open.qkd");
    ASSERT_TRUE(IsTextValue(outcome));
    EXPECT_EQ(TextOf(outcome), u"");
    EXPECT_EQ(PasswordDialog().shown, 0);
    EXPECT_EQ(file->closes, 0);  // the caller's object stays open for the load
}

// The companion value 1 must be in the store as "QAMExec" while the dialog is up, which
// `companionSeen` proves, and must read false once the question is over. The typed password leaves
// the store too and lives on in the outcome alone.
TEST_F(DocumentPasswordTest, TheTypedPasswordIsCheckedAndHandedOn) {
    file->password = u"kagi";
    PasswordDialog().typed = u"kagi";
    AskFor(u"secret.qkd", 1);
    ASSERT_TRUE(IsTextValue(outcome));
    EXPECT_EQ(TextOf(outcome), u"kagi");
    EXPECT_EQ(PasswordDialog().shown, 1);
    EXPECT_TRUE(PasswordDialog().companionSeen);
    EXPECT_EQ(file->docCloses, 1);
    EXPECT_FALSE(CompanionFlagStored());  // false again after the question
    EXPECT_FALSE(PasswordLeftInStore());
}

// The dialog does store the wrong text, so the last check shows that the store is emptied on this
// way out as well. The file is closed through Close, while DocClose, which the accepted password
// leads to, is not called.
TEST_F(DocumentPasswordTest, AWrongPasswordNotTriedAgainGivesUpAndClosesTheDocument) {
    file->password = u"kagi";
    PasswordDialog().typed = u"nagi";
    AskFor(u"secret.qkd");
    EXPECT_FALSE(IsTextValue(outcome));
    EXPECT_EQ(outcome.ToLong(), password_outcome::kWrongPassword);
    EXPECT_EQ(PasswordDialog().shown, 1);
    EXPECT_EQ(file->closes, 1);
    EXPECT_EQ(file->docCloses, 0);
    EXPECT_FALSE(CompanionFlagStored());
    EXPECT_FALSE(PasswordLeftInStore());
}

// The password is set on the engine and the file's own stays empty, so the file itself would
// report that it has none. That the dialog appears at all shows that the engine's check was used.
TEST_F(DocumentPasswordTest, AVersion3FileIsAskedThroughTheDocumentUtility) {
    file->type = u"KeltoV3.0";
    file->major = 3;
    engine->oldFormatPassword = u"kagi";
    PasswordDialog().typed = u"kagi";
    AskFor(u"old.qkd");
    ASSERT_TRUE(IsTextValue(outcome));
    EXPECT_EQ(TextOf(outcome), u"kagi");
    EXPECT_EQ(PasswordDialog().shown, 1);
    EXPECT_EQ(PasswordDialog().arguments, 1);  // the dialog's name only
    EXPECT_EQ(file->docCloses, 1);
    EXPECT_FALSE(PasswordLeftInStore());

    // A version-8 document without a password of its own is not asked about.
    file->type = u"KeltoV8.0";
    PasswordDialog() = {};
    AskFor(u"new.qkd");
    EXPECT_EQ(TextOf(outcome), u"");
    EXPECT_EQ(PasswordDialog().shown, 0);
}

// The dialog answers 1 without storing a text, and the outcome is the number for a cancel,
// distinct from the one for a wrong password.
TEST_F(DocumentPasswordTest, ACancelClosesTheDocument) {
    file->password = u"kagi";
    PasswordDialog().cancel = true;
    AskFor(u"secret.qkd");
    EXPECT_FALSE(IsTextValue(outcome));
    EXPECT_EQ(outcome.ToLong(), password_outcome::kCancelled);
    EXPECT_EQ(file->closes, 1);
    EXPECT_FALSE(CompanionFlagStored());
}

// Given a path, the question opens the document itself and so has to close it, even when no
// password is needed. An object that is already open stays open in that case, as the first test
// shows.
TEST_F(DocumentPasswordTest, APathIsOpenedWithTheSharedObjectAndClosedAgain) {
    CMacroValue path;
    SetTextValue(path, u"secret.qkd");
    FilerManagePassword(path, outcome, 0);
    EXPECT_EQ(TextOf(outcome), u"");
    EXPECT_EQ(file->closes, 1);

    // This path has no entry in `states`, so Open answers 1 and the question ends before the
    // dialog.
    SetTextValue(path, u"missing.qkd");
    outcome.Clear();
    FilerManagePassword(path, outcome, 0);
    EXPECT_FALSE(IsTextValue(outcome));
    EXPECT_EQ(outcome.ToLong(), password_outcome::kOpenFailed);
    EXPECT_EQ(PasswordDialog().shown, 0);
}

TEST_F(DocumentPasswordTest, GlobalValuesAreKeptByTextOrNumber) {
    CMacroValue key;
    CMacroValue value;
    SetTextValue(key, u"FullName");
    SetTextValue(value, u"a.qkd");
    StoreFilerGlobal(key, value);
    SetTextValue(value, u"b.qkd");
    StoreFilerGlobal(key, value);  // replaces
    CMacroValue number;
    number.SetLong(7);
    value.Clear();
    value.SetLong(70);
    StoreFilerGlobal(number, value);

    CMacroValue read;
    FetchFilerGlobal(key, read);
    EXPECT_EQ(TextOf(read), u"b.qkd");
    FetchFilerGlobal(number, read);
    EXPECT_EQ(read.ToLong(), 70);
    SetTextValue(key, u"Password");
    // `read` still holds 70 from the fetch before, so this also shows that fetching a key that was
    // not stored empties the target instead of leaving the old value.
    FetchFilerGlobal(key, read);
    EXPECT_TRUE(kelto::IsEmptyValue(read));
}

}  // namespace
}  // namespace klib::test

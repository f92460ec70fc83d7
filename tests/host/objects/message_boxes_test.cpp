// The library's coded messages over the host's dialogs: which messages a running macro answers
// silently and with what, the query result every answer leaves, the buttons a set shows, and the
// size of a message's dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "host/objects/host_objects.h"
#include "library/errors/coded_message_lookup.h"
#include "library/frame/document_object_call.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/message_box_state.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/library/errors/message_library_builder.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The upper half of a code is its group, 0x0103 here and 0x0101 for two of the codes below;
// TestLibrary declares both.
constexpr int32_t kSave = 0x01030100;
constexpr int32_t kClose = 0x01030872;
constexpr int32_t kCancelFirst = 0x01030101;
constexpr int32_t kAnsweredFixed = 0x0101138A;
constexpr int32_t kAlwaysShown = 0x01010A31;
// Lies in the declared group 0x0103 but has no message, so it exercises a failed lookup rather
// than an unknown group.
constexpr int32_t kUnknown = 0x01039999;
constexpr int32_t kWithPlaceholder = 0x01030200;
// Put into the query result before a call. No call in the table is expected to leave 99 itself, so
// finding it afterwards shows that the call did not touch the query result.
constexpr int32_t kUnchanged = 99;

// Builds the library that all tests here share; the expected answers and sizes below follow from
// its captions and button sets.
klib::test::MessageLibraryBuilder TestLibrary() {
    klib::test::MessageLibraryBuilder library;
    library.Group(0x0101).Group(0x0103);
    // Each caption has its number, the answer its button returns, and its text, whose first letter
    // becomes the access key: "C確認" is shown as "確認(&C)".
    library.Caption(1, 1, "C確認").Caption(2, 5, "Yはい").Caption(3, 6, "Nいいえ").Caption(4, 4, "Cキャンセル");
    // The set argument of a call picks one of these lists, counted from 1. Set 2 shows captions 2,
    // 3 and 4, so pressing its second button means caption 3 and returns 6.
    library.Buttons(10, {{1, {1}}, {1, {2, 3, 4}}});
    // Cancel comes first here, so the second button is caption 2 and returns 5.
    library.Buttons(11, {{1, {4, 2}}});
    // The four codes share text and buttons, so where their answers differ under equal settings,
    // the code alone is the cause.
    for (const int32_t code : {kSave, kClose, kAnsweredFixed, kAlwaysShown}) {
        library.Message(static_cast<uint32_t>(code), 3, 10, "ファイルを保存しますか。");
    }
    library.Message(static_cast<uint32_t>(kCancelFirst), 2, 11, "続けますか。");
    // The File placeholder belongs between the two brackets; unfilled, it is reported as 「<File>」.
    library.Message(static_cast<uint32_t>(kWithPlaceholder), 2, 10, "「」を保存しますか。", {{"File", 2}});
    return library;
}

// Installs an empty registry and the test library around each test, and resets the message modes
// afterwards.
class MessageBoxesTest : public ::testing::Test {
protected:
    MessageBoxesTest() {
        // The earlier registry is remembered so that the destructor can put it back.
        previous_ = plat::InstallRegistry(&registry_);
        folder_ = std::filesystem::temp_directory_path() /
                  ("message_boxes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
        const std::filesystem::path library = folder_ / "TEST_QEM.TBL";
        TestLibrary().WriteTo(library.string());
        EXPECT_EQ(klib::AddErrMsgFile(plat::Utf8ToUtf16(library.string())), 0);
    }
    // The three modes are set through free functions and outlast the fixture; left on, they would
    // change which messages a later test sees.
    ~MessageBoxesTest() override {
        klib::SetInDocumentObjectCall(false);
        klib::SetWarningMode(0);
        klib::SetForceShowMessages(false);
        std::filesystem::remove_all(folder_);
        // Done in the destructor body, while registry_ still exists, so the installed pointer
        // never outlives its registry.
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    // Queues the press for a MsgBox shown later, so it must come before the call that opens the
    // dialog. The button is its position from 1, not the answer: position 3 of set 2 returns 4.
    static void AnswerDialog(int32_t button) {
        klib::CallProcedure(u"ANSWERDIALOG", nullptr, CMacroArgSpec().SetWide(u"MsgBox"), CMacroArgSpec().SetLong(button));
    }

    // ERRORMSGBOX(code, , set): the answer, and whether a dialog was shown.
    static int32_t ErrorMsgBox(int32_t code, std::optional<int32_t> set, bool& shown) {
        CMacroValue answer;
        testing::internal::CaptureStdout();
        // The set is the third argument, so the second is passed as missing to keep it in place;
        // without a set both are left out, which is not the same call as passing set 0.
        if (set) {
            klib::CallProcedure(u"ERRORMSGBOX", &answer, CMacroArgSpec().SetLong(code), CMacroArgSpec().SetMissing(),
                                CMacroArgSpec().SetLong(*set));
        } else {
            klib::CallProcedure(u"ERRORMSGBOX", &answer, CMacroArgSpec().SetLong(code));
        }
        // A shown dialog prints its name to standard output, so the name's presence tells a shown
        // message from a silent answer.
        shown = testing::internal::GetCapturedStdout().find("MsgBox") != std::string::npos;
        return answer.ToLong();
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    HostObjects host_;
    std::filesystem::path folder_;
};

TEST_F(MessageBoxesTest, SilentAndShownAnswers) {
    // One row per combination of modes, code and set. A result of -1 stands both for a dialog
    // closed without a button and for a code that no library serves; the shown column tells them
    // apart.
    struct Case {
        const char* name;
        bool executing;
        bool force;
        int32_t warningMode;
        int32_t code;
        int32_t set;
        int32_t pressed;  // the button the user presses, 0: none queued (closed)
        int32_t result;
        bool shown;
        int32_t queryResult;
    } cases[] = {
        {"confirming message in a macro", true, false, 0, kSave, 1, 0, 1, false, 0},
        {"yes first in a macro", true, false, 0, kSave, 2, 0, 5, false, 0},
        {"one code answers 6", true, false, 0, kClose, 1, 0, 6, false, kUnchanged},
        {"forced: shown", true, true, 0, kClose, 1, 1, 1, true, kUnchanged},
        {"cancel first: shown in a macro", true, false, 0, kCancelFirst, 1, 2, 5, true, 0},
        {"fixed answer", true, false, 0, kAnsweredFixed, 2, 0, 4, false, 5},
        {"forced: the fixed answer is shown", true, true, 0, kAnsweredFixed, 2, 3, 4, true, 5},
        {"always shown in a macro", true, false, 0, kAlwaysShown, 1, 1, 1, true, kUnchanged},
        {"no after yes-first with cancel third", false, false, 0, kSave, 2, 2, 6, true, 0},
        {"closed without a button", false, false, 0, kSave, 2, 0, -1, true, 1},
        {"warning mode shows", true, false, 1, kSave, 1, 1, 1, true, kUnchanged},
        {"no library serves the code", false, false, 0, kUnknown, 1, 0, -1, false, 1},
        {"no button set: set 1", false, false, 0, kSave, 0, 1, 1, true, kUnchanged},
        {"confirmation set in a macro", true, false, 0, kSave, 100, 0, 1, false, 0},
    };
    // Every mode is set anew for each row, so rows do not depend on their order.
    for (const Case& c : cases) {
        klib::SetInDocumentObjectCall(c.executing);
        klib::SetForceShowMessages(c.force);
        klib::SetWarningMode(c.warningMode);
        klib::SetQueryResult(kUnchanged);
        // Every row with a button to press also expects a dialog, so no queued press is left over
        // for a later row.
        if (c.pressed) AnswerDialog(c.pressed);
        bool shown = false;
        EXPECT_EQ(ErrorMsgBox(c.code, c.set, shown), c.result) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(klib::QueryResult().ToLong(), c.queryResult) << c.name;
    }
}

TEST_F(MessageBoxesTest, OmittedSetShowsSetOne) {
    AnswerDialog(1);
    bool shown = false;
    // The first button of set 1 returns 1, that of set 2 would return 5, so the answer shows which
    // set was used.
    EXPECT_EQ(ErrorMsgBox(kSave, std::nullopt, shown), 1);
    EXPECT_TRUE(shown);
}

TEST_F(MessageBoxesTest, ErrorMsgBoxExShowsOnlyMessageCodes) {
    CMacroValue answer;
    testing::internal::CaptureStdout();
    // The upper half of 0xFFFF is zero, so it names no message group. The answer is 0 with no
    // output, unlike the -1 that ERRORMSGBOX gives for an unserved code.
    klib::CallProcedure(u"ERRORMSGBOXEX", &answer, CMacroArgSpec().SetLong(0xFFFF));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(answer.ToLong(), 0);
    AnswerDialog(1);
    testing::internal::CaptureStdout();
    klib::CallProcedure(u"ERRORMSGBOXEX", &answer, CMacroArgSpec().SetLong(kSave));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("button 1 \"確認(&C)\""), std::string::npos);
    EXPECT_EQ(answer.ToLong(), 1);
}

TEST_F(MessageBoxesTest, AMessageThatNeedsPlaceholdersAndGetsNoneIsReported) {
    CMacroValue message;
    testing::internal::CaptureStdout();
    klib::CallProcedure(u"ERRORMESSAGE", &message, CMacroArgSpec().SetLong(kWithPlaceholder));
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("debug: プレースフォルダを埋めるために引数の設定が必要です | 「<File>」を保存しますか。"),
              std::string::npos)
        << shown;
    // The result is still of object type but holds Nothing, so a caller has to test the object and
    // not just the type.
    EXPECT_EQ(message.GetType(), kelto::macro_type::kObject);
    EXPECT_FALSE(kelto::runtime::IsNotNothing(message.GetObject()));

    CMacroValue file;
    // The arguments are an array keyed by placeholder name; the key File must match the name given
    // in TestLibrary.
    file.MakeArray();
    klib::SetTextValue(file.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"File")}), u"a.qkd");
    klib::CallProcedure(u"ERRORMESSAGE", &message, CMacroArgSpec().SetLong(kWithPlaceholder),
                        CMacroArgSpec().SetArray(file.GetArray()));
    EXPECT_TRUE(kelto::runtime::IsNotNothing(message.GetObject()));
}

// A button answers through the click macro its dialog read from the system project: the
// library's layout reads it into each button it shows, a button without one does nothing.
TEST_F(MessageBoxesTest, AButtonAnswersThroughItsClickMacro) {
    const auto dialogs = klib::GetGlobalObject(u"Dialogs");
    ASSERT_TRUE(dialogs);
    // Runs a fresh MsgBox with its first button pressed and returns what DoModal gives; readMacro
    // decides whether that button reads its click macro first.
    const auto modal = [&](bool readMacro) {
        CMacroValue dialog;
        EXPECT_TRUE(klib::CallMethodByName(*dialogs, u"Add", &dialog, CMacroArgSpec().SetWide(u"MsgBox")));
        const auto part = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(dialog.GetObject()));
        CMacroValue button;
        EXPECT_TRUE(klib::CallMethodByName(*part, u"Controls", &button, CMacroArgSpec().SetWide(u"CommandButton1")));
        const auto buttonPart = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(button.GetObject()));
        if (readMacro) {
            CMacroValue macros;
            EXPECT_TRUE(klib::GetPropertyByName(*buttonPart, u"Macros", macros));
            const auto reader = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(macros.GetObject()));
            // The button itself is the source its macros are read from.
            EXPECT_TRUE(klib::CallMethodByName(*reader, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(buttonPart.Get())));
        }
        AnswerDialog(1);
        CMacroValue pressed;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(klib::CallMethodByName(*part, u"DoModal", &pressed));
        const std::string shown = testing::internal::GetCapturedStdout();
        // Checks both directions at once: the note about a missing click macro must appear exactly
        // when none was read.
        EXPECT_EQ(shown.find("no click macro") == std::string::npos, readMacro) << shown;
        return pressed.ToLong();
    };
    // The button is pressed but has no macro to set an answer, so the result stays 0.
    EXPECT_EQ(modal(false), 0);
    EXPECT_EQ(modal(true), 1);

    // Through the library's layout every shown button has read its click macro.
    AnswerDialog(3);
    bool shown = false;
    // The third button of set 2 is cancel, answer 4, so the layout has to read macros for more
    // than the first button.
    EXPECT_EQ(ErrorMsgBox(kSave, 2, shown), 4);
    EXPECT_TRUE(shown);
}

TEST_F(MessageBoxesTest, MessageBoxSize) {
    CMacroValue size;
    // Set 2 is asked for because its three captions make the width depend on the button count: 3 *
    // 96 + 2 * 8 + 32 = 336.
    klib::CallProcedure(u"GETMSGBOX", &size, CMacroArgSpec().SetLong(kSave), CMacroArgSpec().SetMissing(),
                        CMacroArgSpec().SetLong(2));
    ASSERT_EQ(size.GetType(), kelto::macro_type::kArray);
    // A missing key reads as -1, which matches no expected size, so it fails the comparison
    // instead of dereferencing null.
    const auto at = [&](const char16_t* key) {
        const CMacroValue* value = size.GetArray()->Find(kelto::MacroArray::Key{std::u16string(key)});
        return value ? value->ToLong() : -1;
    };
    // Three buttons of 96 with two gaps of 8 and a margin of 32; two dialog units of 5 lines + 32.
    EXPECT_EQ(at(u"Width"), 336);
    EXPECT_EQ(at(u"Height"), 112);
    CMacroValue none;
    // Without a message there is nothing to measure, and the result stays empty rather than
    // becoming an array of zeros.
    klib::CallProcedure(u"GETMSGBOX", &none, CMacroArgSpec().SetLong(kUnknown));
    EXPECT_EQ(none.GetType(), kelto::macro_type::kEmpty);
}

}  // namespace
}  // namespace khost::test

/*
 * Checks the input method library against a window that each test creates afresh. Contexts are
 * tied to windows and carry open state, modes, dictionaries, properties and fonts, while test
 * hooks make single entries fail, set stored answers and take the log of calls. Compositions are
 * played by posting them to the window: this queues messages and updates the record of the
 * window's context, which is then read back.
 */
#include "platform/ime/ime_library.h"

#include <gtest/gtest.h>

#include "platform/ime/ime_messages.h"
#include "platform/ime/ime_script.h"
#include "platform/win/windows.h"

namespace plat::ime {
namespace {

// Windows and input method state outlive a single test, so both are reset before and after each
// one. Otherwise contexts, failing entries or queued messages could leak into the next test.
class ImeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindows();
        ResetIme();
        window_ = win::CreateWindow({u"Test", 0, {0, 0, 100, 100}, true, [](const win::Message&) { return 0; }});
        // A fatal failure in SetUp keeps the test body from running without a window.
        ASSERT_NE(window_, 0u);
    }
    void TearDown() override {
        ResetIme();
        win::ResetWindows();
    }
    win::WindowHandle window_ = 0;
};

TEST_F(ImeLibraryTest, WindowsStartWithTheDefaultContextAndAssociationGivesThePreviousBack) {
    const Context first = IvGetContext(window_);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(IvGetContext(12345), 0u);  // an unknown window has none

    const Context own = IvCreateContext();
    ASSERT_NE(own, 0u);
    EXPECT_NE(own, first);
    // Associating returns the context the window had before. The calls below go from first to own,
    // from own to none, and from none back to own, so they return first, own and 0.
    EXPECT_EQ(IvAssociateContext(window_, own), first);
    EXPECT_EQ(IvGetContext(window_), own);
    EXPECT_EQ(IvAssociateContext(window_, 0), own);
    EXPECT_EQ(IvGetContext(window_), 0u);
    EXPECT_EQ(IvAssociateContext(window_, own), 0u);
    // A destroyed context leaves its windows without one; the calls on it fail.
    IvDestroyContext(own);
    EXPECT_EQ(IvGetContext(window_), 0u);
    EXPECT_EQ(IvOpen(own), -1);
    EXPECT_EQ(IvGetMode(own, ModeKind::kKanji), -1);
    EXPECT_EQ(IvSetMode(own, ModeKind::kKanji, 1), -1);
}

TEST_F(ImeLibraryTest, ModesOpenStateAndFailingEntries) {
    const Context context = IvCreateContext();
    EXPECT_EQ(IvIsOpen(context), 0);
    // Opening and closing return the state they lead to, 1 for open and 0 for closed, so the 0
    // from closing is no error.
    EXPECT_EQ(IvOpen(context), 1);
    EXPECT_EQ(IvIsOpen(context), 1);
    EXPECT_EQ(IvClose(context), 0);
    EXPECT_EQ(IvIsOpen(context), 0);

    EXPECT_EQ(IvSetMode(context, ModeKind::kKanji, 3), 0);
    EXPECT_EQ(IvSetMode(context, ModeKind::kWord, 2), 0);
    EXPECT_EQ(IvSetMode(context, ModeKind::kDictionary, 1), 0);
    EXPECT_EQ(IvGetMode(context, ModeKind::kKanji), 3);
    EXPECT_EQ(IvGetKanjiMode(context), 3);
    EXPECT_EQ(IvGetWordMode(context), 2);
    EXPECT_EQ(IvGetDicMode(context), 1);

    // Failure is switched on by ordinal, so only the word mode setter is hit. The refused 4 must
    // not be stored, and the getter still reports 2.
    SetFailing(kOrdSetWordMode, true);
    EXPECT_LT(IvSetMode(context, ModeKind::kWord, 4), 0);
    EXPECT_EQ(IvGetMode(context, ModeKind::kWord), 2);
    SetFailing(kOrdSetWordMode, false);
    // The getter for this mode stays failing to the end of the test; the calls below use other
    // entries.
    SetFailing(kOrdGetDicModeOf, true);
    EXPECT_EQ(IvGetMode(context, ModeKind::kDictionary), -1);

    // Every call is logged with its ordinal, the mode pairs by their own.
    (void)TakeIvCalls();
    (void)IvSetMode(context, ModeKind::kKanji, 1);
    (void)IvGetMode(context, ModeKind::kWord);
    // Taking the log also empties it. The earlier take threw away the calls made above, which
    // leaves exactly the two made since.
    const std::vector<IvCall> calls = TakeIvCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The setter is logged with its value as an argument, the getter with none.
    EXPECT_EQ(calls[0], (IvCall{kOrdSetKanjiMode, context, {1}, {}}));
    EXPECT_EQ(calls[1], (IvCall{kOrdGetWordModeOf, context, {}, {}}));
}

TEST_F(ImeLibraryTest, SchoolDictionariesAndProperties) {
    const Context context = IvCreateContext();
    AddSchoolDictionary(7, u"old", true);
    AddSchoolDictionary(8, u"eight", false);
    EXPECT_EQ(IvQuerySchoolDictionary(context, 7), 1);
    EXPECT_EQ(IvQuerySchoolDictionary(context, 9), 0);
    // The flag given when a dictionary was added decides this check: 7 passes with 0, and 8 does
    // not.
    EXPECT_EQ(IvCheckSchoolDictionary(context, 7, u"x"), 0);
    EXPECT_NE(IvCheckSchoolDictionary(context, 8, u"x"), 0);
    IvSetSchoolDictionary(context, 7, u"new");
    EXPECT_EQ(SchoolDictionaryName(7), u"new");
    // Selecting returns the dictionary's own number, so failure has to be -1 and not 0.
    EXPECT_EQ(IvSelectSchoolDictionary(context, 7), 7);
    EXPECT_EQ(SelectedSchoolDictionary(context), 7);
    EXPECT_EQ(IvSelectSchoolDictionary(context, 3), -1);

    SetQuery(0x2001, 5);
    SetProperty(242, 9);
    EXPECT_EQ(IvQuery(context, 0x2001), 5u);
    // A query that was given no answer returns 0, the same as a query on an unknown context.
    EXPECT_EQ(IvQuery(context, 0x801), 0u);
    EXPECT_EQ(IvGetProperty(context, 242), 9);
    // The function key setting is stored as property 244, where the next line reads it.
    EXPECT_EQ(IvSetFunctionKeys(context, 1), 0);
    EXPECT_EQ(IvGetProperty(context, 244), 1);
    EXPECT_EQ(IvQuery(999, 0x2001), 0u);  // unknown context
}

TEST_F(ImeLibraryTest, PlayedCompositionsPostTheirMessagesAndFillTheRecord) {
    CompositionRecord played;
    played.flags = GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS;
    played.composition = u"かんじ";
    played.attrs = {1, 1, 0};
    played.cursor = 3;
    ASSERT_TRUE(PostStartComposition(window_));
    ASSERT_TRUE(PostComposition(window_, played));
    ASSERT_TRUE(PostEndComposition(window_));

    win::Message message;
    // Passing true takes the message off the queue, so the three calls see the messages in the
    // order they were posted.
    ASSERT_TRUE(win::PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_IME_STARTCOMPOSITION);
    ASSERT_TRUE(win::PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_IME_COMPOSITION);
    // The message carries the record's flags in lParam, which tells the receiver which fields to
    // ask for.
    EXPECT_EQ(static_cast<uint32_t>(message.lParam), played.flags);
    ASSERT_TRUE(win::PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_IME_ENDCOMPOSITION);

    // The end empties the composition; played again, the record carries it.
    CompositionRecord record;
    ASSERT_TRUE(IvGetComposition(IvGetContext(window_), GCS_COMPSTR, record));
    EXPECT_TRUE(record.composition.empty());
    ASSERT_TRUE(PostComposition(window_, played));
    ASSERT_TRUE(IvGetComposition(IvGetContext(window_), GCS_RESULTSTR, record));
    EXPECT_EQ(record.composition, u"かんじ");
    EXPECT_EQ(record.attrs, played.attrs);
    EXPECT_EQ(record.flags, GCS_RESULTSTR);  // the flags of the message that asks
    // No window has context 0, so there is no record to read.
    EXPECT_FALSE(IvGetComposition(0, GCS_COMPSTR, record));

    (void)IvAssociateContext(window_, 0);
    EXPECT_FALSE(PostStartComposition(window_));  // no context, nothing posted
}

TEST_F(ImeLibraryTest, APlayedRecordReplacesOnlyTheFieldsItsFlagsName) {
    CompositionRecord result;
    result.flags = GCS_RESULTSTR;
    result.result = u"漢字";
    CompositionRecord change;
    change.flags = GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS;
    change.composition = u"か";
    change.attrs = {1};
    change.cursor = 1;
    // No message is taken off the queue in this test, so the record must change when a composition
    // is posted, not when its message is read. The second post names other fields and so leaves
    // the result in place.
    ASSERT_TRUE(PostComposition(window_, result));
    ASSERT_TRUE(PostComposition(window_, change));
    CompositionRecord record;
    ASSERT_TRUE(IvGetComposition(IvGetContext(window_), GCS_RESULTSTR, record));
    EXPECT_EQ(record.result, u"漢字");  // still there for the first message
    EXPECT_EQ(record.composition, u"か");
    EXPECT_EQ(record.cursor, 1);

    // The end empties the unconfirmed text and keeps the result.
    ASSERT_TRUE(PostEndComposition(window_));
    ASSERT_TRUE(IvGetComposition(IvGetContext(window_), GCS_RESULTSTR, record));
    EXPECT_EQ(record.result, u"漢字");
    EXPECT_TRUE(record.composition.empty());
    EXPECT_TRUE(record.attrs.empty());
}

TEST_F(ImeLibraryTest, CompositionFontsKeepTheirFaceNamesWithinTheRecord) {
    const Context context = IvCreateContext();
    CompositionFont font;
    ASSERT_TRUE(IvGetCompositionFont(context, font));
    // Longer than the record is expected to keep: the name comes back with kFaceNameMax
    // characters, while the short one for the Latin font comes back whole.
    font.faceName = std::u16string(40, u'x');
    CompositionFont roman = font;
    roman.faceName = u"Roman";
    EXPECT_EQ(IvSetCompositionFont(context, font, roman), 0);
    CompositionFont japanese;
    CompositionFont latin;
    ASSERT_TRUE(GetSetCompositionFonts(context, japanese, latin));
    EXPECT_EQ(japanese.faceName.size(), CompositionFont::kFaceNameMax);
    EXPECT_EQ(latin.faceName, u"Roman");
}

}  // namespace
}  // namespace plat::ime

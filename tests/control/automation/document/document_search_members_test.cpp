// The IDocument search members and the search result object they fill, called by name as a host
// calls them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/find/search_result_codes.h"
#include "control/textstore/text_field_access.h"
#include "tests/support/dispatch_calls.h"
#include "tests/support/fixed_engine.h"

namespace vlk::document_search_test {
namespace {

// Searches, replaces and style changes are run on a small body text by calling the document's
// members by name, and their outcome is read from one search result object. SetUp fetches that
// object once and holds a reference to it; later searches and replace-alls refill it, so a test
// calls the document first and reads the result afterwards. Positions count from 0 in "0123456X89
// ab": X is at 7, "ab" runs from 11 to 13. The returned code tells whether the call was carried
// out, while Status tells whether something was found.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;

using Spec = kelto::CMacroArgSpec;

using testing::Invoke;

// The flags choose between method call, property get and put, so one helper serves all three; for
// a put the caller discards the answer.
int32_t CallLong(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<Spec> arguments) {
    kelto::CMacroValue result;
    Invoke(part, name, flags, std::move(arguments), result);
    return result.ToLong();
}

bool CallBool(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<Spec> arguments) {
    kelto::CMacroValue result;
    Invoke(part, name, flags, std::move(arguments), result);
    return result.ToBool();
}

std::u16string CallText(kelto::CDispatchPart& part, const char16_t* name) { return testing::GetText(part, name); }

class DocumentSearchMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        // X and "ab" each occur once, so a hit has only one possible position.
        engine_.SetBodyText(u"0123456X89 ab");
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
        // Starts each test from the same caret position.
        static_cast<void>(GetEditRoot(engine_.Control())->GetCaret().MoveToCharIndexQuiet(0));
        kelto::CMacroValue object;
        Invoke(Document(), u"SearchResult", kGet, {}, object);
        result_ = static_cast<kelto::CDispatchPart*>(object.GetObject());
        ASSERT_NE(result_, nullptr);
        // The pointer comes out of a macro value that ends with SetUp, so the test takes its own
        // reference, given back in TearDown.
        result_->AddRef();
    }
    void TearDown() override {
        // Released while the document and the engine still exist.
        result_->Release();
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    kelto::CDispatchPart& Document() { return document_->DispatchPart(); }
    // Only the text varies; the other four arguments stay the same in each search. A miss also
    // answers kDone, so callers check Found as well.
    int32_t Search(const char16_t* text) {
        return CallLong(
            Document(), u"SearchString", kMethod,
            {Spec().SetWide(text), Spec().SetLong(0), Spec().SetBool(1), Spec().SetLong(1), Spec().SetBool(0)});
    }
    int32_t Long(const char16_t* member) { return CallLong(*result_, member, kGet, {}); }
    bool Found() { return CallBool(*result_, u"Status", kGet, {}); }

    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
    kelto::CDispatchPart* result_ = nullptr;
};

TEST_F(DocumentSearchMembersTest, AHitAtSevenReportsSevenAndEight) {
    EXPECT_EQ(Search(u"X"), search_code::kDone);
    EXPECT_TRUE(Found());
    EXPECT_EQ(Long(u"xvlStartTDP"), 7);
    // The end is one past the last unit: a one-unit hit at 7 ends at 8.
    EXPECT_EQ(Long(u"xvlEndTDP"), 8);
    EXPECT_EQ(Long(u"Style"), -1);
    EXPECT_EQ(Search(u"nothing"), search_code::kDone);
    // The same object showed a hit before, so a miss must clear the old status.
    EXPECT_FALSE(Found());
}

TEST_F(DocumentSearchMembersTest, JumpTakesOneOrFiveArguments) {
    ASSERT_EQ(Search(u"ab"), search_code::kDone);
    // A hit is in place beforehand, so these refusals come from the argument count and not from a
    // missing hit.
    for (size_t count : {2u, 3u, 4u}) {
        std::vector<Spec> arguments(count, Spec().SetLong(1));
        EXPECT_EQ(CallLong(*result_, u"Jump", kMethod, arguments), search_code::kIllegal) << count;
    }
    EXPECT_EQ(CallLong(*result_, u"Jump", kMethod, {Spec().SetLong(1)}), search_code::kDone);
    EXPECT_EQ(CallLong(*result_, u"Jump", kMethod, std::vector<Spec>(5, Spec().SetLong(1))), search_code::kDone);
}

TEST_F(DocumentSearchMembersTest, ReplaceStringNeedsAHitAndRefusesASpanAroundAnItem) {
    EXPECT_EQ(Search(u"nothing"), search_code::kDone);
    // The search itself succeeded, but without a hit there is nothing to replace.
    EXPECT_EQ(CallLong(*result_, u"ReplaceString", kMethod, {Spec().SetWide(u"y")}), search_code::kIllegal);

    // A field between "a" and "b" whose result text is "F": the text walked is "aFb", and the
    // span of the hit in the text holds the field's item units.
    CEditParaCursor cursor(GetEditRoot(engine_.Control())->GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    // Index 12 is between "a" at 11 and "b" at 12, so the inserted field splits the word.
    ASSERT_GE(cursor.SeekCharIndex(12), 0);
    const std::u16string fieldText = u"F";
    ASSERT_GT(cursor.InsertField(12, 49, 0, 0, nullptr, 0, 1, CTextFieldAccess::kVisibleParam, 1, fieldText.data(),
                                 nullptr, true),
              0);
    ASSERT_EQ(Search(u"aFb"), search_code::kDone);
    ASSERT_TRUE(Found());
    // There is a hit this time, so the refusal has its own code, distinct from the kIllegal of a
    // missing hit.
    EXPECT_EQ(CallLong(*result_, u"ReplaceString", kMethod, {Spec().SetWide(u"y")}), search_code::kReplaceHoldsItem);

    // A plain hit is replaced; the result then holds the new text.
    ASSERT_EQ(Search(u"X"), search_code::kDone);
    EXPECT_EQ(CallLong(*result_, u"ReplaceString", kMethod, {Spec().SetWide(u"YZ")}), search_code::kDone);
    EXPECT_EQ(Long(u"SearchKind"), 1);
    EXPECT_TRUE(Found());
    EXPECT_EQ(CallText(*result_, u"String3"), u"YZ");
    // The caret stands at the new text.
    EXPECT_EQ(Search(u"YZ8"), search_code::kDone);
    EXPECT_TRUE(Found());
}

TEST_F(DocumentSearchMembersTest, ReplaceAllAndTheRuleSwitches) {
    // The ? in the search text matches any one character, here "a". In the replacement \? puts
    // that character back, so "ab" becomes "<a>".
    EXPECT_EQ(CallLong(Document(), u"ReplaceStringAll", kMethod,
                       {Spec().SetWide(u"?b"), Spec().SetWide(u"<\\?>"), Spec().SetLong(0), Spec().SetBool(1),
                        Spec().SetBool(0)}),
              search_code::kDone);
    EXPECT_EQ(Long(u"ReplaceCount"), 1);
    // "<a>" names an item; the text is found with the bracket escaped.
    EXPECT_EQ(Search(u"<a>"), search_code::kDone);
    EXPECT_FALSE(Found());
    EXPECT_EQ(Search(u"\\<a>"), search_code::kDone);
    EXPECT_TRUE(Found());

    EXPECT_FALSE(CallBool(Document(), u"MatchCase", kGet, {}));
    // The 4 is the property-put flag.
    static_cast<void>(CallLong(Document(), u"MatchCase", 4, {Spec().SetBool(1)}));
    EXPECT_TRUE(CallBool(Document(), u"MatchCase", kGet, {}));
    // The body holds only a capital X, so with MatchCase on, a small x finds it: true lets the
    // cases match each other.
    EXPECT_EQ(Search(u"x"), search_code::kDone);
    EXPECT_TRUE(Found());
}

// The style members: the hit underlined through the result object, then every underlined run
// made bold by the document's style replace-all (32 attributes, then Style, Direction,
// EnableStop, StyleDetail), and the bold run selected.
TEST_F(DocumentSearchMembersTest, StyleReplaceOfAHitAndOfEveryRun) {
    // These are positions in the list of 32 attributes, not style numbers: underline is position
    // 12 but Style 1 below, bold position 30 but Style 15.
    constexpr size_t kUnderLine = 12;
    constexpr size_t kBold = 30;
    ASSERT_EQ(Search(u"ab"), search_code::kDone);
    // The attributes not asked for stay empty arguments; the underline is the only one given.
    std::vector<Spec> underline(32);
    underline[kUnderLine].SetShort(1);
    EXPECT_EQ(CallLong(*result_, u"ReplaceStyle", kMethod, underline), search_code::kDone);
    EXPECT_EQ(Long(u"ReplaceCount"), 1);
    // The 32 attributes are followed by Style at 32, Direction at 33 and EnableStop at 34;
    // StyleDetail at 35 is left empty.
    std::vector<Spec> bold(36);
    bold[kBold].SetBool(1);
    bold[32].SetLong(1);
    bold[33].SetLong(0);
    bold[34].SetBool(0);
    static_cast<void>(GetEditRoot(engine_.Control())->GetCaret().MoveToCharIndexQuiet(0));
    EXPECT_EQ(CallLong(Document(), u"ReplaceStyleAll", kMethod, bold), search_code::kDone);
    EXPECT_EQ(Long(u"ReplaceCount"), 1);
    static_cast<void>(GetEditRoot(engine_.Control())->GetCaret().MoveToCharIndexQuiet(0));
    EXPECT_EQ(CallLong(Document(), u"SelectStyleAll", kMethod, {Spec().SetLong(15), Spec().SetLong(0), Spec().SetBool(0)}),
              search_code::kDone);
    EXPECT_EQ(Long(u"ReplaceCount"), 1);
    // The selected run is "ab", 11 to 13, so the bold went onto the underlined text and no
    // further.
    EXPECT_EQ(Long(u"xvlStartTDP"), 11);
    EXPECT_EQ(Long(u"xvlEndTDP"), 13);
    // Without a found hit the result object refuses.
    ASSERT_EQ(Search(u"none"), search_code::kDone);
    EXPECT_EQ(CallLong(*result_, u"ReplaceStyle", kMethod, underline), search_code::kIllegal);
}

// Each switch reads back what was put, alone: the switches that share no bit stay as they were.
TEST_F(DocumentSearchMembersTest, EveryRuleSwitchIsStoredOnItsOwn) {
    const std::u16string_view switches[] = {
        u"MatchKanaSmlLrg", u"MatchKanaDiZi",   u"MatchKanaVaBa",   u"MatchKanaTliTi",    u"MatchDliZi",
        u"IgnoreKanaTyouon", u"MatchKanaMinTyo", u"MatchKanjNewOld", u"IgnoreDelimiter",   u"MatchRepeat",
        u"MatchKanaNewOld", u"MatchKanaFyuHyu", u"MatchKanaSheSe",  u"MatchKanaEiyaEia",  u"MatchKanaKusaKisa",
        u"MatchKanaFoHo",   u"MatchAlphKatuyou", u"MatchAlphEiBei",  u"MatchCase",         u"IgnoreSpace"};
    for (const std::u16string_view name : switches) {
        // A string view does not promise a closing zero, and the call needs a zero-terminated
        // name.
        const std::u16string member(name);
        static_cast<void>(CallLong(Document(), member.c_str(), 4, {Spec().SetBool(1)}));
        for (const std::u16string_view other : switches) {
            // True is expected for the switch just put and false for the other nineteen, which
            // also requires that they start switched off.
            EXPECT_EQ(CallBool(Document(), std::u16string(other).c_str(), kGet, {}), other == name)
                << std::string(member.begin(), member.end()) << " on, " << std::string(other.begin(), other.end());
        }
        // Switched off again, or the next round would find this one still on.
        static_cast<void>(CallLong(Document(), member.c_str(), 4, {Spec().SetBool(0)}));
        EXPECT_FALSE(CallBool(Document(), member.c_str(), kGet, {}));
    }
}

}  // namespace
}  // namespace vlk::document_search_test

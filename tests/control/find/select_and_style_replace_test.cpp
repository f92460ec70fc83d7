/*
 * Checks the operations that act on all hits at once: putting attributes on each run of a style,
 * and selecting each hit as a range. The fixture class prepares a body with underlined runs and
 * reads the outcome back with a style search for bold. That read-back moves the caret and
 * overwrites the shared `result`, so a test checks `result` first and sets the caret again before
 * a call that depends on it. For the select calls `result.replaceCount` holds the number of hits
 * selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/find/search_result_codes.h"
#include "control/find/style_replace.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/find/search_fixture.h"

namespace vlk {
namespace {

using test::SearchFixture;

// Index of the bold item in the macro arguments. The lists below are made with kBoldArgument + 1
// items, which makes it the last valid index.
constexpr uint32_t kBoldArgument = 30;
constexpr int32_t kUnderlineStyle = 1;
// Style numbers for searching are not argument indexes: bold is 15 here and 30 above.
constexpr int32_t kBoldStyle = 15;

class SelectAndStyleReplace : public SearchFixture {
protected:
    // The body with underlined characters [first, first + count) for each pair.
    void SetUnderlinedBody(const std::u16string& text, const std::vector<std::pair<int32_t, int32_t>>& runs) {
        SetBody(text);
        for (const auto& [first, count] : runs) {
            std::vector<CTextAttrRecord> records(static_cast<size_t>(count), CTextAttrRecord::Blank());
            for (CTextAttrRecord& record : records) {
                record.Flags |= CTextAttrRecord::kUnderLinePresent | CTextAttrRecord::kNotBlank;
                record.LineKinds = 1;
            }
            // A failed ASSERT returns from this helper only; the calling test goes on.
            ASSERT_NE(document.Body().SetCharAttrs(first, count, records.data()), 0);
        }
    }
    // The bold runs of the body, each as {start, end}.
    std::vector<std::pair<int32_t, int32_t>> BoldRuns() {
        std::vector<std::pair<int32_t, int32_t>> runs;
        static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
        CSearchOperation operation = Operation();
        // A miss also returns kDone, so the status has to end the loop. With bold on 3-5 and 10-11
        // the first search gives {3, 5}, the second, from the caret at 5, gives {10, 11}, and the
        // third finds nothing.
        while (operation.SearchStyle(kBoldStyle, 0, 0, runs.empty() ? 1 : 0, false) == search_code::kDone &&
               result.status == 1) {
            runs.emplace_back(result.start, result.end);
            // Without this move the next search would start from the old caret and could find the
            // same run for ever.
            static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(result.end));
        }
        return runs;
    }
};

TEST_F(SelectAndStyleReplace, ReplaceStyleAllPutsTheAttributesOnEveryRunFromTheCaret) {
    SetUnderlinedBody(u"ab cde fg hi", {{3, 3}, {10, 2}});
    kelto::CMacroArgs attributes(kBoldArgument + 1);
    attributes.GetItemAt(kBoldArgument)->SetBool(true);
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.ReplaceStyleAll(attributes, kUnderlineStyle, 0, 0, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 2);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.start, 10);
    EXPECT_EQ(result.style, kUnderlineStyle);
    // Comes after the checks of `result`, because the searches inside BoldRuns overwrite it.
    EXPECT_EQ(BoldRuns(), (std::vector<std::pair<int32_t, int32_t>>{{3, 5}, {10, 11}}));
    EXPECT_EQ(Body(), u"ab cde fg hi");
}

TEST_F(SelectAndStyleReplace, ReplaceStyleAllBackwardAndInAScopeStayInTheirPart) {
    SetUnderlinedBody(u"ab cde fg hi", {{3, 3}, {10, 2}});
    kelto::CMacroArgs attributes(kBoldArgument + 1);
    attributes.GetItemAt(kBoldArgument)->SetBool(true);
    static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(8));
    // The caret at 8 stands between the runs 3-5 and 10-11, so going backward reaches the first
    // alone.
    EXPECT_EQ(Operation().ReplaceStyleAll(attributes, kUnderlineStyle, 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 1);
    EXPECT_EQ(BoldRuns(), (std::vector<std::pair<int32_t, int32_t>>{{3, 5}}));
    // A scope that holds only the second run.
    EXPECT_EQ(Operation().ReplaceStyleAllIn(attributes, kUnderlineStyle, 0, false, 0, 7, 12), search_code::kDone);
    // The count is that of this call, 1, although two runs are bold by now.
    EXPECT_EQ(result.replaceCount, 1);
    EXPECT_EQ(BoldRuns(), (std::vector<std::pair<int32_t, int32_t>>{{3, 5}, {10, 11}}));
    // Nothing found: 0 and nothing replaced.
    EXPECT_EQ(Operation().ReplaceStyleAll(attributes, kBoldStyle + 100, 0, 0, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 0);
    EXPECT_EQ(result.status, 0);
}

TEST_F(SelectAndStyleReplace, CorrectionMarksAreNotRestyled) {
    SetBody(u"old text");
    CTextStore& body = document.Body();
    EXPECT_FALSE(SpanHasCorrectionItems(body, 0, body.GetCount() - 1));
    site.correction = true;
    ASSERT_EQ(Operation().ReplaceStringAll(u"old", u"new", 0, 1, false), search_code::kDone);
    EXPECT_TRUE(SpanHasCorrectionItems(body, 0, body.GetCount() - 1));
    // The word behind the marks is on their line: it is left too.
    const auto text = static_cast<int32_t>(Body().find(u"text"));
    kelto::CMacroArgs attributes(kBoldArgument + 1);
    attributes.GetItemAt(kBoldArgument)->SetBool(true);
    CStyleReplacer replacer(root);
    EXPECT_EQ(replacer.Apply(attributes, 0, text, text + 3), CStyleReplacer::Outcome::kCorrectionItems);
    // An end past the text is refused and not cut back to the last character; it answers kFailed
    // even though the line has marks.
    EXPECT_EQ(replacer.Apply(attributes, 0, text, body.GetCount() + 5), CStyleReplacer::Outcome::kFailed);
    EXPECT_TRUE(BoldRuns().empty());
}

TEST_F(SelectAndStyleReplace, SelectAllSelectsEveryHitAndReportsTheLast) {
    SetBody(u"ab xab yab");
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.SelectStringAll(u"ab", 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 3);
    EXPECT_EQ(result.start, 8);
    EXPECT_EQ(result.end, 9);
    EXPECT_EQ(result.status, 1);
    // Backward from the caret: the hits before it, the last selected the first in the text.
    static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(6));
    // Hits start at 0, 4 and 8. From 6 the walk takes 4 and then 0, so the last one reported is 0.
    EXPECT_EQ(operation.SelectStringAll(u"ab", 1, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 2);
    EXPECT_EQ(result.start, 0);
    // A bad expression and a stop.
    EXPECT_EQ(operation.SelectStringAll(u"ab|", 0, 1, false), search_code::kBadExpression);
    EXPECT_EQ(result.errorPosition, 4);
    operation.SetEscPoll([] { return true; });
    EXPECT_EQ(operation.SelectStringAll(u"ab", 0, 1, true), search_code::kSelectStopped);
    EXPECT_EQ(result.replaceCount, 0);
}

// A common character: every hit is listed, in order either way, and the list is built in
// linear time (the hits are listed together, not merged one by one).
TEST_F(SelectAndStyleReplace, SelectAllListsManyHits) {
    constexpr int32_t kHits = 3000;
    std::u16string text;
    // A hit and its separator take two units, which puts hit i at index 2 * i; every fiftieth
    // separator is a line break.
    for (int32_t i = 0; i < kHits; ++i) text += i % 50 == 49 ? u"a\n" : u"a ";
    SetBody(text);
    CSearchOperation operation = Operation();
    for (const int32_t direction : {0, 1}) {
        if (direction == 1) static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(2 * kHits));
        ASSERT_EQ(operation.SelectStringAll(u"a", direction, 0, false), search_code::kDone);
        EXPECT_EQ(result.replaceCount, kHits);
        EXPECT_EQ(result.start, direction == 0 ? 2 * (kHits - 1) : 0);
        const CEditRange& ranges = root.GetRanges();
        // The second round must replace the ranges of the first, or the count would be 6000.
        ASSERT_EQ(ranges.GetCount(), kHits);
        for (int32_t i = 0; i < kHits; i += 97) {
            // Going backward the list starts with the last hit: range 0 is hit 2999 at index 5998.
            const int32_t hit = direction == 0 ? i : kHits - 1 - i;
            EXPECT_EQ(ranges.GetItem(i)->GetStartPos().CharIndex, 2 * hit) << direction;
            // A range ends one past its last character, unlike `result.end`, which is the last
            // character itself.
            EXPECT_EQ(ranges.GetItem(i)->GetEndPos().CharIndex, 2 * hit + 1) << direction;
        }
    }
}

TEST_F(SelectAndStyleReplace, SelectStyleAllSelectsEveryRun) {
    SetUnderlinedBody(u"ab cde fg hi", {{3, 3}, {10, 2}});
    EXPECT_EQ(Operation().SelectStyleAll(kUnderlineStyle, 0, 0, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 2);
    EXPECT_EQ(result.style, kUnderlineStyle);
    // As with strings, the run selected last is the one reported, here 10-11.
    EXPECT_EQ(result.start, 10);
    EXPECT_EQ(result.end, 11);
}

}  // namespace
}  // namespace vlk

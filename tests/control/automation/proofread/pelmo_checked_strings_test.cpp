// The findings of the proofreading engine as the engine and the host reach them: captured from
// the focus string under a handle, with their context in code page 932 bytes, their page and
// paragraph, and a span that follows the edits of its text and, once its text is deleted, is
// neither replaced nor given a ruby.

#include <gtest/gtest.h>

#include <string>

#include "control/automation/proofread/pelmo_checked_string_item.h"
#include "control/automation/proofread/pelmo_checked_strings.h"
#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_tracked_ranges.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_range_table.h"
#include "platform/base/exceptions.h"
#include "tests/control/automation/proofread/proofread_fixture.h"
#include "tests/support/shown_store_text.h"

namespace vlk::pelmo_checked_strings_test {
namespace {

using namespace proofread_test;
using testing::Invoke;

// Findings are built in a fixed order: the body text is set, Item with "Start" hands out the first
// paragraph, Focus() sets the span, and Add() captures that span under a handle. The tests then
// look at one finding from two sides: ItemOf() reaches it through dispatch as the host does, and
// Finding() takes the same item straight from the interface's array. Most tests edit the body or
// act through the item, then compare the tracked range with the text. The last test needs no
// document, as it checks the byte trimming alone.
class PelmoCheckedStringsTest : public ProofreadFixture {
protected:
    kelto::CDispatchPart& Strings() {
        kelto::CMacroValue object;
        // The property is read on each call, so after Delete this gives the new collection and not
        // one kept from before.
        Invoke(Proofread(), u"CheckedStrings", kGet, {}, object);
        auto* part = static_cast<kelto::CDispatchPart*>(object.GetObject());
        EXPECT_NE(part, nullptr);
        return *part;
    }
    // The focus string of the current paragraph over [offset, offset + length).
    void Focus(int32_t offset, int32_t length) {
        CPelmoFocusString* focus = Interface().GetFocus();
        ASSERT_NE(focus, nullptr);
        // The offset counts from the start of the current paragraph, not of the body: in the page
        // test Focus(0, 2) covers text that begins at body position 600.
        ASSERT_TRUE(focus->SetOffset(offset));
        ASSERT_TRUE(focus->SetLength(length));
    }
    void Add(int32_t handle, int32_t before, int32_t after) {
        // The two context sizes are bytes of code page 932, so a size of 4 takes two full-width
        // characters or four ASCII ones.
        Call(Strings(), u"Add", {Spec().SetLong(handle), Spec().SetLong(before), Spec().SetLong(after)});
    }
    // The item of the handle; null (and the error taken) when Item refuses it.
    kelto::CDispatchPart* ItemOf(int32_t handle) {
        kelto::CMacroValue result;
        try {
            Invoke(Strings(), u"Item", kMethod, {Spec().SetLong(handle)}, result);
        } catch (const plat::COleException&) {
            // The exception does not say which error it was; the code is read from the control.
            EXPECT_EQ(engine_.Control().TakeLastError(), CIPelmoIf::kIllegalCall);
            return nullptr;
        }
        return static_cast<kelto::CDispatchPart*>(result.GetObject());
    }
    // Dereferences the slot without a test, so it is only for handles known to be filled; ItemOf()
    // is the way to ask about an empty one.
    CPelmoCheckedStringItem& Finding(int32_t handle) { return *Interface().GetCheckedStrings()->Items().GetAt(handle); }
    std::u16string Body() { return test_support::ShownStoreText(*engine_.Body()); }
    // Start over the body with the focus on [offset, offset + length) and the finding added.
    void FlagInFirstParagraph(const std::u16string& body, int32_t offset, int32_t length, int32_t handle = 0) {
        engine_.SetBodyText(body);
        // Start has to follow the new body text, since the focus string belongs to the paragraph
        // handed out here.
        ASSERT_NE(Item(u"Start"), nullptr);
        Focus(offset, length);
        // Four bytes of context on each side: for a span at 2 in "ab誤字cd" the preceding text is
        // two padding spaces and "ab".
        Add(handle, 4, 4);
        ASSERT_NE(Interface().GetCheckedStrings()->Items().GetAt(handle), nullptr);
    }
};

TEST_F(PelmoCheckedStringsTest, AHandleBeyondTheArrayLeavesEmptySlotsThatItemRefuses) {
    engine_.SetBodyText(u"誤字です");
    ASSERT_NE(Item(u"Start"), nullptr);
    Focus(0, 2);
    EXPECT_EQ(Long(Strings(), u"Count"), 0);
    Add(5, 0, 0);
    // Count gives the slots and not the findings: handle 5 in an empty array makes slots 0 to 5,
    // of which only the last is filled.
    EXPECT_EQ(Long(Strings(), u"Count"), 6);
    // 6 is one past the end and -1 lies before the start; both are refused in the same way as the
    // empty slots 0 to 4.
    for (int32_t handle : {0, 1, 2, 3, 4, 6, -1}) EXPECT_EQ(ItemOf(handle), nullptr) << handle;
    ASSERT_NE(ItemOf(5), nullptr);
    // A negative handle, or one past what the array may grow to, adds nothing.
    Add(-1, 0, 0);
    // The limit is exclusive: the handle equal to it is already too large.
    Add(CPelmoItemArray::kHandleLimit, 0, 0);
    EXPECT_EQ(Long(Strings(), u"Count"), 6);
    Call(Strings(), u"RemoveAll");
    EXPECT_EQ(Long(Strings(), u"Count"), 0);
}

TEST_F(PelmoCheckedStringsTest, TheContextIsCountedInCodePage932Bytes) {
    struct Case {
        std::u16string body;
        int32_t offset;
        int32_t length;
        int32_t before;
        int32_t after;
        std::u16string preceding;
        std::u16string following;
    };
    // Worked through for the second row: three bytes before the span take い whole (two bytes) and
    // the second half of あ. Half a character cannot be shown, so a space stands for it and the
    // result is " い".
    const Case cases[] = {
        {u"あい誤字", 2, 2, 4, 6, u"あい", u"      "},    // the paragraph ends: spaces
        {u"あい誤字", 2, 2, 3, 0, u" い", u""},          // a full-width character cut in two
        {u"あい誤字", 2, 2, 5, 0, u" あい", u""},        // before the paragraph: spaces
        {u"x誤字かなy", 1, 2, 1, 3, u"x", u"か "},        // cut in two at the end
        {u"x誤字かなy", 1, 2, 0, 5, u"", u"かなy"},
        {u"ab\u3000cd", 3, 2, 2, 0, u"\u3000", u""},    // an ideographic space is two bytes
        {u"ab\u3000cd", 3, 2, 1, 0, u" ", u""},          // and half of it a space
        {u"ab", 0, 1, 200, 0, std::u16string(127, u' '), u""},  // at most 127 bytes
    };
    for (const Case& c : cases) {
        engine_.SetBodyText(c.body);
        ASSERT_NE(Item(u"Start"), nullptr);
        Focus(c.offset, c.length);
        // Handle 0 is used for each row, so the context must be captured anew on each Add and
        // nothing may remain from the row before.
        Add(0, c.before, c.after);
        kelto::CDispatchPart* item = ItemOf(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Text(*item, u"PrecedingString"), c.preceding) << c.before;
        EXPECT_EQ(Text(*item, u"FollowingString"), c.following) << c.after;
    }
}

TEST_F(PelmoCheckedStringsTest, TheWalksPlaceholderShowsAsASpace) {
    engine_.SetBodyText(u"ab誤字");
    CCode48Item item(engine_.Body());
    // The inserted item takes a position in the walked text, where it appears as U+0015.
    // Everything behind it moves by one, which is why the span below starts at 3 and not at 2.
    ASSERT_GT(item.Insert(0, 0, 0, 0, 0, 0, nullptr, nullptr), 0);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(paragraph, nullptr);
    ASSERT_EQ(Text(*paragraph, u"Strings"), u"\u0015ab誤字");
    Focus(3, 2);
    Add(0, 3, 0);
    // The stored context keeps the placeholder, which counts as one of the three bytes asked for;
    // it turns into a space only when the property is read.
    EXPECT_EQ(Finding(0).GetPreceding(), u"\u0015ab");
    EXPECT_EQ(Text(*ItemOf(0), u"PrecedingString"), u" ab");
}

TEST_F(PelmoCheckedStringsTest, AddingUnderAHandleAgainRefillsTheItemRegisteredOnce) {
    FlagInFirstParagraph(u"abcdef", 1, 1);
    CPelmoCheckedStringItem& item = Finding(0);
    // Counted after the first Add, so registering the item a second time would show as one more.
    const int32_t tracked = Interface().GetTrackedRanges()->GetCount();
    Focus(3, 2);
    Add(0, 1, 1);
    // The item is refilled in place, so a pointer that the host took before the second Add now
    // describes the new span.
    EXPECT_EQ(&Finding(0), &item);
    EXPECT_EQ(item.GetRange().start, 3);
    // The end is exclusive: start 3 and length 2 give 5, which leaves "c" just before the span and
    // "f" just after it.
    EXPECT_EQ(item.GetRange().end, 5);
    EXPECT_EQ(item.GetPreceding(), u"c");
    EXPECT_EQ(item.GetFollowing(), u"f");
    EXPECT_TRUE(item.IsRegistered());
    EXPECT_EQ(Interface().GetTrackedRanges()->GetCount(), tracked);
}

TEST_F(PelmoCheckedStringsTest, TheSpanMovesWithAnEditBeforeItAndCollapsesWhenItsTextIsDeleted) {
    FlagInFirstParagraph(u"ab誤字cd", 2, 2);
    kelto::CDispatchPart& item = *ItemOf(0);
    CTextStore& body = *engine_.Body();
    // Two units go in at position 0, so the span 2..4 moves to 4..6 and keeps its length.
    ASSERT_EQ(body.InsertChars(0, 2, u"xy"), 2);
    EXPECT_EQ(Finding(0).GetRange().start, 4);
    EXPECT_EQ(Finding(0).GetRange().end, 6);
    EXPECT_NE(Long(item, u"Replacability"), 0);

    // The body is now "xyab誤字cd"; taking four units from 3 removes the whole span 4..6 and one
    // unit on either side of it.
    ASSERT_EQ(body.DeleteChars(3, 4), 4);  // "b誤字c"
    EXPECT_EQ(Finding(0).GetRange().start, 3);
    // An end of -1 marks a span whose text is gone, while the start stays at the place of the
    // deletion.
    EXPECT_EQ(Finding(0).GetRange().end, -1);
    // Taken after the deletion, so the comparison at the end covers only the calls that must do
    // nothing.
    const std::u16string before = Body();
    EXPECT_EQ(Long(item, u"Replacability"), 0);
    kelto::CMacroValue executable;
    Invoke(item, u"IsExecutable", kMethod, {Spec().SetShort(3)}, executable);
    // -1 says that the span cannot be tested at all, which differs from 0, the answer for a live
    // span without a ruby.
    EXPECT_EQ(executable.ToLong(), -1);
    Call(item, u"Replace", {Spec().SetWide(u"正")});
    Call(item, u"SetRuby", {Spec().SetWide(u"せい")});
    kelto::CMacroValue ignored;
    // The put raises no error on a collapsed span; that it had no effect can only be seen by
    // reading the property back.
    Invoke(item, u"Highlight", kPut, {Spec().SetBool(1)}, ignored);
    EXPECT_EQ(Long(item, u"Highlight"), 0);
    EXPECT_EQ(Body(), before);
}

TEST_F(PelmoCheckedStringsTest, AReplacedItemTakesTheNewTextAndIsRedrawnOnce) {
    FlagInFirstParagraph(u"ab誤字cd", 2, 2);
    kelto::CDispatchPart& item = *ItemOf(0);
    EXPECT_NE(Long(item, u"Replacability"), 0);
    Call(item, u"Replace", {Spec().SetWide(u"正しい字")});
    EXPECT_EQ(Body(), u"ab正しい字cd");
    CPelmoCheckedStringItem& finding = Finding(0);
    EXPECT_EQ(finding.GetRange().start, 2);
    // The range follows the new string: start 2 plus four units gives 6.
    EXPECT_EQ(finding.GetRange().end, 6);
    // Replacing without a highlight only marks the item; the mark stays until Redraw on the
    // collection clears it.
    EXPECT_TRUE(finding.NeedsRedraw());
    Call(Strings(), u"Redraw");
    EXPECT_FALSE(finding.NeedsRedraw());

    // Highlighted, the replacement keeps the highlight and puts the caret at the span's end.
    kelto::CMacroValue ignored;
    Invoke(item, u"Highlight", kPut, {Spec().SetBool(1)}, ignored);
    ASSERT_NE(Long(item, u"Highlight"), 0);
    Call(item, u"Replace", {Spec().SetWide(u"正字")});
    EXPECT_EQ(Body(), u"ab正字cd");
    EXPECT_NE(Long(item, u"Highlight"), 0);
    // With the highlight on, the replacement leaves no redraw waiting, unlike the first one above.
    EXPECT_FALSE(finding.NeedsRedraw());
    // Start 2 plus the two units of the new text.
    EXPECT_EQ(GetEditRoot(engine_.Control())->GetCaret().GetPosition().CharIndex, 4);
    Invoke(item, u"Highlight", kPut, {Spec().SetBool(0)}, ignored);
    EXPECT_EQ(Long(item, u"Highlight"), 0);
}

TEST_F(PelmoCheckedStringsTest, JumpPutsTheCaretOnTheSpanAndARubyGoesOverIt) {
    FlagInFirstParagraph(u"ab誤字cd", 2, 2);
    kelto::CDispatchPart& item = *ItemOf(0);
    Call(item, u"Jump", {Spec().SetLong(0), Spec().SetLong(0), Spec().SetLong(10), Spec().SetLong(10)});
    // Jump turns the highlight on by itself; no put of the property came before it.
    EXPECT_NE(Long(item, u"Highlight"), 0);
    // The caret goes to the start of the span here, whereas a highlighted Replace leaves it at the
    // end.
    EXPECT_EQ(GetEditRoot(engine_.Control())->GetCaret().GetPosition().CharIndex, 2);
    kelto::CMacroValue executable;
    Invoke(item, u"IsExecutable", kMethod, {Spec().SetShort(3)}, executable);
    // Type 3 asks about a ruby: 0 while the span has none, nonzero once SetRuby has put one there.
    EXPECT_EQ(executable.ToLong(), 0);
    Call(item, u"SetRuby", {Spec().SetWide(u"ごじ")});
    Invoke(item, u"IsExecutable", kMethod, {Spec().SetShort(3)}, executable);
    EXPECT_NE(executable.ToLong(), 0);
}

TEST_F(PelmoCheckedStringsTest, PageAndParagraphOfTheSpanStartAndItsArea) {
    std::u16string body;
    // Each paragraph is five units with its line end, so the last one, index 120, begins at body
    // position 600.
    for (int i = 0; i < 120; ++i) body += u"line\n";
    body += u"誤字";
    engine_.SetBodyText(body);
    ASSERT_NE(Item(u"Start"), nullptr);
    Focus(1, 2);
    Add(0, 0, 0);
    while (Interface().GetParagraph()->GetText() != u"誤字") ASSERT_NE(Item(u"Next"), nullptr);
    // The focus now belongs to the last paragraph, so offset 0 is its first unit.
    Focus(0, 2);
    Add(1, 0, 0);
    kelto::CDispatchPart& first = *ItemOf(0);
    kelto::CDispatchPart& last = *ItemOf(1);
    EXPECT_EQ(Long(first, u"TargetNo"), 0);
    // Page and line numbers as the host reads them count from 1, while the cursor and GetPageOf
    // count from 0.
    EXPECT_EQ(Long(first, u"PageNo"), 1);
    EXPECT_EQ(Long(first, u"LineNo"), 1);
    CParaCursor& cursor = GetEditRoot(engine_.Control())->GetCaret().GetCursor();
    ASSERT_GE(cursor.FirstParaOfPage(1), 1) << "the body fills more than one page";
    // The page is asked from the layout and not written as a number, so the test does not depend
    // on how many lines fit on a page.
    const int32_t page = Interface().GetPageOf(0, Finding(1).GetRange().start);
    EXPECT_GT(page, 0);
    EXPECT_EQ(Long(last, u"PageNo"), page + 1);
    EXPECT_EQ(Long(last, u"LineNo"), 120 - cursor.FirstParaOfPage(page) + 1);
}

TEST_F(PelmoCheckedStringsTest, ItemsTheHostKeepsPastDeleteActOnNothing) {
    FlagInFirstParagraph(u"ab誤字cd", 2, 2);
    kelto::CMacroValue strings;
    Invoke(Proofread(), u"CheckedStrings", kGet, {}, strings);
    // Held in ComPtr as a host would hold them, so both objects outlive the Delete below.
    const plat::ComPtr<kelto::CDispatchPart> collection(static_cast<kelto::CDispatchPart*>(strings.GetObject()));
    const plat::ComPtr<kelto::CDispatchPart> item(ItemOf(0));
    CTextRangeTable& table = *GetDocumentModel(engine_.Control())->GetRangeTable(0);
    // The two low bits of the table's behaviour are set while the interface is there and cleared
    // by Delete; the mask leaves the other bits out of the test.
    EXPECT_EQ(table.GetBehaviour() & 3u, 3u);
    Call(Proofread(), u"Delete");
    EXPECT_EQ(table.GetBehaviour() & 3u, 0u);

    EXPECT_EQ(Long(*collection, u"Count"), 0);
    EXPECT_EQ(Long(*item, u"Replacability"), 0);
    // 0 stands for no page, as real page numbers begin at 1.
    EXPECT_EQ(Long(*item, u"PageNo"), 0);
    // The context was captured by Add, so it can still be read although the item no longer acts on
    // the document.
    EXPECT_EQ(Text(*item, u"PrecedingString"), u"  ab");
    Call(*item, u"Replace", {Spec().SetWide(u"x")});
    EXPECT_EQ(Body(), u"ab誤字cd");
    ASSERT_EQ(engine_.Body()->InsertChars(0, 1, u"z"), 1);  // no longer tracked: nothing dangles
    // A collection let go of adds nothing; the interface makes a new one.
    Call(*collection, u"Add", {Spec().SetLong(0)});
    EXPECT_EQ(Long(*collection, u"Count"), 0);
    // The old collection is still held here, so its address cannot have been reused and a
    // different address means a different object.
    EXPECT_NE(&Strings(), collection.Get());
}

TEST_F(PelmoCheckedStringsTest, FindingsMayOutliveTheInterface) {
    FlagInFirstParagraph(u"ab誤字cd", 2, 2);
    const plat::ComPtr<kelto::CDispatchPart> item(ItemOf(0));
    const plat::ComPtr<kelto::CDispatchPart> collection(&Strings());
    // Unlike the test before, nothing calls Delete first: the findings are let go of by the
    // destruction of the document object, while the engine and its body live on.
    document_.reset();  // the document object and its interface go
    EXPECT_EQ(Long(*collection, u"Count"), 0);
    EXPECT_EQ(Long(*item, u"LineNo"), 0);
    Call(*item, u"SetRuby", {Spec().SetWide(u"ごじ")});
    // The deletion runs across the old span 2..4, so a range still registered for the finding
    // would be touched by it.
    ASSERT_EQ(engine_.Body()->DeleteChars(0, 4), 4);
    EXPECT_EQ(Body(), u"cd");
}

TEST_F(PelmoCheckedStringsTest, TheFocusStringsSpanIsTrackedFromItsMaking) {
    engine_.SetBodyText(u"abcd");
    ASSERT_NE(Item(u"Start"), nullptr);
    ASSERT_NE(Interface().GetFocus(), nullptr);
    // One range before any finding is added: that of the focus string.
    EXPECT_EQ(Interface().GetTrackedRanges()->GetCount(), 1);
    FlagInFirstParagraph(u"abcd", 1, 1);
    // Starting over does not add a second range for the focus string, so the finding accounts for
    // the only increase.
    EXPECT_EQ(Interface().GetTrackedRanges()->GetCount(), 2);
}

TEST(PelmoCheckedStringsTrimTest, KeepsWholeCharactersAndSpacesForHalvesCut) {
    struct Case {
        std::u16string text;
        int32_t n;
        bool fromStart;
        std::u16string kept;
    };
    // Traced for four bytes of "あいう" from the start: two characters of two bytes each fit exactly.
    // With three bytes い is cut, and a space takes the place of its half. A size beyond the text
    // adds no padding, and a negative one keeps nothing. The last row shows a surrogate pair, two
    // UTF-16 units, counted as a single "?".
    const Case cases[] = {
        {u"abc", 2, true, u"ab"},
        {u"abc", 2, false, u"bc"},
        {u"あいう", 4, true, u"あい"},
        {u"あいう", 3, true, u"あ "},
        {u"あいう", 3, false, u" う"},
        {u"aあ", 2, true, u"a "},
        {u"aあ", 2, false, u"あ"},
        {u"ab", 5, true, u"ab"},
        {u"ab", -1, true, u""},
        {u"\U0001F600x", 2, false, u"?x"},  // no code page 932 form
    };
    for (const Case& c : cases) {
        // The size and the direction are printed without a gap, so "21" in a failure means two
        // bytes from the start.
        EXPECT_EQ(CPelmoCheckedStrings::TrimByBytes(c.text, c.n, c.fromStart), c.kept) << c.n << c.fromStart;
    }
}

}  // namespace
}  // namespace vlk::pelmo_checked_strings_test

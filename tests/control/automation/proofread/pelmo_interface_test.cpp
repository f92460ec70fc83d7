// The proofreading interface as a host reaches it through IDocument.Proofread: the paragraphs
// Item hands out over a body text, their Connection, the history and the members' edge values.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/code48_item.h"
#include "platform/base/exceptions.h"
#include "tests/control/automation/proofread/proofread_fixture.h"

namespace vlk::pelmo_interface_test {
namespace {

using namespace proofread_test;
using testing::Invoke;

using PelmoInterfaceTest = ProofreadFixture;

// Comparing addresses shows that state such as the history and the mode, set through one fetch of
// the interface, is what the next fetch sees.
TEST_F(PelmoInterfaceTest, TheDocumentKeepsOneInterfaceAndHandsOutNewReferences) {
    kelto::CDispatchPart& first = Proofread();
    EXPECT_EQ(&Proofread(), &first);
}

// In "ab\rc" the units stand at a 0, b 1, CR 2 and c 3. The range ends at 2 and so leaves the CR
// out, while the next paragraph starts at 3, one past it. The object Start returned is filled
// again by Next, so the tests go on reading their first pointer instead of the one Next returns.
TEST_F(PelmoInterfaceTest, ACarriageReturnEndsTheLogicalParagraphAndNextStartsAfterIt) {
    engine_.SetBodyText(u"ab\rc");
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"ab");
    EXPECT_EQ(Long(*paragraph, u"Length"), 2);
    EXPECT_EQ(Long(*paragraph, u"Connection"), 3);  // begins (Start) and ends (the CR)
    EXPECT_EQ(Interface().GetParagraph()->GetRange().end, 2);

    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"c");
    EXPECT_EQ(Interface().GetParagraph()->DocStartOf(0), 3);
    EXPECT_EQ(Long(*paragraph, u"Connection") & 1, 1);  // the one before ended its paragraph
    // This fails only when the targets are all finished while IsEndOfRange still reads 0; the line
    // after it then demands a non-zero value outright.
    EXPECT_FALSE(Interface().GetTargets()->IsAllFinished() && Long(Proofread(), u"IsEndOfRange") == 0);
    EXPECT_NE(Long(Proofread(), u"IsEndOfRange"), 0);

    // Past the end every Next gives an empty paragraph, and still records it.
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(Long(*paragraph, u"Length"), 0);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"");
    EXPECT_EQ(Interface().GetHistory()->GetCount(), 3);
}

// Each unit is replaced by exactly one unit, so an index into Strings still matches the offset in
// the body: the seven units of the second case give the seven of "a b-c d". The second and fourth
// bodies hold no break at all and still expect 3, so the end of the text counts as the end of the
// logical paragraph.
TEST_F(PelmoInterfaceTest, ParagraphBreaksAndSubstitutedUnits) {
    struct Case {
        std::u16string body;
        std::u16string first;
        int32_t connection;  // of the first paragraph with ExtendedMode 1
    };
    const Case cases[] = {
        {u"ab\ncd", u"ab", 1},                    // a line feed ends it without bit 1
        {u"a\tb\u00ADc\u00E9d", u"a b-c d", 3},   // tab and 0xE9 as spaces, 0xAD as a hyphen-minus
        {u"x\u000Cy", u"x", 1},                   // a page break ends it without bit 1
        {u"p\u0001q", u"p\u3000q", 3},           // another control unit stands as an ideographic space
    };
    for (const Case& c : cases) {
        engine_.SetBodyText(c.body);
        SetExtendedMode(1);
        kelto::CDispatchPart* paragraph = Item(u"Start");
        ASSERT_NE(paragraph, nullptr);
        EXPECT_EQ(Text(*paragraph, u"Strings"), c.first);
        EXPECT_EQ(Long(*paragraph, u"Connection"), c.connection);
    }
}

// The CR and LF that would otherwise end the paragraph are skipped here and leave nothing in
// Strings, while the item shows as the single unit 0x15. Strings is therefore shorter than the
// range it covers, and an index into it is no longer a plain offset from the paragraph's start.
TEST_F(PelmoInterfaceTest, AfterAnItemOfType48OnlyAPageOrColumnBreakEndsTheParagraph) {
    engine_.SetBodyText(u"a\r\nb\u000Cc");
    CCode48Item item(engine_.Body());
    const int32_t length = item.Insert(0, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_GT(length, 0);
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"\u0015ab");
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"c");
}

// The two item bodies hold zero units, so their length of 5 is passed explicitly; built from the
// literal alone, the string would stop at the first zero and keep only two units.
TEST_F(PelmoInterfaceTest, DamagedItemsAndEndMarksFailTheWalkWithoutReadingPastTheText) {
    // An end mark needs five units, an item its stored length: cut short, the walk gives nothing.
    const std::u16string bodies[] = {
        u"ab\u001Ec",
        std::u16string(u"a\u001C\u0000\u00FF\u0000", 5),  // an item longer than the text
        std::u16string(u"a\u001C\u0000\u0002\u0000", 5),  // an item shorter than its header
    };
    for (const std::u16string& body : bodies) {
        engine_.SetBodyText(body);
        // The body's size, 4 or 5, only labels a failure. The walk must report the damage by
        // returning null and leaving the paragraph incomplete, not by handing out the part before
        // it.
        EXPECT_EQ(Item(u"Start"), nullptr) << body.size();
        EXPECT_EQ(Interface().GetParagraph()->IsComplete(), false);
    }
}

// The units of "cde" stand at 3 to 5 and the caret is put at 5, so the focus offset is 5 - 3 = 2.
// The history holds one entry because "ab", which lies before the caret's paragraph, is passed
// over without being recorded.
TEST_F(PelmoInterfaceTest, CursorStartsAtTheParagraphOfTheCaretWithTheFocusThere) {
    engine_.SetBodyText(u"ab\ncde\nf");
    SetExtendedMode(1);
    ASSERT_EQ(GetEditRoot(engine_.Control())->GetCaret().MoveToCharIndexQuiet(5), 1);
    kelto::CDispatchPart* paragraph = Item(u"Cursor");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"cde");
    EXPECT_EQ(Long(*paragraph, u"Connection") & 1, 1);
    EXPECT_EQ(Interface().GetParagraph()->GetFocus()->GetOffsetValue(), 2);
    EXPECT_EQ(Interface().GetHistory()->GetCount(), 1);
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"f");
}

// With ExtendedMode 1 the same "ab" before a line feed gives Connection 1; here bit 1 is set as
// well, whatever ended the paragraph. A change to how breaks are flagged must keep the two modes
// apart.
TEST_F(PelmoInterfaceTest, ExtendedModeZeroFlagsEveryParagraphAsWholeAndLogicalStart) {
    engine_.SetBodyText(u"ab\ncd");
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Long(*paragraph, u"Connection"), 3);
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(Long(*paragraph, u"Connection"), 3);
    EXPECT_TRUE(Interface().GetHistory()->GetEntry(0)->logicalStart);
    EXPECT_TRUE(Interface().GetHistory()->GetEntry(1)->logicalStart);
}

// Other values are not clamped to 1, nor do they leave the old setting: 5 comes right after 1 and
// must read back as 0. A host that passes the automation True, which is -1, therefore gets mode 0.
TEST_F(PelmoInterfaceTest, ExtendedModeStoresOnlyZeroOrOne) {
    for (const auto& [put, read] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {5, 0}, {-1, 0}, {0, 0}}) {
        SetExtendedMode(put);
        EXPECT_EQ(Long(Proofread(), u"ExtendedMode"), read) << put;
    }
}

// The body has three paragraphs, so the null results come from the missing Start and not from an
// empty text. Start or Cursor has to record a first paragraph before these keywords can work.
TEST_F(PelmoInterfaceTest, NextAndCurrentNeedAHistory) {
    engine_.SetBodyText(u"ab\rcd\ref");
    EXPECT_EQ(Item(u"Next"), nullptr);
    EXPECT_EQ(Item(u"Current"), nullptr);
    EXPECT_EQ(Item(u"LogicalStart"), nullptr);
    EXPECT_EQ(Item(u"NoSuchKeyword"), nullptr);
    EXPECT_EQ(Item(u"start"), nullptr);  // keywords are compared as written
}

TEST_F(PelmoInterfaceTest, CurrentShowsARecordedParagraphAndRefusesAnOffsetPastTheHistory) {
    engine_.SetBodyText(u"ab\rcd\ref");
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(Item(u"Next"), nullptr);
    ASSERT_NE(Item(u"Next"), nullptr);
    CPelmoHistory& history = *Interface().GetHistory();
    ASSERT_EQ(history.GetCount(), 3);

    // The offset counts back from the newest entry: with three entries, 2 gives index 3 - 1 - 2 =
    // 0, which is "ab". An offset of 3 would give -1 and an offset of -1 would give 3, both
    // outside the history, so they return null and leave the current index alone.
    ASSERT_NE(Item(u"Current", {Spec().SetBool(0), Spec().SetLong(2)}), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"ab");
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    for (int32_t offset : {3, -1}) {
        EXPECT_EQ(Item(u"Current", {Spec().SetBool(0), Spec().SetLong(offset)}), nullptr) << offset;
        EXPECT_EQ(history.GetCurrentIndex(), 0) << offset;
    }
    EXPECT_EQ(history.GetCount(), 3);  // Current records nothing

    // The focus string stays while the same entry is shown again, and goes with another.
    CPelmoFocusString& focus = *Interface().GetParagraph()->GetFocus();
    // Offset 2 names entry 0 again, which is already shown, so the focus keeps its 1. Offset 1
    // names entry 1, and the change of entry sets the focus back to 0.
    ASSERT_TRUE(focus.SetOffset(1));
    ASSERT_NE(Item(u"Current", {Spec().SetBool(0), Spec().SetLong(2)}), nullptr);
    EXPECT_EQ(focus.GetOffsetValue(), 1);
    ASSERT_NE(Item(u"Current", {Spec().SetBool(0), Spec().SetLong(1)}), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"cd");
    EXPECT_EQ(focus.GetOffsetValue(), 0);
}

// Going back drops the entries after the marked one, so the count falls from 3 to 2. The targets
// have to move back together with the history; otherwise the following Next would find the walk at
// its end and not give "ef" a second time.
TEST_F(PelmoInterfaceTest, LogicalStartGoesBackToTheMarkedEntryAndWalksOnFromThere) {
    engine_.SetBodyText(u"ab\rcd\ref");
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(Item(u"Next"), nullptr);
    ASSERT_NE(Item(u"Next"), nullptr);
    kelto::CMacroValue ignored;
    Invoke(Proofread(), u"SetLogicalStartPosition", kMethod, {Spec().SetLong(1)}, ignored);  // "cd"
    ASSERT_NE(Item(u"LogicalStart"), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"cd");
    EXPECT_EQ(Interface().GetHistory()->GetCount(), 2);
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"ef");
}

// A negative offset is taken as 0, so -3 marks the newest entry, unlike Current, which refuses -1.
// With two entries an offset of 2 would give index -1; that throws and also leaves kIllegalCall as
// the control's last error. With ExtendedMode 1 the entry recorded by Start carries no mark of its
// own.
TEST_F(PelmoInterfaceTest, SetLogicalStartPositionCountsFromTheNewestAndRefusesBeyondTheHistory) {
    engine_.SetBodyText(u"ab\rcd");
    SetExtendedMode(1);
    ASSERT_NE(Item(u"Start"), nullptr);
    ASSERT_NE(Item(u"Next"), nullptr);
    CPelmoHistory& history = *Interface().GetHistory();
    kelto::CMacroValue ignored;
    Invoke(Proofread(), u"SetLogicalStartPosition", kMethod, {Spec().SetLong(-3)}, ignored);
    EXPECT_TRUE(history.GetNewest()->logicalStart);
    EXPECT_FALSE(history.GetEntry(0)->logicalStart);
    EXPECT_THROW(Invoke(Proofread(), u"SetLogicalStartPosition", kMethod, {Spec().SetLong(2)}, ignored),
                 plat::COleException);
    EXPECT_EQ(engine_.Control().TakeLastError(), CIPelmoIf::kIllegalCall);
}

// Three states are told apart: 0 while no targets are built, 10 once they are built but nothing is
// walked, and 100 when the single paragraph has used up the only target.
TEST_F(PelmoInterfaceTest, ProgressCountsTheUnitsOfTheTargetsWalked) {
    engine_.SetBodyText(u"abcdefghi");  // one target 0..9
    EXPECT_EQ(Long(Proofread(), u"Progress"), 0);
    ASSERT_TRUE(Interface().BuildTargets());
    EXPECT_EQ(Long(Proofread(), u"Progress"), 10);
    ASSERT_NE(Item(u"Start"), nullptr);
    EXPECT_EQ(Long(Proofread(), u"Progress"), 100);
}

// ExtendedMode is set to 1 first so that the 0 read afterwards proves a reset. The edit comes
// after Delete because a change of the text is what would reach a history still registered with
// the range table.
TEST_F(PelmoInterfaceTest, DeleteReturnsTheInterfaceToIdle) {
    engine_.SetBodyText(u"ab\rcd");
    SetExtendedMode(1);
    ASSERT_NE(Item(u"Start"), nullptr);
    kelto::CMacroValue ignored;
    Invoke(Proofread(), u"Delete", kMethod, {}, ignored);
    EXPECT_EQ(Long(Proofread(), u"ExtendedMode"), 0);
    EXPECT_EQ(Item(u"Next"), nullptr);
    EXPECT_EQ(Long(Proofread(), u"Progress"), 0);
    // The range table no longer reports to the history that went.
    ASSERT_EQ(engine_.Body()->InsertChars(0, 1, u"x"), 1);
    ASSERT_NE(Item(u"Start"), nullptr);
}

// The engine goes first and the document last, so the interface is called, and then the document
// released, with no engine behind them. Both keywords must return null in that state.
TEST_F(PelmoInterfaceTest, TheInterfaceMayOutliveTheDocumentEngine) {
    engine_.SetBodyText(u"ab\ncd");
    ASSERT_NE(Item(u"Start"), nullptr);
    engine_.Control().DestroyEngine();
    EXPECT_EQ(Item(u"Start"), nullptr);
    EXPECT_EQ(Item(u"Next"), nullptr);
    document_.reset();
}

// The entries start as 0..2 and 3..5. Inserting two units at 2, the end of the first, takes them
// into it, giving 0..4 and moving the second to 5..7, which still reads "cd". Deleting 5..8 then
// leaves the second empty at 5..5 and does not touch the first.
TEST_F(PelmoInterfaceTest, RecordedParagraphsFollowTheEditsOfTheirText) {
    engine_.SetBodyText(u"ab\rcd\ref");
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(Item(u"Next"), nullptr);
    CTextStore* body = engine_.Body();
    ASSERT_EQ(body->InsertChars(0, 2, u"xy"), 2);
    ASSERT_NE(Item(u"Current", {Spec().SetBool(0), Spec().SetLong(0)}), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"cd");
    // Deleting "cd" and its CR collapses the entry where the text was.
    ASSERT_EQ(body->DeleteChars(5, 3), 3);
    const CPelmoHistoryEntry& newest = *Interface().GetHistory()->GetNewest();
    EXPECT_EQ(newest.range.start, 5);
    EXPECT_EQ(newest.range.end, 5);
    // An insertion at a recorded start widens the entry unless the range table moves starts.
    EXPECT_EQ(Interface().GetHistory()->GetEntry(0)->range.start, 0);
    EXPECT_EQ(Interface().GetHistory()->GetEntry(0)->range.end, 4);
}

TEST_F(PelmoInterfaceTest, TheFocusStringStaysInsideItsParagraph) {
    engine_.SetBodyText(u"abcd\ref");
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(paragraph, nullptr);
    kelto::CMacroValue object;
    Invoke(*paragraph, u"Focus", kGet, {}, object);
    auto* focusPart = static_cast<kelto::CDispatchPart*>(object.GetObject());
    ASSERT_NE(focusPart, nullptr);
    CPelmoFocusString& focus = *Interface().GetParagraph()->GetFocus();
    kelto::CMacroValue ignored;
    const auto put = [&](const char16_t* member, Spec value) { Invoke(*focusPart, member, kPut, {std::move(value)}, ignored); };

    // Offset may stand at the paragraph's end; Length must then be 0.
    put(u"Offset", Spec().SetLong(4));
    EXPECT_EQ(Long(*focusPart, u"Offset"), 4);
    // The span has to fit the paragraph as a whole: offset 4 plus length 1 is 5, past the four
    // units of "abcd". A refused put throws and keeps the old value, as the offset checks below
    // show.
    EXPECT_THROW(put(u"Length", Spec().SetLong(1)), plat::COleException);
    EXPECT_EQ(engine_.Control().TakeLastError(), CIPelmoIf::kIllegalCall);
    for (int32_t offset : {5, -1}) {
        EXPECT_THROW(put(u"Offset", Spec().SetLong(offset)), plat::COleException) << offset;
        EXPECT_EQ(Long(*focusPart, u"Offset"), 4) << offset;
    }
    // A highlight of an empty span stays off.
    put(u"Highlight", Spec().SetBool(1));
    EXPECT_EQ(Long(*focusPart, u"Highlight"), 0);

    put(u"Offset", Spec().SetLong(2));
    // Both calls return exactly the number of units asked for. GetPreceding keeps those nearest
    // the focus and pads on the left; GetFollowing pads on the right. With offset 2 and length 1
    // the focus is "c", so only "d" follows, and the "ef" after the CR is not drawn in.
    EXPECT_EQ(focus.GetPreceding(5), u"   ab");
    EXPECT_EQ(focus.GetPreceding(1), u"b");
    put(u"Length", Spec().SetLong(1));
    EXPECT_EQ(focus.GetFollowing(3), u"d  ");
    // Document positions equal the focus offsets here only because this paragraph starts at 0.
    EXPECT_EQ(focus.DocStart(), 2);
    EXPECT_EQ(focus.DocEnd(), 3);
    // The next paragraph resets it.
    ASSERT_NE(Item(u"Next"), nullptr);
    // The focus object fetched for the first paragraph is still the live one after Next, so a host
    // holding it sees the reset values.
    EXPECT_EQ(Long(*focusPart, u"Offset"), 0);
    EXPECT_EQ(Long(*focusPart, u"Length"), 0);
}

// The undo step is stored before Start, so both recorded paragraphs belong to it and a single Undo
// empties the history. Redo must rebuild the full ranges, 0..2 and 3..5, and not just the number
// of entries.
TEST_F(PelmoInterfaceTest, UndoTakesBackTheRecordedParagraphsAndRedoBringsThemBack) {
    engine_.SetBodyText(u"ab\rcd\ref");
    SetExtendedMode(1);
    CUndoJournal& journal = *engine_.Control().GetUndoJournal();
    journal.StoreUndoStep();
    ASSERT_NE(Item(u"Start"), nullptr);
    ASSERT_NE(Item(u"Next"), nullptr);
    CPelmoHistory& history = *Interface().GetHistory();
    ASSERT_EQ(history.GetCount(), 2);

    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(history.GetCount(), 0);
    // The paragraph shown before Next moved on is the position the engine may rewind to.
    EXPECT_EQ(Interface().GetLogicalStart().textId, engine_.Body()->GetId());
    EXPECT_EQ(Interface().GetLogicalStart().position, 0);

    ASSERT_EQ(journal.Redo(), 1);
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetEntry(0)->range.start, 0);
    EXPECT_EQ(history.GetEntry(0)->range.end, 2);
    EXPECT_EQ(history.GetEntry(1)->range.start, 3);
    EXPECT_EQ(history.GetEntry(1)->range.end, 5);
    // And the redo can be taken back again.
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(history.GetCount(), 0);
}

// The step is stored after both paragraphs are recorded, so Undo takes back the deletion but keeps
// the two entries. Deleting 3..5 shrinks the newest entry to 3..3. When the text returns at 3 the
// entry's start must stay there; if it moved along to 5, the entry would remain empty and Current
// could not show "cd".
TEST_F(PelmoInterfaceTest, UndoOfAnEditBringsBackTheEntriesItChanged) {
    engine_.SetBodyText(u"ab\rcd\ref");
    SetExtendedMode(1);
    CUndoJournal& journal = *engine_.Control().GetUndoJournal();
    ASSERT_NE(Item(u"Start"), nullptr);
    ASSERT_NE(Item(u"Next"), nullptr);
    CPelmoHistory& history = *Interface().GetHistory();
    kelto::CMacroValue ignored;
    const int32_t length = engine_.Body()->GetCount();
    journal.StoreUndoStep();
    Invoke(Proofread(), u"SetLogicalStartPosition", kMethod, {Spec().SetLong(0)}, ignored);
    ASSERT_EQ(engine_.Body()->DeleteChars(3, 2), 2);  // "cd", from the newest entry's start
    EXPECT_EQ(history.GetNewest()->range.end, 3);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(engine_.Body()->GetCount(), length);
    ASSERT_EQ(history.GetCount(), 2);
    // The text put back at the entry's start stays inside it: the entry shows "cd" again.
    EXPECT_EQ(history.GetNewest()->range.start, 3);
    kelto::CDispatchPart* paragraph = Item(u"Current", {Spec().SetBool(0), Spec().SetLong(0)});
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"cd");
    EXPECT_TRUE(history.GetNewest()->logicalStart);  // a mark is not taken back
}

}  // namespace
}  // namespace vlk::pelmo_interface_test

/*
 * Checks a document's style sheet: adding, finding, renaming and removing text and page styles,
 * replacing the document page layout, and starting a new document. Most tests use the
 * StyleSheetTest fixture and follow one path: call the sheet, read the result back into local
 * records, then look for side effects in the text stores, the undo count and the modified mark.
 * Header and footer records name their texts only by store id, so many checks follow who owns a
 * store after a call. The Add calls for named styles return 0 on success and a negative code on
 * failure, while the other calls return 1 on success and 0 on failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "control/styles/layout_style_sheet.h"
#include "control/styles/print_setup.h"
#include "control/styles/style_id_allocator.h"
#include "control/styles/style_sheet_printer.h"
#include "platform/print/paper_table.h"
#include "platform/print/print_value_block.h"
#include "platform/util/byte_order.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

using style_test::PageStyle;
using style_test::StyleSheetTest;
using style_test::TextStyle;

// Runs the rows in order on one allocator, so each expected id depends on the ids given before it.
// Reordering or dropping a row changes the results of the later ones.
TEST(StyleIdAllocatorTest, GivesTheRequestedIdOrTheNextFreeOneOfItsPool) {
    CStyleIdAllocator text(CLayoutStyleSheet::kTextStyleIdLimit);
    struct Case {
        uint16_t requested;
        uint16_t given;
    };
    // Trace of the fallbacks: the second 5 gets 1, so the second 65503 gets 2. The second 65530
    // takes 65534 from the top, which leaves 65533 for the request for 65534. 0xFFFF then gets 3,
    // and 0, which is never given as an id, gets 4.
    const Case cases[] = {
        {5, 5},          {5, 1},           // taken: the lowest free id of the lower pool
        {65503, 65503},  {65503, 2},       // the last id of the lower pool
        {65530, 65530},  {65530, 65534},   // taken: the highest free id of the upper pool
        {65534, 65533},  {0xFFFF, 3},      // any id: the lower pool
        {0, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(text.Allocate(c.requested), c.given) << c.requested;
    // Ids 1 to 4 are still taken, so freeing 5 makes it the lowest free id again. Freeing 0, an id
    // that was not handed out, must not bring 0 into the pool: the next call has to give 5.
    text.Free(5);
    text.Free(0);
    EXPECT_EQ(text.Allocate(0xFFFF), 5);

    // The limit given to the constructor decides whether there is an upper pool. With the page
    // limit a second request for 65534 falls to 1, where the text allocator above gave 65533.
    CStyleIdAllocator page(CLayoutStyleSheet::kPageStyleIdLimit);
    EXPECT_EQ(page.Allocate(65534), 65534);
    EXPECT_EQ(page.Allocate(65534), 1);  // one pool: taken gives the lowest
}

// AddPageStyle takes over the stores of the record it is given, even when it fails. After a
// refused add the caller's record no longer names a store and its stores are deleted, so nothing
// is left for the caller to release.
TEST_F(StyleSheetTest, AddingATakenPageStyleNameFailsAndReleasesTheRecordsStores) {
    CPageLayoutStyle first = PageStyle(Stores(), 1000);
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddPageStyle(first, u"表紙", &id, CLayoutStyleSheet::kAnyStyleId), 0);

    CPageLayoutStyle second = PageStyle(Stores(), 2000);
    // The ids are saved before the call because the failed add overwrites them with -1 in the
    // record, and they are needed afterwards to ask whether the stores still exist.
    const auto stores = style_test::StoreIdsOf(second);
    EXPECT_EQ(Sheet().AddPageStyle(second, u"表紙", &id, CLayoutStyleSheet::kAnyStyleId), -1);
    for (size_t area = 0; area < stores.size(); ++area) {
        EXPECT_FALSE(StoreExists(stores[area])) << area;
        EXPECT_EQ(second.HeaderFooter[area].StoreId, -1);
    }
    EXPECT_EQ(Sheet().GetPageStyleCount(), 1u);
    // The first style keeps its stores, and the document reaches them through it.
    int16_t kept[CLayoutStyleSheet::kDecorationAreas];
    // The lookup works only if the failed add left id naming the first style, the only one in the
    // sheet.
    ASSERT_EQ(Sheet().GetPageStyleStoreIds(id, kept), 1);
    EXPECT_TRUE(StoreExists(kept[4]));
    EXPECT_EQ(Sheet().GetDecorationStoreId(id, 4), kept[4]);
}

// Follows two text styles through each kind of lookup and through renaming. The add calls show
// both ways of choosing an id: 9 is free and is given as asked, and kAnyStyleId gives the lowest
// free id, 1.
TEST_F(StyleSheetTest, StylesAreFoundByIdNameAndPositionAndRenamedOnlyToFreeNames) {
    uint16_t a = 0;
    uint16_t b = 0;
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(100), u"本文", &a, 9), 0);
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(200), u"見出し", &b, CLayoutStyleSheet::kAnyStyleId), 0);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 1);
    // The name alone causes the refusal, since id 3 is free. A null id pointer is accepted when
    // the caller does not need the id.
    EXPECT_EQ(Sheet().AddTextStyle(TextStyle(300), u"本文", nullptr, 3), -1);

    CTextLayoutStyle record{};
    std::u16string name;
    uint16_t id = 0;
    // Positions start at 0 and follow the order of adding, not the ids: the style with id 1 comes
    // second, after the one with id 9. Position 2 is past the end and gives 0.
    ASSERT_EQ(Sheet().GetTextStyleAt(1, &id, &record, &name), 1);
    EXPECT_EQ(id, b);
    EXPECT_EQ(name, u"見出し");
    EXPECT_EQ(record.IndentHead, 200);
    ASSERT_EQ(Sheet().GetTextStyleByName(u"本文", &id, &record), 1);
    EXPECT_EQ(id, a);
    EXPECT_EQ(Sheet().GetTextStyleAt(2, &id, &record, &name), 0);

    // A null record means that only the name is to change. The name belongs to the other style, so
    // the call fails with 0.
    EXPECT_EQ(Sheet().ModifyTextStyle(a, nullptr, u"見出し", 0), 0);
    // A name of 33 characters is too long for both calls, but they report it differently: 0 from a
    // modify, -2 from an add. The -2 tells a bad name from a taken one, which gives -1.
    EXPECT_EQ(Sheet().ModifyTextStyle(a, nullptr, std::u16string(33, u'x'), 0), 0);
    EXPECT_EQ(Sheet().AddTextStyle(TextStyle(1), std::u16string(33, u'x'), nullptr, 0), -2);
    // The record is a local copy filled by the lookup by name, so this assignment reaches the
    // sheet only through the modify call below, which changes values and name together and leaves
    // the id as it was.
    record.IndentHead = 400;
    EXPECT_EQ(Sheet().ModifyTextStyleByName(u"本文", &record, u"段落"), 1);
    ASSERT_EQ(Sheet().GetTextStyleById(a, &record, &name), 1);
    EXPECT_EQ(name, u"段落");
    EXPECT_EQ(record.IndentHead, 400);
    EXPECT_EQ(Sheet().ModifyTextStyle(77, &record, std::nullopt, 0), 0);
}

// The copy into a new style leaves ParenOverlap out: the style holds it unset, so a save writes
// nothing for it, whatever the given record held.
TEST_F(StyleSheetTest, ANewTextStyleLeavesParenOverlapUnset) {
    // 0xFF is the value that stands for unset, so the last pass shows that an unset input stays
    // unset, and the other two that a set input is dropped.
    for (const uint8_t given : {uint8_t{0}, uint8_t{1}, uint8_t{0xFF}}) {
        CTextLayoutStyle record = TextStyle(100);
        record.ParenOverlap = given;
        uint16_t id = 0;
        // Adding a taken name would fail, so each pass needs its own: 0, 1 and 255 give "s0", "s1"
        // and "s5".
        const std::u16string name = u"s" + std::u16string(1, static_cast<char16_t>(u'0' + given % 10));
        ASSERT_EQ(Sheet().AddTextStyle(record, name, &id, CLayoutStyleSheet::kAnyStyleId), 0);
        EXPECT_EQ(Sheet().FindTextStyleRecord(id)->ParenOverlap, 0xFF) << int{given};
    }
}

// Builds one style of each sort, listed, unlisted and ranked, and removes them in three ways. The
// counters have to reach 0 together with the last style, or a later add would start from stale
// numbers.
TEST_F(StyleSheetTest, RemovingTheLastTextStyleDropsTheListAndItsCounters) {
    CTextLayoutStyle footnote = TextStyle(0);
    footnote.Kind = CTextLayoutStyle::kUnlistedStyle;
    uint16_t listed = 0;
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(0), u"a", &listed, 7), 0);
    ASSERT_EQ(Sheet().AddTextStyle(footnote, u"b", nullptr, 8), 0);
    ASSERT_EQ(Sheet().AddBuiltinTextStyle(2, nullptr, nullptr, nullptr), 1);
    // Three styles exist, but the unlisted one is left out of both counters and the ranked one has
    // a counter of its own, so each counter is 1.
    EXPECT_EQ(Sheet().GetListedStyleCount(), 1u);
    EXPECT_EQ(Sheet().GetListedRankedStyleCount(), 1u);

    uint16_t id = 0;
    std::u16string name;
    // Position 1 is the ranked style although "b" was added before it, because an unlisted style
    // takes no position. The name returned is the display name with brackets.
    ASSERT_EQ(Sheet().GetListedTextStyle(1, &id, nullptr, &name), 1);
    EXPECT_EQ(id, CLayoutStyleSheet::IdOfRank(2));
    EXPECT_EQ(name, u"<ランク２>");
    EXPECT_EQ(Sheet().GetListedTextStyle(2, &id, nullptr, &name), 0);

    EXPECT_EQ(Sheet().RemoveTextStyleByName(u"a"), 1);
    EXPECT_EQ(Sheet().RemoveTextStyle(8), 1);
    EXPECT_EQ(Sheet().RemoveTextStyle(CLayoutStyleSheet::IdOfRank(2)), 1);
    // Removing an id a second time finds nothing and returns 0. By now the sheet is empty, so this
    // also covers a removal without any style.
    EXPECT_EQ(Sheet().RemoveTextStyle(8), 0);
    EXPECT_EQ(Sheet().GetTextStyleCount(), 0u);
    EXPECT_EQ(Sheet().GetListedStyleCount(), 0u);
    EXPECT_EQ(Sheet().GetListedRankedStyleCount(), 0u);
    // The ids start afresh.
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(0), u"c", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    EXPECT_EQ(id, 1);
}

// A ranked style has two names: the sheet stores the pseudo name, and the calls that hand a name
// out to the caller translate it into the display name. Code that compares stored names must
// therefore use RankPseudoName.
TEST_F(StyleSheetTest, RankedStylesKeepPseudoNamesButShowTheirDisplayNames) {
    const int32_t stepsBefore = Journal().GetUndoCount();
    uint16_t id = 0;
    std::u16string name;
    ASSERT_EQ(Sheet().AddBuiltinTextStyle(1, nullptr, &id, &name), 1);
    EXPECT_EQ(id, 65533);
    EXPECT_EQ(name, u"<ランク１>");
    ASSERT_EQ(Sheet().GetTextStyleById(65533, nullptr, &name), 1);
    EXPECT_EQ(name, u"<ランク１>");
    // FindTextStyleRecordAndName is the way to see the stored name, as it points at the string
    // itself where GetTextStyleById gives the translated one.
    const std::u16string* stored = nullptr;
    ASSERT_NE(Sheet().FindTextStyleRecordAndName(65533, &stored), nullptr);
    EXPECT_EQ(*stored, CLayoutStyleSheet::RankPseudoName(1));
    // Made without an undo step and without marking the document.
    EXPECT_EQ(Journal().GetUndoCount(), stepsBefore);
    EXPECT_FALSE(document->control.IsModified());

    CTextLayoutStyle record{};
    // Asking for a rank that already exists succeeds and fills in its record, but adds no second
    // style, so the count stays 1. Rank 0 is outside the range and returns 0.
    ASSERT_EQ(Sheet().AddBuiltinTextStyle(1, &record, &id, nullptr), 1);
    EXPECT_EQ(Sheet().GetTextStyleCount(), 1u);
    EXPECT_EQ(record.IndentMode, 0);
    EXPECT_EQ(record.IndentHead, 0);
    EXPECT_EQ(Sheet().AddBuiltinTextStyle(0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CLayoutStyleSheet::RankDisplayName(32), u"<ランク３２>");
}

// A rank name is the prefix followed by one or two full-width digits that make a number from 1 to
// 32. A leading zero, a half-width digit, a third digit and the brackets of the display name each
// give -1.
TEST(RankOfStyleNameTest, AcceptsOneOrTwoFullWidthDigitsUpTo32) {
    struct Case {
        std::u16string_view name;
        int32_t rank;
    };
    const Case cases[] = {
        {u"ランク１", 1},   {u"ランク３２", 32}, {u"ランク３３", -1}, {u"ランク", -1},     {u"ランク０１", -1},
        {u"ランク０", -1},  {u"ランク1", -1},    {u"ランク１２３", -1}, {u"ランコ１", -1}, {u"<ランク１>", -1},
    };
    for (const Case& c : cases) {
        int32_t rank = 0;
        EXPECT_EQ(CLayoutStyleSheet::RankOfStyleName(c.name), c.rank) << std::string(c.name.begin(), c.name.end());
        // Both functions have to agree on each name: the test for a rank name is true exactly
        // where the rank is not -1.
        EXPECT_EQ(CLayoutStyleSheet::IsRankStyleName(c.name, rank), c.rank != -1);
    }
}

TEST_F(StyleSheetTest, FootnoteStylesAreMadeOrUpdatedWithoutJournalOrModifiedMark) {
    const int32_t stepsBefore = Journal().GetUndoCount();
    ASSERT_EQ(Sheet().AddFootnoteStyles(80, 90, -50, false), 1);
    // The styles already exist, so this second call updates them in place and the count stays 2.
    // The text style takes 60 as its ratio and -20 as its shift. With the last argument true the
    // area style ends with 0xFFFF as its ratio, not with the 80 or 60 passed.
    ASSERT_EQ(Sheet().AddFootnoteStyles(60, 70, -20, true), 1);
    EXPECT_EQ(Journal().GetUndoCount(), stepsBefore);
    EXPECT_FALSE(document->control.IsModified());
    EXPECT_EQ(Sheet().GetTextStyleCount(), 2u);

    CTextLayoutStyle text{};
    CTextLayoutStyle area{};
    ASSERT_EQ(Sheet().GetTextStyleByName(u"脚注(標準)", nullptr, &text), 1);
    ASSERT_EQ(Sheet().GetTextStyleByName(u"脚注ｴﾘｱ(標準)", nullptr, &area), 1);
    EXPECT_EQ(text.Kind, CTextLayoutStyle::kUnlistedStyle);
    EXPECT_EQ(text.CharHRatio, 60);
    EXPECT_EQ(text.BaseShift, -20);
    EXPECT_EQ(area.CharHRatio, 0xFFFF);  // keepArea leaves the area style's values unset
    EXPECT_EQ(area.CharSizeUnit, 2);
    // Both styles are of the unlisted kind, so the listed count stays 0 although the sheet holds
    // two styles.
    EXPECT_EQ(Sheet().GetListedStyleCount(), 0u);
    EXPECT_EQ(Sheet().AddFootnoteStyle(CLayoutStyleSheet::kFootnoteTextStyle, 1, 1, 1, false), 1);
}

// The modify call still succeeds and changes the style while the journal is suspended; it only
// adds no undo step. Suspend and Resume enclose just that call, so the add before it remains the
// newest step.
TEST_F(StyleSheetTest, ChangesWhileTheJournalIsSuspendedLeaveNoRecord) {
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(100), u"本文", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    const int32_t steps = Journal().GetUndoCount();
    Journal().Suspend();
    const CTextLayoutStyle changed = TextStyle(500);
    EXPECT_EQ(Sheet().ModifyTextStyle(id, &changed, std::nullopt, 0), 1);
    Journal().Resume();
    EXPECT_EQ(Journal().GetUndoCount(), steps);
    // Had the change to 500 been recorded, this undo would have taken back only that change and
    // the style would still be there.
    ASSERT_EQ(Journal().Undo(), 1);  // takes back the add, the only step
    EXPECT_EQ(Sheet().GetTextStyleCount(), 0u);
}

// The sheet owns the stores its page layout names, so a new layout brings its values but not its
// store ids. Taking over the ids as well would leave the sheet pointing at stores that belong to
// someone else.
TEST_F(StyleSheetTest, ReplacingTheDocumentPageLayoutKeepsItsOwnStores) {
    CDocPageLayout before{};
    Sheet().GetDocPageLayout(before);
    // This text in another area shows at the end that only the text of record 0 is copied: area 3
    // keeps what it held, though the given layout names a different store there.
    SetText(before.HeaderFooter[3].StoreId, u"ヘッダ");

    // A layout naming other stores: its record-0 text is copied into the layout's own store.
    CDocPageLayout given = before;
    // Puts new stores into the given layout, so its ids now differ from the sheet's own and an id
    // wrongly taken over would show up below.
    ASSERT_EQ(CreateHeaderFooterStores(given.HeaderFooter, Stores()), 1);
    given.PageNumberStoreId = given.HeaderFooter[0].StoreId;
    SetText(given.HeaderFooter[0].StoreId, u"- # -");
    given.TopMargin = before.TopMargin + 500;
    ASSERT_EQ(Sheet().SetDocPageLayout(given, 0), 1);

    CDocPageLayout after{};
    Sheet().GetDocPageLayout(after);
    EXPECT_EQ(after.TopMargin, before.TopMargin + 500);
    EXPECT_EQ(after.PageNumberStoreId, before.PageNumberStoreId);
    for (int32_t area = 0; area < CLayoutStyleSheet::kDecorationAreas; ++area) {
        EXPECT_EQ(after.HeaderFooter[area].StoreId, before.HeaderFooter[area].StoreId) << area;
    }
    // The id is still the sheet's own while the text is the new one, so the content was copied
    // from store to store.
    EXPECT_EQ(TextOf(after.HeaderFooter[0].StoreId), u"- # -");
    EXPECT_EQ(TextOf(after.HeaderFooter[3].StoreId), u"ヘッダ");
    EXPECT_TRUE(document->control.IsModified());
}

TEST_F(StyleSheetTest, APageNumberTextThatCannotBeCopiedIsReported) {
    CDocPageLayout before{};
    Sheet().GetDocPageLayout(before);
    CDocPageLayout given = before;
    given.HeaderFooter[0].StoreId = 0x7FF0;  // no such store
    given.TopMargin = before.TopMargin + 500;
    // The result 0 reports only the failed copy of the page-number text. The rest of the layout
    // has been applied by then, as the new margin shows, so a caller must not read 0 as "nothing
    // happened".
    EXPECT_EQ(Sheet().SetDocPageLayout(given, 0), 0);

    CDocPageLayout after{};
    Sheet().GetDocPageLayout(after);
    EXPECT_EQ(after.TopMargin, before.TopMargin + 500);
    EXPECT_EQ(after.HeaderFooter[0].StoreId, before.HeaderFooter[0].StoreId);
}

TEST_F(StyleSheetTest, AnEqualLayoutWithoutAnOpenStepChangesNothing) {
    CDocPageLayout layout{};
    Sheet().GetDocPageLayout(layout);
    const int32_t steps = Journal().GetUndoCount();
    // An equal layout also returns 1, so the result does not tell whether anything changed. The
    // modified mark, the undo count and the state flag do.
    EXPECT_EQ(Sheet().SetDocPageLayout(layout, 0), 1);
    EXPECT_FALSE(document->control.IsModified());
    EXPECT_EQ(Journal().GetUndoCount(), steps);
    EXPECT_EQ(Sheet().GetStateFlags() & CLayoutStyleSheet::kStylesChanged, 0u);
}

// A layout whose print settings alone changed is a change: it is taken, journalled and marks
// the document, and the paper kind follows the new paper.
TEST_F(StyleSheetTest, AChangeOfThePrintSettingsAloneIsTaken) {
    const struct {
        const char* what;
        void (*apply)(plat::PrintSettings&);
    } changes[] = {
        {"paper", [](plat::PrintSettings& s) { s.paperCode = plat::kPaperB5; }},
        {"orientation", [](plat::PrintSettings& s) { s.orientation = 1; }},
        {"copies", [](plat::PrintSettings& s) { s.copies = 3; }},
    };
    // The sheet is not reset between passes, so each one builds on the settings the last one left.
    // That is why the layout and the step count are read again each time.
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        CDocPageLayout layout{};
        Sheet().GetDocPageLayout(layout);
        plat::PrintSettings settings = plat::ReadPrintSettings(layout.PrintSetup);
        change.apply(settings);
        plat::WritePrintSettings(layout.PrintSetup, settings);
        const int32_t steps = Journal().GetUndoCount();
        // Clears the mark set by the pass before, which would otherwise satisfy the check below
        // even if this change were missed.
        document->control.ClearModified();
        ASSERT_EQ(Sheet().SetDocPageLayout(layout, 0), 1);
        CDocPageLayout after{};
        Sheet().GetDocPageLayout(after);
        EXPECT_EQ(after.PrintSetup, layout.PrintSetup);
        // The given layout still carries its old PaperKind, as the test changes only the print
        // settings. The sheet has to derive the kind from them itself.
        EXPECT_EQ(after.PaperKind, PaperKindOf(layout.PrintSetup));
        EXPECT_TRUE(document->control.IsModified());
        EXPECT_EQ(Journal().GetUndoCount(), steps + 1);
    }
}

TEST_F(StyleSheetTest, DecorationStoresAreCollectedByVisibilityAndOrientation) {
    CDocPageLayout layout{};
    Sheet().GetDocPageLayout(layout);
    // Hides all areas first, so that exactly two, one at the top and one at the left, can come
    // from the document layout.
    for (CHeaderFooterRecord& record : layout.HeaderFooter) record.Visible = 0;
    layout.HeaderFooter[CHeaderFooterRecord::kOddTop].Visible = 1;
    layout.HeaderFooter[CHeaderFooterRecord::kOddLeft].Visible = 1;
    // Applies the layout with the given orientation, then collects. The sheet keeps its own store
    // ids on each call, so the ids taken below stay valid for all the comparisons.
    const auto collected = [&](uint8_t orientation, int32_t mode) {
        layout.PageFlag16 = orientation;
        EXPECT_EQ(Sheet().SetDocPageLayout(layout, 1), 1);
        std::vector<uint16_t> ids;
        const int32_t appended = Sheet().CollectDecorationStores(ids, mode);
        EXPECT_EQ(appended, static_cast<int32_t>(ids.size()));
        return ids;
    };
    const auto top = static_cast<uint16_t>(layout.HeaderFooter[CHeaderFooterRecord::kOddTop].StoreId);
    const auto left = static_cast<uint16_t>(layout.HeaderFooter[CHeaderFooterRecord::kOddLeft].StoreId);
    EXPECT_EQ(collected(0, 0), (std::vector<uint16_t>{top, left}));
    // Mode 1 filters by orientation where mode 0 above took both areas: orientation 0 gives the
    // left area, 1 gives the top one, and 255 gives none.
    EXPECT_EQ(collected(0, 1), (std::vector<uint16_t>{left}));
    EXPECT_EQ(collected(1, 1), (std::vector<uint16_t>{top}));
    EXPECT_TRUE(collected(255, 1).empty());

    CPageLayoutStyle style = PageStyle(Stores(), 0);
    style.HeaderFooter[CHeaderFooterRecord::kEvenBottom].Visible = 1;
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    // The document layout has only two visible areas, so a count of 3 shows that the walk also
    // covers the page styles.
    EXPECT_EQ(collected(2, 1).size(), 3u);
}

TEST_F(StyleSheetTest, ContentUsedMarksAndBoundStoresAreReported) {
    EXPECT_EQ(Sheet().HasStyleContent(), 0);
    // One character in a single decoration store is enough to count as content, although the sheet
    // has no styles yet.
    SetText(Sheet().DocPageLayout().HeaderFooter[6].StoreId, u"脚");
    EXPECT_EQ(Sheet().HasStyleContent(), 1);

    uint16_t text = 0;
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(0), u"t", &text, CLayoutStyleSheet::kAnyStyleId), 0);
    Sheet().MarkTextStyleUsed(text);
    Sheet().MarkPageStyleUsed(0xFFFF);
    CTextStyleEntry entry;
    // Starts at a wrong value, so that the 0 expected below proves that the call wrote the index.
    size_t index = 9;
    ASSERT_EQ(Sheet().GetTextStyleEntry(u"t", &index, &entry), 1);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(Sheet().GetTextStyleEntry(text, nullptr, nullptr), 1);
    EXPECT_EQ(Sheet().FindTextStyleRecord(text) != nullptr, true);
    ASSERT_EQ(Sheet().ClearStyleUsedFlags(), 1);

    uint16_t reserved = 0;
    ASSERT_EQ(Sheet().AllocatePageStyleId(reserved), 1);
    CPageLayoutStyle style = PageStyle(Stores(), 0);
    uint16_t page = 0;
    // The id was reserved by the call above and so counts as taken. The add still succeeds, but
    // with another id, so a caller has to use the id returned and not the one it asked for.
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", &page, reserved), 0);
    EXPECT_NE(page, reserved);

    // Binding gives a layout the sheet's stores, remaking one that is gone.
    const int16_t gone = Sheet().DocPageLayout().HeaderFooter[2].StoreId;
    // The sheet's layout goes on naming the store just deleted. The binding has to repair the
    // sheet as well as fill the target, because the loop compares the two and then checks that
    // each store exists.
    ASSERT_TRUE(Stores().DeleteStore(static_cast<uint16_t>(gone)));
    CDocPageLayout target{};
    ResetDocPageLayout(target, 1, 1, 1);
    Sheet().BindDecorationStores(target);
    for (int32_t area = 0; area < CLayoutStyleSheet::kDecorationAreas; ++area) {
        EXPECT_EQ(target.HeaderFooter[area].StoreId, Sheet().DocPageLayout().HeaderFooter[area].StoreId);
        EXPECT_TRUE(StoreExists(target.HeaderFooter[area].StoreId)) << area;
    }
    EXPECT_EQ(target.PageNumberStoreId, Sheet().DocPageLayout().PageNumberStoreId);
}

// Keeps what SendPrinterName hands over so that the test can check it after the call. The name
// arrives as a view and is copied into a string of its own, since a view does not keep its
// characters alive.
class RecordingPrinterTarget final : public IPrinterNameTarget {
public:
    int32_t ReceivePrinterName(const CPrinterNameBlock& block, std::u16string_view printerName,
                               uint32_t argument) override {
        tag = block.tag;
        firstWord = block.firstWord;
        name = printerName;
        // The parameter hides the member of the same name, so the member needs this-> to be
        // reached.
        this->argument = argument;
        return 0;
    }
    uint32_t tag = 0;
    uint32_t firstWord = 0;
    std::u16string name;
    uint32_t argument = 0;
};

TEST_F(StyleSheetTest, ThePrinterOfTheLayoutIsSentAndTested) {
    CDocPageLayout layout{};
    Sheet().GetDocPageLayout(layout);
    EXPECT_EQ(Sheet().UpdatePrinterStatusFlag(0xFFFF), 0);
    plat::PrintSettings settings = plat::ReadPrintSettings(layout.PrintSetup);
    // The print settings hold the name as code page 932 bytes, two for each of these four
    // characters. The target must receive it converted to four UTF-16 units.
    settings.SetPrinterName("\x83\x76\x83\x8a\x83\x93\x83\x5e");  // プリンタ in code page 932
    plat::WritePrintSettings(layout.PrintSetup, settings);
    ASSERT_EQ(Sheet().SetDocPageLayout(layout, 0), 1);
    // No page style has been added, yet 0 gives 1 now that the document layout names a printer.
    EXPECT_EQ(Sheet().UpdatePrinterStatusFlag(0), 1);
    EXPECT_EQ(Sheet().UpdatePrinterStatusFlag(5), 0);  // no such page style

    RecordingPrinterTarget target;
    EXPECT_EQ(Sheet().SendPrinterName(&target), 1);
    EXPECT_EQ(target.name, u"プリンタ");
    EXPECT_EQ(target.tag, 0x494956u);
    EXPECT_EQ(target.firstWord, 0x3110000Au);
    EXPECT_EQ(target.argument, 0x10000u);
    EXPECT_EQ(Sheet().SendPrinterName(nullptr), 0);
}

TEST_F(StyleSheetTest, ANewDocumentTakesItsDefaultsFromTheRegistry) {
    CDocPageLayout stored{};
    Sheet().GetDocPageLayout(stored);
    stored.TopMargin = 1234;
    std::vector<uint8_t> image(CDocPageLayout::kSize);
    ASSERT_TRUE(stored.WriteTo(image));
    SetProfileValue(u"System\\Document", u"Style", plat::RegistryValue::Binary(image));
    SetProfileValue(u"System\\Document", u"DocJFont", plat::RegistryValue::String(u"標準"));
    SetProfileValue(u"System\\Document", u"DocRFont", plat::RegistryValue::String(u"和文ﾌｫﾝﾄ"));
    SetProfileValue(u"System\\Document", u"DocNFont", plat::RegistryValue::String(u"欧文ﾌｫﾝﾄ"));
    // Stores a float as its four bytes, lowest first, the form in which the widths and positions
    // are put into the registry.
    const auto floatBytes = [](float value) {
        std::vector<uint8_t> bytes(4);
        plat::StoreLittle(bytes.data(), std::bit_cast<uint32_t>(value));
        return bytes;
    };
    std::vector<uint8_t> positions;
    // Fills 32 positions at 1.25, 2.5, 3.75 and so on up to 40. The count stored below is 40,
    // which is more than the list holds.
    for (int32_t i = 0; i < 32; ++i) {
        const auto bytes = floatBytes(1.25f * static_cast<float>(i + 1));
        positions.insert(positions.end(), bytes.begin(), bytes.end());
    }
    for (const auto& [key, unit] : {std::pair{u"System\\Document\\Tab", 1}, std::pair{u"System\\Document\\Indent", 0}}) {
        SetProfileValue(key, u"Unit", plat::RegistryValue::Binary({static_cast<uint8_t>(unit), 0}));
        SetProfileValue(key, u"Pcount", plat::RegistryValue::Binary({40, 0}));
        SetProfileValue(key, u"Width", plat::RegistryValue::Binary(floatBytes(4.5f)));
        SetProfileValue(key, u"Position", plat::RegistryValue::Binary(positions));
    }
    // The defaults are read when a document starts, so all the values above have to be set before
    // this call.
    Reopen();

    CDocPageLayout layout{};
    Sheet().GetDocPageLayout(layout);
    EXPECT_EQ(layout.TopMargin, 1234);
    // The three font names come back as the ids -1, -2 and -3, with -2 in both middle slots.
    EXPECT_EQ(layout.Body.FontIds[0], -1);
    EXPECT_EQ(layout.Body.FontIds[1], -2);
    EXPECT_EQ(layout.Body.FontIds[2], -2);
    EXPECT_EQ(layout.Body.FontIds[3], -3);
    // The unit decides the scale. Under Tab it is 1 and values are multiplied by 100: 4.5 becomes
    // 450 and 2.5 becomes 250. Under Indent it is 0 and values come through unscaled as whole
    // numbers: 4.5 gives 4 and 1.25 gives 1.
    EXPECT_EQ(layout.Body.TabWidth, 450);
    EXPECT_EQ(layout.Body.TabPositions[1], 250);
    EXPECT_EQ(layout.Body.TabCount, 32);  // a count beyond the list is cut to it
    EXPECT_EQ(layout.Stop2Width, 4);
    EXPECT_EQ(layout.Stop2Positions[0], 1);
    // The stores are the document's own, whatever the stored image named.
    EXPECT_TRUE(StoreExists(layout.HeaderFooter[1].StoreId));
    EXPECT_TRUE(StoreExists(layout.PageNumberStoreId));
}

// Dirties the sheet with a header text, a page style and a text style, then initialises it again
// in place. Each of them has to be gone, and the page layout needs stores that exist and are
// empty.
TEST_F(StyleSheetTest, InitialiseStartsANewDocumentWithEmptyStoresAndNoStyles) {
    SetText(Sheet().DocPageLayout().HeaderFooter[1].StoreId, u"古い");
    CPageLayoutStyle style = PageStyle(Stores(), 0);
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(0), u"t", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);

    ASSERT_EQ(Sheet().Initialise(), 1);
    EXPECT_EQ(Sheet().GetPageStyleCount(), 0u);
    EXPECT_EQ(Sheet().GetTextStyleCount(), 0u);
    for (const CHeaderFooterRecord& record : Sheet().DocPageLayout().HeaderFooter) {
        ASSERT_TRUE(StoreExists(record.StoreId));
        EXPECT_EQ(TextOf(record.StoreId), u"");
    }
    // Only the document page layout's ten stores and the body remain.
    uint32_t stores = 0;
    CDocTextStores::Iterator walk;
    // Walks all stores of the document. The page style added above brought stores of its own, so a
    // count over 11 would mean that some of them outlived it.
    for (CTextStore* store = Stores().FirstStore(walk); store != nullptr; store = Stores().NextStore(walk)) ++stores;
    EXPECT_EQ(stores, 11u);
    // Compares the whole word instead of testing one bit, so that no other flag, such as
    // kStylesChanged, may stay set.
    EXPECT_EQ(Sheet().GetStateFlags(), CLayoutStyleSheet::kInitialised);
}

}  // namespace
}  // namespace vlk

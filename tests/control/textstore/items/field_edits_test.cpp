// The field edits of the field access: stripping, removal when empty, a range replaced by a
// field, splits, moves across a field's boundary, result updates through the link tables and
// the bounded search for the field that ends at a position.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/textstore/field_link_tables.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_position_table.h"
#include "item_test_text.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using namespace item_test;

// Repeats the alphabet, so that neighbouring units differ and a run that comes back in the wrong
// order does not compare equal.
std::u16string Letters(int32_t n) {
    std::u16string text;
    for (int32_t i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(u'a' + i % 26));
    return text;
}

// A document that holds only link tables: kind 11 keeps its link; kind 10 writes "No." and the
// link id as its result; kind 12 answers the code -3; kind 13 claims an overlong result.
class LinkTablesDocument final : public ITextDocument, public IFieldLinkTables {
public:
    CDocTextStores* GetTextStores() const override { return nullptr; }
    CTextStore* FindTextStore(const AreaDescriptor&) override { return nullptr; }
    CTextPositionTable* GetPositionTable(int32_t) override { return nullptr; }
    CTextRangeTable* GetRangeTable(int32_t) override { return nullptr; }
    CLayoutStyleSheet* GetStyleSheet() const override { return nullptr; }
    CFontTable* GetFontTable() const override { return nullptr; }
    CNumberingSettings* GetNumberingSettings(int32_t) override { return nullptr; }
    CPageRefManager* GetPageReferSettings(int32_t) override { return nullptr; }
    CFootnoteManager* GetFootnoteSettings(int32_t) override { return nullptr; }
    // The field edits reach the link tables through the document, so this is the one service here
    // that is not null. Edits that need another one cannot be tested with this class.
    IFieldLinkTables* GetFieldLinkTables() override { return this; }

    bool ReleaseLink(CTextFieldAccess&, int32_t, uint16_t kind, const char16_t*, int32_t) override {
        // Counts refused calls too, so a test can tell a link that was asked for and kept from one
        // that was never asked for. False means that the link stays, and then the field must stay
        // as well.
        ++releases;
        return kind != 11;
    }
    int32_t ComputeResult(CTextFieldAccess&, int32_t, uint16_t kind, uint32_t linkId, int32_t, int32_t page,
                          FieldResultBuffer& buffer) override {
        seenPage = page;
        // The old text and the result share one buffer, so the old text has to be copied before
        // the result is written over it.
        seenOld = std::u16string(buffer.text, static_cast<size_t>(buffer.oldLength));
        if (kind == 12) return -3;
        if (kind == 13) return buffer.capacity + 1;  // claims more than the buffer holds
        // One character stands for the link id, so the ids used with this table must be 0 to 9: 7
        // gives "No.7".
        const std::u16string result = u"No." + std::u16string(1, static_cast<char16_t>(u'0' + linkId));
        result.copy(buffer.text, result.size());
        return static_cast<int32_t>(result.size());
    }

    bool RelinkField(CTextFieldAccess&, int32_t pos, uint16_t kind, int32_t areaWord) override {
        // The call is recorded before the answer is worked out, so a refused call is in the list
        // too. With refuseAfter at 1 the first call already makes the size 1, and 1 < 1 refuses
        // it.
        relinked.push_back({pos, kind, areaWord});
        return relinked.size() < refuseAfter;
    }

    struct Relink {
        int32_t pos;
        uint16_t kind;
        int32_t areaWord;
        // Needed to compare whole lists of calls, which checks their order as well as their
        // content.
        bool operator==(const Relink&) const = default;
    };
    std::vector<Relink> relinked;
    size_t refuseAfter = 100;
    int32_t releases = 0;
    int32_t seenPage = -1;
    std::u16string seenOld;
};

class FieldEditsTest : public StoreTest {
protected:
    // The access keeps a pointer to the document. Declared before the access, the document is also
    // destroyed after it.
    FieldEditsTest() { access.Init(&store, &document); }

    LinkTablesDocument document;
    CTextFieldAccess access;
};

constexpr uint32_t kParams = CTextFieldAccess::kHasParams;

TEST_F(FieldEditsTest, StrippingKeepsTheShownTextAndDropsTheCode) {
    struct Case {
        const char* name;
        std::u16string field;
        std::u16string left;
    };
    const Case cases[] = {
        {"shown and hidden parameters", FieldItem(20, kParams) + Param(0, 1, u"shown") + Param(1, 0, u"hidden"),
         u"shown"},
        {"kind 71 shows its second text", FieldItem(71, kParams) + Param(0, 1, u"one") + Param(1, 0, u"two"), u"two"},
        {"no parameters", FieldItem(20, 0), u""},
        {"a named range without parameters keeps what follows", FieldItem(69, 0) + Param(0, 1, u"p"),
         Param(0, 1, u"p")},
    };
    for (const Case& c : cases) {
        store.Clear();
        Fill(u"a" + c.field + u"b");
        // The count includes the store's end unit, which drops out of the difference. In the first
        // case the field has 12 + 17 + 18 = 47 units, 5 stay as text, and 42 are reported as
        // stripped.
        const int32_t before = store.GetCount();
        const int32_t stripped = access.StripField(1);
        EXPECT_EQ(stripped, before - store.GetCount()) << c.name;
        EXPECT_EQ(Text(), u"a" + c.left + u"b") << c.name;
    }
}

TEST_F(FieldEditsTest, AFieldWhoseLinkStaysOrWhoseCodeIsDamagedIsNotTouched) {
    const std::u16string kept = u"a" + FieldItem(11, kParams) + Param(0, 1, u"r") + u"b";
    Fill(kept);
    // Kind 11 keeps its link, so both calls must leave the field whole: without its code in the
    // text, the table would hold a link that no field names. Each call asks once, which makes the
    // 2 releases counted below.
    EXPECT_EQ(access.StripField(1), 0);
    EXPECT_EQ(access.RemoveField(1), 0);
    EXPECT_EQ(Text(), kept);

    // A parameter item whose end mark never comes.
    store.Clear();
    const std::u16string damaged = u"a" + FieldItem(20, kParams) + ParamHeader(0, 1) + u"xyz";
    Fill(damaged);
    // The extent of the field has to be known before its link is given up, since a release is not
    // taken back when the edit fails later.
    EXPECT_EQ(access.StripField(1), 0);
    EXPECT_EQ(Text(), damaged);
    EXPECT_EQ(document.releases, 2) << "the damaged field is refused before its link is released";
}

TEST_F(FieldEditsTest, OnlyEmptyFieldsOfRemovableKindsAreRemovedAsEmpty) {
    struct Case {
        const char* name;
        std::u16string field;
        bool removed;
    };
    const Case cases[] = {
        {"empty", FieldItem(65, kParams) + Param(0, 1, u""), true},
        {"with text", FieldItem(65, kParams) + Param(0, 1, u"t"), false},
        {"an input field", FieldItem(50, kParams) + Param(0, 1, u""), false},
        {"kind 5 with a second text", FieldItem(5, kParams) + Param(0, 1, u"") + Param(1, 0, u"t"), false},
        {"kind 5 all empty", FieldItem(5, kParams) + Param(0, 1, u"") + Param(1, 0, u""), true},
        {"no field", u"xy", false},
    };
    for (const Case& c : cases) {
        store.Clear();
        Fill(u"a" + c.field + u"b");
        // An empty parameter still has its 12 frame units, so the first field counts as empty with
        // 24 units, and all of them are reported as removed. Kind 50 stays even when empty, and
        // kind 5 is empty only if its second text is empty too.
        const int32_t removed = access.RemoveFieldIfEmpty(1);
        EXPECT_EQ(removed, c.removed ? static_cast<int32_t>(c.field.size()) : 0) << c.name;
        EXPECT_EQ(Text(), c.removed ? u"ab" : u"a" + c.field + u"b") << c.name;
    }
}

TEST_F(FieldEditsTest, ARangeIsReplacedByAFieldAndKeptFieldsStayBehindIt) {
    const std::u16string removable = FieldItem(10, kParams | 0x100) + Param(0, 1, u"f");
    const std::u16string kept = FieldItem(11, kParams) + Param(0, 1, u"k");
    Fill(u"ab" + removable + u"c" + kept + u"de");
    // The range runs from the b to the d: 1 + 25 + 1 + 25 + 1 = 53 units.
    const int32_t length = static_cast<int32_t>(1 + removable.size() + 1 + kept.size() + 1);
    int32_t change = 0;
    int32_t redraw = 0;
    ASSERT_TRUE(access.ReplaceRangeWithField(1, length, 30, kParams, 0xFFFF, nullptr, 0, 0, 1, 3, u"new", change,
                                             redraw));
    const std::u16string field = FieldItem(30, kParams) + Param(0, 1, u"new");
    EXPECT_EQ(Text(), u"a" + field + kept + u"e");
    // The new field has 27 units and the kept one 25, so the text changes by 27 - 53 + 25 = -1. A
    // caller that left out the kept field would get the positions after the range wrong.
    EXPECT_EQ(change, static_cast<int32_t>(field.size()) - length + static_cast<int32_t>(kept.size()));
    // Only the removed field carries the flag 0x100, which asks for the redraw.
    EXPECT_EQ(redraw, 1);

    // A field whose link stays is not removed, so it asks for no redraw.
    store.Clear();
    const std::u16string keptRedraw = FieldItem(11, kParams | 0x100) + Param(0, 1, u"k");
    Fill(u"a" + keptRedraw + u"b");
    ASSERT_TRUE(access.ReplaceRangeWithField(1, static_cast<int32_t>(keptRedraw.size()), 30, kParams, 0xFFFF, nullptr,
                                             0, 0, 1, 3, u"new", change, redraw));
    EXPECT_EQ(Text(), u"a" + field + keptRedraw + u"b");
    // The 1 from the call before is still in the variable, so this also shows that the call sets
    // the value itself.
    EXPECT_EQ(redraw, 0);

    // A range that would cut an end mark stops before it; one past the text changes nothing.
    store.Clear();
    const std::u16string outer = FieldItem(20, kParams) + Param(0, 1, u"xyz");
    Fill(outer);
    // The field item and the parameter header fill 0 to 18, the text 19 to 21, and the end mark
    // starts at 22. Position 20 with 4 units would reach 24, so only "yz" is replaced and the
    // parameter stays closed.
    ASSERT_TRUE(access.ReplaceRangeWithField(20, 4, 30, 0, 0xFFFF, nullptr, 0, 0, 0, 0, nullptr, change, redraw));
    EXPECT_EQ(Text(), FieldItem(20, kParams) + ParamHeader(0, 1) + u"x" + FieldItem(30, 0) + kEndMark);
    const std::u16string before = Text();
    EXPECT_FALSE(access.ReplaceRangeWithField(1, static_cast<int32_t>(before.size()), 30, 0, 0xFFFF, nullptr, 0, 0, 0,
                                              0, nullptr, change, redraw));
    EXPECT_EQ(Text(), before);
}

TEST_F(FieldEditsTest, ASplitClosesTheParameterAndOpensACopyOfTheField) {
    const std::u16string nested = FieldItem(20, kParams) + Param(0, 1, u"n");
    Fill(u"a" + FieldItem(65, kParams, u"", 3) + Param(0, 1, u"bc" + nested + u"d") + u"e");
    const int32_t text = 1 + 12 + 7;
    int32_t second = 0;
    // The split goes between b and c at 21 and adds 5 + 12 + 7 = 24 units: an end mark for the
    // first half, then a copied field item and parameter header. The second field starts after
    // that end mark, at 26. The copy also takes over the field's word 3.
    EXPECT_EQ(access.SplitField(text + 1, second), 5 + 12 + 7);
    EXPECT_EQ(second, text + 1 + 5);
    EXPECT_EQ(Text(), u"a" + FieldItem(65, kParams, u"", 3) + Param(0, 1, u"b") + FieldItem(65, kParams, u"", 3) +
                          Param(0, 1, u"c" + nested + u"d") + u"e");

    const std::u16string before = Text();
    const int32_t afterSplit = second + 12 + 7;
    // The c is now at 45 and the nested field fills 46 to 70, so 47 lies inside an item and 72 is
    // the end of the text, behind the d. A split there would break an item or leave an empty
    // second field.
    const int32_t refused[] = {0, afterSplit + 1 + 1, afterSplit + 1 + static_cast<int32_t>(nested.size()) + 1};
    for (const int32_t pos : refused) {  // outside any field, inside a nested item, at a text's end
        EXPECT_EQ(access.SplitField(pos, second), 0) << pos;
        EXPECT_EQ(second, -1);
    }
    EXPECT_EQ(Text(), before);
}

// A field whose link lives in a table (numbering, page references, footnotes, the page index,
// notes, named ranges) is one entry of that table: splitting it would leave two fields naming
// one link, so the split is refused and the text stays as it was.
TEST_F(FieldEditsTest, AFieldThatHoldsATableLinkIsNotSplit) {
    struct Case {
        uint16_t kind;
        bool splits;
    };
    const Case cases[] = {{65, true}, {20, true},  {10, false}, {12, false},
                          {14, false}, {17, false}, {25, false}, {69, false}};
    for (const Case& c : cases) {
        store.Clear();
        Fill(u"a" + FieldItem(static_cast<char16_t>(c.kind), kParams, Units({7, 0})) + Param(0, 1, u"bc") + u"d");
        const std::u16string before = Text();
        int32_t second = 0;
        // The field item has 14 units here because of the two link units, so the position is 23,
        // between b and c. A split is possible there, which leaves the kind as the only reason for
        // a refusal.
        EXPECT_EQ(access.SplitField(1 + 14 + 7 + 1, second) > 0, c.splits) << c.kind;
        if (!c.splits) {
            EXPECT_EQ(second, -1) << c.kind;
            EXPECT_EQ(Text(), before) << c.kind;
        }
    }
}

TEST_F(FieldEditsTest, UnitsMoveAcrossAFieldsBoundaryInBothDirections) {
    const auto field = [](const std::u16string& text) { return FieldItem(65, kParams) + Param(0, 1, text); };
    struct Case {
        const char* name;
        int32_t n;
        int32_t direction;
        bool into;
        std::u16string text;
    };
    const Case cases[] = {
        {"in from before", 1, 0, true, u"x" + field(u"yab") + u"uvw"},
        {"in from after", 2, 1, true, u"xy" + field(u"abuv") + u"w"},
        {"out before", 1, 0, false, u"xya" + field(u"b") + u"uvw"},
        {"out after", 1, 1, false, u"xy" + field(u"a") + u"buvw"},
    };
    for (const Case& c : cases) {
        store.Clear();
        Fill(u"xy" + field(u"ab") + u"uvw");
        // Direction 0 means the units at the front of the field and 1 those at its back; the last
        // argument says whether they go in or out. The order of the moved units stays: "uv" from
        // behind becomes "abuv".
        EXPECT_EQ(access.MoveAcrossFieldBoundary(2, c.n, c.direction, c.into), c.n) << c.name;
        EXPECT_EQ(Text(), c.text) << c.name;
    }

    // Nothing that would cut an item moves, nor more than the field's text holds.
    store.Clear();
    const std::u16string inner = FieldItem(69, 0);
    const std::u16string guarded = u"x" + inner + field(u"ab");
    Fill(guarded);
    const int32_t at = 1 + static_cast<int32_t>(inner.size());
    // The 3 units before the field are the tail of the 12-unit inner item, and the field's own
    // text holds only 2, so both moves are refused as a whole. With all 12 units the inner item
    // can go in.
    EXPECT_EQ(access.MoveAcrossFieldBoundary(at, 3, 0, true), 0);
    EXPECT_EQ(access.MoveAcrossFieldBoundary(at, 3, 0, false), 0);
    EXPECT_EQ(access.MoveAcrossFieldBoundary(at, static_cast<int32_t>(inner.size()), 0, true),
              static_cast<int32_t>(inner.size()));
    EXPECT_EQ(Text(), u"x" + field(inner + u"ab"));
}

TEST_F(FieldEditsTest, ALongRunMovesInChunksInItsOwnOrder) {
    // Three full chunks and a rest of 7 units, so that the step from chunk to chunk and the
    // shorter last one are both used.
    const std::u16string run = Letters(3 * CTextFieldAccess::kBoundaryChunk + 7);
    Fill(run + FieldItem(65, kParams) + Param(0, 1, u"!"));
    const auto n = static_cast<int32_t>(run.size());
    // The run starts at 0, so its length is also the position of the field. Once the run is
    // inside, the field starts at 0, and the move back has to name that position.
    EXPECT_EQ(access.MoveAcrossFieldBoundary(n, n, 0, true), n);
    EXPECT_EQ(Text(), FieldItem(65, kParams) + Param(0, 1, run + u"!"));
    EXPECT_EQ(access.MoveAcrossFieldBoundary(0, n, 0, false), n);
    EXPECT_EQ(Text(), run + FieldItem(65, kParams) + Param(0, 1, u"!"));
}

TEST_F(FieldEditsTest, TheResultIsRewrittenByTheTableThatOwnsTheLink) {
    const std::u16string link = Joined(7);
    Fill(u"a" + FieldItem(10, kParams | CTextFieldAccess::kComputedResult, link) + Param(0, 1, u"old") + u"b");
    FieldResultReport report;
    report.page = 4;
    // The table of kind 10 turns link id 7 into "No.7", and the change is 4 - 3 = 1. The page in
    // the report is handed on to the table, and the old text is in the buffer when the table is
    // called.
    EXPECT_EQ(access.UpdateFieldResult(1, report), 1);
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(report.change, 1);
    EXPECT_EQ(document.seenPage, 4);
    EXPECT_EQ(document.seenOld, u"old");
    const std::u16string updated =
        u"a" + FieldItem(10, kParams | CTextFieldAccess::kComputedResult, link) + Param(0, 1, u"No.7") + u"b";
    EXPECT_EQ(Text(), updated);
    // From the first unit of the first parameter's text it is the same field.
    EXPECT_EQ(access.UpdateFieldResult(1 + 14 + 7, report), 0);
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(Text(), updated);

    struct Case {
        const char* name;
        std::u16string field;
        int32_t result;
        uint16_t updated;
    };
    const Case cases[] = {
        {"not computed", FieldItem(10, kParams, link) + Param(0, 1, u"old"), 0, 0},
        {"a table's code", FieldItem(12, kParams | CTextFieldAccess::kComputedResult, link) + Param(0, 1, u"old"), -3,
         1},
        {"a kind without a table", FieldItem(40, kParams | CTextFieldAccess::kComputedResult) + Param(0, 1, u"old"), 0,
         0},
        {"an overlong result", FieldItem(13, kParams | CTextFieldAccess::kComputedResult, link) + Param(0, 1, u"old"),
         0, 0},
        {"an overlong old text",
         FieldItem(10, kParams | CTextFieldAccess::kComputedResult, link) +
             Param(0, 1, Letters(CTextFieldAccess::kMaxResultText + 1)),
         0, 0},
    };
    for (const Case& c : cases) {
        store.Clear();
        Fill(c.field);
        // A fresh report for each case, so that an update counted in an earlier one cannot pass
        // for this one's.
        report = FieldResultReport{};
        // A negative code from the table is handed back and counts as an update, although the text
        // stays. A result longer than the buffer, or an old text that does not fit into it, gives
        // 0 and counts as none.
        EXPECT_EQ(access.UpdateFieldResult(0, report), c.result) << c.name;
        EXPECT_EQ(report.updated, c.updated) << c.name;
        EXPECT_EQ(Text(), c.field) << c.name;
    }
}

TEST_F(FieldEditsTest, AParameterTextIsWrittenInTheFontOfEachCharacterClass) {
    const std::u16string field = FieldItem(10, kParams) + Param(0, 1, u"old") + Param(2, 0, u"k");
    Fill(u"a" + field);
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = 300;
    const uint16_t fonts[4] = {10, 11, 12, 13};
    FieldResultReport report;
    ASSERT_EQ(access.SetParamTextWithFonts(1, u"第1aあ", report, 0, &record, fonts), 1);
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(report.change, 1);
    EXPECT_EQ(Text(), u"a" + FieldItem(10, kParams) + Param(0, 1, u"第1aあ") + Param(2, 0, u"k"));
    const int32_t textStart = 1 + 12 + 7;
    // The font is chosen for each character and not for the whole text: the ideograph takes entry
    // 0, the digit entry 3, the Latin letter entry 2 and the kana entry 1. The size comes from the
    // record for all of them.
    const uint16_t expected[4] = {10, 13, 12, 11};
    for (int32_t i = 0; i < 4; ++i) {
        CTextAttrRecord written;
        ASSERT_TRUE(store.GetCharAttr(textStart + i, written));
        EXPECT_EQ(written.Font, expected[i]) << i;
        EXPECT_EQ(written.CharSize, 300);
        EXPECT_NE(written.Flags & CTextAttrRecord::kNotBlank, 0u);
    }
    // No parameter with the key, no field: nothing changes.
    report = FieldResultReport{};
    EXPECT_EQ(access.SetParamTextWithFonts(1, u"x", report, 5, nullptr, nullptr), 0);
    EXPECT_EQ(access.SetParamTextWithFonts(0, u"x", report, 0, nullptr, nullptr), 0);
    EXPECT_EQ(report.updated, 0);
}

TEST_F(FieldEditsTest, FieldAttributesGoToTheHeadAndTheShownTexts) {
    Fill(FieldItem(20, kParams) + Param(0, 1, u"ab") + Param(1, 0, u"h") + Param(2, 1, u"c"));
    // The size 777 serves as a marker: the loop below gathers the units that carry it, so a frame
    // unit or hidden text changed by mistake would show up in the string.
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = 777;
    ASSERT_EQ(access.ApplyFieldAttributes(0, record, CTextFieldAccess::kApplyToHeader), 1);
    ASSERT_EQ(access.ApplyFieldAttributes(0, record, CTextFieldAccess::kApplyToShownText), 1);
    std::u16string sized;
    // The last unit counted is the store's own end unit and not part of the text.
    for (int32_t i = 0; i < store.GetCount() - 1; ++i) {
        CTextAttrRecord read;
        ASSERT_TRUE(store.GetCharAttr(i, read));
        if (read.CharSize == 777) sized += Text()[static_cast<size_t>(i)];
    }
    // The item's first unit, "ab" and "c"; not the hidden "h" nor any frame unit but that one.
    EXPECT_EQ(sized, Units({0x1C}) + u"abc");
    EXPECT_EQ(access.ApplyFieldAttributes(1, record, CTextFieldAccess::kApplyToHeader), 0);
}

TEST_F(FieldEditsTest, MovedNumberingAndFootnoteFieldsAreLinkedAgainInTextOrder) {
    constexpr uint32_t kLinked = kParams | CTextFieldAccess::kComputedResult;
    const std::u16string footnote = FieldItem(14, kLinked, Joined(2)) + Param(0, 1, u"*1");
    const std::u16string numbering = FieldItem(10, kLinked, Joined(1)) + Param(0, 1, u"1");
    const std::u16string unlinked = FieldItem(10, kParams, Joined(3)) + Param(0, 1, u"3");
    const std::u16string page = FieldItem(12, kLinked, Joined(4)) + Param(0, 1, u"P");
    Fill(u"a" + numbering + unlinked + page + footnote + u"b");
    const int32_t numberingPos = 1;
    // Three fields of 14 + 13 = 27 units lie before the footnote, which puts it at 1 + 81 = 82.
    const int32_t footnotePos = 1 + static_cast<int32_t>(numbering.size() + unlinked.size() + page.size());
    // An end of -1 lets the walk run to the end of the text. Kind 10 without the computed flag and
    // the page field of kind 12 are passed over, and the area word 7 reaches the table unchanged.
    EXPECT_EQ(access.RelinkFieldsInRange(0, -1, 7), 0);
    using Relink = LinkTablesDocument::Relink;
    EXPECT_EQ(document.relinked, (std::vector<Relink>{{numberingPos, 10, 7}, {footnotePos, 14, 7}}));
    // A refusal ends the walk; a range before a field does not reach it.
    document.relinked.clear();
    document.refuseAfter = 1;
    // The answer is 0 as before, so the return value does not tell that the walk was cut short.
    EXPECT_EQ(access.RelinkFieldsInRange(0, -1, 7), 0);
    EXPECT_EQ(document.relinked.size(), 1u);
    document.relinked.clear();
    // The range starts one unit inside the numbering field and ends one unit before the footnote.
    // A field counts only if its first unit is reached.
    EXPECT_EQ(access.RelinkFieldsInRange(numberingPos + 1, footnotePos - 1, 7), 0);
    EXPECT_TRUE(document.relinked.empty());
}

// In a document, a mark on a unit pulled into a field moves with the unit.
TEST(FieldBoundaryMarksTest, AMarkMovesWithThePulledUnit) {
    test::TestDocument document;
    CTextStore& body = document.Body();
    const std::u16string field = FieldItem(20, kParams) + Param(0, 1, u"in");
    test::Append(body, field + u"xy");
    const auto after = static_cast<int32_t>(field.size());
    CTextPositionTable* marks = document.Model().GetPositionTable(1);
    ASSERT_NE(marks, nullptr);
    // The field has 12 + 7 + 2 + 5 = 26 units, so the mark is on the x at 26.
    ASSERT_TRUE(marks->AddMark(3, CDocTextStores::kBodyStoreId, after, nullptr));
    CTextFieldAccess access(&body, &document.Model());
    // Refused because of the direction 2; the next call asks for 257 units where only two follow
    // the field.
    EXPECT_EQ(access.PullTextIntoField(0, 1, 2), 0);
    EXPECT_EQ(access.PullTextIntoField(0, 257, 1), 0);
    ASSERT_EQ(access.PullTextIntoField(0, 1, 1), 1);
    EXPECT_EQ(test::TextOf(body), FieldItem(20, kParams) + Param(0, 1, u"inx") + u"y");
    int32_t store = -1;
    int32_t position = -1;
    ASSERT_TRUE(marks->GetMarkPlace(3, store, position));
    EXPECT_EQ(position, 12 + 7 + 2);  // on the x, now at the end of the field's text
    ASSERT_EQ(access.PushTextOutOfField(0, 1, 1), 1);
    ASSERT_TRUE(marks->GetMarkPlace(3, store, position));
    // The way back restores the mark exactly: the x leaves the text at 21 and lies behind the end
    // mark again, at 26.
    EXPECT_EQ(position, after);
    EXPECT_EQ(access.PushTextOutOfField(0, 4, 0), 0);  // more than the text holds
}

TEST_F(FieldEditsTest, TheParameterTextLengthCountsWhatTheTextGives) {
    const std::u16string nested = FieldItem(20, kParams) + Param(0, 1, u"in") + Param(2, 0, u"k2");
    Fill(FieldItem(72, kParams) + Param(1, 0, u"ab" + nested + u"c") + Param(2, 0, u"second"));
    // Large enough for each of the texts; a smaller buffer would cut the text, and the two results
    // could differ for that reason alone.
    char16_t buffer[32] = {};
    for (const int32_t key : {1, 2, 3}) {
        EXPECT_EQ(access.GetParamTextLength(0, key), access.GetParamText(0, key, buffer, 32, nullptr)) << key;
    }
    // The nested field adds only its shown "in"; "k2" has another key and is not counted.
    EXPECT_EQ(access.GetParamTextLength(0, 1), 5);  // "ab", "in", "c"
    EXPECT_EQ(access.GetParamTextLength(1, 1), 0);
}

TEST_F(FieldEditsTest, TheFieldEndingAtAPositionIsFoundFromItsOwnEnd) {
    const std::u16string inner = FieldItem(20, kParams) + Param(0, 1, u"i");
    const std::u16string outer = FieldItem(50, kParams) + Param(0, 1, u"o" + inner);
    const std::u16string bare = FieldItem(69, 0);
    Fill(u"ab" + outer + u"c" + bare + u"d");
    const auto outerEnd = static_cast<int32_t>(2 + outer.size());
    // The inner field ends where the outer end mark begins: 52 - 5 - 25 = 22. The end position
    // given to the search is the one after the field's last unit, so 52 finds the outer field and
    // 47 the inner one.
    const int32_t innerStart = outerEnd - kEndMarkLength - static_cast<int32_t>(inner.size());
    const int32_t bareStart = outerEnd + 1;
    struct Case {
        int32_t end;
        int32_t low;
        int32_t found;
    };
    const Case cases[] = {
        {outerEnd, 0, 2},
        {outerEnd, 3, -1},  // the field starts before the lowest start allowed
        {outerEnd - kEndMarkLength, 0, innerStart},
        {bareStart + static_cast<int32_t>(bare.size()), 0, bareStart},
        {outerEnd + 1, 0, -1},
        {2, 0, -1},
        {0, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(access.FindFieldEndingAt(c.end, c.low), c.found) << c.end;
}

// A store that counts the units it is asked to read.
class CountingStore final : public CTextStore {
public:
    using CTextStore::CTextStore;
    bool ClampRead(int32_t pos, int32_t& n) override {
        // Adds the count that was asked for, before it is clamped, so a request that reaches far
        // past the text is seen at its full size.
        read += n;
        return CTextStore::ClampRead(pos, n);
    }
    bool IsValidIndex(int32_t index) override {
        // A check of a single position counts as one unit, so a search that goes unit by unit
        // cannot stay unnoticed.
        ++read;
        return CTextStore::IsValidIndex(index);
    }
    int64_t read = 0;
};

TEST(FieldEndingSearch, ReadsNoMoreOfALongTextThanTheFieldAndAWindow) {
    const std::u16string field = FieldItem(50, kParams) + Param(0, 1, u"12");
    for (const int32_t before : {10, 200000}) {
        CountingStore store(nullptr, 2, false);
        const std::u16string text = Letters(before) + field;
        ASSERT_EQ(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        CTextFieldAccess access(&store, nullptr);
        // The insertion may have read from the store as well; only the search is to be measured.
        store.read = 0;
        EXPECT_EQ(access.FindFieldEndingAt(static_cast<int32_t>(text.size()), 0), before);
        // A few windows of the unit cursors around the field, whatever lies before it.
        EXPECT_LE(store.read, 8 * CStoreUnitCursor::kWindowUnits) << before;
    }
}

TEST(FieldEndingSearch, AStrayEndMarkIsNotFollowedBackPastTheLowestStart) {
    // Damaged text: end marks that no parameter opens, after a long run of plain units.
    for (const int32_t marks : {1, 3}) {
        CountingStore store(nullptr, 2, false);
        std::u16string text = Letters(200000);
        for (int32_t i = 0; i < marks; ++i) text += kEndMark;
        ASSERT_EQ(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        CTextFieldAccess access(&store, nullptr);
        store.read = 0;
        const auto end = static_cast<int32_t>(text.size());
        // The lowest start lies 40 units before the end. Three marks take 15 of these, which
        // leaves 25 plain units to look through, and the 200000 before them must not be read in
        // search of an opening header.
        EXPECT_EQ(access.FindFieldEndingAt(end, end - 40), -1) << marks;
        EXPECT_LE(store.read, 8 * CStoreUnitCursor::kWindowUnits) << marks;
    }
}

}  // namespace
}  // namespace vlk

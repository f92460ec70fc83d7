// A decoration text split into its left, centre and right parts and joined again.
#include <gtest/gtest.h>

#include <string>

#include "control/convert/area_field_rebind.h"
#include "control/convert/decoration_separators.h"
#include "control/textstore/text_field_access.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/decoration_registry.h"
#include "control/styles/decoration_text.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

using style_test::StyleSheetTest;

// The tests share header/footer area 1 of the sheet's page layout: Store() is its text, and
// format_ is the character format handed to Apply and to the registry save.
class DecorationTextTest : public StyleSheetTest {
protected:
    DecorationTextTest() {
        // A blank attribute record plus one font id in every slot leaves no slot of the format
        // with a leftover value.
        format_.Attrs = CTextAttrRecord::Blank();
        std::fill(std::begin(format_.FontIds), std::end(format_.FontIds), int16_t{3});
    }
    // The id is read from the layout at every call, and the cast is needed because records hold a
    // signed id while Store takes an unsigned one. Repeated calls reach the same text, so what one
    // loop pass writes is still there in the next.
    CTextStore& Store() {
        return document->Store(static_cast<uint16_t>(Sheet().DocPageLayout().HeaderFooter[1].StoreId));
    }
    CDecoCharFormat format_{};
};

// A fresh object must rebuild the parts from the store and the alignment alone. Since the store is
// not emptied between cases, the count check also shows that Apply replaces the former text
// instead of adding to it.
TEST_F(DecorationTextTest, PartsSurviveApplyAndSplit) {
    struct Case {
        std::u16string_view left, centre, right;
        uint8_t alignment;          // set before Apply
        uint8_t keptAlignment;      // after Apply, handed to Split
        int32_t separators;         // written between the parts
    };
    // With 255, Apply chooses: a lone centre or right part becomes 1 or 2 and is stored bare,
    // while a left part gives 0 and two separators. An explicit 0 is kept, so the same centre text
    // then stands between two separators. With no parts, 255 stays and nothing is written.
    const Case cases[] = {
        {u"L", u"C", u"R", 255, 0, 2},
        {u"L", u"", u"R", 0, 0, 2},
        {u"", u"centre", u"", 255, 1, 0},
        {u"", u"", u"right", 255, 2, 0},
        {u"", u"centre", u"", 0, 0, 2},
        {u"left", u"", u"", 255, 0, 2},
        {u"", u"", u"", 255, 255, 0},
    };
    for (const Case& c : cases) {
        const auto index = static_cast<int32_t>(&c - cases);
        SCOPED_TRACE(index);
        CDecorationText text;
        text.SetPart(CDecorationText::kLeft, std::u16string(c.left));
        text.SetPart(CDecorationText::kCentre, std::u16string(c.centre));
        text.SetPart(CDecorationText::kRight, std::u16string(c.right));
        text.SetAlignment(c.alignment);
        ASSERT_TRUE(text.Apply(Store(), format_));
        EXPECT_EQ(text.Alignment(), c.keptAlignment);
        const int32_t plain = static_cast<int32_t>(c.left.size() + c.centre.size() + c.right.size());
        // GetCount is one more than the text written, and a separator occupies 12 positions. For
        // "L", "C", "R" that is 3 + 12 * 2 = 27.
        EXPECT_EQ(Store().GetCount() - 1, plain + 12 * c.separators);

        CDecorationText again;
        // The alignment must travel with the text: a text stored without separators does not show
        // which part it belongs to.
        ASSERT_TRUE(again.Split(Store(), text.Alignment()));
        EXPECT_EQ(again.Part(CDecorationText::kLeft), c.left);
        EXPECT_EQ(again.Part(CDecorationText::kCentre), c.centre);
        EXPECT_EQ(again.Part(CDecorationText::kRight), c.right);
        EXPECT_EQ(again.Alignment(), c.keptAlignment);
    }
}

// None of these texts holds a separator, so the whole text lands in the part named by the known
// alignment, and 255 falls back to the left part. Split also turns a tab into the wide space
// U+3000, which keeps the length the same.
TEST_F(DecorationTextTest, SplitOfStoredTexts) {
    struct Case {
        std::u16string_view text;
        uint8_t knownAlignment;
        std::u16string_view left, centre, right;
    };
    const Case cases[] = {
        {u"a\tb", 255, u"a\u3000b", u"", u""},
        {u"\tx", 1, u"", u"\u3000x", u""},
        {u"page", 2, u"", u"", u"page"},
    };
    for (const Case& c : cases) {
        // The lengths 3, 2 and 4 differ, so they are enough to tell the cases apart in a failure
        // message.
        SCOPED_TRACE(c.text.size());
        SetText(Sheet().DocPageLayout().HeaderFooter[1].StoreId, std::u16string(c.text));
        CDecorationText text;
        ASSERT_TRUE(text.Split(Store(), c.knownAlignment));
        EXPECT_EQ(text.Part(CDecorationText::kLeft), c.left);
        EXPECT_EQ(text.Part(CDecorationText::kCentre), c.centre);
        EXPECT_EQ(text.Part(CDecorationText::kRight), c.right);
    }
}

// Saves from area 1 and loads into area 2, so the text has to come through the registry and not
// from a store both sides share.
TEST_F(DecorationTextTest, SavedDecorationLoadsBack) {
    struct Case {
        std::u16string_view left, centre, right;
        int32_t margin;
    };
    const Case cases[] = {
        {u"L", u"C", u"R", 700},
        {u"", u"- ? -", u"", 300},
        {u"", u"", u"", 900},
    };
    // The cases reuse one key, so a save must also replace what the case before it left there. The
    // last case, with no parts, would otherwise load "- ? -".
    const std::u16string path = std::u16string(kPageDecorationKey) + u"\\OddTop";
    for (const Case& c : cases) {
        const auto index = static_cast<int32_t>(&c - cases);
        SCOPED_TRACE(index);
        CDecorationText text;
        text.SetPart(CDecorationText::kLeft, std::u16string(c.left));
        text.SetPart(CDecorationText::kCentre, std::u16string(c.centre));
        text.SetPart(CDecorationText::kRight, std::u16string(c.right));
        // A copy of the record is changed, which leaves the sheet's own layout as it was for the
        // next case.
        CHeaderFooterRecord record = Sheet().DocPageLayout().HeaderFooter[1];
        record.Margin = c.margin;
        record.Visible = 1;
        ASSERT_EQ(SaveDecorationToRegistry(path, text, record, format_, Stores()), 1);

        const int16_t target = Sheet().DocPageLayout().HeaderFooter[2].StoreId;
        // The target text is emptied, and margin and visibility get values that no case saves, so
        // the checks below can pass only if the load writes them.
        SetText(target, u"");
        CHeaderFooterRecord loaded = Sheet().DocPageLayout().HeaderFooter[2];
        loaded.Margin = 1;
        loaded.Visible = 0;
        ASSERT_EQ(LoadDecorationFromRegistry(path, loaded, document->Store(static_cast<uint16_t>(target))), 1);
        EXPECT_EQ(loaded.Margin, c.margin);
        EXPECT_EQ(loaded.Visible, 1);
        // The alignment comes back in the record's format, not in the text, and Split needs it to
        // place a text without separators.
        EXPECT_EQ(loaded.Format.AreaFlag44, text.Alignment());
        CDecorationText again;
        ASSERT_TRUE(again.Split(document->Store(static_cast<uint16_t>(target)), loaded.Format.AreaFlag44));
        EXPECT_EQ(again.Part(CDecorationText::kLeft), c.left);
        EXPECT_EQ(again.Part(CDecorationText::kCentre), c.centre);
        EXPECT_EQ(again.Part(CDecorationText::kRight), c.right);
    }
}

TEST_F(DecorationTextTest, SeparatorsBeyondTheThirdJoinTheRightPart) {
    test::Append(Store(), u"d");
    for (int32_t i = 0; i < 3; ++i) {
        // Inserting at position 0 puts each separator in front of the earlier ones, so "d" stays
        // last. The result is the 12 positions the field takes up.
        ASSERT_EQ(InsertSeparatorField(Store(), 0), 12);
    }
    // Three separators before "d": the third adds no part, "d" joins the right part.
    DecorationParts parts;
    ASSERT_TRUE(SplitDecorationText(Store(), parts));
    // The count stops at three although three separators would delimit four pieces.
    EXPECT_EQ(parts.count, 3);
    EXPECT_EQ(parts.parts[0], u"");
    EXPECT_EQ(parts.parts[1], u"");
    EXPECT_EQ(parts.parts[2], u"d");
    // Here the separators settle the placement, and the alignment is left at its unknown value.
    EXPECT_EQ(parts.alignment, kUnknownAlignment);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// The field shows one character, and its width becomes half the character size, rounded down: 400
// gives 200 and 353 gives 176. A size of 0 or the unset value 0x7FFFFFFF gives no width, so the
// field keeps the 7 it was inserted with.
TEST_F(DecorationTextTest, ApplyGivesFieldsTheirWidthAtTheFormatSize) {
    const struct {
        int32_t charSize;
        int32_t width;
    } cases[] = {{400, 200}, {353, 176}, {0, 7}, {0x7FFFFFFF, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charSize);
        CTextStore& store = Store();
        // Empties the store of the previous case's text and field. The last position counted by
        // GetCount is not text and cannot be part of the deletion.
        ASSERT_EQ(store.DeleteChars(0, store.GetCount() - 1), store.GetCount() - 1);
        test::Append(store, u"p.");
        CTextFieldAccess access(&store, nullptr);
        const std::u16string number = u"1";
        // The field goes in at position 2, just behind "p.", with 7 as the width that Apply has to
        // replace or keep.
        ASSERT_GT(access.InsertField(2, kPageNumberFieldKind,
                                     CTextFieldAccess::kShowsParamText | CTextFieldAccess::kHasParams, 7, nullptr, 0,
                                     0, CTextFieldAccess::kVisibleParam, 1, number.data(), nullptr, nullptr),
                  0);
        CDecorationText text;
        // Centred text is written back without separators, so the page number field stays at
        // position 2. With separators in front, the search below would stop at one of those first.
        ASSERT_TRUE(text.Split(store, CDecorationText::kCentred));
        format_.CharSize = c.charSize;
        ASSERT_TRUE(text.Apply(store, format_));
        // The position is both the start of the search and its result, so it has to be reset to 0
        // before the call.
        int32_t pos = 0;
        ASSERT_EQ(access.NextFieldAt(pos, -1), 1);
        EXPECT_EQ(pos, 2);
        EXPECT_EQ(access.GetFieldWord(pos), c.width);
    }
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// Load needs Attach first and an id that has a store. The three refused calls leave no store
// bound.
TEST_F(DecorationTextTest, LoadBindsTheStoreAndSplitsItsText) {
    const int16_t storeId = Sheet().DocPageLayout().HeaderFooter[1].StoreId;
    CDecorationText text;
    EXPECT_FALSE(text.Load(storeId));  // not attached
    text.Attach(Stores());
    EXPECT_FALSE(text.Load(CHeaderFooterRecord::kNoStore));
    EXPECT_FALSE(text.Load(0x7000));
    EXPECT_EQ(text.GetStore(), nullptr);

    test::Append(Store(), u"a\tb");
    // The separator goes in at position 1, between "a" and the tab. The tab therefore opens the
    // centre part and comes back as U+3000.
    ASSERT_TRUE(InsertSeparatorField(Store(), 1) > 0);
    ASSERT_TRUE(text.Load(storeId));
    EXPECT_EQ(text.GetStore(), &Store());
    EXPECT_EQ(text.Part(CDecorationText::kLeft), u"a");
    EXPECT_EQ(text.Part(CDecorationText::kCentre), u"\u3000b");
    EXPECT_EQ(text.Alignment(), CDecorationText::kSeveralParts);

    // An emptied store loads as no parts; Attach frees them too.
    ASSERT_EQ(Store().DeleteChars(0, Store().GetCount() - 1), Store().GetCount() - 1);
    CDecorationText copy;
    // The copy is taken after the store was emptied but before the reload. Its two parts thus show
    // that parts are kept apart from the store, and that the later Load of the source does not
    // reach them.
    ASSERT_TRUE(copy.CopyFrom(text));
    ASSERT_TRUE(text.Load(storeId));
    EXPECT_EQ(text.PartCount(), 0);
    EXPECT_EQ(copy.PartCount(), 2);
    copy.Attach(Stores());
    EXPECT_EQ(copy.PartCount(), 0);
}

// Record settings pass through TakeRecordSettings and PutRecordSettings, while CopyFrom moves
// parts, alignment, visibility and margin between two objects.
TEST_F(DecorationTextTest, CopyFromTakesPartsPlacementAndAlignment) {
    CHeaderFooterRecord record = Sheet().DocPageLayout().HeaderFooter[5];
    record.Visible = 1;
    record.Margin = 750;
    record.DecoValue16 = 30;
    CDecorationText source;
    source.TakeRecordSettings(record);
    source.SetPart(CDecorationText::kRight, u"right");
    source.SetAlignment(CDecorationText::kRightAligned);

    CDecorationText copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    // Copying an object onto itself must not free its parts before they are read; the checks below
    // would then find an empty right part.
    ASSERT_TRUE(copy.CopyFrom(copy));
    EXPECT_EQ(copy.Part(CDecorationText::kRight), u"right");
    EXPECT_EQ(copy.Alignment(), CDecorationText::kRightAligned);
    EXPECT_EQ(copy.Visible(), 1);
    EXPECT_EQ(copy.Margin(), 750);
    EXPECT_EQ(copy.ExtraValue(), 0);  // the extra value is not copied

    // A new copy of the area's record is used, so the three values can come only from
    // PutRecordSettings. Unlike CopyFrom, this route does carry DecoValue16.
    CHeaderFooterRecord out = Sheet().DocPageLayout().HeaderFooter[5];
    source.PutRecordSettings(out);
    EXPECT_EQ(out.Visible, 1);
    EXPECT_EQ(out.Margin, 750);
    EXPECT_EQ(out.DecoValue16, 30);
}

}  // namespace
}  // namespace vlk

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::Field;
using test::FootnoteReference;
using test::Param;
using test::Section;

class TransferItemsTest : public ::testing::Test {
protected:
    void SetSource(const std::u16string& units) {
        ASSERT_EQ(source.InsertChars(0, static_cast<int32_t>(units.size()), units.data()),
                  static_cast<int32_t>(units.size()));
    }
    std::u16string Copied() {
        std::u16string units(static_cast<size_t>(target.GetCount() - 1), u'\0');
        EXPECT_EQ(target.GetChars(0, target.GetCount() - 1, units.data()), target.GetCount() - 1);
        return units;
    }
    int32_t Copy(CTransferCopier& copier) {
        try {
            copier.CopySpan(source, 0, source.GetCount() - 1, true);
            return transfer_code::kOk;
        } catch (const CpErrorCode& failure) {
            return failure.Code();
        }
    }

    test::TestDocument document;
    CTextStore& source = document.NewStore();
    CTextStore& target = document.NewStore();
};

// Fields go whole with their parameters; the plain text takes their shown parameter texts and
// results. A field without kind goes, keeping the text of its shown parameter. A carriage
// return arrives as a line feed. Footnote references are noted once each; frame anchors are
// passed over when frames do not travel.
TEST_F(TransferItemsTest, ItemsAreCopiedConvertedOrPassedOver) {
    const std::u16string kept = Field(20, 0, u"") + Param(u"shown") + Param(u"hidden", 0);
    SetSource(u"a\r" + kept + u"r" + Field(0xFFFF, 0, u"") + Param(u"res") + Param(u"code", 0) +
              FootnoteReference(4) + FootnoteReference(4) + Field(48, 0, std::u16string(15, u'\0')) + u"z");
    CTransferCopier copier(&target, nullptr, {.copyFrameAnchors = false});
    ASSERT_EQ(Copy(copier), transfer_code::kOk);
    EXPECT_EQ(Copied(), u"a\n" + kept + u"rres" + FootnoteReference(4) + FootnoteReference(4) + u"z");
    EXPECT_EQ(copier.PlainText(), u"a\nshownrresz");
    EXPECT_EQ(copier.Notes().footnoteIds, (std::vector<uint16_t>{4}));
    EXPECT_TRUE(copier.Notes().frameIndexes.empty());
    EXPECT_TRUE(copier.Notes().containsLineEnd);
    EXPECT_FALSE(copier.Notes().endsWithParaEnd);
}

// A summary's sentence keeps its text: fields give way to their shown parameter texts, frame
// anchors and section items are passed over. A sentence may begin inside a parameter text, the
// parameters after it taken as a dropped field's, and end inside one.
TEST_F(TransferItemsTest, ASummarysSentenceLeavesItsItemsBehind) {
    SetSource(Field(20, 0, u"") + Param(u"shown") + Param(u"hidden", 0) + u"a" + Section(48) +
              Section(49) + Field(48, 0, std::u16string(15, u'\0')) + u"b" + Field(20, 0, u"") + Param(u"cut"));
    std::u16string units(static_cast<size_t>(source.GetCount() - 1), u'\0');
    ASSERT_EQ(source.GetChars(0, source.GetCount() - 1, units.data()), source.GetCount() - 1);
    const auto start = static_cast<int32_t>(units.find(u"own"));
    const auto end = static_cast<int32_t>(units.find(u"cut")) + 1;
    CTransferCopier copier(&target, nullptr, {.copyFrameAnchors = false, .summary = true});
    ASSERT_NO_THROW(copier.CopySpan(source, start, end, true));
    EXPECT_EQ(Copied(), u"ownabc");
    EXPECT_EQ(copier.PlainText(), u"ownabc");
    EXPECT_TRUE(copier.Notes().frameIndexes.empty());
}

// What the copy cannot carry ends it with the code of the fault.
TEST_F(TransferItemsTest, ItemsThatCannotGoAreRefused) {
    struct Case {
        const char* what;
        std::u16string units;
        bool correction;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"a section item that stays", u"a" + Section(32), false, transfer_code::kNotTransferable},
        {"a pair opened twice", Section(48) + Section(48), false, transfer_code::kNotTransferable},
        {"a pair closed unopened", u"a" + Section(65), false, transfer_code::kNotTransferable},
        {"a loose item end", u"a\x1F" u"b", false, transfer_code::kBadStructure},
        {"a stray end mark", u"a" + std::u16string{0x1E, 5, 0, 1, 0x1F}, false, transfer_code::kBadStructure},
        {"an item cut by the span", u"a" + Field(20, 0, u"").substr(0, 6), false, transfer_code::kBadStructure},
        {"a parameter never ended", Field(20, 0, u"") + Param(u"p").substr(0, 9), false, transfer_code::kBadStructure},
        {"an unknown item type", std::u16string{0x1C, 7, 12, 0, 0, 0, 0, 0, 12, 0, 7, 0x1F}, false,
         transfer_code::kNoMemory},
        {"a field in correction mode", u"a" + Field(20, 0, u""), true, transfer_code::kCorrectionItem},
        {"a section item in correction mode", Section(0), true, transfer_code::kBadStructure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t old = source.GetCount() - 1;
        if (old > 0) { ASSERT_EQ(source.DeleteChars(0, old), old); }
        SetSource(c.units);
        CTransferCopier copier(&target, nullptr, {.correctionMode = c.correction});
        EXPECT_EQ(Copy(copier), c.expected);
    }
}

// A table row's line grid goes into the plain text as a line of box-drawing units before the
// row's text: four grid units a column, up to the column of its last line. A grid item that is
// not whole entries, or holds no line, adds nothing.
TEST_F(TransferItemsTest, ARowsLineGridBecomesALineOfThePlainText) {
    // Column 0: a vertical line through unit 1 with a horizontal line from it rightward;
    // column 1: a horizontal line in its right half only.
    std::vector<LineGridEntry> entries(8);
    entries[1].Flags = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical | keisen_flag::kTopLine;
    for (const size_t unit : {2u, 3u, 6u, 7u}) entries[unit].Flags = keisen_flag::kTopLine;
    const std::vector<char16_t> whole = EncodeLineGridItem(entries);
    const std::vector<char16_t> broken(whole.begin(), whole.begin() + 5);
    // The same with two columns without lines after them, and a grid without lines.
    std::vector<LineGridEntry> wider = entries;
    wider.resize(16);
    const std::vector<char16_t> trailing = EncodeLineGridItem(wider);
    const std::vector<char16_t> empty = EncodeLineGridItem(std::vector<LineGridEntry>(8));
    struct Case {
        const char* what;
        const std::vector<char16_t>& grid;
        std::u16string plain;
    };
    const Case cases[] = {
        {"whole entries", whole, u"\u251C\u2500\nab"},
        {"a part of an entry", broken, u"ab"},
        {"columns without lines after the last line", trailing, u"\u251C\u2500\nab"},
        {"no lines", empty, u"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t old = source.GetCount() - 1;
        if (old > 0) { ASSERT_EQ(source.DeleteChars(0, old), old); }
        SetSource(u"ab");
        CAttrBlock block(&source);
        int32_t length = 0;
        int32_t delta = 0;
        ASSERT_EQ(block.Create(0, length), 1);
        ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(c.grid.size()), c.grid.data(), delta), 1);
        CTransferCopier copier(&target, nullptr, {});
        ASSERT_EQ(Copy(copier), transfer_code::kOk);
        EXPECT_EQ(copier.PlainText(), c.plain);
    }
}

// A grid whose count claims more values than its runs decode to is damaged: the copy fails with
// the structure error instead of sizing a buffer from the claim. Runs that do back a long count
// are read.
TEST_F(TransferItemsTest, AGridCountItsRunsDoNotBackFailsTheCopy) {
    constexpr char16_t kClaimed = 21 * 3000;
    struct Case {
        const char* what;
        std::vector<char16_t> runs;  // the stored value: the count, then (value, repeat) pairs
        int32_t expected;
    };
    const Case cases[] = {
        {"one value for thousands", {kClaimed, 0, 0}, transfer_code::kBadStructure},
        {"no run at all", {kClaimed}, transfer_code::kBadStructure},
        {"a run backing the whole count", {kClaimed, 0, kClaimed - 1}, transfer_code::kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t old = source.GetCount() - 1;
        if (old > 0) { ASSERT_EQ(source.DeleteChars(0, old), old); }
        SetSource(u"ab");
        CAttrBlock block(&source);
        int32_t length = 0;
        int32_t delta = 0;
        ASSERT_EQ(block.Create(0, length), 1);
        std::vector<CTextAttrRecord> records(c.runs.size(), CTextAttrRecord::Blank());
        ASSERT_EQ(block.SetValueUnmapped(CAttrBlock::kRunKeyAlias, static_cast<int32_t>(c.runs.size()), c.runs.data(),
                                         records.data(), delta),
                  1);
        CTransferCopier copier(&target, nullptr, {});
        EXPECT_EQ(Copy(copier), c.expected);
        if (c.expected == transfer_code::kOk) { EXPECT_EQ(copier.PlainText(), u"ab"); }
    }
}

}  // namespace
}  // namespace vlk

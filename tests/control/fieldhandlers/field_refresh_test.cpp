// The field refresh: which fields each mask of kinds hands to the value side, nested fields
// included, and damaged text.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/field_refresh.h"
#include "control/fieldhandlers/field_scanner.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

namespace fr = field_refresh;

// Records the fields it is handed, by kind.
class RecordingRefresher final : public IFieldValueRefresher {
public:
    bool RefreshField(CTextFieldAccess&, int32_t start, uint16_t kind) override {
        seen.emplace_back(kind, start);
        return true;
    }
    std::vector<std::pair<uint16_t, int32_t>> seen;
};

// Date and time data whose first unit carries the input way in bits 1-2.
std::vector<char16_t> WayData(char16_t way) { return {static_cast<char16_t>(way << 1), 0, 0}; }

class FieldRefreshTest : public FieldTextFixture {
protected:
    // Body: a document-information field, a date of input way 2, a time of way 3 nested in a
    // character field, and a date of way 1.
    void SetUpFields() {
        SetBodyText(u"abcde");
        ASSERT_GT(AddField(4, 51, u"d1", 0, WayData(1)), 0);
        ASSERT_GT(AddField(3, 49, u"XY", 0), 0);
        ASSERT_GT(AddField(ResultOf(3) + 1, 52, u"t3", 0, WayData(3)), 0);
        ASSERT_GT(AddField(2, 51, u"d2", 0, WayData(2)), 0);
        ASSERT_GT(AddField(1, 54, u"info", 0), 0);
    }

    std::vector<uint16_t> KindsRefreshed(uint32_t kinds) {
        RecordingRefresher values;
        CFieldRefresh refresh(*GetDocumentModel(Control())->GetTextStores(), &EditRoot(), &values);
        EXPECT_TRUE(refresh.UpdateAll(kinds, fr::kAllTexts, true));
        EXPECT_EQ(refresh.GetMatchedCount(), static_cast<int32_t>(values.seen.size()));
        std::vector<uint16_t> seen;
        for (const auto& field : values.seen) seen.push_back(field.first);
        return seen;
    }
};

TEST_F(FieldRefreshTest, EachMomentRefreshesItsKinds) {
    SetUpFields();
    struct Case {
        uint32_t kinds;
        std::vector<uint16_t> refreshed;
    };
    const Case cases[] = {
        {fr::kDocumentInfo, {54}},                                            // save, RenewField
        {fr::kDocumentInfo | fr::kCurrentDateTime, {54, 51}},                 // load
        {fr::kDocumentInfo | fr::kPrintDateTime, {54, 52}},                   // print
        {fr::kCurrentDateTime | fr::kPrintDateTime, {51, 52}},
        {0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KindsRefreshed(c.kinds), c.refreshed) << c.kinds;
}

TEST_F(FieldRefreshTest, ScannerFindsNestedFieldsAndStopsAtDamage) {
    SetUpFields();
    CTextFieldAccess fields(Body(), nullptr);
    CFieldScanner scanner(fields, {49, 52});
    std::vector<uint16_t> found;
    while (scanner.Next()) found.push_back(scanner.Kind());
    EXPECT_EQ(found, (std::vector<uint16_t>{49, 52}));
    EXPECT_FALSE(scanner.Next()) << "the end stays the end";

    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 54, u"info", 0), 0);
    // The item length claims more units than the text holds.
    const char16_t hugeLength[2] = {0xFFF0, 0x7FFF};
    ASSERT_EQ(Body()->SetChars(3, 2, hugeLength), 2);
    CTextFieldAccess damaged(Body(), nullptr);
    CFieldScanner walk(damaged, {54});
    EXPECT_FALSE(walk.Next());
}

TEST_F(FieldRefreshTest, ScannerPassesItemStartUnitsInDataAndLongTexts) {
    // Fields 5,000 units apart (beyond one chunk of the scan), the first with item-start units
    // in its data and its parameter value, the second nested in a third's result.
    SetBodyText(std::u16string(10000, u'あ'));
    ASSERT_GT(AddField(7000, 49, u"XY", 0), 0);
    ASSERT_GT(AddField(ResultOf(7000) + 1, 52, u"t", 0, WayData(2)), 0);
    ASSERT_GT(AddField(2000, 51, u"d", 0, {0x1C, 0x1C, 0, 0x1C}, 0, 0x1C | 1), 0);
    CTextFieldAccess fields(Body(), nullptr);
    CFieldScanner scanner(fields, {49, 51, 52});
    std::vector<std::pair<uint16_t, int32_t>> found;
    while (scanner.Next()) found.emplace_back(scanner.Kind(), scanner.Position());
    const int32_t shift = 12 + 4 + 7 + 1 + 5;  // the date field's units before the later ones
    EXPECT_EQ(found, (std::vector<std::pair<uint16_t, int32_t>>{
                         {51, 2000}, {49, 7000 + shift}, {52, ResultOf(7000) + 1 + shift}}));
}

// Numberings whose results a file kept out of step with their order: the refresh after a load
// computes each again from the link table, only for the kinds asked, and the document stays
// unchanged by it.
TEST_F(FieldRefreshTest, AfterALoadLinkedResultsFollowTheTextAgain) {
    SetBodyText(u"ab\ncd\nef");
    for (const int32_t at : {6, 3, 0}) {
        ASSERT_NE(EditRoot().GetCaret().MoveToCharIndex(at, 0, 1), 0);
        kelto::CMacroArgs frame(2);
        const kelto::CMacroArgSpec level = kelto::CMacroArgSpec().SetLong(1);
        const kelto::CMacroArgSpec fixed = kelto::CMacroArgSpec().SetLong(-1);
        const kelto::CMacroArgSpec* specs[] = {&level, &fixed};
        frame.SetFromSpecs(specs);
        kelto::CMacroValue result;
        EditRoot().InsertNumbering(frame, result);
        ASSERT_EQ(result.ToLong(), 0);
    }
    CTextFieldAccess fields(Body(), GetDocumentModel(Control()));
    const auto numberings = [&] {
        std::vector<int32_t> found;
        for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, fr::kNumberingKind) != 0; ++pos) found.push_back(pos);
        return found;
    };
    const auto results = [&] {
        std::vector<std::u16string> texts;
        for (const int32_t pos : numberings()) texts.push_back(fields.ReadParamText(pos, 0).value_or(u"?"));
        return texts;
    };
    const std::vector<std::u16string> inOrder = results();
    ASSERT_EQ(inOrder.size(), 3u);
    ASSERT_NE(inOrder[0], inOrder[2]);
    // The first and the last show what the file kept.
    for (const size_t i : {size_t{0}, size_t{2}}) {
        const int32_t pos = numberings()[i];
        uint16_t flags = 0;
        ASSERT_EQ(fields.GetParamFlags(fields.FindParam(pos, 0), flags), 1);
        ASSERT_GT(fields.ReplaceParamText(pos, 0, flags, 2, u"99", nullptr, nullptr), 0);
    }
    const std::vector<std::u16string> kept = results();
    ASSERT_EQ(kept[0], u"99");
    const uint32_t modified = Control().GetDocumentStateFlags() & CModifiedBitsScope::kKeptBits;

    CFieldRefresh refresh(*GetDocumentModel(Control())->GetTextStores(), &EditRoot(), nullptr);
    EXPECT_TRUE(refresh.UpdateLinkedAfterLoad(fr::kFootnotes | fr::kPageReferences));
    EXPECT_EQ(results(), kept) << "numberings were not asked for";
    EXPECT_TRUE(refresh.UpdateLinkedAfterLoad(fr::kLinkedResults));
    EXPECT_EQ(results(), inOrder);
    EXPECT_EQ(refresh.GetMatchedCount(), 3);
    EXPECT_EQ(Control().GetDocumentStateFlags() & CModifiedBitsScope::kKeptBits, modified);
}

}  // namespace
}  // namespace vlk::testing

// The document page layout of one area: a page style, the footnote area's character format or a
// frame's text format laid over the sheet's layout, set fields only.

#include <gtest/gtest.h>

#include <cstring>

#include "control/styles/area_doc_page_layout.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

using style_test::StyleSheetTest;

bool SameBytes(const CDocPageLayout& a, const CDocPageLayout& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

CPageLayoutStyle UnsetPageStyle() {
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 0, 0, 0);
    return style;
}

// A page source answering one page and one frame.
class Source final : public IAreaLayoutSource {
public:
    uint8_t GetPageStyleNumber(int32_t pageIndex) override { return pageIndex == 2 ? styleNumber : 0; }
    bool GetFrameBoxRecord(int32_t frameIndex, CFrameTextFormat& out) override {
        if (frameIndex != 5) return false;
        out = frame;
        return true;
    }
    uint8_t styleNumber = 0;
    CFrameTextFormat frame{};
};

class AreaDocPageLayoutTest : public StyleSheetTest {
protected:
    const CDocPageLayout& Document() { return Sheet().DocPageLayout(); }
    CDocPageLayout Build(int32_t kind, int32_t page = 0, int32_t frame = 0) {
        CDocPageLayout out{};
        EXPECT_EQ(BuildAreaDocPageLayout(out, Sheet(), {kind, page, frame}, &source), 1);
        return out;
    }
    Source source;
};

TEST_F(AreaDocPageLayoutTest, KindsWithoutAnOverlayGiveTheDocumentsLayout) {
    for (const int32_t kind : {-1, 0, 2, 7}) EXPECT_TRUE(SameBytes(Build(kind), Document())) << kind;
    // A page without a page style and a frame index naming no frame leave the copy too.
    EXPECT_TRUE(SameBytes(Build(AreaSelector::kPage, 1), Document()));
    EXPECT_TRUE(SameBytes(Build(AreaSelector::kFrame, 0, 6), Document()));
}

TEST_F(AreaDocPageLayoutTest, TheFootnoteAreaGivesOnlyItsCharacterFormat) {
    CDocPageLayout layout{};
    CopyDocPageLayout(layout, Document());
    UnsetAreaFormat(layout.FootnoteArea);
    layout.FootnoteArea.CharSize = 250;
    layout.FootnoteArea.FontIds[2] = 4;
    layout.FootnoteArea.CharHRatio = 80;
    layout.FootnoteArea.LineSpace = 1;  // not a character field
    ASSERT_EQ(Sheet().SetDocPageLayout(layout, 0), 1);
    CDocPageLayout expected{};
    CopyDocPageLayout(expected, Document());
    expected.Body.CharSize = 250;
    expected.Body.FontIds[2] = 4;
    expected.Body.CharHRatio = 80;
    EXPECT_TRUE(SameBytes(Build(AreaSelector::kFootnoteArea), expected));
}

TEST_F(AreaDocPageLayoutTest, AnUnsetPageStyleStillReplacesItsAlwaysTakenParts) {
    CPageLayoutStyle style = UnsetPageStyle();
    style.LineCount = 33;
    style.Block3CharGap = 700;      // without Block2CharGap: not taken
    style.ColumnGaps[1] = 123;      // only entry 0 is taken
    style.Body.ShadowColor = 0x10;  // without Shadow: not taken
    style.Body.CharCount = 40;      // ColumnType unset: not taken
    style.Body.TabUnit = 1;         // taken by a page style without TabPosMode
    style.Body.TabWidth = 900;
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", nullptr, 12), 0);
    source.styleNumber = 12;
    const CDocPageLayout built = Build(AreaSelector::kPage, 2);
    CDocPageLayout expected{};
    CopyDocPageLayout(expected, Document());
    const CPageLayoutStyle& stored = *Sheet().FindPageStyleRecord(12);
    expected.PrintSetup = stored.PrintSetup;
    expected.LineCount = 33;
    for (size_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) {
        CopyHeaderFooterRecord(expected.HeaderFooter[area], stored.HeaderFooter[area]);
    }
    CopyAreaFormat(expected.FootnoteArea, stored.FootnoteArea);
    expected.Body.TabUnit = 1;
    expected.Body.TabWidth = 900;
    EXPECT_TRUE(SameBytes(built, expected));
}

TEST_F(AreaDocPageLayoutTest, AFrameGivesItsFlowAndSetFieldsButNotTabUnitAlone) {
    ResetFrameTextFormat(source.frame);
    source.frame.TextFlow = 1;
    source.frame.Format.TabUnit = 1;  // TabPosMode unset: a frame passes neither
    source.frame.Format.TabWidth = 900;
    source.frame.Format.CharSize = 500;
    source.frame.Format.Shadow = 2;
    source.frame.Format.ShadowColor = 0x10;
    source.frame.Format.BoldEdge = 3;  // frame only
    CDocPageLayout expected{};
    CopyDocPageLayout(expected, Document());
    expected.TextFlow = 1;
    expected.Body.CharSize = 500;
    expected.Body.Shadow = 2;
    expected.Body.ShadowColor = 0x10;
    expected.Body.BoldEdge = 3;
    EXPECT_TRUE(SameBytes(Build(AreaSelector::kFrame, 0, 5), expected));
}

}  // namespace
}  // namespace vlk

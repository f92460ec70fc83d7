// The names a draft mark band shows and where it puts them: a column layout's number of
// columns takes three places from ten columns on, a sub-document's name joins the start or end
// text with one space, unknown kinds show nothing; the name is centred across the band and a
// line lower than 50 units gives it no height.
#include <gtest/gtest.h>

#include <string>

#include "control/view/print/draft_mark_band.h"

namespace vlk {
namespace {

TEST(DraftMarkBandTest, EachMarkKindShowsItsName) {
    const MarkLabelNames none;
    const MarkLabelNames named{u"本文", u"第1章"};
    struct Case {
        int32_t kind;
        int32_t value;
        const MarkLabelNames& names;
        std::u16string label;
    };
    const Case cases[] = {
        {region_mark::kColumnsStart, 1, none, u" 2段組開始 "},
        {region_mark::kColumnsStart, 8, none, u" 9段組開始 "},
        {region_mark::kColumnsStart, 9, none, u" 10段組開始 "},
        {region_mark::kColumnsStart, 99, none, u"100段組開始 "},
        {region_mark::kColumnsEnd, 0, none, u" 段組解除 "},
        {region_mark::kPageStyle, 3, named, u" ｽﾀｲﾙ 本文 開始 "},
        {region_mark::kPageStyle, 0, named, u" ｽﾀｲﾙ  解除 "},
        {region_mark::kSubDocumentStart, 0, named, u" 子文書 第1章 開始 "},
        {region_mark::kSubDocumentEnd, 0, named, u" 子文書 第1章 解除 "},
        {region_mark::kSubDocument, 0, named, u" 子文書 第1章 "},
        {region_mark::kSubDocumentStart, 0, none, u" 子文書 開始 "},
        {region_mark::kSubDocument, 0, none, u" 子文書 "},
        {region_mark::kContentsStart, 0, none, u" 目次開始 "},
        {region_mark::kIndexEnd, 0, none, u" 索引終了 "},
        {region_mark::kOverlayStart, 0, none, u" ｵｰﾊﾞｰﾚｲ開始 "},
        {region_mark::kSummaryEnd, 0, none, u" 要約文終了 "},
    };
    for (const Case& c : cases) {
        const auto label = MarkLabel(c.kind, c.value, c.names);
        ASSERT_TRUE(label) << c.kind;
        EXPECT_EQ(*label, c.label) << c.kind << " " << c.value;
    }
    for (const int32_t kind : {2, 17, 35, 50, 98, -1}) EXPECT_FALSE(MarkLabel(kind, 0, named)) << kind;
}

TEST(DraftMarkBandTest, ALongNameIsCutToTheLabelsCapacity) {
    const MarkLabelNames names{std::nullopt, std::u16string(80, u'あ')};
    const auto label = MarkLabel(region_mark::kSubDocumentStart, 0, names);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->size(), kMarkLabelCapacity);
}

TEST(DraftMarkBandTest, TheNameIsCentredAndALowLineGivesItNoHeight) {
    // " 目次開始 ": two half-width spaces and four full-width characters, ten places.
    const MarkLabelPlace place = PlaceMarkLabel(u" 目次開始 ", 1000, 450, 10000);
    EXPECT_EQ(place.glyphHeight, 400);
    EXPECT_EQ(place.top, 1025);
    EXPECT_EQ(place.halfWidthPlaces, 10);
    EXPECT_EQ(place.left, (10000 - 400 * 10 / 2) / 2);

    for (const int32_t height : {49, 50, 0, -20}) {
        const MarkLabelPlace low = PlaceMarkLabel(u" 目次開始 ", 1000, height, 10000);
        EXPECT_EQ(low.glyphHeight, 0) << height;
        EXPECT_EQ(low.left, 5000) << height;
    }
    EXPECT_LT(PlaceMarkLabel(u" 目次開始 ", 0, 2000, 100).left, 0) << "a band narrower than the name";
}

}  // namespace
}  // namespace vlk

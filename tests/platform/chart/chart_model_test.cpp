/*
 * Fills a chart model from tab-separated text, writes it back as text and exchanges its rows with
 * its columns. The first row names the categories, and each later row gives a series' name and its
 * values. A table that cannot be used leaves the model unchanged. The last test checks which type
 * numbers name a kind.
 */
#include "platform/chart/chart_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_table.h"

namespace plat::chart {
namespace {

TEST(ChartModelTest, TableGivesCategoriesSeriesAndValues) {
    ChartModel model;
    ASSERT_TRUE(FillFromTable(model, u"\t春\t夏\t秋\r\n売上\t1,200\t-3.5\tx\n費用\t4"));
    EXPECT_EQ(model.categories, (std::vector<std::u16string>{u"春", u"夏", u"秋"}));
    ASSERT_EQ(model.series.size(), 2u);
    EXPECT_EQ(model.series[0].name, u"売上");
    const std::vector<double>& values = model.series[0].Values(ValueKind::kY);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 1200);
    EXPECT_EQ(values[1], -3.5);
    // The cell "x" is no number and is held as NaN, which keeps its place in the row.
    EXPECT_TRUE(std::isnan(values[2]));
    // A row shorter than the categories is not padded.
    EXPECT_EQ(model.series[1].Values(ValueKind::kY), std::vector<double>{4});
    EXPECT_NE(model.series[0].colour, model.series[1].colour);
}

TEST(ChartModelTest, TableWithoutSeriesOrPastTheBoundsLeavesTheModel) {
    const ChartModel before = SampleChartModel();
    std::u16string tooMany = u"\ta";
    // The loop includes kMaxSeries itself, so the table has one series more than the bound.
    for (size_t i = 0; i <= kMaxSeries; ++i) tooMany += u"\ns\t1";
    for (const std::u16string& table : {std::u16string(u""), std::u16string(u"\ta\tb"), tooMany}) {
        ChartModel model = before;
        EXPECT_FALSE(FillFromTable(model, table));
        EXPECT_EQ(model, before);
    }
}

TEST(ChartModelTest, TableTextReadsBackAndRowsAndColumnsExchange) {
    ChartModel model;
    const std::u16string table = u"\t春\t夏\n売上\t1200\t\n費用\t-3.5\t0.25";
    ASSERT_TRUE(FillFromTable(model, table));
    EXPECT_EQ(TableText(model), table);
    const std::optional<ChartModel> exchanged = Exchanged(model);
    ASSERT_TRUE(exchanged);
    // The empty cell moves from the first row's end to the middle of the last row, so gaps keep
    // their category and series.
    EXPECT_EQ(TableText(*exchanged), u"\t売上\t費用\n春\t1200\t-3.5\n夏\t\t0.25");
    // Categories become series in the exchange, so one more than kMaxSeries cannot be turned.
    model.categories.resize(kMaxSeries + 1);
    EXPECT_FALSE(Exchanged(model));
}

TEST(ChartKindsTest, SeventeenTypeNumbersNameKinds) {
    int named = 0;
    // The range starts below zero so that numbers outside the known types are tried as well.
    for (int32_t type = -1; type <= 21; ++type) named += KindOfType(type).has_value() ? 1 : 0;
    EXPECT_EQ(named, 17);
    EXPECT_FALSE(KindOfType(12));
    EXPECT_FALSE(KindOfType(14));
    EXPECT_EQ(KindOfType(7), ChartKind::kPie);
    EXPECT_TRUE(HasDepth(ChartKind::kScatter3D));
    EXPECT_FALSE(UsesCategoryAxis(ChartKind::kRadar));
}

}  // namespace
}  // namespace plat::chart

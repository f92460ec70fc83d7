/*
 * Draws small charts with DrawChart and inspects the result in three forms: pixels on a bitmap
 * device, the operators of a PDF content stream held in a string, and the words pdftotext reads
 * from a PDF file. The tests share one rectangle of 400 x 300 and start from the two-series model
 * TwoBars gives. The last test is in two halves, and the second is skipped where pdftotext is
 * missing.
 */
#include "platform/chart/chart_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <memory>
#include <string>

#include "platform/chart/chart_kinds.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/pdf/pdf_backend.h"
#include "platform/gfx/pdf/pdf_file.h"
#include "platform/gfx/pdf/pdf_resources.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"

namespace plat::chart {
namespace {

constexpr gfx::Colour kRed = gfx::MakeColour(0xFF, 0, 0);
constexpr gfx::Colour kBlue = gfx::MakeColour(0, 0, 0xFF);
constexpr gfx::Rect kBounds{0, 0, 400, 300};

// Two categories; the red series is tall in the first, the blue one in the second.
ChartModel TwoBars(int32_t type) {
    ChartModel model;
    model.type = type;
    // CountColour scans the whole picture, so anything a legend drew in a series' colour would be
    // counted as bar.
    model.legendVisible = false;
    model.categories = {u"Alpha", u"Beta"};
    model.series.resize(2);
    model.series[0] = {u"Red", kRed, true, {}};
    model.series[0].Values(ValueKind::kY) = {10, 1};
    model.series[1] = {u"Blue", kBlue, true, {}};
    model.series[1].Values(ValueKind::kY) = {1, 10};
    return model;
}

struct Counts {
    int left = 0, right = 0;
};

// Counts exact matches of the colour in each half of kBounds; a blended edge pixel is not counted.
// The scan follows kBounds and not the device's own size, so the device must be at least 400 x
// 300.
Counts CountColour(gfx::Device& device, gfx::Colour colour) {
    Counts counts;
    for (int32_t y = 0; y < kBounds.bottom; ++y) {
        for (int32_t x = 0; x < kBounds.right; ++x) {
            // The conditional names one of the two counters itself, so the increment lands in it:
            // x 199 counts as left, x 200 as right.
            if (device.Pixels()->ColourAt({x, y}) == colour) ++(x < kBounds.right / 2 ? counts.left : counts.right);
        }
    }
    return counts;
}

TEST(ChartDrawingTest, BarsFallInTheirCategoriesInTheirColours) {
    for (const int32_t type : {1, 2, 13, 16}) {
        const auto device = gfx::CreateBitmapDevice(kBounds, 24, gfx::kWhite);
        ASSERT_TRUE(device);
        ASSERT_TRUE(DrawChart(TwoBars(type), *device, kBounds)) << type;
        const Counts red = CountColour(*device, kRed), blue = CountColour(*device, kBlue);
        // The tall bar of each series has ten times the pixels of its short one.
        EXPECT_GT(red.left, 5 * red.right) << type;
        EXPECT_GT(blue.right, 5 * blue.left) << type;
        // The ratio above would also hold if the short bar were missing, so its presence is
        // checked apart.
        EXPECT_GT(red.right, 0) << type;
    }
}

TEST(ChartDrawingTest, EveryKindDrawsAndOddValuesAreSafe) {
    ChartModel model = TwoBars(1);
    model.legendVisible = true;
    model.title = {u"題", true};
    model.valueAxis.title = {u"円", true};
    model.categoryAxis.title = {u"月", true};
    ChartSeries& odd = model.series[1];
    // Five values stand against two categories, so the series is also longer than the axis. The
    // span from -1e308 to 1e308 is itself too large for a double and overflows to infinity.
    odd.Values(ValueKind::kY) = {std::numeric_limits<double>::infinity(), -1e308, std::nan(""), 1e308, 0};
    odd.Values(ValueKind::kX) = {1e308, -1e308, 3};
    odd.Values(ValueKind::kZ) = {std::nan("")};
    odd.Values(ValueKind::kHigh) = {5, 6};
    odd.Values(ValueKind::kLow) = {1, 2};
    // With the highs and lows above, the first point rises from 2 to 4 and the second falls from 5
    // to 3.
    odd.Values(ValueKind::kOpen) = {2, 5};
    odd.Values(ValueKind::kClose) = {4, 3};
    for (int32_t type = 1; type <= 19; ++type) {
        // Some numbers in the range name no kind, such as 12, which DrawChart refuses below.
        if (!KindOfType(type)) continue;
        model.type = type;
        const auto device = gfx::CreateBitmapDevice(kBounds, 24, gfx::kWhite);
        EXPECT_TRUE(DrawChart(model, *device, kBounds)) << type;
        // A chart with nothing in it still draws its frame.
        EXPECT_TRUE(DrawChart(ChartModel{type}, *device, {10, 10, 60, 40})) << type;
    }
    const auto device = gfx::CreateBitmapDevice(kBounds, 24, gfx::kWhite);
    model.type = 12;
    EXPECT_FALSE(DrawChart(model, *device, kBounds));
    model.type = 1;
    // Left equals right, so the rectangle has no width. The type is valid again here, which leaves
    // the rectangle as the reason for the refusal.
    EXPECT_FALSE(DrawChart(model, *device, {5, 5, 5, 50}));
}

TEST(ChartDrawingTest, PdfPageHasBarsAsPathsAndLabelsAsText) {
    // The page's content stream, written out plainly.
    std::string content;
    // The file's sink drops the bytes and reports success, because this half reads the page's
    // content from the string instead.
    gfx::pdf::PdfFile file([](std::span<const uint8_t>) { return true; }, 1 << 16);
    gfx::pdf::PdfResources resources(file);
    {
        // The inner scope destroys the page and its backend before the string is searched, so
        // nothing is still drawing into it.
        gfx::Device page(gfx::DeviceKind::kPrinterPage, {400, 300},
                         std::make_unique<gfx::pdf::PdfBackend>(content, resources, 1.0, gfx::Size{400, 300}), 72);
        ASSERT_TRUE(DrawChart(TwoBars(1), page, kBounds));
    }
    // In PDF, rg sets the fill colour with components from 0 to 1, so 0xFF is written as 1; re
    // adds a rectangle to the path.
    EXPECT_NE(content.find("1 0 0 rg"), std::string::npos) << content.substr(0, 400);
    EXPECT_NE(content.find("0 0 1 rg"), std::string::npos);
    EXPECT_NE(content.find(" re"), std::string::npos);

    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    test_support::TempFolder folder("chart-pdf");
    const std::filesystem::path path = folder.Path() / "chart.pdf";
    {
        // The scope closes the stream before pdftotext opens the file. The stream is declared
        // ahead of the document because the document's sink refers to it and must be gone first.
        std::ofstream out(path, std::ios::binary);
        const auto pdf = gfx::PdfDocument::Create(
            [&](std::span<const uint8_t> bytes) {
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                return true;
            },
            72);
        gfx::Device* device = pdf->StartPage({400, 300});
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(DrawChart(TwoBars(1), *device, kBounds));
        ASSERT_TRUE(pdf->EndPage());
        ASSERT_TRUE(pdf->Finish());
    }
    std::string words;
    // The space keeps neighbouring words from running together into a match that is not on the
    // page.
    for (const test_support::PdfWord& word : test_support::ReadPdfWords(path)) words += word.text + " ";
    EXPECT_NE(words.find("Alpha"), std::string::npos) << words;
    EXPECT_NE(words.find("Beta"), std::string::npos) << words;
}

}  // namespace
}  // namespace plat::chart

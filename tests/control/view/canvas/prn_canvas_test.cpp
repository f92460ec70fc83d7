/*
 * Prints through a CPrnCanvas onto a VirtualPrinter and checks both the canvas state during the
 * job and the PDF it leaves. A job is opened with StartDoc or Open, each page is bracketed by
 * StartPage and EndPage, and passing true to EndPage marks the last page. Several tests put the
 * canvas in an inner scope, because the output file is examined only after the canvas has been
 * destroyed. Lengths are hundredths of a millimetre, which the canvas turns into dots at 600 per
 * inch.
 */
#include "control/view/canvas/prn_canvas.h"
#include "control/view/canvas/rir_text.h"
#include "tests/support/pdf_info.h"
#include "tests/support/pdf_text_boxes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace vlk {
namespace {

namespace fs = std::filesystem;
namespace gfx = plat::gfx;

constexpr int32_t kA4Width = 21000, kA4Height = 29700;  // 0.01 mm

class PrnCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folder. It is emptied first, so any file found there later was written by this test.
        folder_ = fs::temp_directory_path() / ("kelto-prn-canvas-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        target_ = folder_ / "out.pdf";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path target_;
};

TEST(PrnCanvasConversionTest, HundredthsOfAMillimetreToDots) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Dots are value * dpi / 2540, rounded by adding a half and cutting toward zero: 3 at 600 is
    // 0.71 and becomes 1. For -2540 the same steps turn -599.5 into -599, not -600. The last row
    // overflows 32 bits and is held at kMax.
    const struct {
        int32_t value, dpi, expected;
    } cases[] = {{2540, 600, 600}, {1, 600, 0},   {3, 600, 1},      {21000, 96, 794},
                 {0, 0, 0},        {-2540, 600, -599}, {kMax, 10000, kMax}};
    for (const auto& c : cases)
        EXPECT_EQ(CPrnCanvas::MmToDevice(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

TEST_F(PrnCanvasTest, ZoomForPaper) {
    plat::VirtualPrinter printer(target_);
    CPrnCanvas canvas(printer);
    EXPECT_EQ(canvas.Zoom(), 100);
    const struct {
        int32_t ratio;
        gfx::Size page;
        int32_t expected;
    } cases[] = {
        {3, {20000, 30000}, 5},        // never below 5
        {-40, {20000, 30000}, 5},
        {1000, {20000, 30000}, 400},   // held to the largest extent
        {150, {20000, 30000}, 150},
        {0, {72800, 84000}, 50},       // fitted into the printable 36400 x 42000
        {0, {0, 0}, 50},               // no page side to fit: the zoom stays
        {200, {0, 0}, 200},            // only the ratio limits
    };
    // One canvas runs through all rows, so their order matters: the row without a page side
    // expects the 50 that the row before it left.
    for (const auto& c : cases) {
        canvas.SetZoomForPaper(c.ratio, c.page);
        EXPECT_EQ(canvas.Zoom(), c.expected) << c.ratio << " on " << c.page.width << "x" << c.page.height;
    }
    // Setting the paper size drops the zoom of 200 left by the last row and returns to 100.
    canvas.SetPaperSize(kA4Width, kA4Height);
    EXPECT_EQ(canvas.Zoom(), 100);
}

TEST_F(PrnCanvasTest, EndPageOnAOneCellSheetEndsThePrintedPage) {
    plat::VirtualPrinter printer(target_);
    {
        // Neither EndPage call here says it is the last, so it is the canvas's destruction at the
        // end of this scope that closes the job and completes the file.
        CPrnCanvas canvas(printer);
        canvas.SetPaperSize(kA4Width, kA4Height);
        ASSERT_TRUE(canvas.StartDoc());
        ASSERT_TRUE(canvas.StartPage(0, 0));
        ASSERT_NE(printer.PageDevice(), nullptr);
        ASSERT_TRUE(canvas.EndPage(false));
        EXPECT_EQ(printer.PageDevice(), nullptr);
        EXPECT_EQ(canvas.GetDevice(), nullptr);
        // The next page starts a printed page of its own.
        ASSERT_TRUE(canvas.StartPage(0, 0));
        ASSERT_TRUE(canvas.EndPage(false));
    }
    EXPECT_FALSE(printer.JobOpen());
    EXPECT_TRUE(fs::exists(target_));
}

TEST_F(PrnCanvasTest, ThreeA4PagesMakeAPdfOfThreeA4Pages) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    plat::VirtualPrinter printer(target_);
    {
        CPrnCanvas canvas(printer);
        canvas.SetPaperSize(kA4Width, kA4Height);
        // Open takes the place of StartDoc here: the pages can start right after it.
        ASSERT_TRUE(canvas.Open(nullptr, nullptr));
        ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));  // kept for every page
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(canvas.StartPage(0, 0)) << page;
            ASSERT_TRUE(canvas.ClipToPage());
            // 21000 * 600 / 2540 = 4960.6 and 29700 * 600 / 2540 = 7015.7, rounded to whole dots.
            EXPECT_EQ(canvas.GetDevice()->ClipRect(), (gfx::Rect{0, 0, 4961, 7016}));
            gfx::Rect device;
            ASSERT_TRUE(canvas.LogicalToDeviceRect({2540, 2540, 5080, 5080 + 100 * page}, device));
            EXPECT_EQ(device.left, 600);
            ASSERT_TRUE(canvas.DrawRectangle({2540, 2540, 5080, 5080 + 100 * page}, false));
            ASSERT_TRUE(canvas.EndPage(page == 2));
        }
    }
    ASSERT_TRUE(fs::exists(target_));
    const test_support::PdfInfo info = test_support::ReadPdfInfo(target_);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, 3);
    // PDF sizes are in points, 72 to the inch: 210 mm is 595.3 and 297 mm is 841.9.
    EXPECT_EQ(std::lround(info.Width), 595);
    EXPECT_EQ(std::lround(info.Height), 842);
}

TEST_F(PrnCanvasTest, TextDrawsWithTheSelectedTextObjectIntoThePdf) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::VirtualPrinter printer(target_);
    {
        CPrnCanvas canvas(printer);
        canvas.SetPaperSize(kA4Width, kA4Height);
        ASSERT_TRUE(canvas.Open(nullptr, nullptr));
        ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
        ASSERT_TRUE(canvas.StartPage(0, 0));
        CRirText text;
        text.Init(0, 1000, 0);  // 10 mm
        text.SetAlignment(gfx::text_align::kTop);
        ASSERT_TRUE(canvas.SelectFont(text, false));
        EXPECT_EQ(canvas.GetDevice()->TextFont(), text.font);
        ASSERT_TRUE(canvas.TextOut(2540, 2540, 0, nullptr, u"文", {}, {}, 0, false));
        ASSERT_TRUE(canvas.EndPage(true));
    }
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(target_);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "文");
    EXPECT_NEAR(words[0].xMin, 72, 0.5);  // one inch
    // The character is as wide as it is high, and 10 mm is 10 * 72 / 25.4 = 28.35 points.
    EXPECT_NEAR(words[0].xMax, 72 + 28.35, 0.5);
}

TEST_F(PrnCanvasTest, PrinterErrorsAreKeptAndAnAbortedJobLeavesNoFile) {
    plat::VirtualPrinter printer(target_);
    // The fault hits the second page start that reaches the printer. The StartPage refused before
    // StartDoc does not count, so the first real page succeeds and the next one fails.
    printer.InjectFault({plat::PrinterCall::kStartPage, 2, plat::kPrinterErrorCancelled});
    {
        CPrnCanvas canvas(printer);
        canvas.SetPaperSize(kA4Width, kA4Height);
        EXPECT_FALSE(canvas.StartPage(0, 0));  // no spool document yet
        ASSERT_TRUE(canvas.StartDoc());
        EXPECT_FALSE(canvas.StartDoc());  // one spool document at a time
        ASSERT_TRUE(canvas.StartPage(0, 0));
        ASSERT_TRUE(canvas.EndPage(true));
        EXPECT_FALSE(canvas.StartPage(0, 0));
        EXPECT_EQ(canvas.GetLastError(), plat::kPrinterErrorCancelled);
        EXPECT_EQ(canvas.Result(), 0);
        // The abort has to be set while the canvas still exists, since its destruction ends the
        // job and would otherwise decide the fate of the file.
        canvas.SetAbort(true);
    }
    EXPECT_FALSE(fs::exists(target_));
}

TEST_F(PrnCanvasTest, OriginsAreRelativeToTheSheetAndZoomScalesThePage) {
    plat::VirtualPrinter printer(target_);
    CPrnCanvas canvas(printer);
    canvas.SetPaperSize(kA4Width, kA4Height);
    canvas.SetZoomForPaper(200, {kA4Width / 2, kA4Height / 2});
    ASSERT_TRUE(canvas.StartDoc());
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    ASSERT_TRUE(canvas.StartPage(2540, 5080));  // one inch right, two down
    gfx::Point origin;
    // The reported origin leaves out the sheet offset given to StartPage, while the device's own
    // origin includes it.
    ASSERT_TRUE(canvas.GetOrigin(origin));
    EXPECT_EQ(origin, (gfx::Point{0, 0}));
    // The device origin is where logical (0, 0) falls: one inch right, two down.
    EXPECT_EQ(canvas.GetDevice()->Coordinates().Origin(), (gfx::Point{600, 1200}));
    // With false the origin is added to the sheet offset: 600 + 100 and 1200 + 50. With true,
    // below, it replaces the offset altogether.
    ASSERT_TRUE(canvas.SetOrigin(100, 50, false));
    EXPECT_EQ(canvas.GetDevice()->Coordinates().Origin(), (gfx::Point{700, 1250}));
    ASSERT_TRUE(canvas.SetOrigin(100, 50, true));
    EXPECT_EQ(canvas.GetDevice()->Coordinates().Origin(), (gfx::Point{100, 50}));
    // Zoom 200: one inch of the page is two inches of paper.
    ASSERT_TRUE(canvas.SetOrigin(0, 0, true));
    gfx::Size dots;
    // One inch is 600 dots, doubled by the zoom to 1200.
    ASSERT_TRUE(canvas.LogicalToDeviceSize({2540, 2540}, dots));
    EXPECT_EQ(dots, (gfx::Size{1200, 1200}));
    EXPECT_EQ(canvas.GetDC(), nullptr);
    gfx::Rect clip;
    EXPECT_FALSE(canvas.GetClipRectLogical(clip));
    ASSERT_TRUE(canvas.EndPage(true));
}

TEST_F(PrnCanvasTest, TextStateIsAppliedPartByPart) {
    plat::VirtualPrinter printer(target_);
    CPrnCanvas canvas(printer);
    canvas.SetPaperSize(kA4Width, kA4Height);
    ASSERT_TRUE(canvas.StartDoc());
    ASSERT_TRUE(canvas.StartPage(0, 0));
    CRirTextObject text;
    // Three different values reveal where each word ends up: the third goes to part 1, the first
    // to part 2 and the second to part 3.
    text.state.words = {11, 22, 33};
    text.state.block6[55] = 0x7F;
    // The state is refused on its own here; selecting the whole text object is what brings its
    // parts to the device.
    EXPECT_FALSE(canvas.SelectTextState(text.state, false));
    ASSERT_TRUE(canvas.SelectFont(text, false));
    const gfx::Device& device = *canvas.GetDevice();
    // The part is raw bytes, so the number is copied out instead of being read through a cast
    // pointer.
    const auto word = [&device](int32_t part) {
        int32_t value = 0;
        std::memcpy(&value, device.TextStatePart(part).data(), sizeof value);
        return value;
    };
    EXPECT_EQ(word(1), 33);
    EXPECT_EQ(word(2), 11);
    EXPECT_EQ(word(3), 22);
    EXPECT_EQ(device.TextStatePart(6)[55], 0x7F);
    // One font was selected, so one pop succeeds and the next finds nothing.
    EXPECT_TRUE(canvas.PopFont(true));
    EXPECT_FALSE(canvas.PopFont(false));
    ASSERT_TRUE(canvas.EndPage(true));
}

}  // namespace
}  // namespace vlk

/*
 * Checks the printer that writes a job as a PDF file. A job runs from StartDoc through pairs of
 * StartPage and EndPage to EndDoc; until then the output is a temporary file beside the target,
 * and only a successful EndDoc puts it in the target's place. Faults, job callbacks and a stop
 * question are set before StartDoc and turn a job off that path, after which the target must be as
 * before. Counting the files in the fixture's folder shows whether a temporary was left behind.
 */
#include "platform/print/virtual_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/print/paper_table.h"
#include "platform/util/file_io.h"
#include "tests/support/pdf_info.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class VirtualPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run at the same time apart. The
        // folder is removed first because a process id can come round again and find old files.
        folder_ = fs::temp_directory_path() / ("kelto-printer-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        target_ = folder_ / "out.pdf";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The empty braces make a default directory_iterator, which is the end position, so the
    // distance is the number of entries, temporary files included.
    size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
    fs::path target_;
};

TEST_F(VirtualPrinterTest, ThreeA4PagesMakeAPdfOfThreeA4Pages) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    VirtualPrinter printer(target_);
    ASSERT_EQ(printer.StartDoc(), 0);
    for (int page = 0; page < 3; ++page) {
        ASSERT_EQ(printer.StartPaperPage(kPaperA4, false), 0);
        gfx::Device* device = printer.PageDevice();
        ASSERT_NE(device, nullptr);
        // At 600 dots per inch, 2100 tenths of a millimetre give 2100 * 600 / 254 = 4960.6 dots,
        // rounded to 4961; 2970 give 7015.7, rounded to 7016.
        EXPECT_EQ(device->Extent(), (gfx::Size{4961, 7016}));
        ASSERT_TRUE(device->DrawRectangle(gfx::Rect{600, 600, 1200, 1200 + 100 * page}));
        ASSERT_EQ(printer.EndPage(), 0);
    }
    EXPECT_FALSE(fs::exists(target_));  // only the temporary until the job ends
    ASSERT_EQ(printer.EndDoc(false), 0);
    EXPECT_EQ(FilesInFolder(), 1u);
    // Temporary files are often readable by their owner alone; the finished file must have the
    // mode of an ordinary new file instead.
    EXPECT_EQ(static_cast<uint32_t>(fs::status(target_).permissions()), SharedNewFileMode());

    const test_support::PdfInfo info = test_support::ReadPdfInfo(target_);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, 3);
    // PDF sizes are in points, 72 to the inch: 210 mm is 595.3 points and 297 mm is 841.9.
    EXPECT_EQ(std::lround(info.Width), 595);
    EXPECT_EQ(std::lround(info.Height), 842);
}

TEST_F(VirtualPrinterTest, InjectedErrorsAbortAndLeaveTheTargetAsItWas) {
    struct Case {
        PrinterFault fault;
    };
    // The number picks which call of that kind fails: {kStartPage, 2} lets the first page through
    // and cancels at the second.
    const Case cases[] = {{{PrinterCall::kStartPage, 2, kPrinterErrorCancelled}},
                          {{PrinterCall::kEndPage, 1, kPrinterErrorFailed}},
                          {{PrinterCall::kEndDoc, 1, kPrinterErrorFailed}}};
    for (const Case& c : cases) {
        { std::ofstream(target_) << "earlier"; }
        VirtualPrinter printer(target_);
        printer.InjectFault(c.fault);
        ASSERT_EQ(printer.StartDoc(), 0);
        int32_t error = 0;
        for (int page = 0; page < 2 && !error; ++page) {
            error = printer.StartPage(2100, 2970);
            if (!error) error = printer.EndPage();
        }
        const int32_t endError = printer.EndDoc(error != 0);
        // A page error ends the loop and is handed to EndDoc as a cancel. With the kEndDoc fault
        // no page fails, error stays 0 and the code comes from EndDoc itself.
        EXPECT_EQ(error ? error : endError, c.fault.error);
        std::stringstream content;
        content << std::ifstream(target_).rdbuf();
        EXPECT_EQ(content.str(), "earlier");
        EXPECT_EQ(FilesInFolder(), 1u);  // no temporary left behind
    }
}

TEST_F(VirtualPrinterTest, ADroppedJobRemovesItsTemporary) {
    {
        // This printer goes out of scope without EndDoc, so its destructor has to remove the
        // temporary.
        VirtualPrinter printer(target_);
        ASSERT_EQ(printer.StartDoc(), 0);
        ASSERT_EQ(printer.StartPage(2100, 2970), 0);
        EXPECT_EQ(FilesInFolder(), 1u);
        EXPECT_EQ(printer.StartPage(2100, 2970), kPrinterErrorFailed);  // a page is already open
        // The refused StartPage must leave the open page as it was, so ending that page still
        // works.
        EXPECT_EQ(printer.EndPage(), 0);
        // Custom paper has no size of its own, so it cannot be opened by code alone. The refusal
        // does not end the job: the next page starts normally.
        EXPECT_EQ(printer.StartPaperPage(kPaperCustom, false), kPrinterErrorFailed);
        ASSERT_EQ(printer.StartPaperPage(kPaperA4, true), 0);
        // The second argument turns the sheet, which swaps the two extents of upright A4.
        EXPECT_EQ(printer.PageDevice()->Extent(), (gfx::Size{7016, 4961}));
    }
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST(VirtualPrinterSizeTest, TenthMillimetresToDots) {
    struct Case {
        int32_t length;
        std::optional<int32_t> dots;
    };
    // 254 tenths of a millimetre are one inch, hence 600 dots. INT32_MAX would give about 5.07
    // billion dots, beyond int32_t, so there is no value rather than a wrapped one.
    const Case cases[] = {{254, 600}, {2100, 4961}, {2970, 7016}, {0, std::nullopt}, {-5, std::nullopt},
                          {INT32_MAX, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(TenthMillimetresToDots(c.length, kPrinterDotsPerInch), c.dots) << c.length;
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// A job's callbacks: the abort procedure after every page, the printer's question when it has
// one; either cancels the job, and the spooler lists it as not printed.
TEST_F(VirtualPrinterTest, CallbacksCancelTheJobAtTheEndOfAPage) {
    struct Case {
        int32_t stopQueryAfter;  // 0: no question
        int32_t queryAnswer;
        int32_t abortAfter;      // the abort procedure answers false from this page on; 0: never
        int32_t cancelledAt;     // the page whose end answers kPrinterErrorCancelled; 0: none
    } cases[] = {{0, 1, 0, 0}, {2, 1, 0, 0}, {2, 0, 0, 2}, {0, 1, 1, 1}, {3, 0, 2, 2}};
    // In the last case the abort procedure stops the job at page 2, before the question due after
    // page 3, so the question is never asked. In the third case the answer 0 is what cancels.
    for (const Case& c : cases) {
        // The spooler's list outlives a printer; emptied here, it holds just this case's job when
        // jobs[0] is read.
        ClearSpooledJobs();
        VirtualPrinter printer(target_);
        if (c.stopQueryAfter != 0) printer.InjectStopQuery(c.stopQueryAfter);
        int32_t pagesSeen = 0;
        std::vector<int32_t> questions;
        PrintJobInfo info;
        info.title = "Kelto-a";
        info.copies = 3;
        info.abortProc = [&](int32_t code) {
            EXPECT_EQ(code, 0);
            ++pagesSeen;
            // With abortAfter 2 the first page answers true (1 < 2) and the second false (2 < 2
            // fails), which cancels at page 2.
            return c.abortAfter == 0 || pagesSeen < c.abortAfter;
        };
        info.queryProc = [&](int32_t code) {
            questions.push_back(code);
            return c.queryAnswer;
        };
        printer.SetJobInfo(info);
        ASSERT_EQ(printer.StartDoc(), 0);
        int32_t cancelledAt = 0;
        for (int32_t page = 1; page <= 3 && cancelledAt == 0; ++page) {
            ASSERT_EQ(printer.StartPaperPage(kPaperA5, false), 0);
            if (printer.EndPage() == kPrinterErrorCancelled) cancelledAt = page;
        }
        EXPECT_EQ(cancelledAt, c.cancelledAt);
        // A cancelled job stays cancelled: a further page is refused with the same code.
        if (cancelledAt != 0) { EXPECT_EQ(printer.StartPaperPage(kPaperA5, false), kPrinterErrorCancelled); }
        // One question is expected if its page was reached. Set for page 2 in a full job of 3 it
        // is asked once; set for page 3 in a job stopped at 2 it is not.
        EXPECT_EQ(questions.size(), c.stopQueryAfter != 0 && c.stopQueryAfter <= (cancelledAt ? cancelledAt : 3) ? 1u : 0u);
        if (!questions.empty()) { EXPECT_EQ(questions[0], kPrinterQueryStop); }
        ASSERT_EQ(printer.EndDoc(cancelledAt != 0), 0);
        const std::vector<SpooledJob> jobs = SpooledJobs();
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].title, "Kelto-a");
        EXPECT_EQ(jobs[0].copies, 3);
        // The page at whose end the job was cancelled still counts, so a stop at page 2 lists 2
        // pages.
        EXPECT_EQ(jobs[0].pages, cancelledAt != 0 ? cancelledAt : 3);
        EXPECT_EQ(jobs[0].printed, cancelledAt == 0);
        EXPECT_EQ(fs::exists(target_), cancelledAt == 0);
        // A file left from a completed case would make the next cancelled case look as if it had
        // written the target.
        fs::remove(target_);
    }
}

// On a label sheet each page is a label: from the first position given, along the rows, a new
// sheet after the last label, and a sheet begun printed when the job ends.
TEST_F(VirtualPrinterTest, LabelsFillTheSheetFromTheFirstPositionAndGoOnToTheNextSheet) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    const LabelSheet* sheet = FindLabelSheet(kPaperLabels24);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Count(), 24);
    EXPECT_EQ(FindLabelSheet(kPaperA4), nullptr);
    VirtualPrinter printer(target_);
    PrintJobInfo info;
    info.labelSheet = sheet;
    info.firstLabel = 22;  // the last row's second and third labels, then a new sheet
    printer.SetJobInfo(info);
    ASSERT_EQ(printer.StartDoc(), 0);
    // Positions count from 0, three to a row: 22 = 7 * 3 + 1 is row 7, column 1, so x is 700 and y
    // is 45 + 7 * 360 = 2565. Position 23 is the last, and the next label starts again at the top
    // left.
    const LabelCorner expected[] = {{700, 45 + 7 * 360}, {1400, 45 + 7 * 360}, {0, 45}, {700, 45}};
    gfx::Device* firstSheet = nullptr;
    for (size_t label = 0; label < std::size(expected); ++label) {
        ASSERT_EQ(printer.StartPage(700, 360), 0);
        EXPECT_EQ(printer.PageCorner().x, expected[label].x) << label;
        EXPECT_EQ(printer.PageCorner().y, expected[label].y) << label;
        ASSERT_NE(printer.PageDevice(), nullptr);
        // StartPage takes the size of the label, but the device covers the whole sheet, so drawing
        // has to be shifted by PageCorner.
        EXPECT_EQ(printer.PageDevice()->Extent(), (gfx::Size{4961, 7016})) << "an A4 sheet";
        if (label == 0) firstSheet = printer.PageDevice();
        if (label == 1) {
            EXPECT_EQ(printer.PageDevice(), firstSheet) << "the second label shares the sheet";
        }
        EXPECT_EQ(printer.StartPage(700, 360), kPrinterErrorFailed) << "one label at a time";
        ASSERT_EQ(printer.EndPage(), 0);
    }
    // Sheets are counted, not labels: the first two labels finished one sheet, and EndDoc prints
    // the one that holds the other two.
    EXPECT_EQ(printer.PagesPrinted(), 1) << "the second sheet is still open";
    ASSERT_EQ(printer.EndDoc(false), 0);
    EXPECT_EQ(printer.PagesPrinted(), 2);
    const test_support::PdfInfo pdf = test_support::ReadPdfInfo(target_);
    ASSERT_TRUE(pdf.Read);
    EXPECT_EQ(pdf.Pages, 2);
    // Positions beyond the sheet count on along it.
    const LabelCorner wrapped = LabelCornerOf(*sheet, 25);
    // On a sheet of 24, position 25 comes round to position 1, the second label of the first row.
    EXPECT_EQ(wrapped.x, 700);
    EXPECT_EQ(wrapped.y, 45);
}

}  // namespace
}  // namespace plat

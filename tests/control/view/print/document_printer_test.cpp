/*
 * Prints real layouts through CDocumentPrinter into a virtual printer and checks three things: the
 * call's result with its error code, the record of spooled jobs, and the PDF that comes out. The
 * fixture lays out a document of many pages and gives each test an empty folder; a test then
 * adjusts the printer setup, the host's answers or the request before it prints. Printer setups
 * and the job record are shared by all tests of the process, so they are cleared around each one.
 * PDF checks are skipped when the external tools are not installed.
 */
#include "control/view/print/document_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/links/merge_item_list.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/print_composer.h"
#include "control/view/print/print_progress_dialog.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/print/printer_info.h"
#include "platform/print/virtual_printer.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"
#include "tests/support/pdf_info.h"
#include "tests/support/pdf_text_boxes.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// The host: answers the printer's questions through a test's function and counts them.
class Host final : public IControlEventSink {
public:
    // The code is noted before the answer is worked out, so asked keeps the order of the questions
    // even if the answer function fails an expectation. Without a function the host answers -1.
    int32_t InquireInstruction(uint32_t code, int32_t, uintptr_t) override {
        asked.push_back(code);
        return answer ? answer(code) : -1;
    }

    std::function<int32_t(uint32_t)> answer;
    std::vector<uint32_t> asked;
};

class NamedDocument final : public IControlDocumentSite {
public:
    void ResetForEmptyDocument(bool) override {}
    std::u16string DocumentPath() const override { return path; }
    std::u16string path;
};

class Records final : public IMergeDataSource {
public:
    // Reports three records, so a print from record 2 runs over records 2 and 3.
    bool ReadRecords(int32_t& count) override {
        count = 3;
        return true;
    }
};

class StopAfter final : public IPrintStopEvent {
public:
    explicit StopAfter(int32_t sheets) : left_(sheets) {}
    // True on one call only, the one that brings the counter to zero: with 2 the first call leaves
    // 1 and returns false, the second returns true. Later calls go below zero and return false
    // again, like an event that resets once it is read.
    bool TestAndReset() override { return --left_ == 0; }

private:
    int32_t left_;
};

class DocumentPrinterTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder; the remove and create below then guarantee it starts empty.
        folder_ = fs::temp_directory_path() / ("kelto-print-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        target_ = folder_ / "out.pdf";
        // The job record outlives a test, and many tests expect exactly one job in it.
        plat::ClearSpooledJobs();
        Control().SetEventSink(&host_);
        // Five pages or more of one-character lines: many pages, little text to draw.
        std::u16string text;
        for (int i = 0; i < 400; ++i) text += u"印\r";
        SetBodyText(text);
        // GetPageCount gives one less than the number of pages. With the 1 added, pages_ is the
        // number of the last page as a request counts it, from 1.
        pages_ = Layout().GetPageCount() + 1;
        printer_ = GetDocumentPrinter(Control());
        ASSERT_NE(printer_, nullptr);
        printer_->SetOutputPath(target_);
    }
    void TearDown() override {
        // The sink goes first, so that nothing in the rest of the teardown can call a host that is
        // about to be destroyed.
        Control().SetEventSink(nullptr);
        // A fault, stop query or copy limit set by one test would otherwise act on the next one.
        plat::ResetPrinterSetups();
        fs::remove_all(folder_);
        PaneFixture::TearDown();
    }

    // Page numbers start at 1 and both ends are included: 2 to 4 is three pages. From and To are
    // filled in after InitPrintRequest, so its defaults cannot overwrite them.
    CPrintRequest Request(int32_t from = 1, int32_t to = 5) const {
        CPrintRequest request;
        InitPrintRequest(request, kPrintOut);
        request.From = from;
        request.To = to;
        return request;
    }
    int PdfPages() const { return test_support::ReadPdfInfo(target_).Pages; }

    fs::path folder_;
    fs::path target_;
    Host host_;
    int32_t pages_ = 0;
    CDocumentPrinter* printer_ = nullptr;
};

TEST_F(DocumentPrinterTest, PrintsTheRangeIntoAPdf) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    ASSERT_GE(pages_, 5);
    // With 1 as second argument the print shows its progress dialog and puts questions to the
    // host; the tests that pass 0 print without asking.
    EXPECT_EQ(printer_->PrintDocument(Request(2, 4), 1, nullptr), 1);
    EXPECT_EQ(printer_->GetErrorCode(), 0u);
    EXPECT_EQ(printer_->IsPrinting(), 0);
    EXPECT_EQ(printer_->WasUsed(), 1);
    EXPECT_EQ(PdfPages(), 3);
    const std::vector<plat::SpooledJob> jobs = plat::SpooledJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].printed);
    EXPECT_EQ(jobs[0].title, "Kelto-");  // a document without a file has no name
}

TEST_F(DocumentPrinterTest, PagesNotYetLaidOutAreCounted) {
    ASSERT_EQ(Layout().ResetLayout(0), 1);  // only the first page laid out
    // pages_ was counted before the layout was reset, so the printer has to lay out every page up
    // to the last one to find it. The job then holds that single page.
    EXPECT_EQ(printer_->PrintDocument(Request(pages_, pages_), 0, nullptr), 1);
    ASSERT_EQ(plat::SpooledJobs().size(), 1u);
    EXPECT_EQ(plat::SpooledJobs()[0].pages, 1);
}

TEST_F(DocumentPrinterTest, TheTextAfterAPageBreakIsPrintedOnTheNextPage) {
    if (!test_support::PdfInfoAvailable() || !test_support::PdfToTextAvailable()) {
        GTEST_SKIP() << "pdfinfo or pdftotext is missing";
    }
    SetBodyText(u"一頁目\f二頁目");
    // A To past the end is no error: the print stops at the last page, here the second of nine
    // requested.
    ASSERT_EQ(printer_->PrintDocument(Request(1, 9), 0, nullptr), 1);
    EXPECT_EQ(PdfPages(), 2);
    std::vector<std::pair<int, std::string>> words;
    for (const test_support::PdfWord& word : test_support::ReadPdfWords(target_)) words.emplace_back(word.page, word.text);
    // The words carry page numbers that start at 0, unlike those of the request.
    const std::vector<std::pair<int, std::string>> expected{{0, "一頁目"}, {1, "二頁目"}};
    EXPECT_EQ(words, expected);
}

// A From past the end, unlike a To, makes the print fail. The failure comes before a job is
// started, so neither a job nor a file is left behind.
TEST_F(DocumentPrinterTest, FromPastTheLastPageSpoolsNothing) {
    EXPECT_EQ(printer_->PrintDocument(Request(pages_ + 1, pages_ + 3), 1, nullptr), 0);
    EXPECT_EQ(printer_->GetError(), kPrintNothing);
    EXPECT_EQ(printer_->GetErrorCode(), 0x1010A28u);
    EXPECT_TRUE(plat::SpooledJobs().empty());
    EXPECT_FALSE(fs::exists(target_));
}

TEST_F(DocumentPrinterTest, CopiesByThePrinterOrByRepeatingTheLoop) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    struct Case {
        int32_t maximum;
        bool byProgram;
        // What the printer is told, while pages below is what reaches the PDF. Two pages in three
        // copies give 3 and 2 when the printer copies, and 1 and 6 when the loop is repeated,
        // either because the setup asks for it or because the printer takes just one copy.
        int32_t deviceCopies;
        int pages;
    } cases[] = {{99, false, 3, 2}, {99, true, 1, 6}, {1, false, 1, 6}};
    for (const Case& c : cases) {
        plat::PrinterSetup setup;
        setup.maxCopies = c.maximum;
        setup.copiesByProgram = c.byProgram;
        plat::SetPrinterSetup("", setup);
        plat::ClearSpooledJobs();
        CPrintRequest request = Request(1, 2);
        request.Copies = 3;
        EXPECT_EQ(printer_->PrintDocument(request, 0, nullptr), 1);
        const std::vector<plat::SpooledJob> jobs = plat::SpooledJobs();
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].copies, c.deviceCopies) << c.maximum << " " << c.byProgram;
        EXPECT_EQ(PdfPages(), c.pages) << c.maximum << " " << c.byProgram;
    }
}

TEST_F(DocumentPrinterTest, OddPagesOfFiveReversed) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    CPrintRequest request = Request(1, 5);
    // 1 selects the odd sheets, so pages 1, 3 and 5 of the range remain.
    request.ObjectPage = 1;
    request.ReversePrint = 1;
    ASSERT_EQ(printer_->PrintDocument(request, 0, nullptr), 1);
    EXPECT_EQ(PdfPages(), 3);
    request.ObjectPage = 2;
    // 2 selects the even sheets; a range of one page has none, and the print ends with the same
    // code as a range past the end.
    request.From = request.To = 1;  // the second sheet of one
    EXPECT_EQ(printer_->PrintDocument(request, 0, nullptr), 0);
    EXPECT_EQ(printer_->GetErrorCode(), 0x1010A28u);
}

TEST(PrintPageTextTest, MergeRecordPassAndPaper) {
    struct Case {
        bool merging;
        // The number in front of the dash is record plus pass, so record 1 in pass 2 gives 3. The
        // one behind it is paper, counted from 0, plus 1 and the offset: 4 + 1 + 10 = 15.
        int32_t record, pass, paper, offset;
        std::u16string text;
    } cases[] = {
        {true, 2, 0, 4, 0, u"2-5ﾍﾟｰｼﾞ"},
        {true, 1, 2, 0, 0, u"3-1ﾍﾟｰｼﾞ"},
        {false, 0, 0, 4, 0, u"5ﾍﾟｰｼﾞ"},
        {false, 0, 0, 4, 10, u"15ﾍﾟｰｼﾞ"},
        {false, 0, 0, 40000, 0, u"40001ﾍﾟｰｼﾞ"},  // beyond 16 bits
        {true, 0, 0, 0, 0, u"-1ﾍﾟｰｼﾞ"},          // record 0 is left out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintPageText(c.merging, c.record, c.pass, c.paper, c.offset), c.text) << c.paper;
    }
}

TEST_F(DocumentPrinterTest, MergeRecordsPrintEachSheetOncePerRecordAndPutTheRecordBack) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    Records source;
    CMergeItemList* items = GetDocumentModel(Control())->GetMergeItems(1);
    ASSERT_NE(items, nullptr);
    items->SetDataSource(&source);
    items->FetchFromSource();
    // Stands on a record outside the printed range, so the check after the print shows that the
    // current record is put back and not left on the last one printed.
    items->JumpToRecord(1);
    CPrintRequest request = Request(1, 2);
    request.FromRecord = 2;
    ASSERT_EQ(printer_->PrintDocument(request, 0, nullptr), 1);
    EXPECT_EQ(PdfPages(), 4);  // records 2 and 3, two sheets each
    EXPECT_EQ(items->GetCurrentNumber(), 1);
    // The list keeps a pointer to the source, which is a local object; it is detached before the
    // source goes out of scope.
    items->SetDataSource(nullptr);
}

// The dialog shows the name and the page while the printer spools; its cancel button ends the
// print with the cancel code, and the spool document is thrown away.
TEST_F(DocumentPrinterTest, CancelFromTheDialog) {
    NamedDocument document;
    document.path = u"/home/user/報告書.kel";
    Control().SetDocumentSite(&document);
    plat::PrinterSetup setup;
    setup.stopQueries = {1};
    plat::SetPrinterSetup("", setup);
    std::u16string name, page, status;
    // Runs inside PrintDocument, while the dialog exists. The texts are copied out here because
    // the dialog is gone once the call returns, which the null check further down confirms.
    host_.answer = [&](uint32_t code) {
        EXPECT_EQ(code, kPrintAskStop);
        CPrintProgressDlg* dialog = printer_->GetProgressDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return 7;
        EXPECT_TRUE(dialog->IsShown());
        name = dialog->GetItemText(CPrintProgressDlg::kDocumentName);
        page = dialog->GetItemText(CPrintProgressDlg::kPageText);
        status = dialog->GetItemText(CPrintProgressDlg::kStatusLine);
        // The click is posted, not sent, so it waits in the queue until the printer handles
        // messages again. The host's own answer stays at 7, and the stop can come from the button
        // alone.
        EXPECT_TRUE(plat::win::PostMessage(dialog->GetHandle(), plat::win::WM_COMMAND, CPrintProgressDlg::kCancelButton, 0));
        return 7;  // go on: the cancel button stops the print
    };
    EXPECT_EQ(printer_->PrintDocument(Request(1, 3), 1, nullptr), 0);
    EXPECT_EQ(printer_->GetError(), kPrintCancelled);
    EXPECT_EQ(printer_->GetErrorCode(), 0x1010A2Bu);
    EXPECT_EQ(name, u"報告書.kel");
    EXPECT_EQ(page, u"1ﾍﾟｰｼﾞ");
    EXPECT_EQ(status, u"印刷中です．．．");
    EXPECT_EQ(printer_->GetProgressDialog(), nullptr);
    // The print disables the control's user interface while the dialog is up; a cancelled print
    // has to enable it again.
    EXPECT_FALSE(Control().IsUserInterfaceDisabled());
    const std::vector<plat::SpooledJob> jobs = plat::SpooledJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_FALSE(jobs[0].printed);
    // The title is a fixed prefix and the last part of the path without its folders, as bytes of
    // code page 932.
    EXPECT_EQ(jobs[0].title, "Kelto-\x95\xF1\x8D\x90\x8F\x91.kel");
    EXPECT_FALSE(fs::exists(target_));
    Control().SetDocumentSite(nullptr);
}

TEST_F(DocumentPrinterTest, StopConfirmedByTheHostEndsWithSuccess) {
    plat::PrinterSetup setup;
    setup.stopQueries = {2};
    plat::SetPrinterSetup("", setup);
    // 6 confirms the stop. Unlike the cancel button it counts as success, with result 1 and no
    // error code, although just two of four pages were spooled and the job is not marked as
    // printed.
    host_.answer = [](uint32_t) { return 6; };
    EXPECT_EQ(printer_->PrintDocument(Request(1, 4), 1, nullptr), 1);
    EXPECT_EQ(printer_->GetErrorCode(), 0u);
    EXPECT_EQ(host_.asked, (std::vector<uint32_t>{kPrintAskStop}));
    const std::vector<plat::SpooledJob> jobs = plat::SpooledJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].pages, 2);
    EXPECT_FALSE(jobs[0].printed);
}

// The code depends on the failing call and on the error together: kStartDoc gives 0x1010A2A for a
// general failure but 0x1010A29 for error 3, while error 3 in kStartPage gives 0x1010A2D.
TEST_F(DocumentPrinterTest, PrinterErrorsGiveTheirCodes) {
    using plat::PrinterCall;
    struct Case {
        PrinterCall call;
        int32_t occurrence, error;
        uint32_t code;
    } cases[] = {
        {PrinterCall::kStartDoc, 1, plat::kPrinterErrorFailed, 0x1010A2A},
        {PrinterCall::kStartDoc, 1, 3, 0x1010A29},
        {PrinterCall::kStartPage, 2, plat::kPrinterErrorCancelled, 0x1010A2B},
        {PrinterCall::kStartPage, 1, 3, 0x1010A2D},
        {PrinterCall::kEndPage, 1, 3, 0x1010A2C},
        {PrinterCall::kEndDoc, 1, 3, 0x1010A29},  // the last step fails: not reported as printed
    };
    for (const Case& c : cases) {
        plat::PrinterSetup setup;
        // The fault strikes at the given occurrence of the call, so the row with 2 lets the first
        // page start normally and fails on the second.
        setup.faults = {{c.call, c.occurrence, c.error}};
        plat::SetPrinterSetup("", setup);
        EXPECT_EQ(printer_->PrintDocument(Request(1, 3), 0, nullptr), 0) << static_cast<int>(c.call);
        EXPECT_EQ(printer_->GetErrorCode(), c.code) << static_cast<int>(c.call) << " " << c.error;
        // No output file may remain, even where the failure comes after pages have been spooled,
        // as with kEndDoc.
        EXPECT_FALSE(fs::exists(target_));
    }
}

TEST_F(DocumentPrinterTest, StopEventEndsABackgroundPrintAfterTheSheet) {
    StopAfter stop(2);
    // The event is looked at after a sheet, so two whole pages are in the job when it fires. The
    // result is the one of a cancel, 0 with code 0x1010A2B, and not the success of a stop the host
    // confirmed.
    EXPECT_EQ(printer_->PrintWithEvent(Request(1, 4), 0, nullptr, 0, 0, &stop), 0);
    EXPECT_EQ(printer_->GetErrorCode(), 0x1010A2Bu);
    const std::vector<plat::SpooledJob> jobs = plat::SpooledJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].pages, 2);
    EXPECT_FALSE(jobs[0].printed);
}

TEST_F(DocumentPrinterTest, DocumentNameIsCutOnACharacterBoundary) {
    NamedDocument document;
    document.path = u"/doc/" + std::u16string(200, u'漢');  // 400 bytes in code page 932
    Control().SetDocumentSite(&document);
    char name[256];
    // Filling the buffer first proves that the terminator is written: without it strlen would run
    // on over the x bytes.
    std::memset(name, 'x', sizeof(name));
    printer_->GetDocumentName(name);
    // The buffer has room for 255 bytes and the terminator. A double-byte character cannot be
    // halved, so the 128th is dropped whole and 127 × 2 = 254 bytes remain.
    EXPECT_EQ(std::strlen(name), 254u);  // 127 whole characters
    EXPECT_EQ(std::string(name, 2), "\x8A\xBF");
    // The name block of a job is used as given, whatever the document is called.
    char block[256] = "given";
    ASSERT_EQ(printer_->PrintDocument(Request(1, 1), 0, block), 1);
    ASSERT_EQ(plat::SpooledJobs().size(), 1u);
    EXPECT_EQ(plat::SpooledJobs()[0].title, "Kelto-given");
    Control().SetDocumentSite(nullptr);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

class FailingRecords final : public IMergeDataSource {
public:
    bool ReadRecords(int32_t&) override { return false; }
};

// A merge document whose record cannot be read asks the host first; its confirmation ends the
// print before anything is spooled, any other answer prints.
TEST_F(DocumentPrinterTest, UnreadableMergeRecordAsksTheHost) {
    FailingRecords source;
    CMergeItemList* items = GetDocumentModel(Control())->GetMergeItems(1);
    ASSERT_NE(items, nullptr);
    items->SetDataSource(&source);
    // Both 6 and -1, which is also the host's answer when it has no function, end the print before
    // a job is made; 7 goes on and spools one. The result is 1 in all three rows, so the number of
    // jobs is what tells them apart.
    struct Case {
        int32_t answer;
        int32_t result;
        size_t jobs;
    } cases[] = {{6, 1, 0}, {-1, 1, 0}, {7, 1, 1}};
    for (const Case& c : cases) {
        plat::ClearSpooledJobs();
        // Cleared for each row, because the check below expects exactly one question per print.
        host_.asked.clear();
        host_.answer = [&c](uint32_t) { return c.answer; };
        EXPECT_EQ(printer_->PrintDocument(Request(1, 1), 1, nullptr), c.result) << c.answer;
        EXPECT_EQ(host_.asked, (std::vector<uint32_t>{kPrintAskMergeRecord})) << c.answer;
        EXPECT_EQ(plat::SpooledJobs().size(), c.jobs) << c.answer;
    }
    // A background print does not ask.
    host_.asked.clear();
    // The record is still unreadable, and the print succeeds without a question to the host.
    EXPECT_EQ(printer_->PrintDocument(Request(1, 1), 0, nullptr), 1);
    EXPECT_TRUE(host_.asked.empty());
    items->SetDataSource(nullptr);
}

TEST_F(DocumentPrinterTest, RangePrintLeavesThePageLayoutAsItWas) {
    CLayoutStyleSheet* styles = GetDocumentModel(Control())->GetStyleSheet();
    auto layout = std::make_unique<CDocPageLayout>();
    ASSERT_NE(styles->GetDocPageLayout(*layout), 0);
    // Makes the odd-page header visible, so that there is a setting the range print could lose.
    layout->HeaderFooter[CHeaderFooterRecord::kOddTop].Visible = 1;
    ASSERT_EQ(styles->SetDocPageLayout(*layout, 0), 1);
    // Counted after the layout change above, so that a difference later can come only from the
    // print.
    const int32_t undoSteps = Control().GetUndoJournal()->GetUndoCount();
    CPrintRequest request = Request(1, 2);
    request.kind = kPrintRange;
    EXPECT_EQ(printer_->PrintDocument(request, 0, nullptr), 1);
    auto after = std::make_unique<CDocPageLayout>();
    ASSERT_NE(styles->GetDocPageLayout(*after), 0);
    EXPECT_EQ(after->HeaderFooter[CHeaderFooterRecord::kOddTop].Visible, 1);
    // Laid out again from the caret's page, with the header: as many pages as before.
    ASSERT_EQ(Layout().LayoutAll(), 1);
    EXPECT_EQ(Layout().GetPageCount() + 1, pages_);
    // Only a range print keeps the undo journal.
    EXPECT_EQ(Control().GetUndoJournal()->GetUndoCount(), undoSteps);
    // A suspension left open would keep later edits out of the journal, so each one made during
    // the print has to be matched by a resume.
    EXPECT_EQ(Control().GetUndoJournal()->GetSuspendCount(), 0);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// An enlarged print on a paper named in the request: the pages take that paper's size.
TEST_F(DocumentPrinterTest, ExpandedPrintOnAPaperByName) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is missing";
    struct Case {
        const char* paper;
        // Paper sizes at 72 points per inch, rounded: A3 is 297 × 420 mm, which gives 842 × 1191.
        // B5 is the Japanese size of 182 × 257 mm, not the smaller ISO one. An unknown name does
        // not fail the print; the pages come out at 595 × 842, the size of A4.
        long width, height;  // points
    } cases[] = {{"A3", 842, 1191}, {"B5", 516, 729}, {"no such paper", 595, 842}};
    for (const Case& c : cases) {
        CPrintRequest request = Request(1, 2);
        InitPrintRequest(request, kPrintExpanded);
        // Set after the second InitPrintRequest, which prepares the request again for an enlarged
        // print.
        request.To = 2;
        request.Ratio = 141;
        request.paperNameGiven = 1;
        std::strncpy(request.paperName, c.paper, sizeof(request.paperName) - 1);
        ASSERT_EQ(printer_->PrintDocument(request, 0, nullptr), 1) << c.paper;
        const test_support::PdfInfo info = test_support::ReadPdfInfo(target_);
        EXPECT_EQ(info.Pages, 2) << c.paper;
        EXPECT_EQ(std::lround(info.Width), c.width) << c.paper;
        EXPECT_EQ(std::lround(info.Height), c.height) << c.paper;
    }
}

// With pick-out items on the print screen the papers are composed: the body text is not drawn
// with the paper but flowed, stretch by stretch, into the page bodies, each line taking its
// draft height plus the composition's spacing.
TEST_F(DocumentPrinterTest, ComposedPrintFlowsEachStretchIntoItsPageBody) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is missing";
    const auto print = [&](const fs::path& file) {
        printer_->SetOutputPath(file);
        EXPECT_EQ(printer_->PrintDocument(Request(1, 2), 0, nullptr), 1);
        return test_support::ReadPdfWords(file);
    };
    const std::vector<test_support::PdfWord> laidOut = print(folder_ / "pages.pdf");
    // One pick-out item in the draft block of the default settings is enough to switch to composed
    // papers. The print above was made without it and supplies the positions to compare with.
    Manager().GetDefaultViewSettings()->Draft().pickOut2 = 1;
    const std::vector<test_support::PdfWord> composed = print(folder_ / "composed.pdf");
    ASSERT_FALSE(laidOut.empty());

    // A second composer works out the same papers as the printer did, giving the stretches and the
    // spacing from which the expected positions are calculated. Prepare takes the last page
    // counted from 0, so 1 covers both pages.
    CPrintComposer composer(Layout());
    composer.Prepare(1);
    CAAreaLayout& body = *Layout().GetMainArea();
    constexpr double kPointsPerUnit = 72.0 / 2540.0;
    // Runs on across both pages, because the words of the PDF are read as one list.
    size_t at = 0;
    for (int page = 0; page < 2; ++page) {
        std::vector<CALayoutRect> targets, sources;
        ASSERT_EQ(composer.GetPaper(page, targets, sources), 1);
        ASSERT_EQ(sources.size(), 1u);
        // The lines of the stretch, each a word of the page, one slot below the other.
        double y = laidOut[0].yMin;
        for (int32_t n = 0; n < body.Lines().EndMarkIndex(); ++n) {
            const int32_t height = body.LinesAt(n).GetLineDraftAdvance(n);
            const int32_t bottom = body.LinesAt(n).GetLineDraftY(n) + height;
            // A line belongs to the stretch that holds its lower edge, with Top excluded and
            // Bottom included. A line ending exactly at 1000 therefore counts for a stretch that
            // ends there and not for one that begins there.
            if (bottom <= sources[0].Top || bottom > sources[0].Bottom) continue;
            ASSERT_LT(at, composed.size());
            EXPECT_EQ(composed[at].page, page) << n;
            EXPECT_EQ(composed[at].text, "印");
            EXPECT_NEAR(composed[at].xMin, laidOut[0].xMin, 0.5) << n;
            EXPECT_NEAR(composed[at].yMin, y, 0.5) << n;
            y += (height + composer.GetSpacing(page)) * kPointsPerUnit;
            ++at;
        }
    }
    // Catches surplus words: each one in the composed PDF must have been matched to a line.
    EXPECT_EQ(at, composed.size());
}

// In vertical writing the stretch flows from the body's right edge leftwards, column after
// column, the first where the laid-out text starts.
TEST_F(DocumentPrinterTest, ComposedVerticalPrintFlowsRightToLeft) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is missing";
    CDocPageLayout layout{};
    CLayoutStyleSheet* sheet = GetDocumentModel(Control())->GetStyleSheet();
    ASSERT_EQ(sheet->GetDocPageLayout(layout), 1);
    // Switches the body to vertical writing before the text is set, so both prints are laid out in
    // columns; GetVertical confirms it further down.
    layout.TextFlow = 1;
    ASSERT_EQ(sheet->SetDocPageLayout(layout, 0), 1);
    SetBodyText(u"縦\r書\r印");
    const auto print = [&](const fs::path& file) {
        printer_->SetOutputPath(file);
        EXPECT_EQ(printer_->PrintDocument(Request(1, 1), 0, nullptr), 1);
        return test_support::ReadPdfWords(file);
    };
    const std::vector<test_support::PdfWord> laidOut = print(folder_ / "pages.pdf");
    Manager().GetDefaultViewSettings()->Draft().pickOut2 = 1;
    const std::vector<test_support::PdfWord> composed = print(folder_ / "composed.pdf");
    ASSERT_EQ(laidOut.size(), 3u);
    ASSERT_EQ(composed.size(), 3u);
    CPrintComposer composer(Layout());
    composer.Prepare(0);
    ASSERT_EQ(composer.GetVertical(0), 1);
    CAAreaLayout& body = *Layout().GetMainArea();
    constexpr double kPointsPerUnit = 72.0 / 2540.0;
    const char* columns[] = {"縦", "書", "印"};  // the words come left to right: the last first
    // Words are ordered from left to right, so the last of the three is the first column, and its
    // right edge is where the flow begins.
    double right = laidOut[2].xMax;
    for (int32_t n = 0; n < 3; ++n) {
        // Turns reading order into word order: column 0 is word 2, column 2 is word 0.
        const test_support::PdfWord& word = composed[static_cast<size_t>(2 - n)];
        EXPECT_EQ(word.text, columns[n]);
        EXPECT_NEAR(word.xMax, right, 0.5) << n;
        EXPECT_NEAR(word.yMin, laidOut[2].yMin, 0.5) << n;
        // The next column starts to the left of this one by the column's draft advance plus the
        // spacing, the same step that leads downwards in horizontal writing.
        right -= (body.LinesAt(n).GetLineDraftAdvance(n) + composer.GetSpacing(0)) * kPointsPerUnit;
    }
}

}  // namespace
}  // namespace vlk

// Background printing: the request entry's background branch, the jobs on their snapshots, the
// queue's order and stops, and the report of a failed job.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/document/document_engine.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_error_report.h"
#include "control/view/print/print_job.h"
#include "control/view/print/print_queue.h"
#include "control/view/print/print_request.h"
#include "platform/win/message_box.h"
#include "tests/support/pane_fixture.h"
#include "tests/support/pdf_info.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

class WaitGuidanceLog final : public IControlEventSink {
public:
    void WaitGuidance(int32_t mode) override { modes.push_back(mode); }

    std::vector<int32_t> modes;
};

class BackgroundPrintTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        Control().SetEventSink(&log_);
        (void)plat::win::TakeAskedMessageBoxes();
    }
    void TearDown() override {
        if (CDocumentPrinter* printer = GetDocumentPrinter(Control())) {
            if (CPrintQueue* queue = printer->GetPrintQueue()) queue->WaitUntilEmpty();
        }
        PumpMessages();
        Control().SetEventSink(nullptr);
        PaneFixture::TearDown();
    }

    CDocumentPrinter& Printer() { return *GetDocumentPrinter(Control()); }
    CPrintQueue& Queue() { return *Printer().GetPrintQueue(); }

    static CPrintRequest BackgroundRequest() {
        CPrintRequest request;
        InitPrintRequest(request, kPrintOut);
        request.BackGroundPrint = 1;
        return request;
    }

    // A background request printing into `file`: its result.
    uint32_t PrintInBackground(const std::filesystem::path& file) {
        Printer().SetOutputPath(file);
        return Printer().Print(BackgroundRequest());
    }

    WaitGuidanceLog log_;
    test_support::TempFolder folder_{"background-print"};
};

TEST_F(BackgroundPrintTest, EmptyBodyIsNothingToPrintWithoutJobOrGuidance) {
    SetBodyText(u"");
    EXPECT_EQ(PrintInBackground(folder_.Path() / "empty.pdf"), kPrintCodeNothing);
    EXPECT_EQ(Queue().GetCount(), 0);
    EXPECT_TRUE(log_.modes.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "empty.pdf"));
}

TEST_F(BackgroundPrintTest, TwoRequestsBothPrintInArrivalOrder) {
    const auto first = folder_.Path() / "first.pdf";
    const auto second = folder_.Path() / "second.pdf";
    ASSERT_EQ(PrintInBackground(first), 0u);
    ASSERT_EQ(PrintInBackground(second), 0u);
    EXPECT_EQ(log_.modes, (std::vector<int32_t>{1, 0, 1, 0}));
    Queue().WaitUntilEmpty();
    EXPECT_EQ(Queue().GetCount(), 0);
    ASSERT_TRUE(std::filesystem::exists(first));
    ASSERT_TRUE(std::filesystem::exists(second));
    // One job at a time: the second was written after the first was finished.
    EXPECT_LE(std::filesystem::last_write_time(first), std::filesystem::last_write_time(second));
    PumpMessages();
    EXPECT_TRUE(plat::win::TakeAskedMessageBoxes().empty());
}

TEST_F(BackgroundPrintTest, EditsAfterTheRequestDoNotReachThePrint) {
    if (!test_support::PdfInfoAvailable()) GTEST_SKIP() << "pdfinfo is not installed";
    const auto file = folder_.Path() / "snapshot.pdf";
    ASSERT_EQ(PrintInBackground(file), 0u);
    // The live document grows to many pages at once; the job prints what was requested.
    std::u16string longer;
    for (int i = 0; i < 400; ++i) longer += u"段\r";
    SetBodyText(longer);
    ASSERT_GT(Layout().GetLastTextPage(), 0);
    Queue().WaitUntilEmpty();
    const test_support::PdfInfo info = test_support::ReadPdfInfo(file);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, 1);
}

TEST_F(BackgroundPrintTest, SnapshotIsPrivateAndRemovedWithTheJob) {
    CPrintJob job(Control());
    ASSERT_EQ(job.TakeSnapshot(Control()), 1);
    EXPECT_EQ(job.GetStoreResult(), 1);
    const std::string path = job.GetSnapshotPath();
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_GT(status.st_size, 0);
    job.Cleanup();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(BackgroundPrintTest, PrivateDocumentLoadsTheSnapshotAndLaysItOut) {
    std::u16string text;
    for (int i = 0; i < 300; ++i) text += u"段\r";
    SetBodyText(text);
    const int32_t lastPage = Layout().GetLastTextPage();
    ASSERT_GT(lastPage, 0);
    CPrintJob job(Control());
    ASSERT_EQ(job.TakeSnapshot(Control()), 1);
    SetBodyText(u"");  // the live document changes; the snapshot does not
    ASSERT_EQ(job.CreatePrivateDocument(), 1);
    ASSERT_EQ(job.LoadSnapshot(), 1);
    EXPECT_EQ(job.GetStoreResult(), 1);
    EXPECT_EQ(job.GetResult(), 0);
    ASSERT_NE(job.GetPrivateControl(), nullptr);
    EXPECT_EQ(GetLayoutManager(*job.GetPrivateControl())->GetLastTextPage(), lastPage);
    EXPECT_EQ(Layout().GetLastTextPage(), 0);
    job.Cleanup();
    EXPECT_EQ(job.GetPrivateControl(), nullptr);

    CPrintJob unmade(Control());  // no private document: the load fails with 302
    ASSERT_EQ(unmade.TakeSnapshot(Control()), 1);
    EXPECT_EQ(unmade.LoadSnapshot(), 0);
    EXPECT_EQ(unmade.GetResult(), CPrintJob::kResultNotLoaded);
}

// Jobs without threads show the queue's order: only the head is ever resumed.
TEST_F(BackgroundPrintTest, QueueResumesOnlyTheHeadAndStopsOnlyItOnStopCurrent) {
    CPrintQueue queue;
    auto* first = new CPrintJob(Control());
    auto* second = new CPrintJob(Control());
    ASSERT_EQ(queue.Add(first), 1);
    ASSERT_EQ(queue.Add(second), 1);
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.ResumeFirst(), 1);
    EXPECT_FALSE(first->IsSuspended());
    EXPECT_TRUE(second->IsSuspended());

    EXPECT_EQ(queue.StopCurrent(), 1);
    EXPECT_TRUE(first->IsStopped());
    EXPECT_FALSE(second->IsStopped());
    EXPECT_EQ(first->Stop(), 1);  // a second stop changes nothing
    EXPECT_TRUE(second->IsSuspended());

    EXPECT_EQ(queue.Remove(first), 1);  // the next one is resumed
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_FALSE(second->IsSuspended());
    EXPECT_FALSE(second->IsStopped());
    EXPECT_EQ(queue.Remove(second), 1);
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.ResumeFirst(), 1);
}

// A job whose snapshot cannot be loaded (no private document) fails with 302 and reports to
// the owner's window; one that was told to stop ends quietly.
TEST_F(BackgroundPrintTest, FailedJobReportsToTheWindowAndStoppedJobDoesNot) {
    CPrintQueue queue;
    auto* failing = new CPrintJob(Control());
    ASSERT_EQ(failing->TakeSnapshot(Control()), 1);
    ASSERT_EQ(failing->CreateThread(queue), 1);
    ASSERT_EQ(queue.Add(failing), 1);
    (void)queue.ResumeFirst();
    queue.WaitUntilEmpty();
    PumpMessages();
    std::vector<plat::win::AskedMessageBox> boxes = plat::win::TakeAskedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, Window());
    EXPECT_EQ(boxes[0].caption, u"印刷");
    EXPECT_EQ(boxes[0].style, plat::win::MB_OK);
    const std::u16string message =
        u"\nバックグラウンド印刷中にエラーが発生しました。\nバックグラウンド印刷をOFFにして、再実行してください。";
    ASSERT_GE(boxes[0].text.size(), message.size());
    EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - message.size()), message);

    auto* stopped = new CPrintJob(Control());
    ASSERT_EQ(stopped->CreateThread(queue), 1);
    ASSERT_EQ(queue.Add(stopped), 1);
    EXPECT_EQ(queue.StopAll(), 1);  // resumes it, and returns once it has gone
    EXPECT_EQ(queue.GetCount(), 0);
    PumpMessages();
    EXPECT_TRUE(plat::win::TakeAskedMessageBoxes().empty());
}

// Memory running out anywhere on a job's thread ends that job (reported at most once), removes
// its snapshot and leaves the queue empty; nothing leaves the thread. The failing allocation is
// taken at steps of about 15 % over the whole of a job (loading, laying out, printing).
TEST_F(BackgroundPrintTest, JobRunningOutOfMemoryEndsCleanly) {
    SetBodyText(u"段\r落");
    CPrintQueue queue;
    for (uint64_t failing = 1; failing < 60000; failing = failing * 23 / 20 + 1) {
        auto* job = new CPrintJob(Control());
        ASSERT_EQ(job->TakeSnapshot(Control()), 1);
        const std::string snapshot = job->GetSnapshotPath();
        job->SetOutputPath(folder_.Path() / "out.pdf");
        ASSERT_EQ(job->CreatePrivateDocument(), 1);
        ASSERT_EQ(job->CreateThread(queue), 1);
        ASSERT_EQ(queue.Add(job), 1);
        alloc_test::FailAllocationNumber(failing);
        (void)queue.ResumeFirst();
        queue.WaitUntilEmpty();
        alloc_test::FailAllocationNumber(0);
        EXPECT_EQ(queue.GetCount(), 0) << failing;
        EXPECT_FALSE(std::filesystem::exists(snapshot)) << failing;
        PumpMessages();
        EXPECT_LE(plat::win::TakeAskedMessageBoxes().size(), 1u) << failing;
    }
}

TEST(PrintErrorReportTest, TextIsTheNameAndTheMessageCutOnACharacter) {
    CPrintErrorBlock block;
    block.result = 302;
    const std::string name = "\x95\xb6\x8f\x91.kel";  // "文書.kel" in code page 932
    std::copy(name.begin(), name.end(), block.documentName);
    std::u16string text, caption;
    FormatPrintErrorMessage(block, text, caption);
    EXPECT_EQ(caption, u"印刷");
    EXPECT_EQ(text.substr(0, 7), u"文書.kel\n");
    EXPECT_NE(text.find(u"再実行してください。"), std::u16string::npos);

    // A name of 255 double-byte halves: the text stops within 511 bytes on a whole character.
    CPrintErrorBlock full;
    for (size_t i = 0; i + 1 < sizeof full.documentName; i += 2) {
        full.documentName[i] = '\x95';
        full.documentName[i + 1] = '\xb6';
    }
    FormatPrintErrorMessage(full, text, caption);
    EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos);
    EXPECT_EQ(text.substr(0, 127), std::u16string(127, u'文'));

    // A message whose number names no kept report shows nothing.
    (void)plat::win::TakeAskedMessageBoxes();
    ShowPrintError(0, 987654);
    EXPECT_TRUE(plat::win::TakeAskedMessageBoxes().empty());
}

TEST(PrintJobResultTest, CodesMapToJobResults) {
    const std::vector<std::pair<uint32_t, int32_t>> cases = {
        {0, 0}, {kPrintCodeCancelled, 0}, {kPrintCodeNothing, 1}, {kPrintCodeFailed, 2},
        {kPrintCodePrinterError, 3}, {kPrintCodePageNotEnded, 4}, {kPrintCodePageNotStarted, 5},
        {kPrintCodeJobNotStarted, 6},
    };
    for (const auto& [code, result] : cases) EXPECT_EQ(CPrintJob::ResultFromCode(code), result) << std::hex << code;
}

}  // namespace
}  // namespace vlk

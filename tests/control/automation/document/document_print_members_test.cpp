// IDocument.PrintOut called by name as a host calls it: the document printed into a PDF through
// the control's document printer, the printer's result code passed back; the background print
// queue counted and emptied through PrintingObjectCount and PrintingObjectDelete.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_job.h"
#include "control/view/print/print_queue.h"
#include "platform/registry/registry.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/pdf_info.h"
#include "tests/support/temp_folder.h"

namespace vlk::document_print_test {
namespace {

using Spec = kelto::CMacroArgSpec;

// Prints go through the document's dispatch part by member name, and a test judges them by the
// returned code and by the PDF left on disk. SetUp installs a registry, creates the engine, builds
// the document on its control and gives that control's printer an output path, in this order;
// TearDown takes them down in reverse. Print carries method calls and PrintingObjectCount the one
// property read. Page counts and paper sizes are checked only where PDF info can be read. The
// queue test prints nothing and adds its jobs to the printer's queue itself.
class DocumentPrintMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the engine is created, so the engine starts on this test's own
        // registry. The previous pointer is kept because registry_ ends with the fixture and must
        // not stay installed.
        previous_ = plat::InstallRegistry(&registry_);
        ASSERT_EQ(engine_.Create(), 1);
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
        // Must be set before the first print, since the tests look for the output at this path.
        GetDocumentPrinter(engine_.Control())->SetOutputPath(Pdf());
    }
    void TearDown() override {
        // The document was built on the engine's control, so it goes before the engine is
        // destroyed.
        document_.reset();
        engine_.Control().DestroyEngine();
        (void)plat::InstallRegistry(previous_);
    }

    std::filesystem::path Pdf() const { return folder_.Path() / "out.pdf"; }
    int32_t PrintOut(const std::vector<Spec>& arguments) { return Print(u"PrintOut", arguments); }
    int32_t Print(const char16_t* member, const std::vector<Spec>& arguments) {
        // The frame is sized for the argument count first and then filled from pointers into the
        // caller's vector, which outlives the call.
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        std::vector<const Spec*> pointers;
        for (const Spec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CDispatchPart& part = document_->DispatchPart();
        kelto::CMacroValue result;
        // The 1 asks for a method call; PrintingObjectCount passes the property-get flag instead.
        part.InvokeByDispid(part.GetDispidOfName(member), member, 1, frame, result);
        return result.ToLong();
    }
    int32_t PrintingObjectCount() {
        kelto::CMacroArgs none(0);
        kelto::CDispatchPart& part = document_->DispatchPart();
        kelto::CMacroValue result;
        part.InvokeByDispid(part.GetDispidOfName(u"PrintingObjectCount"), u"PrintingObjectCount", kelto::invoke_flag::kPropertyGet, none,
                            result);
        return result.ToLong();
    }
    // The sixteen arguments the system library passes for a whole document.
    static std::vector<Spec> WholeDocument(int32_t from, int32_t to) {
        std::vector<Spec> arguments;
        // Only the first two values vary, the first and last page: (2, 2) prints one page, and (1,
        // 10000) prints everything because the end lies far beyond these short texts.
        for (const int32_t value : {from, to, 1, 0, 1, 0, 0, 0, 0, 0, 1, 10000, 0, 0, 0, 0}) {
            arguments.push_back(Spec().SetLong(value));
        }
        return arguments;
    }

    // Declared ahead of the engine and the document, so it is destroyed after both.
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    test_support::TempFolder folder_{"document_print"};
    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
};

TEST_F(DocumentPrintMembersTest, PrintsThePagesAskedForIntoThePdf) {
    std::u16string text;
    // Two hundred lines are enough to pass one page, which the range test below needs in order to
    // have a page 2.
    for (int i = 0; i < 200; ++i) text += u"印刷する本文の行です。\n";
    engine_.SetBodyText(text);
    ASSERT_EQ(PrintOut(WholeDocument(1, 10000)), 0);
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    // Without PDF info the test ends here, with only the result code and the file's existence
    // checked.
    if (!test_support::PdfInfoAvailable()) return;
    const int all = test_support::ReadPdfInfo(Pdf()).Pages;
    EXPECT_GT(all, 1);
    // The first output is removed so that the count of 1 below can come only from the second
    // print.
    std::filesystem::remove(Pdf());
    ASSERT_EQ(PrintOut(WholeDocument(2, 2)), 0);
    EXPECT_EQ(test_support::ReadPdfInfo(Pdf()).Pages, 1);
}

TEST_F(DocumentPrintMembersTest, AnEmptyDocumentOrAFirstPagePastTheEndAnswersNothingToPrint) {
    // No body text has been set yet. The answer is a signed long, cast so that it compares with
    // the unsigned code.
    EXPECT_EQ(static_cast<uint32_t>(PrintOut(WholeDocument(1, 10000))), kPrintCodeNothing);
    engine_.SetBodyText(u"一行\n");
    // One line fills one page, so a first page of 5 is past the end whatever the last page is.
    EXPECT_EQ(static_cast<uint32_t>(PrintOut(WholeDocument(5, 10000))), kPrintCodeNothing);
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

TEST_F(DocumentPrintMembersTest, LabelsPrintTheirPagesIntoThePdf) {
    engine_.SetBodyText(u"宛名ラベル\n");
    const std::vector<Spec> labels = {Spec().SetLong(1),  Spec().SetLong(10000), Spec().SetLong(1),
                                      Spec().SetBool(0),  Spec().SetShort(0),    Spec().SetShort(0),
                                      Spec().SetLong(1),  Spec().SetLong(10000), Spec().SetLong(3)};
    ASSERT_EQ(Print(u"TackPrintOut", labels), 0);
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    if (test_support::PdfInfoAvailable()) { EXPECT_EQ(test_support::ReadPdfInfo(Pdf()).Pages, 1); }
}

TEST_F(DocumentPrintMembersTest, AnExpandedPrintGoesOntoThePaperNamed) {
    engine_.SetBodyText(u"拡大縮小して印刷する本文\n");
    std::vector<Spec> expanded;
    // Fifteen arguments in all: four longs, one left empty, eight longs, the paper name and a last
    // long.
    for (const int32_t value : {1, 10000, 1, 0}) expanded.push_back(Spec().SetLong(value));
    expanded.push_back(Spec());  // the first page keeps its number
    for (const int32_t value : {0, 1, 0, 1, 1, 10000, 0, 0}) expanded.push_back(Spec().SetLong(value));
    expanded.push_back(Spec().SetWide(u"A5"));
    expanded.push_back(Spec().SetLong(70));
    ASSERT_EQ(Print(u"xvlExpandPrintOut", expanded), 0);
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    if (!test_support::PdfInfoAvailable()) return;
    const test_support::PdfInfo info = test_support::ReadPdfInfo(Pdf());
    EXPECT_EQ(info.Pages, 1);
    // PDF sizes are in points, 72 to the inch: 148 mm is about 419.5 and 210 mm about 595.3, each
    // allowed one point of rounding.
    EXPECT_NEAR(info.Width, 148.0 * 72 / 25.4, 1.0) << "A5";
    EXPECT_NEAR(info.Height, 210.0 * 72 / 25.4, 1.0);
}

// Jobs without threads stay queued until removed, so the count and the stop of the head are seen
// between the calls; an empty queue is stopped with nothing done.
TEST_F(DocumentPrintMembersTest, PrintingObjectMembersCountAndStopTheBackgroundQueue) {
    EXPECT_EQ(PrintingObjectCount(), 0);
    EXPECT_EQ(Print(u"PrintingObjectDelete", {Spec().SetLong(1)}), 0);
    EXPECT_EQ(Print(u"PrintingObjectDelete", {Spec().SetLong(2)}), 0);
    CPrintQueue& queue = *GetDocumentPrinter(engine_.Control())->GetPrintQueue();
    // The raw pointers are kept to ask each job whether it was stopped; neither is used after its
    // own Remove.
    auto* first = new CPrintJob(engine_.Control());
    auto* second = new CPrintJob(engine_.Control());
    ASSERT_EQ(queue.Add(first), 1);
    ASSERT_EQ(queue.Add(second), 1);
    EXPECT_EQ(PrintingObjectCount(), 2);
    EXPECT_EQ(Print(u"PrintingObjectDelete", {Spec().SetLong(1)}), 0);
    EXPECT_TRUE(first->IsStopped());
    EXPECT_FALSE(second->IsStopped());
    // The answer of 1 shows that the stopped job was still in the queue and that stopping did not
    // take it out.
    EXPECT_EQ(queue.Remove(first), 1);
    EXPECT_EQ(PrintingObjectCount(), 1);
    EXPECT_EQ(queue.Remove(second), 1);
    EXPECT_EQ(PrintingObjectCount(), 0);
}

}  // namespace
}  // namespace vlk::document_print_test

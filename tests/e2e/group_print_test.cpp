// A document with an inline group printed into a PDF: pdftotext -bbox finds the group's digits
// in the line between the characters around the group.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "platform/registry/registry.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// A control whose body holds a paragraph, then one with an inline group of two digits.
class GroupDocument {
public:
    GroupDocument() {
        previous_ = plat::InstallRegistry(&registry_);
        if (CreateEngine(control_, site_) != 1) return;
        CDocumentModel* model = GetDocumentModel(control_);
        if (model == nullptr) return;
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text = u"最初の段落です。\r前書き\x06" u"12\x1E\x05" + std::u16string(1, u'\0') +
                                    u"\x01\x1F後書き\r";
        if (body == nullptr || body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) <= 0) return;
        CALayoutManager* manager = GetLayoutManager(control_);
        ready_ = manager != nullptr && manager->ResetLayout(0) == 1 && manager->LayoutAll() == 1;
    }
    ~GroupDocument() {
        control_.DestroyEngine();
        (void)plat::InstallRegistry(previous_);
    }
    GroupDocument(const GroupDocument&) = delete;
    GroupDocument& operator=(const GroupDocument&) = delete;

    bool Ready() const { return ready_; }

    int32_t Print(const fs::path& pdf) {
        CDocumentPrinter* printer = GetDocumentPrinter(control_);
        if (printer == nullptr) return 0;
        printer->SetOutputPath(pdf);
        CPrintRequest request;
        InitPrintRequest(request, kPrintOut);
        return printer->PrintDocument(request, 1, nullptr);
    }

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    bool ready_ = false;
};

const test_support::PdfWord* FindWord(const std::vector<test_support::PdfWord>& words, const std::string& part) {
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const test_support::PdfWord& w) { return w.text.find(part) != std::string::npos; });
    return found == words.end() ? nullptr : &*found;
}

TEST(GroupPrint, TheGroupsDigitsStandBetweenTheCharactersAroundIt) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    GroupDocument document;
    ASSERT_TRUE(document.Ready());
    test_support::TempFolder folder("group-print");
    const fs::path pdf = folder.Path() / "group.pdf";
    ASSERT_EQ(document.Print(pdf), 1);

    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    const test_support::PdfWord* group = FindWord(words, "12");
    const test_support::PdfWord* before = FindWord(words, "前書き");
    const test_support::PdfWord* after = FindWord(words, "後書き");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(group->page, before->page);
    // In the second line, starting in the room the group takes between the words around it.
    EXPECT_LT(group->yMin, before->yMax);
    EXPECT_GT(group->yMax, before->yMin);
    EXPECT_GE(group->xMin, before->xMax - 0.5);
    EXPECT_LT(group->xMin, after->xMin);
    EXPECT_GT(after->xMin - before->xMax, 5.0);
}

}  // namespace
}  // namespace vlk

// A document with an inline group, saved, loaded by a second control and printed into a PDF:
// pdftotext -bbox finds the group's digits in the line, in the room between the characters
// around the group.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/layout/pages/layout_manager.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// A paragraph, then one with a group of two digits between two words.
std::u16string BodyText() {
    std::u16string text = u"最初の段落です。\r前書き\x06" u"12";
    text += u"\x1E\x05";
    text.push_back(u'\0');
    text += u"\x01\x1F後書き\r";
    return text;
}

const test_support::PdfWord* FindWord(const std::vector<test_support::PdfWord>& words, const std::string& part) {
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const test_support::PdfWord& w) { return w.text.find(part) != std::string::npos; });
    return found == words.end() ? nullptr : &*found;
}

TEST(GroupPrint, TheGroupsDigitsStandInItsRoomAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("group-print");
    const fs::path file = folder.Path() / "group.qkd";
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(BodyText());
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(manager, nullptr);
    const fs::path pdf = folder.Path() / "group.pdf";
    ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf), 1);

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
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk

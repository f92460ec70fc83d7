// Footnotes at the page foot, printed: a document with a footnote on every page and one that
// continues on a page of its own is saved, loaded by a second control, laid out and printed
// into a PDF. pdftotext -bbox finds every footnote's text on the paper of its box, below all
// the body text of that paper, and the continued footnote's text on the next paper too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/footnote_document.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kParagraphs = 150;
constexpr int32_t kNoteEvery = 16;
constexpr int32_t kContinuedAt = 40;

// The body's paragraphs are kana; each footnote text is its own kanji with digits, so that a
// PDF word tells which footnote it belongs to.
std::u16string BodyParagraph(int32_t p) {
    std::u16string text;
    for (int i = 0; i < 26; ++i) text.push_back(static_cast<char16_t>(u'あ' + (p + i) % 40));
    return text + u"\n";
}

std::u16string NoteText(int32_t n, int32_t repeat) {
    std::u16string text;
    for (int32_t i = 0; i < repeat; ++i) {
        text += u"脚注" + plat::Utf8ToUtf16(std::to_string(100 + n)) + u"番の説明文。";
    }
    return text;
}

std::vector<test_support::BodyPiece> Pieces() {
    std::vector<test_support::BodyPiece> pieces;
    for (int32_t p = 0; p < kParagraphs; ++p) {
        std::u16string note;
        if (p % kNoteEvery == 3) note = NoteText(p, 1);
        if (p == kContinuedAt) note = NoteText(p, 400);
        pieces.push_back({BodyParagraph(p), note});
    }
    return pieces;
}

constexpr char16_t kFirstBodyKana = u'あ';
constexpr char16_t kLastBodyKana = static_cast<char16_t>(u'あ' + 39);

// A word of footnote n: the PDF text holds its number.
bool IsNoteWord(const test_support::PdfWord& word, int32_t n) {
    return word.text.find(std::to_string(100 + n)) != std::string::npos;
}
// A word of the body: nothing but the body's kana.
bool IsBodyWord(const test_support::PdfWord& word) {
    const std::u16string text = plat::Utf8ToUtf16(word.text);
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= kFirstBodyKana && c <= kLastBodyKana; });
}

TEST(FootnotePrint, FootnotesStandBelowTheBodyOfTheirPaperAfterASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("footnote-print");
    const fs::path file = folder.Path() / "footnotes.qkd";
    {
        document_test::FiledDocument writer;
        ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(*writer.GetControl(), 1, 400));
        ASSERT_TRUE(test_support::AddBodyWithFootnotes(*writer.GetControl(), Pieces()));
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    CALayoutManager* manager = test_support::LayOutWhole(*reader.GetControl());
    ASSERT_NE(manager, nullptr);

    // The layout: every footnote has its box; the long one continues on the page after its
    // reference's, which only it fills.
    std::vector<int32_t> numbers;  // the footnotes' paragraphs, in text order
    for (int32_t p = 0; p < kParagraphs; ++p) {
        if (p % kNoteEvery == 3 || p == kContinuedAt) numbers.push_back(p);
    }
    std::vector<std::pair<int32_t, int32_t>> notePapers;  // {footnote number, paper}
    int32_t continuedPaper = -1;
    size_t n = 0;
    for (int32_t id = manager->GetFirstFootnote(); id != CALayoutManager::kNoFootnote && n < numbers.size();
         id = manager->GetNextFootnote(id), ++n) {
        int32_t page = -1;
        const CALayoutObject* box = manager->FindFootnoteBox(id, page);
        ASSERT_NE(box, nullptr) << id;
        ASSERT_GE(page, 0);
        notePapers.push_back({numbers[n], manager->PageToPaper(page)});
        if (numbers[n] == kContinuedAt) {
            ASSERT_NE(box->GetNext(), nullptr);
            continuedPaper = manager->PageToPaper(manager->GetPageOfObject(box->GetNext()));
        }
    }
    ASSERT_EQ(notePapers.size(), numbers.size());
    ASSERT_GT(continuedPaper, 0);
    // Every footnote line has its box, each part's lines in that part; counting finds the
    // footnote text laid out to its end.
    int32_t lastNoteLine = -1;
    for (int32_t id = manager->GetFirstFootnote(); id != CALayoutManager::kNoFootnote; id = manager->GetNextFootnote(id)) {
        int32_t page = -1;
        for (const CALayoutObject* part = manager->FindFootnoteBox(id, page); part != nullptr; part = part->GetNext()) {
            EXPECT_EQ(manager->GetFootnoteBox(part->GetFirstLine()), part) << id;
            EXPECT_EQ(manager->GetFootnoteBox(part->GetLastLine()), part) << id;
            lastNoteLine = std::max(lastNoteLine, part->GetLastLine());
        }
    }
    EXPECT_GE(manager->CountFootnoteLines(), lastNoteLine);
    // The draft page walk over the whole text meets the pages with body text only.
    const CALayoutRect column{0, -1000, 100000, 0x3FFFFFFF};
    std::unique_ptr<CALayoutDraftInterface> draft = manager->CreateDraftInterface(&column, 0, 0);
    ASSERT_NE(draft, nullptr);
    ASSERT_EQ(draft->FirstPage(), 1);
    ASSERT_EQ(draft->EnterPage(), 1);
    int32_t drafted = 1;
    for (; draft->NextPage() != 0 && drafted < 1000; ++drafted) {
        EXPECT_NE(manager->PageToPaper(draft->Page()), continuedPaper);
    }
    int32_t bodyPages = 0;
    for (int32_t page = 0; page <= manager->GetPageCount(); ++page) bodyPages += manager->IsPageUnset(page) == 0 ? 1 : 0;
    EXPECT_EQ(drafted, bodyPages);
    EXPECT_LT(bodyPages, manager->GetPageCount() + 1) << "the continued footnote fills pages of its own";

    const fs::path pdf = folder.Path() / "footnotes.pdf";
    ASSERT_EQ(test_support::PrintInto(*reader.GetControl(), pdf), 1);
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());

    for (const auto& [number, paper] : notePapers) {
        double bodyBottom = 0;
        double noteTop = 1e9;
        for (const test_support::PdfWord& word : words) {
            if (word.page != paper) continue;
            if (IsNoteWord(word, number)) {
                noteTop = std::min(noteTop, word.yMin);
            } else if (IsBodyWord(word)) {
                bodyBottom = std::max(bodyBottom, word.yMax);
            }
        }
        EXPECT_LT(noteTop, 1e9) << "footnote " << number << " is not on paper " << paper;
        EXPECT_GT(noteTop, bodyBottom) << "footnote " << number << " on paper " << paper;
    }
    // The continued footnote goes on at the top of a paper without body text.
    bool continued = false;
    for (const test_support::PdfWord& word : words) {
        if (word.page != continuedPaper) continue;
        EXPECT_FALSE(IsBodyWord(word)) << "\"" << word.text << "\" on the footnote's own paper";
        continued = continued || IsNoteWord(word, kContinuedAt);
    }
    EXPECT_TRUE(continued);
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk

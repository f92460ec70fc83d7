// The whole printing pipeline: a Japanese document laid out in horizontal and in vertical
// writing, printed through the control's document printer into a PDF, then read back with
// pdftotext -bbox. The PDF has as many pages as the layout has papers, and every page's words
// are the characters the layout placed on that paper, at their laid-out places.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/support/pdf_info.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vertical_writing.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr double kPointsPerUnit = 72.0 / 2540.0;  // layout units are 0.01 mm
constexpr double kTolerance = 0.5;                 // points
constexpr int32_t kPrinterItems = 512;             // the items as the printer loads them

// Paragraphs of Japanese text with half-width digits, a few pages long.
std::u16string SampleText() {
    std::u16string text;
    for (int i = 0; i < 40; ++i) {
        text += u"文書の本文を行に並べ、行を重ねて頁にします。印刷では頁ごとに紙へ文字を置きます。第";
        text += plat::Utf8ToUtf16(std::to_string(100 + i));
        text += u"段落です。\r";
    }
    return text;
}

// One laid-out character: its code and, in points on its paper, where its advance starts and
// ends along the line and where the line's baseline (a column's middle) lies across it.
struct PlacedChar {
    char16_t code = 0;
    double alongStart = 0, alongEnd = 0, across = 0;
};

struct Paper {
    std::vector<PlacedChar> chars;  // in drawing order
};

// A control with its engine and a body of the sample text, laid out.
class PrintedDocument {
public:
    explicit PrintedDocument(bool vertical) {
        previous_ = plat::InstallRegistry(&registry_);
        if (CreateEngine(control_, site_) != 1) return;
        CDocumentModel* model = GetDocumentModel(control_);
        if (model == nullptr) return;
        if (vertical && !test_support::SetVerticalWriting(control_)) return;
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text = SampleText();
        if (body == nullptr || body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) <= 0) return;
        manager_ = test_support::LayOutWhole(control_);
        ready_ = manager_ != nullptr;
    }
    ~PrintedDocument() {
        control_.DestroyEngine();
        (void)plat::InstallRegistry(previous_);
    }
    PrintedDocument(const PrintedDocument&) = delete;
    PrintedDocument& operator=(const PrintedDocument&) = delete;

    bool Ready() const { return ready_; }
    CALayoutManager& Manager() { return *manager_; }

    // Prints every page into the file; 1 when it printed.
    int32_t Print(const fs::path& pdf) { return test_support::PrintInto(control_, pdf); }

    // The characters of every paper at their laid-out places.
    std::vector<Paper> LaidOutPapers() {
        std::vector<Paper> papers;
        for (int32_t paper = 0; manager_->GetPaper(paper) != nullptr; ++paper) {
            const std::unique_ptr<CALayoutInterface> walk = manager_->CreateInterface(paper, 0);
            if (walk == nullptr) break;
            CALayoutRect paperRect;
            if (walk->GetPaperRect(paperRect) == nullptr) break;
            Paper& placed = papers.emplace_back();
            testing::VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
                // The page number prints only when a print adds the page numbers; this one does not.
                if (unit.Level() != walk_level::kLine || unit.IsFirstHeaderFooterBox() != 0) return;
                CALineItemArray* items = unit.LoadLineItems(kPrinterItems);
                if (items == nullptr) return;
                const bool vertical = unit.IsVertical() != 0;
                for (int more = items->MoveFirstVisible(); more != 0; more = items->MoveNextVisible()) {
                    const CALineItem* item = items->Current();
                    if (item == nullptr || item->Pos < 0 || item->Code <= 0x20 || item->Code == 0x3000) continue;
                    const int32_t across = vertical ? item->Top + item->Height / 2 : item->Baseline;
                    const CALayoutPoint start = unit.TransformPoint(item->X, across);
                    const CALayoutPoint end = unit.TransformPoint(item->X + item->Width, across);
                    const auto x = [&](int32_t v) { return (v - paperRect.Left) * kPointsPerUnit; };
                    const auto y = [&](int32_t v) { return (v - paperRect.Top) * kPointsPerUnit; };
                    placed.chars.push_back(vertical ? PlacedChar{item->Code, y(start.Y), y(end.Y), x(start.X)}
                                                    : PlacedChar{item->Code, x(start.X), x(end.X), y(start.Y)});
                }
            });
        }
        return papers;
    }

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CALayoutManager* manager_ = nullptr;
    bool ready_ = false;
};

// A word of the PDF as placed along and across its line, in points.
struct WordBox {
    double alongStart = 0, alongEnd = 0, acrossMin = 0, acrossMax = 0;
    bool centred = false;  // an upright character of vertical writing: centred on its column
};

// In vertical writing every upright character is a word of its own, whose box is its cell.
WordBox WordPlace(const test_support::PdfWord& word, bool vertical) {
    const bool upright = vertical && plat::Utf8ToUtf16(word.text).size() == 1;
    return vertical ? WordBox{word.yMin, word.yMax, word.xMin, word.xMax, upright}
                    : WordBox{word.xMin, word.xMax, word.yMin, word.yMax, false};
}

// Across the line: an upright character's cell centred on the column's middle, any other word's
// box holding the baseline (the box's height comes from its font's ascent and descent).
bool AcrossFits(const WordBox& box, double across) {
    if (box.centred) return std::abs((box.acrossMin + box.acrossMax) / 2 - across) <= kTolerance;
    return box.acrossMin <= across && across <= box.acrossMax;
}

// The first character of a run of not yet matched laid-out characters that spells the word and
// lies where the word is: its ends along the line within the tolerance of the run's first
// start and last end, and across the line as AcrossFits says. chars.size() when there is none.
size_t FindWord(const std::vector<PlacedChar>& chars, const std::vector<bool>& seen, std::u16string_view text,
                const WordBox& box) {
    if (text.empty() || text.size() > chars.size()) return chars.size();
    for (size_t at = 0; at + text.size() <= chars.size(); ++at) {
        const PlacedChar& first = chars[at];
        const PlacedChar& last = chars[at + text.size() - 1];
        if (std::abs(first.alongStart - box.alongStart) > kTolerance ||
            std::abs(last.alongEnd - box.alongEnd) > kTolerance || !AcrossFits(box, first.across)) {
            continue;
        }
        bool spells = true;
        for (size_t i = 0; i < text.size() && spells; ++i) spells = !seen[at + i] && chars[at + i].code == text[i];
        if (spells) return at;
    }
    return chars.size();
}

struct Writing {
    const char* name;
    bool vertical;
};

class PrintPipeline : public ::testing::TestWithParam<Writing> {};

TEST_P(PrintPipeline, PdfPagesHoldTheLaidOutCharactersAtTheirPlaces) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    const bool vertical = GetParam().vertical;
    PrintedDocument document(vertical);
    ASSERT_TRUE(document.Ready());
    test_support::TempFolder folder("print-pipeline");
    const fs::path pdf = folder.Path() / "printed.pdf";
    ASSERT_EQ(document.Print(pdf), 1);
    const std::vector<Paper> papers = document.LaidOutPapers();
    ASSERT_GE(papers.size(), 2u);
    const test_support::PdfInfo info = test_support::ReadPdfInfo(pdf);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, static_cast<int>(papers.size()));

    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());
    std::vector<std::vector<bool>> found(papers.size());
    for (size_t p = 0; p < papers.size(); ++p) found[p].assign(papers[p].chars.size(), false);
    for (const test_support::PdfWord& word : words) {
        ASSERT_GE(word.page, 0);
        ASSERT_LT(static_cast<size_t>(word.page), papers.size());
        const std::u16string text = plat::Utf8ToUtf16(word.text);
        const std::vector<PlacedChar>& chars = papers[static_cast<size_t>(word.page)].chars;
        std::vector<bool>& seen = found[static_cast<size_t>(word.page)];
        const size_t at = FindWord(chars, seen, text, WordPlace(word, vertical));
        ASSERT_NE(at, chars.size()) << "page " << word.page << ": \"" << word.text << "\" at " << word.xMin << ", "
                                    << word.yMin << " is not where the layout put it";
        for (size_t i = 0; i < text.size(); ++i) seen[at + i] = true;
    }
    for (size_t p = 0; p < papers.size(); ++p) {
        const std::vector<PlacedChar>& chars = papers[p].chars;
        for (size_t i = 0; i < chars.size(); ++i) {
            EXPECT_TRUE(found[p][i]) << "page " << p << ": character " << i << " (U+" << std::hex
                                     << static_cast<int>(chars[i].code) << std::dec << ") is not in the PDF";
        }
        // Vertical writing: the columns follow each other from right to left.
        if (vertical) {
            for (size_t i = 1; i < chars.size(); ++i) EXPECT_LE(chars[i].across, chars[i - 1].across) << "page " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writings, PrintPipeline,
                         ::testing::Values(Writing{"Horizontal", false}, Writing{"Vertical", true}),
                         [](const ::testing::TestParamInfo<Writing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlk

// A document with a ruby printed into a PDF: pdftotext -bbox finds the ruby text in a smaller
// size above its base characters, over the base's stretch of the line.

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
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// Builds a two-paragraph document, wraps two characters of the second paragraph in a ruby field,
// lays it out and prints it to a PDF whose words are then compared by their boxes. RubyDocument
// owns the registry, control and engine for the whole test, and its constructor must run through
// to the layout before Print is of use. The test body sees the result only through the word list
// read back from the PDF.
constexpr uint16_t kRubyKind = 5;
// The shift binds before the OR, so the value is 0x02000205.
constexpr uint32_t kRubyFieldFlags = 0x205u | 0x200u << 16;
constexpr uint16_t kCentred = 9;

// A control whose body holds a paragraph, then one with a ruby over its base.
class RubyDocument {
public:
    RubyDocument() {
        // Each early return below leaves ready_ false, and the destructor still undoes the
        // installation.
        previous_ = plat::InstallRegistry(&registry_);
        if (CreateEngine(control_, site_) != 1) return;
        CDocumentModel* model = GetDocumentModel(control_);
        if (model == nullptr) return;
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text = u"最初の段落です。\r前書き漢字後書き\r";
        if (body == nullptr || body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) <= 0) return;
        CTextFieldAccess fields(body, nullptr);
        const std::u16string ruby = u"かんじ";
        // Positions count UTF-16 units from 0: the first paragraph with its \r takes 0 to 8, 前書き
        // takes 9 to 11, so 12 with length 2 covers 漢字. A change to the text before it must move
        // this offset.
        if (fields.WrapTextInFieldWithParam(12, 2, kRubyKind, kRubyFieldFlags, 0, nullptr, 0, 0, kCentred, 1,
                                            kCentred, ruby.c_str()) <= 0) {
            return;
        }
        ready_ = test_support::LayOutWhole(control_) != nullptr;
    }
    ~RubyDocument() {
        // The engine goes while registry_ is still installed, and the previous registry returns
        // before the member registry_ is destroyed, so no dangling pointer stays installed.
        control_.DestroyEngine();
        (void)plat::InstallRegistry(previous_);
    }
    RubyDocument(const RubyDocument&) = delete;
    RubyDocument& operator=(const RubyDocument&) = delete;

    bool Ready() const { return ready_; }

    int32_t Print(const fs::path& pdf) { return test_support::PrintInto(control_, pdf); }

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    CVireonControl control_;
    // Declared after control_, which it is built from.
    HeadlessUndoSite site_{control_};
    bool ready_ = false;
};

// Matches a part of a word, since pdftotext may join neighbouring characters into one. Returns the
// first match or null; the pointer is into words, which must outlive it.
const test_support::PdfWord* FindWord(const std::vector<test_support::PdfWord>& words, const std::string& part) {
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const test_support::PdfWord& w) { return w.text.find(part) != std::string::npos; });
    return found == words.end() ? nullptr : &*found;
}

TEST(RubyPrint, TheRubyStandsAboveItsBaseInThePdf) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    RubyDocument document;
    ASSERT_TRUE(document.Ready());
    test_support::TempFolder folder("ruby-print");
    const fs::path pdf = folder.Path() / "ruby.pdf";
    ASSERT_EQ(document.Print(pdf), 1);

    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf);
    const test_support::PdfWord* base = FindWord(words, "漢字");
    const test_support::PdfWord* ruby = FindWord(words, "かんじ");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(ruby, nullptr);
    EXPECT_EQ(ruby->page, base->page);
    // Above the base line's characters, smaller, and over the base's stretch.
    EXPECT_LE(ruby->yMax, base->yMin + 1.0);
    EXPECT_LT(ruby->yMax - ruby->yMin, base->yMax - base->yMin);
    const test_support::PdfWord* before = FindWord(words, "前書き");
    ASSERT_NE(before, nullptr);
    // These bounds also hold when before and base are the same joined word.
    EXPECT_GT(ruby->xMin, before->xMin);
    EXPECT_LT(ruby->xMin, base->xMax);
}

}  // namespace
}  // namespace vlk

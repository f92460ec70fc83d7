// A date field and a fixed blank laid out by their widths, printed into a PDF before and after a
// save and a load: pdftotext finds the date field's result as its handler formats it (not the
// stale text stored in the field) standing at the right of the field's width, and the fixed
// blank's width between the words around it. The load gives the same page. A field nested in a
// field's text stands whole inside the outer field's width.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/textstore/items/item_test_text.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr double kPointsPerUnit = 72.0 / 2540.0;  // layout units are 0.01 mm
constexpr uint16_t kDateWidth = 4000;
constexpr uint16_t kBlankWidth = 3000;
constexpr uint16_t kFixedBlankKind = 9;
constexpr uint32_t kFixedBlankFlags = 0x90001F;  // shown as a unit, a width of its own in layout units

CDateFieldSettings DateSettings() {
    CDateFieldSettings settings;
    settings.InputWay = kInputWayStored;
    settings.Format.YearType = 1;
    settings.Format.PunctualMarkType = 1;
    settings.Format.NumeralType = 1;
    settings.Position = 3;  // right
    return settings;
}
constexpr DateValue kDate{2026, 12, 16};

// "前" a date field of kDateWidth, right-aligned, whose stored result is stale, " 中", a fixed
// blank of kBlankWidth, "後".
void WriteBody(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    ASSERT_NE(model, nullptr);
    CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    ASSERT_NE(body, nullptr);
    const std::u16string text = u"前 中後\r";
    ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    CTextFieldAccess fields(body, model);
    const std::array<char16_t, 5> blank{};
    const std::u16string mark = u"\u0005";
    ASSERT_GT(fields.InsertField(3, kFixedBlankKind, kFixedBlankFlags, kBlankWidth, blank.data(),
                                 static_cast<int32_t>(blank.size()), 0, CTextFieldAccess::kVisibleParam, 1, mark.c_str(),
                                 nullptr, nullptr),
              0);
    const CDateFieldSettings settings = DateSettings();
    const std::vector<char16_t> data = value_field::EncodeDate(settings, kDate);
    const std::u16string stale = u"旧い結果";
    ASSERT_GT(fields.InsertField(1, value_field::kDateKind, value_field::kComputedAttributes, kDateWidth, data.data(),
                                 static_cast<int32_t>(data.size()), value_field::kResultKey,
                                 CTypedFieldHandler::AlignParamValue(settings.Assignment, settings.Position),
                                 static_cast<int32_t>(stale.size()), stale.c_str(), nullptr, nullptr),
              0);
}

const test_support::PdfWord* FindWord(const std::vector<test_support::PdfWord>& words, const std::string& text) {
    const auto found =
        std::find_if(words.begin(), words.end(), [&](const test_support::PdfWord& w) { return w.text == text; });
    return found == words.end() ? nullptr : &*found;
}

std::vector<test_support::PdfWord> PrintWords(CVireonControl& control, const fs::path& pdf) {
    EXPECT_NE(test_support::LayOutWhole(control), nullptr);
    EXPECT_EQ(test_support::PrintInto(control, pdf), 1);
    return test_support::ReadPdfWords(pdf);
}

TEST(FieldUnitPrint, TheDateStandsRightInItsWidthAndTheBlankKeepsItsWidthAcrossASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("field-unit-print");
    const fs::path file = folder.Path() / "fields.qkd";
    std::vector<test_support::PdfWord> before;
    {
        document_test::FiledDocument writer;
        WriteBody(*writer.GetControl());
        before = PrintWords(*writer.GetControl(), folder.Path() / "before.pdf");
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    const std::vector<test_support::PdfWord> after = PrintWords(*reader.GetControl(), folder.Path() / "after.pdf");

    const std::string date = plat::Utf16ToUtf8(value_field::DateText(DateSettings(), kDate));
    const std::vector<test_support::PdfWord>* const prints[] = {&before, &after};
    for (const std::vector<test_support::PdfWord>* words : prints) {
        const test_support::PdfWord* front = FindWord(*words, "前");
        const test_support::PdfWord* shown = FindWord(*words, date);
        const test_support::PdfWord* middle = FindWord(*words, "中");
        const test_support::PdfWord* back = FindWord(*words, "後");
        ASSERT_NE(front, nullptr);
        ASSERT_NE(shown, nullptr) << date;
        ASSERT_NE(middle, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(FindWord(*words, "旧い結果"), nullptr);
        // The date ends at the field's right end, the space before "中" behind it; the field's
        // width runs from the end of "前".
        const double charWidth = front->xMax - front->xMin;
        EXPECT_LT(middle->xMin - shown->xMax, charWidth);
        EXPECT_NEAR(middle->xMin - front->xMax, kDateWidth * kPointsPerUnit + charWidth / 2, charWidth / 2);
        EXPECT_GT(shown->xMin - front->xMax, charWidth * 2);
        // The fixed blank is exactly its width.
        EXPECT_NEAR(back->xMin - middle->xMax, kBlankWidth * kPointsPerUnit, 1.0);
    }
    // The load lays the page out as it was.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].text, after[i].text) << i;
        EXPECT_NEAR(before[i].xMin, after[i].xMin, 0.01) << i;
        EXPECT_NEAR(before[i].yMin, after[i].yMin, 0.01) << i;
    }
    (void)plat::InstallRegistry(previous);
}

// "前", a field of kNestingWidth spread over its gaps whose text is "日", a field of its own ("付け")
// and "字", then "後".
constexpr uint16_t kNestingWidth = 6000;
constexpr uint16_t kInWidthKind = 54;
constexpr uint32_t kUnitWithWidth = 0x1 | 0x4 | 0x8 | 0x10;  // a unit, parameters, its own width in layout units
constexpr uint32_t kTextsWidth = 0x1000000;

void WriteNestingBody(CVireonControl& control) {
    using item_test::FieldItem;
    using item_test::Param;
    CDocumentModel* model = GetDocumentModel(control);
    ASSERT_NE(model, nullptr);
    CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    ASSERT_NE(body, nullptr);
    const std::u16string nested = FieldItem(kInWidthKind, kUnitWithWidth | kTextsWidth, u"", 0) + Param(0, 0, u"付け");
    const std::u16string text = u"前" + FieldItem(kInWidthKind, kUnitWithWidth, u"", kNestingWidth) +
                                Param(0, 0x2, u"日" + nested + u"字") + u"後\r";
    ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
}

TEST(FieldUnitPrint, AFieldNestedInAFieldsTextStandsWholeInItsWidthAcrossASaveAndALoad) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("field-unit-nesting");
    const fs::path file = folder.Path() / "nesting.qkd";
    std::vector<test_support::PdfWord> before;
    {
        document_test::FiledDocument writer;
        WriteNestingBody(*writer.GetControl());
        before = PrintWords(*writer.GetControl(), folder.Path() / "before.pdf");
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    const std::vector<test_support::PdfWord> after = PrintWords(*reader.GetControl(), folder.Path() / "after.pdf");

    // No space parts "前" from the field's first character nor its last from "後": pdftotext
    // finds three words, "前日", the nested field's "付け" and "字後".
    const std::vector<test_support::PdfWord>* const prints[] = {&before, &after};
    for (const std::vector<test_support::PdfWord>* words : prints) {
        const test_support::PdfWord* front = FindWord(*words, "前日");
        const test_support::PdfWord* nested = FindWord(*words, "付け");
        const test_support::PdfWord* back = FindWord(*words, "字後");
        ASSERT_NE(front, nullptr);
        ASSERT_NE(nested, nullptr);
        ASSERT_NE(back, nullptr);
        const double charWidth = (front->xMax - front->xMin) / 2;
        const double fieldStart = front->xMin + charWidth;
        // The field's text fills its width, "日" at its start and "字" at its end, the nested
        // field whole between them with the free width shared by the two gaps around it.
        EXPECT_NEAR(back->xMin + charWidth, fieldStart + kNestingWidth * kPointsPerUnit, charWidth / 4);
        EXPECT_NEAR(nested->xMax - nested->xMin, 2 * charWidth, charWidth / 4);
        EXPECT_NEAR(nested->xMin - front->xMax, back->xMin - nested->xMax, 1.0);
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk

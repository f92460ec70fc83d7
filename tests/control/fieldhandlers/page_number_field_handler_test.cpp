// Page-number fields in the body: put in at a position (the bare number of its page), made over
// a range (the page-number template), and made from another typed field.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/fieldhandlers/page_number_field_handler.h"
#include "control/fields/page_number_field.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

// Puts page-number fields into the body in three ways and reads back their kind, attributes, data
// and shown text. Insertion at a position shows the bare page number, while a field made over a
// range or out of another typed field shows the style sheet's page-number template; the third data
// unit, 1 or 0, tells the two forms apart. A last case writes a page into existing fields and has
// to stop at text it cannot measure.
class PageNumberFieldHandlerTest : public FieldTextFixture {
protected:
    struct Read {
        uint16_t kind = 0;
        uint32_t flags = 0;
        std::vector<char16_t> data;
    };
    Read FieldAt(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        Read read;
        read.kind = fields.GetFieldKind(start);
        EXPECT_NE(fields.GetFieldFlags(start, read.flags), 0);
        // The length is held at 0 or above before the cast, because a negative answer would become
        // an enormous size.
        read.data.assign(static_cast<size_t>(std::max(fields.GetFieldDataLength(start), 0)), 0);
        if (!read.data.empty()) {
            EXPECT_EQ(fields.GetFieldData(start, read.data.data(), static_cast<int32_t>(read.data.size())),
                      static_cast<int32_t>(read.data.size()));
        }
        return read;
    }
    std::u16string TemplateText() {
        std::u16string text;
        // The expected text is formatted from the control's own style sheet, so the tests do not
        // depend on what its template says.
        EXPECT_TRUE(FormatPageNumberText(*GetDocumentModel(Control())->GetStyleSheet(), 0,
                                         CPageNumberField::kTemplateMode, text));
        return text;
    }
    static CTypedFieldSettings Settings() {
        CTypedFieldSettings settings;
        settings.KeyWord = u"%P";
        return settings;
    }
};

TEST_F(PageNumberFieldHandlerTest, AtAPositionTheBareNumberOverARangeTheTemplate) {
    SetBodyText(u"ab");
    CPageNumberFieldHandler at(EditRoot(), At(1));
    ASSERT_EQ(at.Insert(Settings()), 1);
    EXPECT_EQ(ShownText(), u"a1b");
    const Read inserted = FieldAt(1);
    EXPECT_EQ(inserted.kind, CPageNumberField::kFieldKind);
    // Against the range form below, bit 24 is set here and bit 10 is clear.
    EXPECT_EQ(inserted.flags, 0x190008Du);
    EXPECT_EQ(inserted.data, std::vector<char16_t>({0, 0, 1}));

    SetBodyText(u"abcd");
    CPageNumberFieldHandler span(EditRoot(), At(1));
    // The span takes in b and c; its end, 3, is exclusive.
    ASSERT_EQ(span.SetOverSpan(Settings(), 3), 1);
    EXPECT_EQ(ShownText(), u"a" + TemplateText() + u"d");
    const Read made = FieldAt(1);
    EXPECT_EQ(made.flags, 0x90048Du);
    EXPECT_EQ(made.data, std::vector<char16_t>({0, 0, 0}));
}

TEST_F(PageNumberFieldHandlerTest, ChangeMakesAnotherTypedFieldAPageNumberField) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"XYZ", 0x80060F, std::vector<char16_t>({0, 0xFFFF})), 0);
    // The old field has two data units, so this position lies on the Y of its result. The handler
    // has to find the field from there.
    CPageNumberFieldHandler change(EditRoot(), At(ResultOf(1, 2) + 1));
    ASSERT_EQ(change.Change(Settings()), 1);
    const Read changed = FieldAt(1);
    EXPECT_EQ(changed.kind, CPageNumberField::kFieldKind);
    // A changed field takes the template form even though the handler was given a position and no
    // range.
    EXPECT_EQ(changed.data, std::vector<char16_t>({0, 0, 0}));
    EXPECT_EQ(ShownText(), u"a" + TemplateText() + u"b");
    // Nothing typed there: nothing changes.
    SetBodyText(u"ab");
    CPageNumberFieldHandler none(EditRoot(), At(1));
    EXPECT_EQ(none.Change(Settings()), 0);
    EXPECT_EQ(BodyText(), u"ab");
}

TEST_F(PageNumberFieldHandlerTest, ShowingThePageStopsAtADamagedField) {
    // A page-number field without a result, followed by a parameter whose end mark never comes:
    // the field cannot be measured, so nothing after it is reached.
    const std::u16string damaged = std::u16string{0x1C, 0, 12, 0, CPageNumberField::kFieldKind, 0xFFFF, 4, 0, 12, 0,
                                                  0, 0x1F} +
                                   std::u16string{0x1C, 1, 7, 0, 5, 1, 0x1D} + u"xyz";
    // Both headers give their true lengths, 12 and 7 units, so it is the missing end mark alone
    // that spoils the measuring.
    SetBodyText(u"a" + damaged);
    const CPageNumberField field(&Control(), u"?", 1, false);
    // The answer is 1 although no question mark is written anywhere.
    EXPECT_EQ(field.ShowPageInFields(0, *Body(), nullptr), 1);
    EXPECT_EQ(BodyText(), u"a" + damaged);
}

}  // namespace
}  // namespace vlk::testing

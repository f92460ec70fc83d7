// Document buttons: the field the handler puts at the end of the position's line (width word,
// attribute value, tag type and tag as data, caption as the shown text) and what it refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/document_button_handler.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

class DocumentButtonHandlerTest : public FieldTextFixture {
protected:
    struct Button {
        uint16_t word = 0;
        uint32_t flags = 0;
        std::vector<char16_t> data;
        std::u16string caption;
    };
    Button ButtonAt(int32_t pos) {
        CParaCursor cursor(State());
        EXPECT_GE(cursor.SeekCharIndex(pos), 0);
        CTextFieldAccess& fields = *FieldsOf(cursor);
        EXPECT_EQ(fields.GetFieldKind(pos), document_button::kFieldKind);
        Button button;
        button.word = fields.GetFieldWord(pos);
        EXPECT_EQ(fields.GetFieldFlags(pos, button.flags), 1);
        button.data.resize(static_cast<size_t>(fields.GetFieldDataLength(pos)));
        EXPECT_EQ(fields.GetFieldData(pos, button.data.data(), static_cast<int32_t>(button.data.size())),
                  static_cast<int32_t>(button.data.size()));
        char16_t caption[16] = {};
        const int32_t n = fields.GetParamText(pos, 0, caption, 16, nullptr);
        EXPECT_GE(n, 0);
        button.caption.assign(caption, static_cast<size_t>(n > 0 ? n : 0));
        return button;
    }
};

TEST_F(DocumentButtonHandlerTest, GoesInAtTheEndOfTheLineWithItsWidthTagAndCaption) {
    struct Case {
        int32_t width;
        uint16_t word;
        uint32_t flags;
    };
    for (const Case c : {Case{12, 1200, document_button::kFixedWidthAttributes},
                         Case{0, 0, document_button::kVariableWidthAttributes}}) {
        SetBodyText(u"ab\ncd");
        CDocumentButtonHandler handler(EditRoot(), At(0));
        ASSERT_EQ(handler.Insert(CButtonSettings{u"押す", c.width, u"tag", 0x00020001}), 1) << c.width;
        const Button button = ButtonAt(2);
        EXPECT_EQ(button.word, c.word);
        EXPECT_EQ(button.flags, c.flags);
        EXPECT_EQ(button.data, (std::vector<char16_t>{1, 2, u't', u'a', u'g'}));
        EXPECT_EQ(button.caption, u"押す");
    }
}

// A width whose word does not fit 16 bits, a negative one and a coded tag without the library's
// entry for it change nothing.
TEST_F(DocumentButtonHandlerTest, WidthsThatDoNotFitAndUncodedTagsAreRefused) {
    SetBodyText(u"ab");
    const std::u16string before = BodyText();
    for (const CButtonSettings& settings :
         {CButtonSettings{u"x", document_button::kMaxWidth + 1, u"t", 1}, CButtonSettings{u"x", -1, u"t", 1},
          CButtonSettings{u"x", 1, u"t", document_button::kCodedTagType}}) {
        CDocumentButtonHandler handler(EditRoot(), At(1));
        EXPECT_EQ(handler.Insert(settings), 0) << settings.width << ' ' << settings.tagType;
        EXPECT_EQ(BodyText(), before);
    }
}

}  // namespace
}  // namespace vlk::testing

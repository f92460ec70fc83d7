#pragma once
// A style sheet and font table over the fixed-metrics font service, for the HTML style set and
// attribute mapping.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/styles/font_default_records.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace vlk::html_style_test {

class HtmlStyleTest : public ::testing::Test {
protected:
    HtmlStyleTest() { LoadDefaultFontDescriptions(); }

    // The record of the style of the name; a failed expectation when there is none.
    CTextLayoutStyle StyleNamed(std::u16string_view name, uint16_t* outId = nullptr) const {
        CTextLayoutStyle record{};
        uint16_t id = 0;
        EXPECT_NE(styles.GetTextStyleByName(name, &id, &record), 0) << std::string(name.begin(), name.end());
        if (outId != nullptr) *outId = id;
        return record;
    }
    // "face,style" of a font id; "" for an id outside the table.
    std::u16string FontKey(int16_t id) const {
        CWString key;
        return fonts.GetFontKey(id, key) ? std::u16string(key.View()) : std::u16string();
    }

    plat::FixedFontService service_;
    plat::ScopedFontService installed_{service_};
    CFontTable fonts{nullptr};
    CLayoutStyleSheet styles;
};

// A sheet that refuses every new text style, as one out of memory does.
class RefusingStyleSheet : public CLayoutStyleSheet {
public:
    int32_t AddTextStyle(const CTextLayoutStyle&, std::u16string_view, uint16_t*, uint16_t) override { return -2; }
};

}  // namespace vlk::html_style_test

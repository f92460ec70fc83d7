#pragma once
// Helpers for the page-layout record tests: a font table stand-in that gives chosen font
// records, a document whose stores hold decoration texts, and ready-made records.

#include <map>
#include <string>

#include "control/styles/doc_page_layout.h"
#include "control/styles/font_id_comparison.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk::test {

// Gives each id the record stored for it, or a record of zeros.
class FakeFontRecords final : public IFontRecordSource {
public:
    void SetRecord(uint16_t id, uint8_t fill) { records_[id].fill(fill); }
    void GetFontRecord(uint16_t id, FontRecord& record) const override {
        const auto found = records_.find(id);
        record = found != records_.end() ? found->second : FontRecord{};
    }

private:
    std::map<uint16_t, FontRecord> records_;
};

inline CDocPageLayout DefaultLayout() {
    CDocPageLayout layout{};
    ResetDocPageLayout(layout, 1, 1, 1);
    return layout;
}

inline CPageLayoutStyle UnsetStyle() {
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 0, 0, 0);
    return style;
}

// A new decoration store holding the text; its id.
inline int16_t StoreWithText(TestDocument& document, const std::u16string& text) {
    CTextStore& store = document.NewStore();
    EXPECT_EQ(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    return static_cast<int16_t>(store.GetId());
}

inline std::u16string TextOf(TestDocument& document, int16_t id) {
    CTextStore& store = document.Store(static_cast<uint16_t>(id));
    std::u16string text(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    return text;
}

}  // namespace vlk::test

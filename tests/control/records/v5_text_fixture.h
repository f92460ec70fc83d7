#pragma once
// Builders of in-text items and a document stand-in for the tests of the version-5 passes.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "control/records/v5_text_document.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk::v5_test {

inline std::u16string FieldItem(uint16_t kind, const std::u16string& data) {
    const auto length = static_cast<char16_t>(12 + data.size());
    std::u16string item = {0x1C, 0, length, 0, kind, 0, 0, 0};
    item += data;
    item += std::u16string{length, 0, 0, 0x1F};
    return item;
}

inline std::u16string ParamItem(uint16_t flags = 1) { return {0x1C, 1, 7, 0, 1, flags, 0x1D}; }
inline std::u16string EndMark() { return {0x1E, 5, 0, 1, 0x1F}; }

// A field with one parameter holding text.
inline std::u16string Field(uint16_t kind, const std::u16string& data, const std::u16string& text) {
    return FieldItem(kind, data) + ParamItem() + text + EndMark();
}

// An attribute block of the entries given as {key, count, values...} runs.
inline std::u16string AttrBlock(const std::u16string& entries) {
    const auto length = static_cast<char16_t>(10 + entries.size());
    std::u16string block = {0x1C, 16, length, 0};
    block += entries;
    block += std::u16string{0xFFFF, 0, length, 0, 16, 0x1F};
    return block;
}

// The version-5 hyperlink of a link type and text (64 units, NUL-padded text from unit 9).
inline std::u16string V5Hyperlink(uint16_t linkType, const std::u16string& text) {
    std::u16string data(52, u'\0');
    data[0] = linkType;
    data.replace(1, text.size(), text);
    return FieldItem(34, data);
}

// The version-6 hyperlink of a link type and text (unit 9 is 0, the text from unit 10).
inline std::u16string V6Hyperlink(uint16_t linkType, const std::u16string& text) {
    return FieldItem(34, std::u16string{linkType, 0} + text);
}

inline std::u16string Contents(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
    return units;
}

inline void Fill(CTextStore& store, const std::u16string& units) {
    ASSERT_EQ(store.InsertChars(0, static_cast<int32_t>(units.size()), units.data()),
              static_cast<int32_t>(units.size()));
}

inline CTextAttrRecord RecordAt(CTextStore& store, int32_t pos) {
    CTextAttrRecord record;
    EXPECT_TRUE(store.GetCharAttr(pos, record));
    return record;
}

inline void SetRecord(CTextStore& store, int32_t pos, const CTextAttrRecord& record) {
    ASSERT_EQ(store.SetCharAttrs(pos, 1, &record), 1);
}

class FakeV5Document : public IV5TextDocument {
public:
    int32_t RankOfTextStyle(uint16_t styleNumber) override {
        const auto found = ranks.find(styleNumber);
        return found == ranks.end() ? -1 : found->second;
    }
    void MarkTextStyleUsed(uint16_t styleNumber) override { usedStyles.push_back(styleNumber); }
    CTextPositionTable* GetMarkTable() override { return nullptr; }
    bool HasRuledLineManager() override { return false; }
    bool CopyTextObjects(uint16_t, uint16_t) override { return true; }
    void RemoveTextObjects(uint16_t) override {}

    std::map<uint16_t, int32_t> ranks;
    std::vector<uint16_t> usedStyles;
};

}  // namespace vlk::v5_test

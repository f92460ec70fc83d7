#pragma once
// A line table's measuring state over a fake area: the text is a string whose positions are
// its indexes, every position visible, formats and settings fixed by the test; glyph widths
// come from the fixed-metrics services, so every machine measures the same.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "control/layout/item_measure.h"
#include "control/layout/line_records.h"
#include "control/layout/measure_context.h"
#include "control/layout/measuring_devices.h"
#include "platform/text/char_width_class.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace vlk::testing {

inline constexpr int16_t kMincho = 1;       // fixed pitch
inline constexpr int16_t kPGothic = 2;      // variable pitch: ASCII has widths of its own
inline constexpr int16_t kUnknownFont = 99;  // names no font: the reference font measures

class FakeMeasureContext : public IMeasureContext {
public:
    explicit FakeMeasureContext(const plat::FontService& fonts) : fonts_(fonts) {}

    std::u16string text;
    std::map<int32_t, CALineCharFormat> localFormats;  // positions with local attributes
    MeasureSettings settings;
    int32_t spacing = 0;
    InlineExtent objectExtent;
    std::optional<int32_t> objectOffset;
    plat::TextDirection direction = plat::TextDirection::kHorizontal;
    std::map<char16_t, int32_t> externalWidths;  // of the external-character font kMincho
    std::set<int16_t> japaneseOnlyFonts;          // fonts whose records leave Latin out
    int32_t codeReads = 0;
    int32_t scans = 0;

    char16_t CodeAt(int32_t pos) override {
        ++codeReads;
        return pos >= 0 && pos < static_cast<int32_t>(text.size()) ? text[pos] : u'\xFFFF';
    }
    int32_t NextVisiblePosition(int32_t pos) override { return pos + 1; }
    bool IsCellMarker(int32_t) override { return false; }
    void SaveModeBits() override { ++scans; }
    void RestoreModeBits() override {}
    bool LocalFormatAt(int32_t pos, CALineCharFormat& format) override {
        const auto it = localFormats.find(pos);
        if (it == localFormats.end()) return true;
        format = it->second;
        return false;
    }
    bool HasLocalAttributes(int32_t pos) override { return localFormats.count(pos) != 0; }
    int16_t LocalFontAt(int32_t pos) override { return localFormats.at(pos).FontId; }
    int32_t FontSlot(char16_t code) override { return plat::IsFullWidthCode(code) ? 0 : 1; }
    bool DescribeFont(int16_t fontId, plat::FontDescription& description) override {
        const char16_t* face = fontId == kMincho ? u"IPAMincho" : fontId == kPGothic ? u"IPAPGothic" : nullptr;
        return face != nullptr && fonts_.QueryFont(face, plat::font_style_class::kRegular, description);
    }
    bool FontCoversCode(int16_t fontId, char16_t code) override {
        return japaneseOnlyFonts.count(fontId) == 0 || plat::IsFullWidthCode(code);
    }
    bool IsProportional(char16_t code, int16_t fontId) override {
        return fontId == kPGothic && !plat::IsFullWidthCode(code) && code > 32;
    }
    plat::TextDirection Direction() override { return direction; }
    int32_t ExternalCharWidth(int16_t fontId, char16_t code) override {
        const auto it = externalWidths.find(code);
        return fontId == kMincho && it != externalWidths.end() ? it->second : -1;
    }
    int32_t GlyphSpacing(const GlyphSpacingQuery&) override { return spacing; }
    MeasureSettings Settings() override { return settings; }
    int32_t TabWidth(int32_t x) override { return 4000 - x; }
    int16_t ParagraphLevelAt(int32_t) override { return 7; }
    InlineExtent ObjectExtent(int32_t) override { return objectExtent; }
    InlineExtent GroupExtent(int32_t) override { return objectExtent; }
    std::optional<int32_t> ObjectOffset(int32_t) override { return objectOffset; }
    int32_t ClassifyPunctuation(CALineItem&, int32_t, int32_t&) override { return 0; }

private:
    const plat::FontService& fonts_;
};

// The base format: size 1000 in Mincho for Japanese and the given font for the rest.
inline CALineCharFormat BaseFormat(int16_t latinFont = kMincho) {
    CALineCharFormat format;
    format.Size = 1000;
    format.FontBySlot[0] = kMincho;
    format.FontBySlot[1] = latinFont;
    format.FontBySlot[2] = kMincho;
    format.FontBySlot[3] = kMincho;
    return format;
}

class MeasureFixture : public ::testing::Test {
protected:
    static constexpr int32_t kCacheCapacity = 16;

    void SetUp() override {
        table_.CharFormat = std::make_unique<CALineCharFormat>(BaseFormat());
        table_.CharRunCache = std::make_unique<CALineRunCache>();
        table_.CharRunCache->Entries.resize(kCacheCapacity);
        context_.settings.BaseCharSize = 1000;
        context_.settings.StdHeight = 1000;
        records_.resize(64);
    }

    // Measures every item of text from position 0 as one line; the items in order.
    std::vector<CALineItem> MeasureLine(std::u16string text) {
        context_.text = std::move(text);
        table_.CharRunCache->Count = 0;  // the text changed: nothing cached holds
        std::vector<CALineItem> items;
        int32_t pen = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(context_.text.size()); ++i) {
            table_.Fill.Pos = i;
            table_.Fill.ItemIndex = i;
            table_.Fill.Item = &records_[i + 1];
            pen += MeasureFillItem(table_, context_, devices_, pen);
            pen += records_[i + 1].FullAdvance();
            items.push_back(records_[i + 1]);
        }
        return items;
    }
    CALineItem MeasureOne(std::u16string text) { return MeasureLine(std::move(text)).back(); }

    plat::FixedFontService fonts_;
    plat::FixedMeasuringService measuring_{fonts_};
    plat::ScopedFontService fontScope_{fonts_};
    plat::ScopedMeasuringService measuringScope_{measuring_};
    FakeMeasureContext context_{fonts_};
    CMeasuringDevice devices_;
    CALineTableFields table_;
    std::vector<CALineItem> records_;  // record 0 is the buffer's header
};

}  // namespace vlk::testing

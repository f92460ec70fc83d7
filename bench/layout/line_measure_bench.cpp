// Measuring every item of the generated Japanese sample text of about 1,000 pages as the line
// layout does: through the character-run cache, with the document's measuring devices over the
// machine's IPA fonts (FreeType), a line of 40 items at a time. Reports items per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "control/layout/item_measure.h"
#include "control/layout/line_records.h"
#include "control/layout/measure_context.h"
#include "control/layout/measuring_devices.h"
#include "platform/text/char_width_class.h"
#include "platform/text/font_service.h"
#include "bench/support/sample_text.h"

namespace {

using namespace vlk;

// A line is a fixed 40 items rather than a real line break, so the figure holds measuring alone.
// The record vector is sized from this constant plus one.
constexpr int32_t kLineItems = 40;
constexpr int32_t kRunCacheCapacity = 256;
constexpr int16_t kMincho = 1;
constexpr int16_t kPMincho = 2;

const std::u16string& SampleText() { return bench_support::GeneratedSampleText(); }

// An area over the sample text: every position visible, the base format everywhere, Japanese in
// IPAMincho and the rest in IPAPMincho.
class SampleContext : public IMeasureContext {
public:
    // Only a reference to the text is kept, so the string must outlive the context. The second
    // font is not queried when the first query fails.
    explicit SampleContext(const std::u16string& text) : text_(text) {
        const plat::FontService& fonts = plat::MachineFontService();
        opened_ = fonts.QueryFont(u"IPAMincho", plat::font_style_class::kRegular, mincho_) &&
                  fonts.QueryFont(u"IPAPMincho", plat::font_style_class::kRegular, pmincho_);
    }
    // Must be checked before measuring, because DescribeFont returns true and hands out the stored
    // descriptions whether or not the fonts were found.
    bool Opened() const { return opened_; }

    // Positions before the start or past the end give U+FFFF instead of reading outside the
    // string.
    char16_t CodeAt(int32_t pos) override {
        return pos >= 0 && pos < static_cast<int32_t>(text_.size()) ? text_[pos] : u'\xFFFF';
    }
    int32_t NextVisiblePosition(int32_t pos) override { return pos + 1; }
    bool IsCellMarker(int32_t) override { return false; }
    void SaveModeBits() override {}
    void RestoreModeBits() override {}
    bool LocalFormatAt(int32_t, CALineCharFormat&) override { return true; }
    bool HasLocalAttributes(int32_t) override { return false; }
    int16_t LocalFontAt(int32_t) override { return kMincho; }
    // The slot numbers index FontBySlot of the format set up in the benchmark: slot 0 leads to
    // kMincho, slot 1 to kPMincho.
    int32_t FontSlot(char16_t code) override { return plat::IsFullWidthCode(code) ? 0 : 1; }
    bool FontCoversCode(int16_t, char16_t) override { return true; }
    bool DescribeFont(int16_t fontId, plat::FontDescription& description) override {
        description = fontId == kPMincho ? pmincho_ : mincho_;
        return true;
    }
    // Codes up to 32, the space included, count as not proportional even in the proportional font.
    bool IsProportional(char16_t code, int16_t fontId) override {
        return fontId == kPMincho && code > 32 && !plat::IsFullWidthCode(code);
    }
    plat::TextDirection Direction() override { return plat::TextDirection::kHorizontal; }
    int32_t ExternalCharWidth(int16_t, char16_t) override { return -1; }
    int32_t GlyphSpacing(const GlyphSpacingQuery&) override { return 0; }
    MeasureSettings Settings() override {
        MeasureSettings settings;
        settings.BaseCharSize = settings.StdHeight = 1050;
        return settings;
    }
    // The distance to the next multiple of 4200: x = 5000 gives 3400, and x = 4200, already on a
    // stop, gives a full 4200, so a tab at a non-negative x has a positive width.
    int32_t TabWidth(int32_t x) override { return 4200 - x % 4200; }
    int16_t ParagraphLevelAt(int32_t) override { return 0; }
    InlineExtent ObjectExtent(int32_t) override { return {}; }
    InlineExtent GroupExtent(int32_t) override { return {}; }
    std::optional<int32_t> ObjectOffset(int32_t) override { return std::nullopt; }
    int32_t ClassifyPunctuation(CALineItem&, int32_t, int32_t&) override { return 0; }

private:
    const std::u16string& text_;
    plat::FontDescription mincho_;
    plat::FontDescription pmincho_;
    bool opened_ = false;
};

// Measures every item of the text, a line at a time; the sum of the advances.
int64_t MeasureText(CALineTableFields& table, SampleContext& context, CMeasuringDevice& devices,
                    std::vector<CALineItem>& records, int32_t length) {
    // The pen of one line fits 32 bits; the sum over the whole text is kept in 64.
    int64_t total = 0;
    for (int32_t lineStart = 0; lineStart < length; lineStart += kLineItems) {
        // The run cache restarts empty for each line, and its valid range ends at the line's end,
        // cut to the text: with a length of 100 the third line starts at 80 and ends at 100, not
        // 120.
        table.CharRunCache->Count = 0;
        table.CharRunCache->ValidThrough = std::min(lineStart + kLineItems, length);
        int32_t pen = 0;
        for (int32_t i = 0; i < kLineItems && lineStart + i < length; ++i) {
            table.Fill.Pos = lineStart + i;
            table.Fill.ItemIndex = i;
            // Records are used from index 1, so a full line reaches index 40; the vector therefore
            // needs kLineItems + 1 entries.
            table.Fill.Item = &records[i + 1];
            // The call receives the pen as it stands before this item, and its result is added
            // first. The item's own advance is read only afterwards, from the record the call
            // worked on.
            pen += MeasureFillItem(table, context, devices, pen);
            pen += records[i + 1].FullAdvance();
        }
        total += pen;
    }
    return total;
}

void BM_MeasureSampleItems(benchmark::State& state) {
    const std::u16string& text = SampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text generator could not be run");
        return;
    }
    SampleContext context(text);
    if (!context.Opened()) {
        state.SkipWithError("no IPA font on this machine (Debian package fonts-ipafont)");
        return;
    }
    // Table, cache entries, records and devices are built once, before the timed loop, so their
    // set-up is not in the figure and they are reused by every iteration.
    CALineTableFields table;
    CALineCharFormat format;
    format.Size = 1050;
    format.FontBySlot[0] = format.FontBySlot[2] = format.FontBySlot[3] = kMincho;
    format.FontBySlot[1] = kPMincho;
    format.UseForAll = 1;
    table.CharFormat = std::make_unique<CALineCharFormat>(format);
    table.CharRunCache = std::make_unique<CALineRunCache>();
    table.CharRunCache->Entries.resize(kRunCacheCapacity);
    std::vector<CALineItem> records(kLineItems + 1);
    CMeasuringDevice devices;
    const int32_t length = static_cast<int32_t>(text.size());
    for (auto _ : state) {
        // The sum is handed to DoNotOptimize so that the compiler cannot drop the measuring as
        // unused work.
        benchmark::DoNotOptimize(MeasureText(table, context, devices, records, length));
    }
    // The rate multiplies the count by the iterations before dividing by the time: 1,000 items
    // over 3 iterations in 0.5 s give 6,000 per second.
    state.counters["items_per_second"] =
        benchmark::Counter(static_cast<double>(length), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["items"] = static_cast<double>(length);
}

BENCHMARK(BM_MeasureSampleItems)->Unit(benchmark::kMillisecond);

}  // namespace

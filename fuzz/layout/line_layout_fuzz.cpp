// Laying out a text of untrusted units, in-text items included, into lines and loading every
// line again. The input:
//   bytes 0-1: the line length in tens of layout units (16-bit little-endian);
//   byte 2: bit 0 the Japanese breaking rules with forbidden lists, else cut at the limit;
//   the rest: the text as little-endian UTF-16 units (a last odd byte is dropped).
// Whatever the text, every line advances, the lines end after the end of the text, no line
// holds more items than the buffer allows and every load stays within its items, its rubies'
// and inline groups' texts included.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/layout/fixed_line_services.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace {

using namespace vlk;

constexpr size_t kHeaderBytes = 3;
constexpr size_t kMaxUnits = 8192;
constexpr int32_t kCharSize = 100;

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) return 0;
    const int32_t lineLength = (data[0] | (data[1] << 8)) * 10;
    const bool japaneseRules = (data[2] & 1) != 0;
    std::u16string text;
    for (size_t i = kHeaderBytes; i + 1 < size && text.size() < kMaxUnits; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    CTextStore store(nullptr, 2, false);
    if (store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()) != static_cast<int32_t>(text.size()))
        return 0;
    CTextFieldAccess fields(&store, nullptr);
    CFixedLineContext context(lineLength, kCharSize);
    CFixedLineMeasure measure(kCharSize);
    CCutAtLimitRules cut;
    CJapaneseBreakRules japanese;
    LineBreakSettings settings;
    settings.ForbiddenMode = 1;
    settings.WordWrapMode = 1;
    settings.CharSize = kCharSize;
    japanese.SetSettings(settings);
    japanese.SetForbiddenLists(u"、。）」ー", u"（「");
    CALineTable table(nullptr, nullptr);
    if (!table.Reset(0)) return 0;
    table.BindText(&store, &fields);
    table.BindBuilding(&context, &measure, japaneseRules ? static_cast<ILineBreakRules*>(&japanese) : &cut);

    const int32_t end = table.TextEnd();
    for (int32_t i = 0;; ++i) {
        CALayoutLine* line = table.GetLine(i);
        Check(line != nullptr);
        if (line->StartPos() > end) break;
        const int32_t next = table.BuildLine(i);
        if (next < 0) break;  // a line that finds no room (line length 0)
        Check(next > line->StartPos() && next <= end + 1);
        CALayoutLine* following = table.GetOrAppendNextLine(i);
        Check(following != nullptr);
        following->Segments.front().StartPos = next;
    }
    for (int32_t i = 0; i + 1 < table.LineCount(); ++i) {
        if (table.GetLine(i)->NextStart < 0) break;
        Check(table.LoadLine(i, 2, 0) == 1);
        const CALineItemArray& items = *table.ItemArray;
        Check(items.ItemCount >= 0 && items.ItemCount < CALineItemArray::kMaxCapacity);
        Check(items.TextItemCount <= items.ItemCount);
        // Every ruby of the line lays its text out within the second array; none past the last.
        for (int32_t n = 0; n <= items.RubyCount; ++n) {
            const CALineItemArray* ruby = table.LoadRubyText(n);
            Check(ruby == nullptr || (n < items.RubyCount && ruby->ItemCount > 0 &&
                                      ruby->ItemCount < ruby->Capacity() && ruby->HalfSize == 1));
        }
        // So does every inline group, and the line's items stay as they were.
        const int32_t itemCount = items.ItemCount;
        for (int32_t n = 0; n <= items.InlineObjects; ++n) {
            const CALineItemArray* group = table.LoadGroupText(n);
            Check(group == nullptr || (n < items.InlineObjects && group->ItemCount > 0 &&
                                       group->ItemCount < group->Capacity() && group->HalfSize == 2));
            Check(table.ItemArray->ItemCount == itemCount);
        }
    }
    return 0;
}

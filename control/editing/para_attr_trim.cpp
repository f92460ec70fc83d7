// The blank trimming of the alignment applier: an aligned paragraph loses the blanks at the
// start and the end of its text, so that centring and right alignment place the text itself.

#include <string_view>
#include <vector>

#include "control/editing/attr_kind.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

// One element of the group's text: where it starts (from the group's start), its units and class.
struct TrimElement {
    int32_t at = 0;
    int32_t length = 0;
    uint32_t kind = 0;
};

bool IsAlignmentBlankUnit(char16_t unit) { return unit == u' ' || unit == u'\u3000' || unit == u'\t' || unit == 5; }

// The elements the text ends with that stay behind the trimmed blanks: line ends and the end of
// the text.
bool IsTrailingMark(const TrimElement& element, char16_t unit) {
    return (element.kind & attr_kind::kLineEnd) != 0 || (element.length == 1 && unit == 0xFFFF);
}

}  // namespace

int32_t CStyleParaCursorEx::TrimBlanksForAlignment() {
    CTextAccessor* accessor = GetTextAccessor();
    const int32_t groupFirst = GetGroupFirstPara();
    const int32_t groupLast = GetGroupLastPara();
    if (accessor == nullptr || groupFirst < 0 || groupLast < groupFirst) return 0;
    if (SeekPara(groupLast) < 0) return 0;
    const int32_t lastStart = GetParaStart();
    const int32_t lastLength = GetParaLength();
    if (SeekPara(groupFirst) < 0) return 0;
    const int32_t start = GetParaStart();
    if (start < 0 || lastStart < start || lastLength < 0) return 0;
    const int32_t count = lastStart - start + lastLength;
    if (count <= 0) return 0;
    std::vector<char16_t> units(static_cast<size_t>(count));
    if (ReadChars(start, count, units.data()) != count) return 0;

    const std::u16string_view text(units.data(), units.size());
    std::vector<TrimElement> elements;
    for (int32_t at = 0; at < count;) {
        int32_t length = 0;
        const uint32_t kind = ClassifyAttrKind(text.substr(static_cast<size_t>(at)), length);
        if (length <= 0) break;
        elements.push_back({at, length, kind});
        at += length;
    }
    const auto trimmable = [&](const TrimElement& element) {
        if (element.length != 1 || !IsAlignmentBlankUnit(units[static_cast<size_t>(element.at)])) return false;
        CTextAttrRecord record{};
        return accessor->GetCharAttr(start + element.at, record) && (record.Flags & CTextAttrRecord::kNotBlank) == 0;
    };

    // The attribute block that opens the group stays in front of the leading blanks.
    size_t head = 0;
    while (head < elements.size() && (elements[head].kind & attr_kind::kBlockItem) != 0) ++head;
    size_t tail = elements.size();
    while (tail > head && IsTrailingMark(elements[tail - 1], units[static_cast<size_t>(elements[tail - 1].at)])) --tail;
    size_t leadEnd = head;
    while (leadEnd < tail && trimmable(elements[leadEnd])) ++leadEnd;
    size_t trailStart = tail;
    while (trailStart > leadEnd && trimmable(elements[trailStart - 1])) --trailStart;

    // The trailing blanks first, so that the leading ones keep their places.
    int32_t removed = 0;
    if (trailStart < tail) {
        const int32_t at = elements[trailStart].at;
        removed += DeleteUnits(start + at, elements[tail - 1].at + 1 - at, false);
    }
    if (head < leadEnd) {
        const int32_t at = elements[head].at;
        removed += DeleteUnits(start + at, elements[leadEnd - 1].at + 1 - at, false);
    }
    static_cast<void>(SeekPara(groupFirst));
    return removed;
}

}  // namespace vlk

// The ruler readers of the style cursor (see attr_readers.h and style_para_cursor.h).

#include "control/editing/attr_readers.h"

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/editing/edit_caret.h"
#include "control/editing/style_para_cursor.h"

namespace vlk {

// Moves this cursor to the caret's text and line and makes the context the four readers take their
// values from. Null means that the caret has no usable line; the cursor is not moved back here.
AreaContextPtr CStyleParaCursor::CaretLineContext(const CEditCaret& caret) {
    // The sign is tested before the cast, which would turn -1 into text 65535.
    if (caret.GetTextId() < 0 || SelectText(static_cast<uint16_t>(caret.GetTextId())) == 0) return nullptr;
    const int32_t line = caret.GetParaIndex();
    CALayoutKey key;
    int32_t page = 0;
    // The seek must land on exactly the line asked for. The key and page filled in here are needed
    // by the context made next.
    if (line < 0 || SeekPara(line) != line || GetParaKeyOf(line, key, page) == 0) return nullptr;
    return MakeParaContext(key, page, line, -1);
}

int CStyleParaCursor::ReadGridArrays(const CEditCaret& caret, CRulerGridArrays& out) {
    AreaContextPtr context = CaretLineContext(caret);
    if (context == nullptr) return 0;
    TabStops stops;
    const int32_t mode = context->GetDocTabStops(stops);
    // Keeps the loop inside the fixed arrays: a count of 40 is cut to 32, a negative one becomes
    // 0.
    const int32_t count = std::clamp(stops.Count, 0, CRulerGridArrays::kMost);
    // Without stops the call succeeds but leaves out as the caller passed it, kind included.
    if (count == 0) return 1;
    out.Kind = static_cast<int16_t>(mode);
    out.Count = static_cast<int16_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        out.Kinds[static_cast<size_t>(i)] = stops.Kinds[i];
        out.Positions[static_cast<size_t>(i)] = stops.Positions[i];
    }
    return 1;
}

int CStyleParaCursor::ReadValueArray(const CEditCaret& caret, CRulerValueArray& out) {
    AreaContextPtr context = CaretLineContext(caret);
    if (context == nullptr) return 0;
    IndentStops stops;
    const int32_t mode = context->GetIndentStops(stops);
    const int32_t count = std::clamp(stops.Count, 0, CRulerValueArray::kMost);
    if (count == 0) return 1;
    out.Kind = static_cast<int16_t>(mode);
    out.Count = static_cast<int16_t>(count);
    std::copy_n(stops.Positions, count, out.Values.begin());
    return 1;
}

// Unlike the two readers above, this one writes kind and count even when there are no stops.
int CStyleParaCursor::ReadTabStops(const CEditCaret& caret, CRulerTabStops& out) {
    AreaContextPtr context = CaretLineContext(caret);
    if (context == nullptr) return 0;
    TabStops stops;
    int32_t mode = 0;
    // The result is not looked at, so a return of 1 says only that the caret's line gave a
    // context.
    static_cast<void>(context->GetTabStopsInto(mode, stops));
    const int32_t count = std::clamp(stops.Count, 0, CRulerTabStops::kMost);
    out.Kind = static_cast<int16_t>(mode);
    out.Count = static_cast<int16_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        out.Kinds[static_cast<size_t>(i)] = stops.Kinds[i];
        out.Positions[static_cast<size_t>(i)] = stops.Positions[i];
    }
    return 1;
}

int CStyleParaCursor::ReadFiveValues(const CEditCaret& caret, CRulerFiveValues& out) {
    AreaContextPtr context = CaretLineContext(caret);
    if (context == nullptr) return 0;
    auto& v = out.Values;
    // The values go straight into the caller's record, in the order the record documents.
    static_cast<void>(context->GetIndentsInto(v[0], v[1], v[2], v[3], v[4]));
    return 1;
}

}  // namespace vlk

#include "control/find/protected_spans.h"

#include <new>

#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint32_t kTextReplaceable = 1u << 9;
constexpr uint32_t kTextLocked = 1u << 24;

// The last character of the parameter text that starts at `text`: the walk stops at the end mark
// that closes it (nested parameters open and close theirs). -1 when the text is damaged.
int32_t ParamTextEnd(CStoreUnitCursor& cursor, int32_t text, int32_t textLength) {
    int32_t depth = 0;
    for (int32_t pos = text; pos < textLength;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) return -1;
        if (element.kind == item_scan::ElementKind::kParamItem) {
            ++depth;
        } else if (element.kind == item_scan::ElementKind::kEndMark) {
            if (depth == 0) return pos - 1;
            --depth;
        }
        pos += element.length;
    }
    return -1;
}

// The span of the result text (parameter key 0) of the field item of `fieldLength` units at
// `field`; false when the field has none or it is damaged.
bool ResultTextOf(CStoreUnitCursor& cursor, int32_t field, int32_t fieldLength, int32_t& first, int32_t& last) {
    const int32_t param = field + fieldLength;
    const item_scan::Element next = item_scan::ReadElement(cursor, param);
    if (next.kind != item_scan::ElementKind::kParamItem || cursor.UnitAt(param + kParamKeyUnit) != 0) return false;
    first = param + kParamItemLength;
    last = ParamTextEnd(cursor, first, cursor.TextLength());
    return last >= first;
}

}  // namespace

std::optional<std::pair<int32_t, int32_t>> FieldResultTextSpan(CTextStore& store, int32_t field) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    const item_scan::Element element = item_scan::ReadElement(cursor, field);
    int32_t first = 0;
    int32_t last = 0;
    if (element.kind != item_scan::ElementKind::kField || !ResultTextOf(cursor, field, element.length, first, last)) {
        return std::nullopt;
    }
    return std::make_pair(first, last);
}

bool IsAlwaysProtectedFieldKind(uint16_t kind) { return (kind >= 50 && kind <= 52) || kind == 65 || kind == 66; }

bool FieldTextIsReplaceable(uint16_t kind, uint32_t value) {
    return (value & kTextReplaceable) != 0 && (value & kTextLocked) == 0 && !IsAlwaysProtectedFieldKind(kind);
}

bool CProtectedSpanList::Collect(CTextStore& store, int32_t first, int32_t last) {
    spans_.clear();
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    const int32_t length = cursor.TextLength();
    for (int32_t pos = first < 0 ? 0 : first; pos <= last && pos < length;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        const int32_t step = element.length < 1 ? 1 : element.length;
        int32_t text = 0;
        int32_t textEnd = 0;
        uint32_t value = 0;
        if (element.kind == item_scan::ElementKind::kField &&
            ResultTextOf(cursor, pos, element.length, text, textEnd) && cursor.JoinedAt(pos + kFieldValueUnit, value)) {
            const uint16_t kind = cursor.UnitAt(pos + kFieldKindUnit);
            try {
                spans_.push_back({text, textEnd, FieldTextIsReplaceable(kind, value) ? 1 : -1});
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        pos += step;
    }
    return true;
}

void CProtectedSpanList::Shift(int32_t hitEnd, int32_t delta) {
    for (Span& span : spans_) {
        if (span.start > hitEnd) span.start += delta;
        if (span.end >= hitEnd) span.end += delta;
    }
}

bool CProtectedSpanList::Accepts(int32_t a, int32_t b) const {
    for (const Span& span : spans_) {
        const bool aIn = a >= span.start && a <= span.end;
        const bool bIn = b >= span.start && b <= span.end;
        if (aIn != bIn) return false;
        if (a < span.start && span.end < b) return false;
        if (aIn && bIn && span.mark == -1) return false;
    }
    return true;
}

const CProtectedSpanList::Span* CProtectedSpanList::SpanAt(int32_t position) const {
    const Span* found = nullptr;
    for (const Span& span : spans_) {
        if (position >= span.start && position <= span.end && (found == nullptr || span.start >= found->start)) {
            found = &span;
        }
    }
    return found;
}

}  // namespace vlk

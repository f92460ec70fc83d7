#include "control/find/protected_spans.h"

#include <algorithm>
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
            // The enclosing span is the latest one still open at this text's start.
            int32_t parent = spans_.empty() ? -1 : static_cast<int32_t>(spans_.size()) - 1;
            while (parent >= 0 && spans_[static_cast<size_t>(parent)].end < text) {
                parent = spans_[static_cast<size_t>(parent)].parent;
            }
            try {
                spans_.push_back({text, textEnd, FieldTextIsReplaceable(kind, value) ? 1 : -1, parent});
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        pos += step;
    }
    return true;
}

int32_t CProtectedSpanList::InnermostAt(int32_t position) const {
    // The last span starting at or before the position; the spans holding the position are it
    // and the spans around it.
    const auto after = std::upper_bound(spans_.begin(), spans_.end(), position,
                                        [](int32_t p, const Span& span) { return p < span.start; });
    int32_t index = static_cast<int32_t>(after - spans_.begin()) - 1;
    while (index >= 0 && spans_[static_cast<size_t>(index)].end < position) {
        index = spans_[static_cast<size_t>(index)].parent;
    }
    return index;
}

bool CProtectedSpanList::Accepts(int32_t a, int32_t b) const {
    // A span starting within (a, b] lies inside the hit or holds b but not a.
    const auto firstAfterA = std::upper_bound(spans_.begin(), spans_.end(), a,
                                              [](int32_t p, const Span& span) { return p < span.start; });
    if (firstAfterA != spans_.end() && firstAfterA->start <= b) return false;
    // Every span holding a must hold b too and let its text be replaced.
    for (int32_t index = InnermostAt(a); index >= 0; index = spans_[static_cast<size_t>(index)].parent) {
        const Span& span = spans_[static_cast<size_t>(index)];
        if (span.end < b || span.mark == -1) return false;
    }
    return true;
}

const CProtectedSpanList::Span* CProtectedSpanList::SpanAt(int32_t position) const {
    const int32_t index = InnermostAt(position);
    return index < 0 ? nullptr : &spans_[static_cast<size_t>(index)];
}

}  // namespace vlk

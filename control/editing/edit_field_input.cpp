#include <algorithm>

#include "control/editing/edit_para_cursor.h"

namespace vlk {

namespace {

constexpr int32_t kNumericField = 50;
constexpr int32_t kDocInfoField = 54;

}  // namespace

int32_t CEditParaCursor::ClassifyFieldKind(int32_t kind, int32_t strict) {
    switch (kind) {
        case 50:
        case 51:
        case 52: return 1;
        case 49:
        case 53:
        case 54: return strict == 1 ? 0 : 1;
        default: return 0;
    }
}

bool CEditParaCursor::AcceptsFieldChar(int32_t kind, char16_t unit, int32_t strict) {
    if (kind == kDocInfoField) return true;
    if ((unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'.') return true;
    switch (unit) {
        case u'+': return kind == kNumericField;
        case u' ':
        case u'/':
        case u':': return kind != kNumericField;
        case u',': return !(kind == kNumericField && strict == 1);
        default: return false;
    }
}

bool CEditParaCursor::FilterFieldString(int32_t kind, std::span<const char16_t> units) {
    if (kind == kDocInfoField) return true;
    return std::all_of(units.begin(), units.end(), [kind](char16_t unit) { return AcceptsFieldChar(kind, unit, 0); });
}

}  // namespace vlk

/*
 * Walks a stretch of text element by element and throws at the first finding that keeps the range
 * from being transferred. The checks share one walker, which reads the element at a position,
 * passes it to the check's callback and steps on by its length. Most findings throw from inside
 * the callback, but the structure check gathers counts first and judges the range type and the
 * pairs after the walk. No state is kept between calls, so the checks do not depend on one
 * another's order.
 */
#include "control/clipboard/transfer_op_checks.h"

#include <algorithm>
#include <array>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/textstore/field_item.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk::transfer_check {

namespace {

namespace code = transfer_code;
using item_scan::ElementKind;

using transfer_item::kFieldKindUnit;
using transfer_item::kFieldValueUnit;
using transfer_item::kSectionSubKindUnit;

// Walks the elements of [start, end), handing each to visit(pos, element); a damaged element
// is -90.
template <class Visit>
void WalkElements(CTextStore& text, int32_t start, int32_t end, Visit visit) {
    CStoreUnitCursor cursor(text, CStoreUnitCursor::Direction::kForward);
    // `start` has to be the first unit of an element, or the units there are misread. An element
    // that begins before `end` is visited even when it reaches past it.
    for (int32_t pos = start; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        // A length below 1 must throw, since `pos` would otherwise stand still and the loop never
        // end.
        if (element.kind == ElementKind::kDamaged || element.length < 1) throw CpErrorCode(code::kBadStructure);
        visit(cursor, pos, element);
        // Parameter texts are walked as units: only the heads and end marks are stepped over.
        pos += element.length;
    }
}

// The structure pairs, opening and closing sub-kind.
constexpr std::array<std::array<uint16_t, 2>, 4> kPairs{{{48, 49}, {64, 65}, {80, 81}, {96, 97}}};

// Accepts 0, 1, 16 and either half of a pair: 49 passes as the closing half of 48/49, 50 does not.
bool IsRecordedStructure(uint16_t subKind) {
    if (subKind <= 1 || subKind == 16) return true;
    return std::any_of(kPairs.begin(), kPairs.end(),
                       [subKind](const auto& pair) { return subKind == pair[0] || subKind == pair[1]; });
}

}  // namespace

void CheckMarkFieldEnds(CTextStore& text, int32_t start, int32_t end) {
    CFieldItem field(&text);
    // The walk begins at 0, not at `start`, because a mark that encloses `start` begins before it.
    WalkElements(text, 0, end, [&](CStoreUnitCursor& cursor, int32_t pos, const item_scan::Element& element) {
        if (element.kind != ElementKind::kField) return;
        const char16_t kind = cursor.UnitAt(pos + kFieldKindUnit);
        if (kind != transfer_item::field_kind::kInsertionMark && kind != transfer_item::field_kind::kDeletionMark) return;
        if (field.Open(pos) == 0) throw CpErrorCode(code::kBadStructure);
        const int32_t fieldEnd = field.EndOfParams();
        if (fieldEnd < 0) throw CpErrorCode(code::kBadStructure);
        // The comparisons are strict, so a range may touch a mark's edges. For a mark from 10 to
        // 20, a start of 10 or 20 passes and a start of 15 throws.
        if ((start > pos && start < fieldEnd) || (end > pos && end < fieldEnd)) throw CpErrorCode(code::kLoneParameter);
    });
}

void CheckStructureCodes(CTextStore& text, int32_t start, int32_t end, int32_t rangeType) {
    bool recorded = false;
    std::array<std::array<int32_t, 2>, kPairs.size()> pairCounts{};
    WalkElements(text, start, end, [&](CStoreUnitCursor& cursor, int32_t pos, const item_scan::Element& element) {
        if (element.kind != ElementKind::kOtherItem || cursor.UnitAt(pos + 1) != item_type::kCode32) return;
        const char16_t subKind = cursor.UnitAt(pos + kSectionSubKindUnit);
        // Sub-kinds 32 to 34 leave before the test below: they are neither refused nor counted as
        // structure, so they may stand in a character range.
        if (subKind >= 32 && subKind <= 34) return;
        if (!IsRecordedStructure(subKind)) throw CpErrorCode(code::kBadStructure);
        recorded = true;
        for (size_t i = 0; i < kPairs.size(); ++i) {
            for (size_t half = 0; half < 2; ++half) {
                if (subKind == kPairs[i][half]) ++pairCounts[i][half];
            }
        }
    });
    // Without recorded structure the range type does not matter, so this return has to come before
    // the type test.
    if (!recorded) return;
    if (rangeType <= 1 || rangeType == 5) throw CpErrorCode(code::kStructureInChars);
    for (const auto& counts : pairCounts) {
        // Throws when just one half of a pair was met: counts of 1 and 0 fail, 0 and 0 or 1 and 1
        // pass.
        if ((counts[0] == 0) != (counts[1] == 0)) throw CpErrorCode(code::kHalfPair);
    }
}

void CheckDeletable(CTextStore& text, int32_t start, int32_t end) {
    WalkElements(text, start, end, [](CStoreUnitCursor& cursor, int32_t pos, const item_scan::Element& element) {
        uint32_t value = 0;
        if (element.kind == ElementKind::kField && cursor.JoinedAt(pos + kFieldValueUnit, value) &&
            (value & transfer_item::kFieldProtectedFlag) != 0) {
            throw CpErrorCode(code::kProtected);
        }
    });
}

bool HoldsFieldKind(CTextStore& text, int32_t start, int32_t end, char16_t kind) {
    bool held = false;
    WalkElements(text, start, end, [&](CStoreUnitCursor& cursor, int32_t pos, const item_scan::Element& element) {
        // The walk goes on after a hit, so a damaged element further on still throws.
        held = held || (element.kind == ElementKind::kField && cursor.UnitAt(pos + kFieldKindUnit) == kind);
    });
    return held;
}

}  // namespace vlk::transfer_check

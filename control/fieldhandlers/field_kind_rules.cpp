// Which kinds of field may hold which: every kind that takes part belongs to a class, and two
// tables of classes answer whether a field may contain another and whether a new field may lie
// inside another.

#include <array>
#include <cstddef>
#include <cstdint>

#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fields/field_handler.h"

namespace vlk {

namespace {

using namespace field_rule;

constexpr int32_t kLastClassedKind = 86;
constexpr int32_t kClassCount = 18;
constexpr int32_t kLinkClass = 17;  // hyperlinks: never inside one of their own kind
constexpr int32_t kNone = -1;       // no rule in a table entry
constexpr uint16_t kFootnoteKind = 15;

constexpr std::array<int8_t, kLastClassedKind + 1> MakeKindClasses() {
    std::array<int8_t, kLastClassedKind + 1> classes{};
    for (auto& c : classes) c = -1;
    classes[7] = 0;
    classes[86] = 0;
    for (int k = 49; k <= 54; ++k) classes[k] = 1;
    classes[5] = 2;
    classes[17] = 3;
    classes[10] = 4;
    classes[11] = 5;
    classes[77] = 5;
    classes[12] = 6;
    classes[13] = 7;
    classes[14] = 8;
    classes[15] = 8;
    classes[21] = 9;
    classes[9] = 10;
    classes[25] = 12;
    classes[65] = 13;
    classes[66] = 13;
    classes[69] = 14;
    classes[67] = 15;
    classes[48] = 16;
    classes[72] = 17;
    return classes;
}
constexpr auto kKindClass = MakeKindClasses();

using ClassTable = std::array<std::array<int32_t, kClassCount>, kClassCount>;

// Row: the class of the containing field; column: the class of the contained one.
constexpr ClassTable MakeContainment() {
    ClassTable t{};
    for (auto& row : t) row.fill(kNone);
    // Columns 0-17 of the rows that hold rules (16 and 17 have none but in row 17).
    constexpr std::array<int32_t, kClassCount> row0 = {0x01010FDF, 0, 0, 0, 0, 0, 0, 0, 0, 0x01010FE3, 0x01010FE6,
                                                       0x01010FD9, 0x01010FDB, 0x01010FDA, 0, 0, kNone, kNone};
    constexpr std::array<int32_t, kClassCount> row1 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01010FDA, 0, 0,
                                                       kNone, kNone};
    constexpr std::array<int32_t, kClassCount> row2 = {0x01010FDF, 0x01010FE5, 0x01010FE2, 0, 0, 0, 0, 0, 0,
                                                       0x01010FE3, 0x01010FE6, 0x01010FD9, 0x01010FDB, 0x01010FDA,
                                                       0, 0, kNone, kNone};
    constexpr std::array<int32_t, kClassCount> row3 = {0, 0x01010FE5, 0, 0x01010FD6, 0, 0, 0, 0, 0, 0x01010FE3,
                                                       0x01010FE6, 0x01010FD9, 0x01010FDB, 0x01010FDA, 0, 0,
                                                       kNone, kNone};
    t[0] = row0;
    t[1] = row1;
    t[2] = row2;
    t[3] = row3;
    t[kLinkClass] = {kNone, kNone, kNone, kNone, 0, 0, 0, 0, 0, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                     kNone, 0};
    return t;
}
constexpr ClassTable kContainment = MakeContainment();

// Row: the class of the new field; column: the class of a field that encloses it.
constexpr ClassTable MakeEnclosure() {
    ClassTable t{};
    for (auto& row : t) row.fill(kNone);
    constexpr int32_t b = 0x01010FEA, c = 0x01010FEB, d = 0x01010FEC, e = 0x01010FED;
    t[0] = {0x01010FE9, b, c, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, e, 0, 0, kNone, kNone};
    t[1] = {0, b, c, d, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNone, kNone};
    t[2] = {0, b, c, 0, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, e, kNone, kNone, kNone, kNone};
    t[3] = {0, b, 0, d, 0, 0, 0, 0, 0, 0, 0, 0, 0, e, 0, 0, kNone, kNone};
    return t;
}
constexpr ClassTable kEnclosure = MakeEnclosure();

int32_t ClassOf(uint16_t kind) { return kind <= kLastClassedKind ? kKindClass[kind] : -1; }

// The table's entry for two kinds that both have a class and are not one link kind twice;
// kNoRule otherwise and for an entry without a rule.
int32_t Lookup(const ClassTable& table, uint16_t row, uint16_t column) {
    const int32_t r = ClassOf(row), c = ClassOf(column);
    if (r < 0 || c < 0 || (r == kLinkClass && c == kLinkClass && row == column)) return kNoRule;
    const int32_t entry = table[static_cast<size_t>(r)][static_cast<size_t>(c)];
    return entry == kNone ? kNoRule : entry;
}

}  // namespace

int32_t CFieldHandler::MayContain(uint16_t container, uint16_t contained) {
    if (contained == kFootnoteKind) return kFootnoteNotContained;
    if (CTextFieldHandler::IsTypedKind(container)) {
        const bool correction = contained == kCorrectionInsertKind || contained == kCorrectionDeleteKind;
        return correction ? kCorrectionNotContained : 0;
    }
    return Lookup(kContainment, container, contained);
}

int32_t CFieldHandler::MayBeEnclosed(uint16_t inner, uint16_t outer) {
    constexpr uint16_t kEvenlySpacedRun = 7;
    if (CTextFieldHandler::IsTypedKind(inner)) return outer == kEvenlySpacedRun ? 0 : kNoRule;
    return Lookup(kEnclosure, inner, outer);
}

int32_t CFieldHandler::FrameAnchorCode(int32_t frameKind) {
    switch (frameKind) {
        case 0: return kAnchorNoFrame;
        case 1: return kAnchorEmbedded;
        case 2: return kAnchorLayoutBox;
        case 3: return kAnchorMergeField;
        case 4: return kAnchorFigure;
        default: return kNoRule;
    }
}

}  // namespace vlk

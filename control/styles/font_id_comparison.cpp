/*
 * Walks both quadruples slot by slot and stops at the first difference, fetching font records only
 * when two different table ids meet.
 */
#include "control/styles/font_id_comparison.h"

namespace vlk {

bool EqualFontIds(FontIdSlots a, FontIdSlots b, const IFontRecordSource& fonts) {
    for (std::size_t slot = 0; slot < a.size(); ++slot) {
        const int16_t idA = a[slot];
        const int16_t idB = b[slot];
        const bool tableA = idA >= 0;
        const bool tableB = idB >= 0;
        // One id outside the table settles the slot by value: -1 against 5 differs, and so does -1
        // against -2.
        if (!tableA || !tableB) {
            if (idA != idB) return false;
            continue;
        }
        if (idA == idB) continue;
        FontRecord recordA{};
        FontRecord recordB{};
        fonts.GetFontRecord(static_cast<uint16_t>(idA), recordA);
        fonts.GetFontRecord(static_cast<uint16_t>(idB), recordB);
        if (recordA != recordB) return false;
    }
    return true;
}

}  // namespace vlk

#pragma once
// Japanese punctuation is drawn on a full-width cell of which half is blank. While the items
// of a line are measured, ClassifyPunctuation marks that blank half as squeezable (its
// reserve), squeezes neighbouring punctuation at once as the adjacency mode says, and counts
// what is left in the punctuation class of the compressible totals.

#include <cstdint>

#include "control/layout/line_break_settings.h"
#include "control/layout/line_records.h"

namespace vlk {

// Takes the item's whole reserve away from the side of its blank (state 3); returns minus the
// amount taken (0 when the item had no reserve).
int32_t SqueezeFully(CALineItem& item);
// Takes up to amount of the item's reserve (state 2); returns the amount taken.
int32_t SqueezePartly(CALineItem& item, int32_t amount);

// The item measured before the one being classified, and the punctuation class it got.
struct PunctuationNeighbour {
    CALineItem* Item = nullptr;
    int32_t Class = 0;
};

// Where an item stands for the line-start, middle and line-end punctuation treatments.
enum class PunctuationPlace : int32_t { Middle = 0, LineStart = 1, LineEnd = 2 };

// Classifies a full-width item whose glyph has the standard ratio and whose code the context
// reports as punctuation: writes its punctuation class (0-4; the caller keeps it as the
// previous class for the next item), marks classes 1-4 squeezable and applies the treatments
// and the adjacency mode. noSqueeze is the character format's no-squeeze mark. Returns the
// amount by which the previous item was squeezed (0 or negative).
int32_t ClassifyPunctuation(CALineItem& item, PunctuationNeighbour previous, PunctuationPlace place, bool noSqueeze,
                            const LineBreakSettings& settings, CACompressTotals& totals, int32_t& punctuationClass);

// The punctuation class of the item measured last on the line, for the next item.
struct PunctuationTracker {
    int32_t Index = -1;  // item index of that item; -1 none
    int32_t Class = 0;
};

// The punctuation step of the measurement for the table's fill item at item index: the
// neighbour is the item measured just before it on the same line (none at the line start or
// when the item before was not classified). where: 1 the line's first item, 2 its last, else 0.
int32_t ClassifyFillItemPunctuation(CALineTableFields& table, CALineItem& item, int32_t index, int32_t where,
                                    bool noSqueeze, const LineBreakSettings& settings, PunctuationTracker& tracker,
                                    int32_t& punctuationClass);

}  // namespace vlk

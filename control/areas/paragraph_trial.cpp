/*
 * Builds the flat list of entry units a paragraph would have under a change being tried, the
 * change's entries first and then the stored ones whose keys it leaves alone.
 */
#include "control/areas/paragraph_trial.h"

#include <algorithm>

#include "control/textstore/attr_block.h"

namespace vlk {

std::vector<char16_t> MergeTrialEntries(std::span<const char16_t> stored, const ParagraphTrial& trial) {
    const auto named = [&](uint16_t key) {
        return std::any_of(trial.Entries.begin(), trial.Entries.end(),
                           [key](const ParagraphTrialEntry& entry) { return entry.Key == key; });
    };
    std::vector<char16_t> merged;
    merged.reserve(stored.size());
    // The trial's entries first: a stored entry the reader stops at cannot hide them.
    for (const ParagraphTrialEntry& entry : trial.Entries) {
        // An entry without values adds nothing here, yet named() still finds its key below, which
        // is how a removal drops the stored entry.
        if (entry.Values.empty() || entry.Values.size() > 0xFFFF) continue;
        merged.push_back(entry.Key);
        merged.push_back(static_cast<char16_t>(entry.Values.size()));
        merged.insert(merged.end(), entry.Values.begin(), entry.Values.end());
    }
    for (size_t at = 0; !trial.DropStored && stored.size() - at >= 2;) {
        const uint16_t key = stored[at];
        const size_t n = stored[at + 1];
        // The loop keeps at least two units ahead, so this subtraction cannot wrap.
        if (key == CAttrBlock::kEndKey || n > stored.size() - at - 2) break;
        if (!named(key)) merged.insert(merged.end(), stored.begin() + at, stored.begin() + at + 2 + n);
        at += 2 + n;
    }
    return merged;
}

}  // namespace vlk

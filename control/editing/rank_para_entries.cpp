// The outline-rank entries of paragraph groups, stepped group by group.
#include <vector>

#include "control/editing/para_attr_commands.h"
#include "control/editing/para_table.h"
#include "control/editing/style_para_cursor.h"

namespace vlk {

// Each return in the lambda leaves only the current group as it is; the walk goes on to the group
// before it.
int CStyleParaCursorEx::StepParaRanks(int32_t firstPara, int32_t lastPara, const RankStep& step) {
    const int32_t firstGroup = VisitGroupsBackward(firstPara, lastPara, [&](int32_t) {
        if (GetTable().TestParaBit3(GetCurrentPara()) != 0) return;
        std::vector<char16_t> words;
        const int32_t rank = ReadGroupEntry(para_key::kRank, words) != 0 && !words.empty() ? static_cast<int16_t>(words[0]) : 0;
        const auto next = step(rank);
        // Only the rank is compared, so an answer with the same rank and another style writes
        // nothing.
        if (!next || next->first == rank) return;
        if (next->first == 0) {
            static_cast<void>(WriteParaEntry(para_key::kRank, nullptr, 0));
            return;
        }
        const char16_t entry[2] = {static_cast<char16_t>(next->first), next->second};
        static_cast<void>(WriteParaEntry(para_key::kRank, entry, 2));
    });
    if (firstGroup < 0) return 0;
    // The entry writes lay nothing out, so one pass covers the span here, even when no group
    // changed.
    FinishSpan(firstGroup, lastPara, 0);
    return 1;
}

}  // namespace vlk

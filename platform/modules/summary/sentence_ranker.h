#pragma once
// The summary engine's own work: splits a text into sentences and ranks them by the weight of
// the words they hold. A word weighs more the more often the text uses it and the fewer
// sentences hold it; proper nouns can be weighed up. Character and paragraph weights given
// afterwards raise the sentences they fall in. Positions and lengths count the text's units.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/modules/summary/morphology.h"

namespace plat::summary {

struct RankedSentence {
    int32_t index = 0;   // the sentence's number in text order, from 0
    int32_t start = 0;   // first unit
    int32_t length = 0;  // units, ending punctuation included
    double score = 0;
};

struct ParagraphWeight {
    int32_t start = 0;
    int32_t length = 0;
    int32_t weight = 0;
};

class SentenceRanker {
public:
    // Progress is told (done, total) while the words are weighed; null tells nothing.
    using Progress = std::function<void(int32_t done, int32_t total)>;

    // Splits and ranks the text. A sentence ends after a full stop, question or exclamation
    // mark (with the closing brackets after it), at a line end (10) and after each break index;
    // blanks around sentences belong to none. Break indices outside the text are passed over.
    // The first segmenter works on the calling thread, each further one on a thread of its own
    // while the ranking runs; the ranking is the same for any number of them. Progress is told
    // on the calling thread. False without a segmenter or when one fails (the ranking is then
    // empty).
    [[nodiscard]] bool Rank(std::span<const char16_t> units, std::span<const int32_t> breaks, bool weighProperNouns,
                            std::span<morphology::Segmenter* const> segmenters, const Progress& progress);

    // One weight per unit (0-9); fewer weights than units leave the rest at 0.
    void AddCharWeights(std::span<const uint8_t> weights);
    // Paragraph weights (4-6) raise every sentence that overlaps their span.
    void AddParagraphWeights(std::span<const ParagraphWeight> records);

    // Best first; equal scores in text order.
    const std::vector<RankedSentence>& Results() const { return ranked_; }

private:
    void Sort();

    std::vector<RankedSentence> sentences_;  // text order
    std::vector<RankedSentence> ranked_;
};

}  // namespace plat::summary

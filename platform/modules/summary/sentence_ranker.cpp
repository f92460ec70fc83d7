#include "platform/modules/summary/sentence_ranker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace plat::summary {

namespace {

constexpr char16_t kLineEnd = 10;
constexpr size_t kSentencesPerBlock = 256;  // progress is told after each block
constexpr double kProperNounFactor = 2.0;
constexpr double kParagraphHeadFactor = 1.1;
constexpr double kCharWeightFactor = 0.5;
constexpr double kParagraphWeightFactor = 0.25;

bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\u3000' || unit == kLineEnd || unit == u'\t'; }
bool IsSentenceEnd(char16_t unit) {
    return unit == u'。' || unit == u'．' || unit == u'！' || unit == u'？' || unit == u'!' || unit == u'?';
}
bool IsCloser(char16_t unit) {
    return unit == u'」' || unit == u'』' || unit == u'）' || unit == u')' || unit == u'】' || unit == u'］' ||
           unit == u'〕' || unit == u'"' || unit == u'”' || unit == u'’';
}

// UTF-8 of the units, one character per unit (a surrogate half becomes "?", since the engine
// counts units), with the byte offset of every unit and one for the end.
void EncodeUnits(std::span<const char16_t> units, std::string& bytes, std::vector<uint32_t>& offsets) {
    bytes.reserve(units.size() * 3);
    offsets.resize(units.size() + 1);
    for (size_t i = 0; i < units.size(); ++i) {
        offsets[i] = static_cast<uint32_t>(bytes.size());
        const char32_t c = units[i];
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            bytes.push_back('?');
        } else {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    offsets[units.size()] = static_cast<uint32_t>(bytes.size());
}

struct SentenceSpan {
    int32_t start = 0;
    int32_t length = 0;
    bool paragraphHead = false;
};

std::vector<SentenceSpan> SplitSentences(std::span<const char16_t> units, std::span<const int32_t> breaks) {
    const auto n = static_cast<int32_t>(units.size());
    std::vector<uint8_t> breakAfter(units.size(), 0);
    for (const int32_t index : breaks) {
        if (index >= 0 && index < n) breakAfter[static_cast<size_t>(index)] = 1;
    }
    std::vector<SentenceSpan> spans;
    bool paragraphHead = true;
    for (int32_t i = 0; i < n;) {
        if (IsBlank(units[i])) {
            if (units[i] == kLineEnd || breakAfter[static_cast<size_t>(i)] != 0) paragraphHead = true;
            ++i;
            continue;
        }
        const int32_t start = i;
        int32_t end = i;
        while (end < n && units[end] != kLineEnd) {
            const bool stop = IsSentenceEnd(units[end]);
            const bool broken = breakAfter[static_cast<size_t>(end)] != 0;
            ++end;
            if (stop) {
                while (end < n && (IsCloser(units[end]) || IsSentenceEnd(units[end]))) ++end;
                break;
            }
            if (broken) break;
        }
        int32_t last = end;
        while (last > start && IsBlank(units[last - 1])) --last;
        spans.push_back({start, last - start, paragraphHead});
        paragraphHead = end > 0 && breakAfter[static_cast<size_t>(end - 1)] != 0;
        i = end;
    }
    return spans;
}

struct TermStats {
    int32_t frequency = 0;
    int32_t sentences = 0;
    int32_t lastSentence = -1;
    bool proper = false;
};

// A content word of a sentence: its bytes in the text.
struct WordRef {
    uint32_t offset = 0;
    uint32_t length = 0;
    bool proper = false;
};

// The words of a block of neighbouring sentences: for sentence k of the block, words
// [firsts[k], firsts[k + 1]). Each word has the block's number of its text (locals), numbered
// in the order the texts first occur in the block (distinct).
struct BlockWords {
    std::vector<WordRef> words;
    std::vector<uint32_t> firsts;
    std::vector<uint32_t> locals;
    std::vector<std::string_view> distinct;
};

struct SentenceSink {
    std::vector<WordRef>* words;
    uint32_t base;   // the sentence's first byte in the text
    size_t length;   // its bytes
};

void CollectWord(void* context, const morphology::Word& word) {
    auto& sink = *static_cast<SentenceSink*>(context);
    if (word.kind == morphology::WordKind::kOther || word.offset + word.length > sink.length) return;
    sink.words->push_back({sink.base + static_cast<uint32_t>(word.offset), static_cast<uint32_t>(word.length),
                           word.kind == morphology::WordKind::kProperNoun});
}

// Segments the sentences of blocks taken in turn from `next` until none is left or one fails.
// Blocks are independent: each segmenter serves one thread, and the words come out the same
// whichever thread segments a block.
class BlockSegmenter {
public:
    BlockSegmenter(const std::vector<SentenceSpan>& spans, const std::vector<uint32_t>& offsets, std::string_view text,
                   std::vector<BlockWords>& blocks)
        : spans_(spans), offsets_(offsets), text_(text), blocks_(blocks) {}

    // Segments blocks until none is left; after each block, `done` (on this thread) is told the
    // sentences finished so far by every thread.
    template <class Done>
    void Work(morphology::Segmenter& segmenter, Done done) {
        for (;;) {
            const size_t block = next_.fetch_add(1);
            if (block >= blocks_.size() || failed_.load()) return;
            if (!SegmentBlock(segmenter, block)) {
                failed_.store(true);
                return;
            }
            done(finished_.fetch_add(static_cast<int32_t>(BlockSentences(block))) +
                 static_cast<int32_t>(BlockSentences(block)));
        }
    }
    bool Failed() const { return failed_.load(); }

private:
    size_t BlockSentences(size_t block) const {
        return std::min(spans_.size(), (block + 1) * kSentencesPerBlock) - block * kSentencesPerBlock;
    }
    bool SegmentBlock(morphology::Segmenter& segmenter, size_t block) {
        BlockWords& out = blocks_[block];
        const size_t first = block * kSentencesPerBlock;
        const size_t count = BlockSentences(block);
        out.firsts.reserve(count + 1);
        for (size_t s = first; s < first + count; ++s) {
            out.firsts.push_back(static_cast<uint32_t>(out.words.size()));
            const SentenceSpan& span = spans_[s];
            const uint32_t from = offsets_[static_cast<size_t>(span.start)];
            const uint32_t to = offsets_[static_cast<size_t>(span.start + span.length)];
            SentenceSink sink{&out.words, from, to - from};
            if (!segmenter.Segment(text_.substr(from, to - from), CollectWord, &sink)) return false;
        }
        out.firsts.push_back(static_cast<uint32_t>(out.words.size()));
        // The block numbers its words on the segmenting thread, so that the text-wide numbering
        // looks up each distinct word of a block once.
        std::unordered_map<std::string_view, uint32_t> numbers;
        numbers.reserve(out.words.size());
        out.locals.reserve(out.words.size());
        for (const WordRef& word : out.words) {
            const std::string_view key = text_.substr(word.offset, word.length);
            const auto [found, added] = numbers.try_emplace(key, static_cast<uint32_t>(out.distinct.size()));
            if (added) out.distinct.push_back(key);
            out.locals.push_back(found->second);
        }
        return true;
    }

    const std::vector<SentenceSpan>& spans_;
    const std::vector<uint32_t>& offsets_;
    std::string_view text_;
    std::vector<BlockWords>& blocks_;
    std::atomic<size_t> next_{0};
    std::atomic<int32_t> finished_{0};
    std::atomic<bool> failed_{false};
};

}  // namespace

bool SentenceRanker::Rank(std::span<const char16_t> units, std::span<const int32_t> breaks, bool weighProperNouns,
                          std::span<morphology::Segmenter* const> segmenters, const Progress& progress) {
    sentences_.clear();
    ranked_.clear();
    if (segmenters.empty() || segmenters[0] == nullptr) return false;
    const std::vector<SentenceSpan> spans = SplitSentences(units, breaks);
    std::string bytes;
    std::vector<uint32_t> offsets;
    EncodeUnits(units, bytes, offsets);
    const std::string_view text(bytes);
    const auto total = static_cast<int32_t>(spans.size());

    // The words of every sentence, segmented block by block on the calling thread and on one
    // helper thread per further segmenter; progress is told on the calling thread only.
    std::vector<BlockWords> blocks((spans.size() + kSentencesPerBlock - 1) / kSentencesPerBlock);
    BlockSegmenter work(spans, offsets, text, blocks);
    const size_t helpers = std::min(segmenters.size() - 1, blocks.size() > 0 ? blocks.size() - 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t t = 1; t <= helpers; ++t) {
        if (segmenters[t] == nullptr) continue;
        threads.emplace_back([&work, segmenter = segmenters[t]] { work.Work(*segmenter, [](int32_t) {}); });
    }
    work.Work(*segmenters[0], [&](int32_t done) {
        if (progress && done < total) progress(done, total);
    });
    for (std::thread& thread : threads) thread.join();
    if (work.Failed()) return false;

    // Every distinct word gets a number, in the order the words first occur in the text; its
    // counts over the text are kept by number.
    std::unordered_map<std::string_view, uint32_t> numbers;
    std::vector<TermStats> terms;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> firsts;
    std::vector<uint32_t> blockToText;
    firsts.reserve(spans.size() + 1);
    int32_t s = 0;
    for (const BlockWords& block : blocks) {
        blockToText.resize(block.distinct.size());
        for (size_t d = 0; d < block.distinct.size(); ++d) {
            const auto [found, added] = numbers.try_emplace(block.distinct[d], static_cast<uint32_t>(terms.size()));
            if (added) terms.emplace_back();
            blockToText[d] = found->second;
        }
        ids.reserve(ids.size() + block.words.size());
        for (size_t k = 0; k + 1 < block.firsts.size(); ++k, ++s) {
            firsts.push_back(static_cast<uint32_t>(ids.size()));
            for (uint32_t w = block.firsts[k]; w < block.firsts[k + 1]; ++w) {
                const uint32_t id = blockToText[block.locals[w]];
                TermStats& stats = terms[id];
                ++stats.frequency;
                stats.proper = stats.proper || block.words[w].proper;
                if (stats.lastSentence != s) {
                    stats.lastSentence = s;
                    ++stats.sentences;
                }
                ids.push_back(id);
            }
        }
    }
    firsts.push_back(static_cast<uint32_t>(ids.size()));
    // A word's weight depends on its counts alone: it is worked out once for all its sentences.
    std::vector<double> weights(terms.size());
    for (size_t t = 0; t < terms.size(); ++t) {
        const TermStats& stats = terms[t];
        double weight = std::log2(1.0 + stats.frequency) * std::log((total + 1.0) / stats.sentences);
        if (weighProperNouns && stats.proper) weight *= kProperNounFactor;
        weights[t] = weight;
    }

    sentences_.reserve(spans.size());
    for (s = 0; s < total; ++s) {
        const SentenceSpan& span = spans[static_cast<size_t>(s)];
        const auto begin = ids.begin() + firsts[static_cast<size_t>(s)];
        const auto end = ids.begin() + firsts[static_cast<size_t>(s) + 1];
        std::sort(begin, end);
        const auto last = std::unique(begin, end);
        double score = 0;
        for (auto it = begin; it != last; ++it) score += weights[*it];
        score /= std::sqrt(1.0 + static_cast<double>(last - begin));
        if (span.paragraphHead) score *= kParagraphHeadFactor;
        sentences_.push_back({s, span.start, span.length, score});
    }
    if (progress) progress(total, total);
    Sort();
    return true;
}

void SentenceRanker::AddCharWeights(std::span<const uint8_t> weights) {
    for (RankedSentence& sentence : sentences_) {
        int64_t sum = 0;
        for (int32_t i = sentence.start; i < sentence.start + sentence.length; ++i) {
            if (static_cast<size_t>(i) < weights.size()) sum += std::min<uint8_t>(weights[static_cast<size_t>(i)], 9);
        }
        if (sentence.length > 0) sentence.score += kCharWeightFactor * static_cast<double>(sum) / sentence.length;
    }
    Sort();
}

void SentenceRanker::AddParagraphWeights(std::span<const ParagraphWeight> records) {
    for (const ParagraphWeight& record : records) {
        if (record.length <= 0 || record.weight <= 0) continue;
        const int64_t end = static_cast<int64_t>(record.start) + record.length;
        // Sentences are in text order: the first that ends after the record's start.
        auto it = std::lower_bound(sentences_.begin(), sentences_.end(), record.start,
                                   [](const RankedSentence& s, int32_t at) { return s.start + s.length <= at; });
        for (; it != sentences_.end() && it->start < end; ++it) {
            it->score += kParagraphWeightFactor * std::min(record.weight, 9);
        }
    }
    Sort();
}

void SentenceRanker::Sort() {
    ranked_ = sentences_;
    std::stable_sort(ranked_.begin(), ranked_.end(),
                     [](const RankedSentence& a, const RankedSentence& b) { return a.score > b.score; });
}

}  // namespace plat::summary

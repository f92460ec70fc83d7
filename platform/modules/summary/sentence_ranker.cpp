#include "platform/modules/summary/sentence_ranker.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat::summary {

namespace {

constexpr char16_t kLineEnd = 10;
constexpr int32_t kProgressStep = 256;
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

struct SentenceWords {
    std::vector<std::string_view>* words;
    std::vector<uint8_t>* proper;
    std::string_view text;
};

void CollectWord(void* context, const morphology::Word& word) {
    auto& sink = *static_cast<SentenceWords*>(context);
    if (word.kind == morphology::WordKind::kOther || word.offset + word.length > sink.text.size()) return;
    sink.words->push_back(sink.text.substr(word.offset, word.length));
    sink.proper->push_back(word.kind == morphology::WordKind::kProperNoun ? 1 : 0);
}

}  // namespace

bool SentenceRanker::Rank(std::span<const char16_t> units, std::span<const int32_t> breaks, bool weighProperNouns,
                          morphology::Segmenter& segmenter, const Progress& progress) {
    sentences_.clear();
    ranked_.clear();
    const std::vector<SentenceSpan> spans = SplitSentences(units, breaks);
    std::string bytes;
    std::vector<uint32_t> offsets;
    EncodeUnits(units, bytes, offsets);
    const std::string_view text(bytes);

    // Words of every sentence, as views into the text, and their counts over the text.
    std::vector<std::vector<std::string_view>> words(spans.size());
    std::vector<uint8_t> proper;
    std::unordered_map<std::string_view, TermStats> terms;
    const auto total = static_cast<int32_t>(spans.size());
    for (int32_t s = 0; s < total; ++s) {
        const SentenceSpan& span = spans[static_cast<size_t>(s)];
        const uint32_t from = offsets[static_cast<size_t>(span.start)];
        const uint32_t to = offsets[static_cast<size_t>(span.start + span.length)];
        proper.clear();
        SentenceWords sink{&words[static_cast<size_t>(s)], &proper, text.substr(from, to - from)};
        if (!segmenter.Segment(sink.text, CollectWord, &sink)) return false;
        for (size_t w = 0; w < sink.words->size(); ++w) {
            TermStats& stats = terms[(*sink.words)[w]];
            ++stats.frequency;
            stats.proper = stats.proper || proper[w] != 0;
            if (stats.lastSentence != s) {
                stats.lastSentence = s;
                ++stats.sentences;
            }
        }
        if (progress && (s + 1) % kProgressStep == 0) progress(s + 1, total);
    }

    sentences_.reserve(spans.size());
    for (int32_t s = 0; s < total; ++s) {
        const SentenceSpan& span = spans[static_cast<size_t>(s)];
        std::vector<std::string_view>& own = words[static_cast<size_t>(s)];
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        double score = 0;
        for (const std::string_view word : own) {
            const TermStats& stats = terms[word];
            double weight = std::log2(1.0 + stats.frequency) * std::log((total + 1.0) / stats.sentences);
            if (weighProperNouns && stats.proper) weight *= kProperNounFactor;
            score += weight;
        }
        score /= std::sqrt(1.0 + static_cast<double>(own.size()));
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

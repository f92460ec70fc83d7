/*
 * Checks the summary engine at three levels: the segmenter that cuts text into words, the ranker
 * that scores sentences from those words, and the module entries that wrap both for a caller.
 * Through the entries, a context is opened, a code page 932 text is executed, and results are read
 * one at a time, best sentence first. Weights may be added after execution and change the order.
 * The ranker is also run with one and with several segmenters, which must agree.
 */
#include "platform/modules/summary/summary_engine_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "platform/modules/summary/morphology.h"
#include "platform/modules/summary/sentence_ranker.h"
#include "platform/text/code_page_932.h"

namespace plat {
namespace {

// Runs the engine from the shared module table on a context block that the test owns. Open is left
// to the tests, so that one of them can call the engine before it.
class SummaryEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureSummaryEngineRegistered(TheModuleTable()));
        module_ = TheModuleTable().Load(kSummaryEngineName);
        ASSERT_NE(module_, nullptr);
    }
    // Closes the context while the module is still loaded, as Call needs the handle to find the
    // entry. The answer is ignored.
    void TearDown() override {
        Call("RUVidader_Close", {Context()});
        static_cast<void>(TheModuleTable().Free(module_));
    }
    ModuleWord Call(std::string_view name, std::vector<ModuleWord> arguments) {
        const ModuleEntry* entry = TheModuleTable().GetEntry(module_, name);
        EXPECT_NE(entry, nullptr) << name;
        return entry != nullptr ? entry->Call(arguments).value_or(-1) : -1;
    }
    ModuleWord Context() { return reinterpret_cast<ModuleWord>(context_.data()); }
    void Open() {
        SummaryOpenRecord record;
        ASSERT_EQ(Call("RUVidader_Open", {Context(), reinterpret_cast<ModuleWord>(&record)}), 0);
    }
    ModuleWord Execute(const std::u16string& text, std::vector<int32_t> breaks = {}) {
        // The converted text lives in a member, so the pointer given to the engine stays valid
        // after this function returns, while results are being read. The text must be expressible
        // in code page 932.
        engineText_ = Utf16ToCp932(text).value();
        return Call("RUVidader_Execute", {Context(), reinterpret_cast<ModuleWord>(engineText_.c_str()),
                                          static_cast<ModuleWord>(breaks.size()),
                                          reinterpret_cast<ModuleWord>(breaks.data()), 0});
    }
    std::vector<SummaryResultRecord> Results() {
        std::vector<SummaryResultRecord> results;
        const ModuleWord n = Call("RUVidader_GetSentenceResultCount", {Context()});
        for (ModuleWord i = 0; i < n; ++i) {
            const auto* record = reinterpret_cast<const SummaryResultRecord*>(Call("RUVidader_GetSentenceResultAt", {Context(), i}));
            EXPECT_NE(record, nullptr);
            // Records are copied out, so a list taken before a later engine call can still be
            // compared.
            if (record != nullptr) results.push_back(*record);
        }
        return results;
    }

    ModuleTable::Handle module_ = nullptr;
    std::array<uint8_t, kSummaryContextBytes> context_{};
    std::string engineText_;
};

TEST(MorphologyTest, NounsAndProperNounsAreFound) {
    auto segmenter = morphology::Segmenter::Open();
    ASSERT_TRUE(segmenter);
    struct Found {
        std::string text;
        std::vector<std::pair<std::string, morphology::WordKind>> words;
    } found{"東京で文書を編集します", {}};
    // The callback captures nothing and gets its state through the context pointer. Word offsets
    // and lengths count bytes of the std::string, not characters, which is why substr can take
    // them as they are.
    ASSERT_TRUE(segmenter->Segment(found.text, [](void* context, const morphology::Word& word) {
        auto& f = *static_cast<Found*>(context);
        f.words.emplace_back(f.text.substr(word.offset, word.length), word.kind);
    }, &found));
    using K = morphology::WordKind;
    const std::vector<std::pair<std::string, K>> expected = {
        {"東京", K::kProperNoun}, {"で", K::kOther}, {"文書", K::kNoun}, {"を", K::kOther},
        {"編集", K::kNoun},       {"し", K::kOther}, {"ます", K::kOther}};
    EXPECT_EQ(found.words, expected);
}

TEST(SentenceRankerTest, SegmentingThreadsRankAsOneThreadDoes) {
    // Enough sentences for several blocks, so that every thread segments some of them.
    const std::u16string words[] = {u"文書", u"編集", u"印刷", u"罫線", u"東京", u"表示", u"段落"};
    std::u16string text;
    for (int i = 0; i < 1500; ++i) {
        // The three steps through the seven words mix them differently from sentence to sentence:
        // i = 0 gives 文書と編集の印刷です。 and i = 1 gives 編集と東京の文書です。
        text += words[i % 7] + u"と" + words[(i * 3 + 1) % 7] + u"の" + words[(i * 5 + 2) % 7] + u"です。";
        // A line break follows every eleventh sentence. It adds no sentence of its own, so the
        // count stays at 1500.
        if (i % 11 == 10) text += u"\n";
    }
    // Rank takes plain pointers, one segmenter for each thread; this vector owns them and must
    // outlive both rankings.
    std::vector<std::unique_ptr<morphology::Segmenter>> owned;
    std::vector<morphology::Segmenter*> segmenters;
    for (int t = 0; t < 3; ++t) {
        owned.push_back(morphology::Segmenter::Open());
        ASSERT_TRUE(owned.back());
        segmenters.push_back(owned.back().get());
    }
    std::vector<std::pair<int32_t, int32_t>> told;
    summary::SentenceRanker one;
    ASSERT_TRUE(one.Rank(text, {}, true, std::span(segmenters).first(1), [&](int32_t done, int32_t total) {
        told.emplace_back(done, total);
    }));
    summary::SentenceRanker three;
    ASSERT_TRUE(three.Rank(text, {}, true, segmenters, nullptr));
    ASSERT_EQ(one.Results().size(), 1500u);
    ASSERT_EQ(three.Results().size(), one.Results().size());
    // Order and score are compared exactly, without tolerance: how the sentences were shared out
    // among threads must leave no trace in the result.
    for (size_t i = 0; i < one.Results().size(); ++i) {
        EXPECT_EQ(three.Results()[i].index, one.Results()[i].index) << i;
        EXPECT_EQ(three.Results()[i].score, one.Results()[i].score) << i;
    }
    // Progress rises to the whole.
    ASSERT_FALSE(told.empty());
    // Pairs are ordered by the done count first, so this holds if progress never falls back; equal
    // reports in a row are allowed.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), std::make_pair(1500, 1500));
    summary::SentenceRanker none;
    // Without a segmenter there is nothing to cut words with, so ranking fails.
    EXPECT_FALSE(none.Rank(text, {}, false, {}, nullptr));
}

TEST_F(SummaryEngineTest, SentencesAreSplitAndRankedByTheirWords) {
    Open();
    // Sentence 1 and 2 share the text's most used nouns; sentence 3 holds only function words.
    const std::u16string text = u"文書の編集と文書の印刷。文書を編集する。それはそうだ。\n次の段落の文書です！";
    ASSERT_EQ(Execute(text), 0);
    const std::vector<SummaryResultRecord> results = Results();
    ASSERT_EQ(results.size(), 4u);
    std::vector<std::u16string> sentences;
    // start and length count UTF-16 units of the text, although the engine was given code page 932
    // bytes. The third sentence lies at unit 20 with length 7; in bytes it would begin at 40.
    for (const SummaryResultRecord& r : results) sentences.push_back(text.substr(r.start, r.length));
    EXPECT_EQ(sentences.back(), u"それはそうだ。");
    std::vector<int32_t> indices;
    for (const SummaryResultRecord& r : results) indices.push_back(r.index);
    // Results come by rank, and index is the sentence's place in the text. Sorted, the indices
    // must show each of the four sentences exactly once.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Call("RUVidader_GetSentenceResultAt", {Context(), 4}), 0);
    EXPECT_EQ(Call("RUVidader_GetSentenceResultAt", {Context(), -1}), 0);
}

TEST_F(SummaryEngineTest, BreaksEndSentencesAndCharWeightsRaiseThem) {
    Open();
    const std::u16string text = u"見出し本文の文章が続く。";  // a break after unit 2 splits off the heading
    // The break at 2 ends the heading, units 0 to 2, without any punctuation. 999 and -5 lie
    // outside the 12 units and change nothing, so two sentences remain.
    ASSERT_EQ(Execute(text, {2, 999, -5}), 0);
    std::vector<SummaryResultRecord> results = Results();
    ASSERT_EQ(results.size(), 2u);
    // One byte for each unit of the text. No length is passed along, so the array has to cover the
    // whole text.
    std::vector<uint8_t> weights(text.size(), 0);
    weights[0] = weights[1] = weights[2] = 9;
    ASSERT_EQ(Call("RUVidader_AddCharWeight", {Context(), reinterpret_cast<ModuleWord>(weights.data())}), 0);
    // The new weights act on the sentences already found, with no second Execute: the heading,
    // weighted on all three units, moves to the front.
    results = Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].start, 0);
    EXPECT_EQ(results[0].length, 3);
}

TEST_F(SummaryEngineTest, BadCallsAnswerFailureWords) {
    EXPECT_EQ(Execute(u"文書。"), static_cast<ModuleWord>(kSummaryEngineNotOpen));
    EXPECT_EQ(Call("RUVidader_GetSentenceResultCount", {Context()}), 0);
    Open();
    EXPECT_EQ(Execute(u""), static_cast<ModuleWord>(kSummaryEngineBadText));
    EXPECT_EQ(Call("RUVidader_Execute", {Context(), 0, 0, 0, 0}), static_cast<ModuleWord>(kSummaryEngineBadText));
    // Three breaks are announced but the pointer is null, so the call is refused before any break
    // is read.
    EXPECT_EQ(Call("RUVidader_Execute", {Context(), reinterpret_cast<ModuleWord>("abc"), 3, 0, 0}),
              static_cast<ModuleWord>(kSummaryEngineBadText));
    EXPECT_EQ(Call("RUVidader_AddParagraphWeight", {Context(), 0, -1}), static_cast<ModuleWord>(kSummaryEngineBadText));
    // Bytes that are no code page 932 character still count one unit each.
    const char bytes[] = {'a', static_cast<char>(0x81), '.', 0};
    EXPECT_EQ(Call("RUVidader_Execute", {Context(), reinterpret_cast<ModuleWord>(bytes), 0, 0, 0}), 0);
}

}  // namespace
}  // namespace plat

#pragma once
// The summary engine "vltsmry.dll": our own module that ranks the sentences of a code page 932
// text (sentence_ranker.h) with the words MeCab finds (morphology.h). Its entries are bound by
// name. Every entry but RUVidader_SetScoringOption takes the caller's engine context first: a
// 44-byte area that names the engine (RUVidader_Open fills it); a context that names no open
// engine gets the failure word kSummaryEngineNotOpen (or 0 / null where the entry answers a
// count or a record).
//
//   RUVidader_Open (context, SummaryOpenRecord*)     0, or kSummaryEngineNoDictionary
//   RUVidader_SetScoringOption (SummaryScoringOption*)  takes the proper-noun switch for the
//                                                    runs that follow; answers 0
//   RUVidader_Execute (context, text, breakCount, int32_t* breaks, language)
//                                                    ranks the NUL-terminated text; positions
//                                                    count characters (a double-byte character
//                                                    is one); 0, or a failure word
//   RUVidader_Execute_Progress (context, text, breakCount, breaks, language, callback)
//                                                    as Execute, calling
//                                                    int32_t callback(done, total) as it works
//   RUVidader_AddCharWeight (context, uint8_t* weights)   one weight per character of the last
//                                                    text; 0 or a failure word
//   RUVidader_AddParagraphWeight (context, SummaryParagraphRecord*, count)  0 or a failure word
//   RUVidader_GetSentenceResultCount (context)       results of the last run, 0 none
//   RUVidader_GetSentenceResultAt (context, index)   a SummaryResultRecord*, best first; null for
//                                                    an index outside the results
//   RUVidader_Close (context)                        forgets the engine; 0

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kSummaryEngineName = "vltsmry.dll";

inline constexpr int32_t kSummaryContextBytes = 44;

// Failure words.
inline constexpr uint32_t kSummaryEngineNoDictionary = 0x1100;  // the word dictionary cannot be loaded
inline constexpr uint32_t kSummaryEngineNoMemory = 0x2000;
inline constexpr uint32_t kSummaryEngineNotOpen = 0x4000;
inline constexpr uint32_t kSummaryEngineBadText = 0x8000;  // no text, or breaks past its end

// Nine words: the data folder, the Japanese grammar and lexicon files, the English grammar and
// lexicon files and the dictionary path (NUL-terminated code page 932 texts, or null), then 0,
// 0, 1. The stand-in reads none of these files.
struct SummaryOpenRecord {
    const char* paths[6] = {};
    int32_t reserved[3] = {0, 0, 1};
};

struct SummaryScoringOption {
    double factors[4] = {0.6, 0.0, 0.5, 0.5};
    int32_t one = 1;
    int32_t properNouns = 0;  // 1: proper nouns weigh more
    int32_t reserved[2] = {};
};
static_assert(sizeof(SummaryScoringOption) == 48);

struct SummaryParagraphRecord {
    int32_t start = 0;
    int32_t length = 0;
    int32_t weight = 0;
};
static_assert(sizeof(SummaryParagraphRecord) == 12);

struct SummaryResultRecord {
    int32_t index = 0;  // the sentence's number in text order
    int32_t reserved[3] = {};
    int32_t start = 0;   // at byte 16: first character
    int32_t length = 0;  // at byte 20: characters
};
static_assert(offsetof(SummaryResultRecord, start) == 16 && offsetof(SummaryResultRecord, length) == 20);

using SummaryProgressFunction = int32_t (*)(int32_t done, int32_t total);

// Registers the module in the table unless a module of that name is there already; true when
// the name can be loaded afterwards.
[[nodiscard]] bool EnsureSummaryEngineRegistered(ModuleTable& table);

}  // namespace plat

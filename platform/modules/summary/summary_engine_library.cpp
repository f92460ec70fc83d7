/*
 * Serves the summary engine's named entries as functions over lists of words, with one
 * process-wide library of engines looked up by the address of the caller's context. Open makes an
 * engine with its segmenters, a run converts and ranks a text, the weight entries raise scores of
 * that run, and the result entries read a copied list of records. Each entry works under the
 * library's single recursive lock. An engine that is calling a progress function refuses the
 * entries that would change it, so the callback can read but not replace, close or rerun it.
 */
#include "platform/modules/summary/summary_engine_library.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/modules/summary/morphology.h"
#include "platform/modules/summary/sentence_ranker.h"
#include "platform/text/code_page_932.h"
#include "platform/util/process_wide.h"

namespace plat {

namespace {

// Texts are segmented on up to this many threads (the caller's among them).
constexpr unsigned kMostSegmentingThreads = 8;

// Everything one context stands for: results and textUnits describe the last text ranked, and the
// weight entries build on them.
struct Engine {
    std::vector<std::unique_ptr<morphology::Segmenter>> segmenters;  // one per segmenting thread
    // The same segmenters as plain pointers, in the form the ranker takes. The owning list beside
    // it must live as long as these are used.
    std::vector<morphology::Segmenter*> segmenterList;
    summary::SentenceRanker ranker;
    std::vector<SummaryResultRecord> results;
    // Length of the last text in UTF-16 units, and so the number of weights AddCharWeight reads.
    // It is 0 before the first run.
    size_t textUnits = 0;
    bool running = false;  // a run is calling its progress function
};

struct Library {
    // Recursive: a progress function may call the entries again; a running engine refuses
    // every entry that would change it.
    std::recursive_mutex mutex;
    // The key is the address alone, so a context copied to another place names no engine.
    std::map<const void*, std::unique_ptr<Engine>> engines;  // by context address
    // One switch for all engines, not one per context: it applies to whichever run starts next.
    bool weighProperNouns = false;
};

Library& TheLibrary() {
    static ProcessWide<Library> library;
    return *library;
}

Engine* FindEngine(Library& library, ModuleWord context) {
    // The address is only compared here; the memory behind it is not read, so an address that was
    // not opened gives null.
    const auto found = library.engines.find(reinterpret_cast<const void*>(context));
    return found == library.engines.end() ? nullptr : found->second.get();
}

// The engine of a context when it may be changed now.
Engine* FindIdleEngine(Library& library, ModuleWord context) {
    Engine* engine = FindEngine(library, context);
    return engine != nullptr && !engine->running ? engine : nullptr;
}

// Sets the running flag for a scope and clears it however the scope ends, an exception included.
// The engine outlives the mark because Open and Close refuse a running engine.
class RunningMark {
public:
    explicit RunningMark(Engine& engine) : engine_(engine) { engine_.running = true; }
    ~RunningMark() { engine_.running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    Engine& engine_;
};

// Brings the records handed to callers in line with the ranker's present order. It has to follow
// each change of scores. Resizing and rewriting the list means record pointers given out earlier
// must be fetched again.
void CopyResults(Engine& engine) {
    const std::vector<summary::RankedSentence>& ranked = engine.ranker.Results();
    engine.results.resize(ranked.size());
    for (size_t i = 0; i < ranked.size(); ++i) {
        // The records are reused between runs, so each is reset first to keep its reserved words
        // at 0.
        engine.results[i] = SummaryResultRecord{};
        engine.results[i].index = ranked[i].index;
        engine.results[i].start = ranked[i].start;
        engine.results[i].length = ranked[i].length;
    }
}

ModuleWord Open(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    if (arguments[0] == 0) return kSummaryEngineNotOpen;
    // Opening a context again replaces its engine, which must not happen below a run that is still
    // using it.
    if (const Engine* open = FindEngine(library, arguments[0]); open != nullptr && open->running) {
        return kSummaryEngineNotOpen;
    }
    try {
        auto engine = std::make_unique<Engine>();
        // The hardware count may be 0 when it is unknown, which becomes 1; a count of 16 becomes
        // 8.
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMostSegmentingThreads);
        for (unsigned t = 0; t < threads; ++t) {
            std::unique_ptr<morphology::Segmenter> segmenter = morphology::Segmenter::Open();
            // The first segmenter that cannot be opened ends the loop. The engine then works with
            // those it has, since the ranking does not depend on their number.
            if (!segmenter) break;
            engine->segmenterList.push_back(segmenter.get());
            engine->segmenters.push_back(std::move(segmenter));
        }
        if (engine->segmenters.empty()) return kSummaryEngineNoDictionary;
        auto* context = reinterpret_cast<uint8_t*>(arguments[0]);
        // The caller's area is written only once a segmenter exists, so an answer of
        // kSummaryEngineNoDictionary leaves it untouched.
        std::memset(context, 0, kSummaryContextBytes);
        context[0] = 1;  // open
        library.engines[context] = std::move(engine);
    } catch (const std::bad_alloc&) {
        return kSummaryEngineNoMemory;
    }
    return 0;
}

ModuleWord SetScoringOption(std::span<const ModuleWord> arguments) {
    const auto* option = reinterpret_cast<const SummaryScoringOption*>(arguments[0]);
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    // A null option leaves the switch as it was and still answers 0.
    if (option != nullptr) library.weighProperNouns = option->properNouns != 0;
    return 0;
}

// Runs body(library, engine) under the library's lock for an engine that may change now; else
// kSummaryEngineNotOpen. A memory shortage inside answers kSummaryEngineNoMemory.
template <class Body>
ModuleWord WithIdleEngine(std::span<const ModuleWord> arguments, Body body) {
    Library& library = TheLibrary();
    // The lock is held for the whole body, so during a run calls from other threads wait, while a
    // callback on the same thread gets through and meets the running flag.
    const std::lock_guard lock(library.mutex);
    Engine* engine = FindIdleEngine(library, arguments[0]);
    if (engine == nullptr) return kSummaryEngineNotOpen;
    try {
        return body(library, *engine);
    } catch (const std::bad_alloc&) {
        return kSummaryEngineNoMemory;
    }
}

// Shared by both execute entries. A text turned down before the ranking starts leaves the earlier
// results in place; a ranking that fails leaves none.
ModuleWord Run(std::span<const ModuleWord> arguments, SummaryProgressFunction progress) {
    const auto* text = reinterpret_cast<const char*>(arguments[1]);
    const ModuleWord breakCount = arguments[2];
    const auto* breaks = reinterpret_cast<const int32_t*>(arguments[3]);
    return WithIdleEngine(arguments, [&](Library& library, Engine& engine) -> ModuleWord {
        // Null breaks are accepted only with a count of 0.
        if (text == nullptr || breakCount < 0 || (breakCount > 0 && breaks == nullptr)) return kSummaryEngineBadText;
        std::u16string units =
            Cp932ToUtf16(std::string_view(text), Cp932Invalid::kReplace).value_or(std::u16string());
        if (units.empty()) return kSummaryEngineBadText;
        // Only breaks inside the text count; the ranker passes over the others.
        const std::span<const int32_t> breakList(breaks, breakCount > 0 ? static_cast<size_t>(breakCount) : 0);
        summary::SentenceRanker::Progress told;
        // Without a callback the function stays empty and the ranker tells nothing. The callback's
        // own answer is not used.
        if (progress != nullptr) told = [progress](int32_t done, int32_t total) { progress(done, total); };
        // Cleared before the ranking, so a callback that asks for the result count gets 0 and not
        // the results of the text before.
        engine.results.clear();
        engine.textUnits = units.size();
        const RunningMark running(engine);
        if (!engine.ranker.Rank(units, breakList, library.weighProperNouns, engine.segmenterList, told)) {
            return kSummaryEngineBadText;
        }
        CopyResults(engine);
        return 0;
    });
}

ModuleWord Execute(std::span<const ModuleWord> arguments) { return Run(arguments, nullptr); }
ModuleWord ExecuteProgress(std::span<const ModuleWord> arguments) {
    // The callback is the sixth word; the first five are the same as those of Execute.
    return Run(arguments.first(5), reinterpret_cast<SummaryProgressFunction>(arguments[5]));
}

ModuleWord AddCharWeight(std::span<const ModuleWord> arguments) {
    const auto* weights = reinterpret_cast<const uint8_t*>(arguments[1]);
    return WithIdleEngine(arguments, [&](Library&, Engine& engine) -> ModuleWord {
        if (weights == nullptr) return kSummaryEngineBadText;
        // The caller's array has no length of its own: it must hold one byte for each unit of the
        // last text.
        engine.ranker.AddCharWeights(std::span(weights, engine.textUnits));
        CopyResults(engine);
        return 0;
    });
}

ModuleWord AddParagraphWeight(std::span<const ModuleWord> arguments) {
    const auto* records = reinterpret_cast<const SummaryParagraphRecord*>(arguments[1]);
    const ModuleWord count = arguments[2];
    return WithIdleEngine(arguments, [&](Library&, Engine& engine) -> ModuleWord {
        // The count is checked before it is turned into a size, where a negative number would
        // become a huge one.
        if (count < 0 || (count > 0 && records == nullptr)) return kSummaryEngineBadText;
        std::vector<summary::ParagraphWeight> weights;
        weights.reserve(static_cast<size_t>(count));
        for (ModuleWord i = 0; i < count; ++i) weights.push_back({records[i].start, records[i].length, records[i].weight});
        engine.ranker.AddParagraphWeights(weights);
        CopyResults(engine);
        return 0;
    });
}

ModuleWord GetSentenceResultCount(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    // Any open engine will do here, a running one too, because nothing is changed.
    const Engine* engine = FindEngine(library, arguments[0]);
    return engine == nullptr ? 0 : static_cast<ModuleWord>(engine->results.size());
}

ModuleWord GetSentenceResultAt(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    const Engine* engine = FindEngine(library, arguments[0]);
    const ModuleWord index = arguments[1];
    if (engine == nullptr || index < 0 || static_cast<size_t>(index) >= engine->results.size()) return 0;
    // The record stays the engine's own. Its address holds until the next run, added weights,
    // reopening or Close.
    return reinterpret_cast<ModuleWord>(&engine->results[static_cast<size_t>(index)]);
}

ModuleWord Close(std::span<const ModuleWord> arguments) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    if (const Engine* open = FindEngine(library, arguments[0]); open != nullptr && open->running) {
        return kSummaryEngineNotOpen;
    }
    // Erasing an address that names no engine does nothing, so closing twice also answers 0.
    library.engines.erase(reinterpret_cast<const void*>(arguments[0]));
    return 0;
}

// Each number covers the words its handler indexes: ExecuteProgress reads arguments[5] and so has
// 6.
constexpr ModuleEntry kSummaryEntries[] = {
    {"RUVidader_Open", 2, &Open},
    {"RUVidader_SetScoringOption", 1, &SetScoringOption},
    {"RUVidader_Execute", 5, &Execute},
    {"RUVidader_Execute_Progress", 6, &ExecuteProgress},
    {"RUVidader_AddCharWeight", 2, &AddCharWeight},
    {"RUVidader_AddParagraphWeight", 3, &AddParagraphWeight},
    {"RUVidader_GetSentenceResultCount", 1, &GetSentenceResultCount},
    {"RUVidader_GetSentenceResultAt", 2, &GetSentenceResultAt},
    {"RUVidader_Close", 1, &Close},
};

}  // namespace

bool EnsureSummaryEngineRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kSummaryEngineName, kSummaryEntries});
}

}  // namespace plat

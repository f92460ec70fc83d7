/*
 * Answers the Hte calls of the HTML model library: an entry gets its arguments as a span of words
 * and reads them as handles, numbers and pointers. The common path is WithModel, which finds the
 * model by the handle in the first word, locks it and answers 0 on failure; a few entries answer
 * -1 where 0 would be a real value. Reading calls query the document SetupDocument built, while
 * setting calls collect into the make state that MakeHTML turns into blocks. Text results are
 * C-heap copies for the caller to free; solid, map and table handles go with the model at
 * Terminate.
 */
#include "platform/modules/html/html_model_library.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/modules/html/html_model_builder.h"
#include "platform/modules/html/html_model_document.h"
#include "platform/modules/html/html_model_handouts.h"
#include "platform/modules/html/html_model_maker.h"
#include "platform/modules/html/html_parser_library.h"

namespace plat {
namespace {

using html::HtmlModelDocument;

// The mutex guards the other three members, and also the cursors that the document moves inside
// its const queries. A model is held by shared pointer, so a call that has found it keeps it alive
// while Terminate takes it out of the registry.
struct Model {
    std::mutex mutex;  // one call at a time
    HtmlModelDocument document;
    html::HtmlMakeState make;  // what the export describes (a model set up without a body text)
    std::vector<uint32_t> handedOut;  // tag-data handles released with the model
};

// Maps handles to models. Handles count up from 1 and are not given out twice, so a stale handle
// finds nothing instead of a newer model.
class ModelRegistry {
public:
    // The counter moves on only after the model is stored, so a failed allocation uses up no
    // handle. At UINT32_MAX it refuses, because wrapping round would reach 0, the failure answer,
    // and then handles already used.
    uint32_t Add() {
        std::lock_guard lock(mutex_);
        if (last_ == UINT32_MAX) return 0;
        try {
            models_.emplace(last_ + 1, std::make_shared<Model>());
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return ++last_;
    }
    std::shared_ptr<Model> Find(ModuleWord handle) {
        std::lock_guard lock(mutex_);
        const auto found = models_.find(handle);
        return found != models_.end() ? found->second : nullptr;
    }
    // Takes the model out of the map and hands the last registry reference to the caller, so the
    // model's own destruction does not happen under the registry lock. Raising the count while the
    // lock is held makes the model each thread remembers out of date.
    std::shared_ptr<Model> Take(ModuleWord handle) {
        std::shared_ptr<Model> model;
        {
            std::lock_guard lock(mutex_);
            const auto found = models_.find(handle);
            if (found == models_.end()) return nullptr;
            model = std::move(found->second);
            models_.erase(found);
            taken_.fetch_add(1, std::memory_order_acq_rel);
        }
        // Without this the calling thread's remembered pointer would keep the taken model in
        // memory until its next lookup. Other threads drop theirs when they next come through
        // FindForCall.
        if (LastFound& last = Last(); last.model == model) last = {};
        return model;
    }
    // Find for the calls of one thread, which ask of one model millions of times in a row: the
    // model this thread found last, while no model was taken since, without the lock.
    std::shared_ptr<Model> FindForCall(ModuleWord handle) {
        // The count is read before the lookup. If a model is taken in between, the older count is
        // stored and the next call looks again; read afterwards, the new count could be stored
        // beside a model already taken.
        const uint64_t taken = taken_.load(std::memory_order_acquire);
        LastFound& last = Last();
        // A remembered miss is not used: Add does not raise the count, so a handle unknown a
        // moment ago may be valid by now.
        if (last.model != nullptr && last.handle == handle && last.taken == taken) return last.model;
        std::shared_ptr<Model> model = Find(handle);
        last = {handle, taken, model};
        return model;
    }

private:
    struct LastFound {
        ModuleWord handle = 0;
        uint64_t taken = 0;
        std::shared_ptr<Model> model;
    };
    // One memory per thread, so it needs no lock; it is shared by all registries of the class,
    // which works because Models holds the one in use here.
    static LastFound& Last() {
        thread_local LastFound last;
        return last;
    }

    std::mutex mutex_;
    std::map<ModuleWord, std::shared_ptr<Model>> models_;
    uint32_t last_ = 0;
    std::atomic<uint64_t> taken_{0};  // models taken out so far
};

// Built on the first call; C++ makes that first construction safe between threads.
ModelRegistry& Models() {
    static ModelRegistry registry;
    return registry;
}

// Reads a word as an address. Nothing is checked, so each entry tests for null itself before it
// writes through the result.
template <typename T>
T* Out(ModuleWord word) {
    return reinterpret_cast<T*>(word);
}

// Runs body on the model of the first argument, under its lock; 0 for a bad handle.
template <typename Body>
ModuleWord WithModel(std::span<const ModuleWord> arguments, Body body) {
    // The local pointer keeps the model alive to the end of the call. It is declared before the
    // lock guard, so the mutex is unlocked before the model can be destroyed.
    const auto model = Models().FindForCall(arguments[0]);
    if (!model) return 0;
    std::lock_guard lock(model->mutex);
    // An allocation failure inside body becomes an ordinary 0 and does not leave the entry as an
    // exception. This holds also for entries whose own failure answer is -1.
    try {
        return body(*model);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Runs make (a handout of the model's, html_model_handouts.h) and keeps its handle with the
// model, released when the model ends; 0 when nothing is made.
template <typename Make>
uint32_t HandOut(Model& model, Make make) {
    model.handedOut.push_back(0);  // room first: a handle made is never lost
    const uint32_t made = make();
    if (made == 0) {
        // Takes the placeholder back, so handedOut holds only real handles between calls.
        model.handedOut.pop_back();
        return 0;
    }
    model.handedOut.back() = made;
    return made;
}

// Stores a C-heap copy of text in an out pointer (null for an absent text); false when memory
// runs out.
bool PutText(char16_t** out, std::u16string_view text, bool present) {
    *out = nullptr;
    // An absent text is a success with a null pointer, while a present but empty text gives a copy
    // holding just the closing zero. Callers choose between the two with the last argument.
    if (!present) return true;
    *out = html::HeapText(text);
    return *out != nullptr;
}

// Answers the new model's handle, which every later call on the model passes first, or 0 when none
// can be made.
ModuleWord Initialize(std::span<const ModuleWord>) { return Models().Add(); }

// The model leaves the registry first, so no new lookup finds it; the lock then waits for a call
// still running on it. Releasing the handles ends the data behind solid records, maps and tables
// handed out earlier. A handle the caller already gave back through FreeTagData is still in the
// list, so the result of Release is ignored.
ModuleWord Terminate(std::span<const ModuleWord> arguments) {
    const auto model = Models().Take(arguments[0]);
    if (!model) return 0;
    std::lock_guard lock(model->mutex);
    for (const uint32_t handle : model->handedOut) static_cast<void>(html::TheHtmlTagData().Release(handle));
    return 1;
}

// Replaces whatever the model held with the page in the three blocks, each of which may be null.
// The second argument must be 1, or nothing is touched.
ModuleWord SetupDocument(std::span<const ModuleWord> arguments) {
    if (arguments[1] != 1) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        // Drops what export calls had collected, so the make state starts afresh along with the
        // new document.
        model.make.Clear();
        return html::BuildHtmlModel(model.document, Out<const html::HtmlDataBlock>(arguments[2]),
                                    Out<const html::HtmlDataBlock>(arguments[3]), Out<const html::HtmlDataBlock>(arguments[4]))
                   ? 1
                   : 0;
    });
}

// The argument is a tag-data handle, not a model handle. The range is tested before the cast,
// which would otherwise cut a wide word such as 0x100000001 down to 1 and release another handle.
ModuleWord FreeTagData(std::span<const ModuleWord> arguments) {
    if (arguments[0] <= 0 || arguments[0] > UINT32_MAX) return 0;
    return html::TheHtmlTagData().Release(static_cast<uint32_t>(arguments[0])) ? 1 : 0;
}

// A model built from a page answers in positions of its body text; a model without one (the
// export's) keeps its ranges in step with the export's text.
bool Making(const Model& model) { return model.document.positions().OriginalLength() == 0; }

// Keeps position and count each between 0 and kMaxLength before they reach the make state, which
// answers nothing itself: Insert and Delete there are taken as done.
bool MakeEdit(std::span<const ModuleWord> arguments) {
    return arguments[1] >= 0 && arguments[2] >= 0 && arguments[1] <= html::HtmlPositionMap::kMaxLength &&
           arguments[2] <= html::HtmlPositionMap::kMaxLength;
}

// In a read page the position map decides whether the edit fits, and its refusal becomes 0. New
// units join the unit after them by default, so style queries there answer with that unit's
// values. The fourth argument the entry table asks for is not read.
ModuleWord InsertText(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        if (Making(model)) {
            if (!MakeEdit(arguments)) return 0;
            model.make.Insert(arguments[1], arguments[2]);
            return 1;
        }
        return model.document.positions().Insert(arguments[1], arguments[2]) ? 1 : 0;
    });
}

// The row that stands for a converted table joins the text before it, so that a table right
// behind does not take it into its range.
ModuleWord InsertRow(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        // The same insertion as InsertText makes in a read page, except for the join. Without
        // kPrevious the new row would sit in the gap of a table that follows, and RangeStart would
        // count it as part of that table.
        return model.document.positions().Insert(arguments[1], arguments[2], html::HtmlPositionMap::Join::kPrevious) ? 1 : 0;
    });
}

// Besides moving positions, deleting in a read page is what retires solids and tables: once their
// units are gone, FirstSolid and FirstTable pass over them and the next one comes up.
ModuleWord DeleteText(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        if (Making(model)) {
            if (!MakeEdit(arguments)) return 0;
            model.make.Delete(arguments[1], arguments[2]);
            return 1;
        }
        return model.document.positions().Delete(arguments[1], arguments[2]) ? 1 : 0;
    });
}

ModuleWord GetParaStyle(std::span<const ModuleWord> arguments) {
    auto* info = Out<html::HtmlParaInfo>(arguments[2]);
    // Refused before the model is looked up, so a null pointer costs no lock.
    if (info == nullptr) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto* paragraph = model.document.ParagraphAt(arguments[1]);
        if (paragraph == nullptr) return 0;
        info->record = paragraph->record;
        // The start includes units inserted directly before the paragraph's first unit, since
        // those answer as this paragraph too. The caller's structure is written only after a
        // paragraph was found.
        info->start = static_cast<int32_t>(model.document.RangeStart(paragraph->first, true));
        info->listCounter = paragraph->listCounter;
        return 1;
    });
}

ModuleWord IsParaInnerTable(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [&](Model& model) -> ModuleWord { return model.document.InTable(arguments[1]) ? 1 : 0; });
}

// The run at the position of the second argument, handed to fill; 0 when there is none.
template <typename T, typename Fill>
ModuleWord WithRun(std::span<const ModuleWord> arguments, Fill fill) {
    // The third argument is the place for the answer, its type given by T. Fill runs under the
    // model's lock and may still refuse, for instance when a text copy fails; the entry then
    // answers 0.
    auto* out = Out<T>(arguments[2]);
    if (out == nullptr) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto* run = model.document.RunAt(arguments[1]);
        if (run == nullptr) return 0;
        return fill(model.document, *run, *out) ? 1 : 0;
    });
}

// Returns a reference, so the case without a face needs a string that outlives the call: the
// static empty one. Callers pass the same test of face to PutText, which then stores null.
const std::u16string& FaceOf(const HtmlModelDocument& document, const html::HtmlModelCharRun& run) {
    static const std::u16string kNone;
    return run.face >= 0 ? document.faces[static_cast<size_t>(run.face)] : kNone;
}

ModuleWord GetCharStyle(std::span<const ModuleWord> arguments) {
    return WithRun<html::HtmlCharStyle>(arguments, [](const HtmlModelDocument&, const html::HtmlModelCharRun& run, html::HtmlCharStyle& out) {
        out = html::CharStyleOf(run.flags);
        return true;
    });
}

ModuleWord GetCharSize(std::span<const ModuleWord> arguments) {
    // A run without a size stores 0 and still answers 1; only a missing run or a bad handle
    // answers 0.
    return WithRun<int32_t>(arguments, [](const HtmlModelDocument&, const html::HtmlModelCharRun& run, int32_t& out) {
        out = run.size;
        return true;
    });
}

ModuleWord GetCharColor(std::span<const ModuleWord> arguments) {
    // A colour is 0x00BBGGRR, so pure red reads 0x0000FF; -1 stands for a run without one, and the
    // call still succeeds.
    return WithRun<int32_t>(arguments, [](const HtmlModelDocument&, const html::HtmlModelCharRun& run, int32_t& out) {
        out = run.colour;
        return true;
    });
}

ModuleWord GetCharFontFaceName(std::span<const ModuleWord> arguments) {
    // The caller frees the copy with free. A run without a face gives null together with a
    // success.
    return WithRun<char16_t*>(arguments, [](const HtmlModelDocument& document, const html::HtmlModelCharRun& run, char16_t*& out) {
        return PutText(&out, FaceOf(document, run), run.face >= 0);
    });
}

ModuleWord GetExtractCharAttr(std::span<const ModuleWord> arguments) {
    return WithRun<html::HtmlCharRecord>(arguments, [](const HtmlModelDocument& document, const html::HtmlModelCharRun& run, html::HtmlCharRecord& out) {
        // Filled on the side, so that a failed copy of the face leaves the caller's record as it
        // was.
        html::HtmlCharRecord record;
        record.style = html::CharStyleOf(run.flags);
        record.size = run.size;
        record.colour = run.colour;
        if (!PutText(&record.faces, FaceOf(document, run), run.face >= 0)) return false;
        out = record;
        return true;
    });
}

// Gives the last current position that shares the run at the given position. In an unedited text
// of 20 units with runs starting at 0, 5 and 9, position 6 gives 8 and position 9 gives 19.
ModuleWord GetCharRunLast(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const HtmlModelDocument& document = model.document;
        const auto* run = document.RunAt(arguments[1]);
        // No run gives -1, since 0 is a possible last position. A bad handle still gives the 0 of
        // WithModel.
        if (run == nullptr) return -1;
        const auto next = static_cast<size_t>(run - document.runs.data()) + 1;
        // The units inserted before the next run's first unit answer as it; the last run takes
        // the units appended behind the text.
        const int64_t last = next < document.runs.size() ? document.RangeLast(document.runs[next].start)
                                                         : document.positions().CurrentLength() - 1;
        // The answer is not below the position asked for, so a caller that goes on at the answer
        // plus one always moves forward.
        return static_cast<ModuleWord>(std::max<int64_t>(last, arguments[1]));
    });
}

ModuleWord GetHyperLinkCount(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [](Model& model) -> ModuleWord { return static_cast<ModuleWord>(model.document.links.size()); });
}

// Links are numbered from 0 in text order. The number stays the same through edits, because links
// are not taken out of the list when their text is deleted.
ModuleWord GetHyperLinkData(std::span<const ModuleWord> arguments) {
    auto* start = Out<int32_t>(arguments[2]);
    auto* last = Out<int32_t>(arguments[3]);
    auto* target = Out<char16_t*>(arguments[4]);
    auto* frameTarget = Out<char16_t*>(arguments[5]);
    auto* base = Out<char16_t*>(arguments[6]);
    if (start == nullptr || last == nullptr || target == nullptr || frameTarget == nullptr || base == nullptr) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto& document = model.document;
        // The sign is tested before the cast, which would turn a negative number into a very large
        // one.
        if (arguments[1] < 0 || static_cast<size_t>(arguments[1]) >= document.links.size()) return 0;
        const auto& link = document.links[static_cast<size_t>(arguments[1])];
        // The copies are collected here first and reach the caller only when all three are made.
        // After a failure every entry is freed; those not yet made are null, which free accepts.
        // The link's target is handed out even when empty, but an empty frame target or base
        // becomes null.
        char16_t* texts[3] = {};
        if (!PutText(&texts[0], link.target, true) || !PutText(&texts[1], link.frameTarget, !link.frameTarget.empty()) ||
            !PutText(&texts[2], document.base, !document.base.empty())) {
            for (char16_t* text : texts) std::free(text);
            return 0;
        }
        *start = static_cast<int32_t>(document.RangeStart(link.first, false));
        *last = static_cast<int32_t>(document.RangeLast(link.end));
        *target = texts[0];
        *frameTarget = texts[1];
        *base = texts[2];
        return 1;
    });
}

// Looks the link up by position, not by number, for a solid standing inside a link. The three
// results are set to null before the model is even looked up, so after a failure they hold nothing
// to free.
ModuleWord GetSolidHyperLinkData(std::span<const ModuleWord> arguments) {
    auto* url = Out<char16_t*>(arguments[2]);
    auto* target = Out<char16_t*>(arguments[3]);
    auto* base = Out<char16_t*>(arguments[4]);
    if (url == nullptr || target == nullptr || base == nullptr) return 0;
    *url = *target = *base = nullptr;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto& document = model.document;
        uint32_t original = 0;
        // Links are kept in original units, so the current position is translated first; a
        // position outside the text ends here.
        if (!document.OriginalAt(arguments[1], original)) return 0;
        const auto* link = document.LinkAtOriginal(original);
        if (link == nullptr) return 0;
        char16_t* texts[3] = {};
        if (!PutText(&texts[0], link->target, true) || !PutText(&texts[1], link->frameTarget, !link->frameTarget.empty()) ||
            !PutText(&texts[2], document.base, !document.base.empty())) {
            for (char16_t* text : texts) std::free(text);
            return 0;
        }
        *url = texts[0];
        *target = texts[1];
        *base = texts[2];
        return 1;
    });
}

ModuleWord GetSolidCount(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [&](Model& model) -> ModuleWord { return model.document.SolidCount(static_cast<int32_t>(arguments[1])); });
}

// Does its own lookup instead of using WithModel, because every failure has to answer -1: 0 is the
// position of a solid at the very start of the text.
ModuleWord GetSolidStartDP(std::span<const ModuleWord> arguments) {
    const auto model = Models().Find(arguments[0]);
    // The third argument must be 0 here, in GetSolid and in RemoveSolid: they all work on the
    // first solid left, so a caller goes through a list by taking away its front.
    if (!model || arguments[2] != 0) return -1;
    std::lock_guard lock(model->mutex);
    const auto* solid = model->document.FirstSolid(static_cast<int32_t>(arguments[1]));
    return solid != nullptr ? static_cast<ModuleWord>(model->document.positions().UnitPosition(solid->position)) : -1;
}

// Reading does not remove: the same solid comes up again until RemoveSolid is called or its unit
// is deleted. The text words of the record point into the data behind the handle, so they end with
// FreeTagData or, at the latest, with Terminate.
ModuleWord GetSolid(std::span<const ModuleWord> arguments) {
    auto* record = Out<html::HtmlSolidRecord>(arguments[3]);
    auto* handle = Out<uint32_t>(arguments[4]);
    if (record == nullptr || handle == nullptr || arguments[2] != 0) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto* solid = model.document.FirstSolid(static_cast<int32_t>(arguments[1]));
        if (solid == nullptr) return 0;
        // HandOutSolid fills the record only when a handle was made, so after a failure both
        // results are unchanged.
        const uint32_t made = HandOut(model, [&] { return html::HandOutSolid(*solid, *record); });
        if (made == 0) return 0;
        *handle = made;
        return 1;
    });
}

// Takes the solid off the list but leaves its unit in the text. SolidAt stops finding it as well,
// so the clickable map of a picture has to be fetched before the picture is removed.
ModuleWord RemoveSolid(std::span<const ModuleWord> arguments) {
    if (arguments[2] != 0) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        return model.document.RemoveFirstSolid(static_cast<int32_t>(arguments[1])) ? 1 : 0;
    });
}

// The map of the picture at the position of the third argument; null when it has none.
const html::HtmlModelMap* MapAt(const HtmlModelDocument& document, std::span<const ModuleWord> arguments) {
    // Any other second argument counts as having no map, which the callers report as 0.
    if (arguments[1] != 2) return nullptr;
    const auto* picture = document.SolidAt(html::kSolidPicture, arguments[2]);
    if (picture == nullptr || picture->map < 0) return nullptr;
    // Points into the document, so it may be used only while the model's lock is held.
    return &document.maps[static_cast<size_t>(picture->map)];
}

ModuleWord DoesHaveClickableMapData(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [&](Model& model) -> ModuleWord { return MapAt(model.document, arguments) != nullptr ? 1 : 0; });
}

// The data pointer leads into the datum behind the handle, not into the model's own map, and is
// set only on success.
ModuleWord GetClickableMapData(std::span<const ModuleWord> arguments) {
    auto* data = Out<const html::HtmlMapData*>(arguments[3]);
    auto* handle = Out<uint32_t>(arguments[4]);
    if (data == nullptr || handle == nullptr) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto* map = MapAt(model.document, arguments);
        if (map == nullptr) return 0;
        const uint32_t made = HandOut(model, [&] { return html::HandOutMap(*map, *data); });
        if (made == 0) return 0;
        *handle = made;
        return 1;
    });
}

// Counts the tables that still have units, so the number falls as the reader converts tables by
// deleting their ranges.
ModuleWord GetTableCount(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [](Model& model) -> ModuleWord { return model.document.TableCount(); });
}

ModuleWord GetTableData(std::span<const ModuleWord> arguments) {
    auto* handle = Out<uint32_t>(arguments[2]);
    auto* start = Out<int32_t>(arguments[3]);
    auto* end = Out<int32_t>(arguments[4]);
    // Only number 0 is accepted, the first table left. Once the reader has deleted that table's
    // range, the next one answers to 0.
    if (arguments[1] != 0 || handle == nullptr || start == nullptr || end == nullptr) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto& document = model.document;
        const auto* table = document.FirstTable();
        if (table == nullptr) return 0;
        // The cell texts in the table are counted from the start given back here. With a start of
        // 100, a cell text at 12 begins at position 112; the end given back is the table's last
        // unit, not one past it.
        const uint32_t made = HandOut(model, [&] { return html::HandOutTable(document, *table); });
        if (made == 0) return 0;
        *handle = made;
        *start = static_cast<int32_t>(document.RangeStart(table->first, true));
        *end = static_cast<int32_t>(document.RangeLast(table->end));
        return 1;
    });
}

// An optional text of the document information.
template <typename Text>
ModuleWord GetInfoText(std::span<const ModuleWord> arguments, Text text) {
    // The text function picks the field and tells whether the page had it. A title that is present
    // but empty gives 1 and an empty copy; a missing one gives 0 and null.
    auto* out = Out<char16_t*>(arguments[1]);
    if (out == nullptr) return 0;
    *out = nullptr;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto [value, present] = text(model.document);
        return present && PutText(out, *value, true) ? 1 : 0;
    });
}

ModuleWord GetTitleText(std::span<const ModuleWord> arguments) {
    return GetInfoText(arguments, [](const HtmlModelDocument& d) { return std::pair{&d.title, d.hasTitle}; });
}

ModuleWord GetKeyWords(std::span<const ModuleWord> arguments) {
    return GetInfoText(arguments, [](const HtmlModelDocument& d) { return std::pair{&d.keywords, d.hasKeywords}; });
}

// Looks the model up itself, as 0 is black: a bad handle answers -1, just like a page that sets no
// colour.
ModuleWord GetBackColor(std::span<const ModuleWord> arguments) {
    const auto model = Models().Find(arguments[0]);
    if (!model) return -1;
    std::lock_guard lock(model->mutex);
    return model->document.backColour;
}

// Answers -1 in the same two cases as GetBackColor.
ModuleWord GetTextColor(std::span<const ModuleWord> arguments) {
    const auto model = Models().Find(arguments[0]);
    if (!model) return -1;
    std::lock_guard lock(model->mutex);
    return model->document.textColour;
}

ModuleWord GetBackImage(std::span<const ModuleWord> arguments) {
    auto* url = Out<char16_t*>(arguments[1]);
    auto* base = Out<char16_t*>(arguments[2]);
    if (url == nullptr || base == nullptr) return 0;
    *url = *base = nullptr;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto& document = model.document;
        // Without a picture the call answers 0 and both results stay null. A picture without a
        // base address succeeds with a null base.
        if (document.backImage.empty()) return 0;
        if (!PutText(url, document.backImage, true)) return 0;
        // The picture's address is already with the caller at this point, so a failed second copy
        // has to free it and set it back to null.
        if (!PutText(base, document.base, !document.base.empty())) {
            std::free(*url);
            *url = nullptr;
            return 0;
        }
        return 1;
    });
}

ModuleWord GetHtmlExpressPageWidth(std::span<const ModuleWord> arguments) {
    return WithModel(arguments, [](Model& model) -> ModuleWord { return model.document.expressPageWidth; });
}

// Hands out copies of the three kept blocks, all or none. Their stream handles are not noted in
// handedOut, so Terminate leaves them alone and the caller must release them and free the texts.
ModuleWord GetHTB(std::span<const ModuleWord> arguments) {
    html::HtmlDataBlock* blocks[3] = {Out<html::HtmlDataBlock>(arguments[1]), Out<html::HtmlDataBlock>(arguments[2]),
                                      Out<html::HtmlDataBlock>(arguments[3])};
    for (const auto* block : blocks) {
        if (block == nullptr) return 0;
    }
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        html::HtmlDataBlock made[3];
        for (size_t i = 0; i < 3; ++i) {
            if (html::HandOutBlock(model.document.kept[i], made[i])) continue;
            // HandOutBlock cleans up after its own failure, so only the blocks before it are
            // undone: when the third fails, the first and second are given back.
            for (size_t j = 0; j < i; ++j) {
                std::free(made[j].text);
                for (const uint32_t handle : made[j].tagData) static_cast<void>(html::TheHtmlTagData().Release(handle));
            }
            return 0;
        }
        for (size_t i = 0; i < 3; ++i) *blocks[i] = made[i];
        return 1;
    });
}

// The export's entries. A text the export hands in is zero-terminated; one longer than this is
// refused.
constexpr size_t kMaxInText = size_t{1} << 24;

bool InText(ModuleWord word, std::u16string& out) {
    const auto* text = Out<const char16_t>(word);
    if (text == nullptr) return false;
    size_t length = 0;
    while (text[length] != 0) {
        // Exactly kMaxInText units followed by the zero still pass. One more unit ends the walk,
        // which bounds the reading of a text whose closing zero is missing.
        if (++length > kMaxInText) return false;
    }
    out.assign(text, length);
    return true;
}

// Runs body on the making model of the first argument with the range [second, third].
template <typename Body>
ModuleWord WithRange(std::span<const ModuleWord> arguments, Body body) {
    // The last position may be -1, so that [0, -1] can state an empty range at the start. Beyond
    // these limits, whether last lies before first is not looked at here.
    if (arguments[1] < 0 || arguments[1] > html::HtmlPositionMap::kMaxLength || arguments[2] < -1 ||
        arguments[2] > html::HtmlPositionMap::kMaxLength) {
        return 0;
    }
    const html::HtmlMakeRange range{arguments[1], arguments[2]};
    return WithModel(arguments, [&](Model& model) -> ModuleWord { return body(model.make, range) ? 1 : 0; });
}

// The common end of the character setters: they fill in the kind and its value, and the range is
// added here. The run can be moved from, because the body runs at most once.
ModuleWord AddRun(std::span<const ModuleWord> arguments, html::HtmlMakeRun run) {
    return WithRange(arguments, [&](html::HtmlMakeState& make, html::HtmlMakeRange range) {
        run.range = range;
        make.AddRun(std::move(run));
        return true;
    });
}

// The record is read under the model's lock and need not be from the C heap; the caller keeps
// ownership of it.
ModuleWord SetParaStyle(std::span<const ModuleWord> arguments) {
    const auto* record = Out<const html::HtmlParaRecord>(arguments[3]);
    if (record == nullptr) return 0;
    return WithRange(arguments, [&](html::HtmlMakeState& make, html::HtmlMakeRange range) {
        make.AddParagraph(range, *record);
        return true;
    });
}

// The style is copied into the run before the lock is taken.
ModuleWord SetCharStyle(std::span<const ModuleWord> arguments) {
    const auto* style = Out<const html::HtmlCharStyle>(arguments[3]);
    if (style == nullptr) return 0;
    html::HtmlMakeRun run;
    run.kind = html::HtmlMakeState::kStyle;
    run.style = *style;
    return AddRun(arguments, std::move(run));
}

ModuleWord SetCharColor(std::span<const ModuleWord> arguments) {
    // The bounds are those of 0x00BBGGRR. The -1 that reading gives for no colour is refused; a
    // range without a colour is simply not set.
    if (arguments[3] < 0 || arguments[3] > 0xFFFFFF) return 0;
    html::HtmlMakeRun run;
    run.kind = html::HtmlMakeState::kColour;
    run.value = static_cast<int32_t>(arguments[3]);
    return AddRun(arguments, std::move(run));
}

ModuleWord SetCharSize(std::span<const ModuleWord> arguments) {
    // Takes the sizes 1 to 7 only; the 0 that GetCharSize gives for no size is refused.
    if (arguments[3] < 1 || arguments[3] > 7) return 0;
    html::HtmlMakeRun run;
    run.kind = html::HtmlMakeState::kSize;
    run.value = static_cast<int32_t>(arguments[3]);
    return AddRun(arguments, std::move(run));
}

ModuleWord SetCharFontFaceName(std::span<const ModuleWord> arguments) {
    html::HtmlMakeRun run;
    // An empty face is refused like an unreadable one, whereas SetHyperLink accepts an empty
    // address.
    if (!InText(arguments[3], run.text) || run.text.empty()) return 0;
    run.kind = html::HtmlMakeState::kFace;
    return AddRun(arguments, std::move(run));
}

ModuleWord SetHyperLink(std::span<const ModuleWord> arguments) {
    html::HtmlMakeRun run;
    if (!InText(arguments[3], run.text)) return 0;
    // The frame target is optional: a zero word leaves it empty, but one that is given and too
    // long makes the whole call fail.
    if (arguments[4] != 0 && !InText(arguments[4], run.target)) return 0;
    run.kind = html::HtmlMakeState::kLink;
    return AddRun(arguments, std::move(run));
}

// The range and the kind say everything; no value goes with them.
ModuleWord SetNonCharRange(std::span<const ModuleWord> arguments) {
    html::HtmlMakeRun run;
    run.kind = html::HtmlMakeState::kNonChar;
    return AddRun(arguments, std::move(run));
}

ModuleWord AddSolid(std::span<const ModuleWord> arguments) {
    const auto* record = Out<const html::HtmlSolidRecord>(arguments[3]);
    // The type is passed twice, as an argument and in the record's type word, and the two must
    // agree; this catches a record passed with the wrong type before any of its words is used.
    if (record == nullptr || arguments[1] < 0 || arguments[1] > html::HtmlPositionMap::kMaxLength ||
        record->words[html::solid_word::kType] != arguments[2]) {
        return 0;
    }
    return WithModel(arguments, [&](Model& model) -> ModuleWord { return model.make.AddSolid(arguments[1], *record) ? 1 : 0; });
}

// The last solid of the type at the position stands in a block of its own with that alignment.
ModuleWord IndependentSolid(std::span<const ModuleWord> arguments) {
    if (arguments[3] != html::kAlignLeft && arguments[3] != html::kAlignCentre && arguments[3] != html::kAlignRight) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        auto& solids = model.make.solids;
        // Goes from the back, so of two pictures at one position the one later in the list gets
        // the alignment, and the earlier keeps its own.
        for (auto solid = solids.rbegin(); solid != solids.rend(); ++solid) {
            if (solid->position != arguments[1] || solid->words.words[html::solid_word::kType] != arguments[2]) continue;
            solid->blockAlignment = static_cast<int32_t>(arguments[3]);
            return 1;
        }
        return 0;
    });
}

// A solid record of the C heap the export made: with flag 1 its texts go with it.
ModuleWord FreeSolidRecord(std::span<const ModuleWord> arguments) {
    // The first argument is the solid's type here, not a model handle, so no model and no lock are
    // involved. The record must agree with that type before anything is freed.
    auto* record = Out<html::HtmlSolidRecord>(arguments[1]);
    if (record == nullptr || record->words[html::solid_word::kType] != arguments[0]) return 0;
    const std::vector<int> words = html::SolidTextWords(static_cast<int32_t>(arguments[0]));
    // A single negative entry marks a type whose text words are not known; the record is then not
    // freed and stays with the caller.
    if (words.size() == 1 && words[0] < 0) return 0;
    if (arguments[2] == 1) {
        // Valid only for texts from the C heap. The text words GetSolid fills in point into a
        // tag-data datum and must not be freed this way. Null words do no harm.
        for (const int word : words) std::free(Out<char16_t>(record->words[word]));
    }
    std::free(record);
    return 1;
}

// The two member pointers choose the text and its flag, so title and keywords share this code. An
// empty text also sets the flag and so counts as given.
ModuleWord SetInfoText(std::span<const ModuleWord> arguments, std::u16string html::HtmlMakeState::*text,
                       bool html::HtmlMakeState::*present) {
    std::u16string value;
    if (!InText(arguments[1], value)) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        model.make.*text = std::move(value);
        model.make.*present = true;
        return 1;
    });
}
ModuleWord SetTitleText(std::span<const ModuleWord> arguments) {
    return SetInfoText(arguments, &html::HtmlMakeState::title, &html::HtmlMakeState::hasTitle);
}
ModuleWord SetKeyWords(std::span<const ModuleWord> arguments) {
    return SetInfoText(arguments, &html::HtmlMakeState::keywords, &html::HtmlMakeState::hasKeywords);
}

ModuleWord SetColour(std::span<const ModuleWord> arguments, int32_t html::HtmlMakeState::*colour) {
    // Unlike SetCharColor this accepts -1, the value the document uses for no colour.
    if (arguments[1] < -1 || arguments[1] > 0xFFFFFF) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        model.make.*colour = static_cast<int32_t>(arguments[1]);
        return 1;
    });
}
ModuleWord SetBackColor(std::span<const ModuleWord> arguments) { return SetColour(arguments, &html::HtmlMakeState::backColour); }
ModuleWord SetTextColor(std::span<const ModuleWord> arguments) { return SetColour(arguments, &html::HtmlMakeState::textColour); }

// There is no flag beside this text, so an empty address is stored like any other.
ModuleWord SetBackImage(std::span<const ModuleWord> arguments) {
    std::u16string url;
    if (!InText(arguments[1], url)) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        model.make.backImage = std::move(url);
        return 1;
    });
}

ModuleWord SetClickableMapData(std::span<const ModuleWord> arguments) {
    const auto* map = Out<const html::HtmlMapData>(arguments[2]);
    if (map == nullptr) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord { return model.make.SetMap(arguments[1], *map) ? 1 : 0; });
}

ModuleWord SetCharSet(std::span<const ModuleWord> arguments) {
    if (arguments[1] < 0 || arguments[1] > 4) return 0;
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        model.make.codeSet = static_cast<int32_t>(arguments[1]);
        return 1;
    });
}

// Takes no handle: what it resets lies outside the models, so it affects none of them in
// particular.
ModuleWord InitValueForMake(std::span<const ModuleWord>) {
    html::ResetMakeValues();
    return 1;
}

// HteMakeHTML (model, text, length, width, head, body attributes, body): the three blocks of the
// page; a page read into the model gives its title and keywords where the export gives none.
ModuleWord MakeHTML(std::span<const ModuleWord> arguments) {
    const auto* text = Out<const char16_t>(arguments[1]);
    html::HtmlDataBlock* blocks[3] = {Out<html::HtmlDataBlock>(arguments[4]), Out<html::HtmlDataBlock>(arguments[5]),
                                      Out<html::HtmlDataBlock>(arguments[6])};
    for (const auto* block : blocks) {
        if (block == nullptr) return 0;
    }
    // A null text is fine with length 0. The length is checked before the view is made, as a
    // negative one would turn into a huge size.
    if (arguments[2] < 0 || static_cast<uint64_t>(arguments[2]) > html::kMaxHtmlSourceUnits || (text == nullptr && arguments[2] != 0)) {
        return 0;
    }
    // The view does not copy, so the caller's text must stay in place until the call returns; it
    // needs no closing zero, as the length is given.
    const std::u16string_view body(text != nullptr ? text : u"", static_cast<size_t>(arguments[2]));
    return WithModel(arguments, [&](Model& model) -> ModuleWord {
        const auto& document = model.document;
        // A null pointer tells Make that the page read in had no such text, which differs from an
        // empty one. Both point into the document and hold under the lock. The width, the fourth
        // argument, is not read.
        return model.make.Make(body, document.hasTitle ? &document.title : nullptr,
                               document.hasKeywords ? &document.keywords : nullptr, *blocks[0], *blocks[1], *blocks[2])
                   ? 1
                   : 0;
    });
}

// Each row gives the name, the number of arguments and the function. The functions index their
// span without checking its size, so the number must cover the highest index read:
// HteGetHyperLinkData reads up to arguments[6] and needs 7. Rows must be paired with care, since
// HteFreeTagData frees a solid record while HteGlobalFreeTagUniqueDataALL releases a handle.
constexpr ModuleEntry kModelEntries[] = {
    {"HteInitialize", 0, &Initialize},
    {"HteTerminate", 1, &Terminate},
    {"HteSetupDocument", 5, &SetupDocument},
    {"HteGlobalFreeTagUniqueDataALL", 1, &FreeTagData},
    {"HteInsertText", 4, &InsertText},
    {"HteDeleteText", 3, &DeleteText},
    {"HteSetParaStyle", 4, &SetParaStyle},
    {"HteSetCharStyle", 4, &SetCharStyle},
    {"HteSetCharColor", 4, &SetCharColor},
    {"HteSetCharSize", 4, &SetCharSize},
    {"HteSetCharFontFaceName", 4, &SetCharFontFaceName},
    {"HteSetHyperLink", 5, &SetHyperLink},
    {"HteSetNonCharRange", 3, &SetNonCharRange},
    {"HteGetSolidCount", 2, &GetSolidCount},
    {"HteGetSolidStartDP", 3, &GetSolidStartDP},
    {"HteGetParaStyle", 3, &GetParaStyle},
    {"HteGetCharStyle", 3, &GetCharStyle},
    {"HteMakeHTML", 7, &MakeHTML},
    {"HteSetTitleText", 2, &SetTitleText},
    {"HteGetTitleText", 2, &GetTitleText},
    {"HteGetTableCount", 1, &GetTableCount},
    {"HteGetTableData", 5, &GetTableData},
    {"HteGetHTB", 4, &GetHTB},
    {"HteAddSolid", 4, &AddSolid},
    {"HteGetSolid", 5, &GetSolid},
    {"HteRemoveSolid", 3, &RemoveSolid},
    {"HteInsertRow", 3, &InsertRow},
    {"HteIsParaInnerTable", 2, &IsParaInnerTable},
    {"HteGetExtractCharAttr", 3, &GetExtractCharAttr},
    {"HteGetCharFontFaceName", 3, &GetCharFontFaceName},
    {"HteGetCharColor", 3, &GetCharColor},
    {"HteGetCharSize", 3, &GetCharSize},
    {"HteGetCharRunLast", 2, &GetCharRunLast},
    {"HteGetBackColor", 1, &GetBackColor},
    {"HteSetBackColor", 2, &SetBackColor},
    {"HteGetTextColor", 1, &GetTextColor},
    {"HteSetTextColor", 2, &SetTextColor},
    {"HteGetBackImage", 3, &GetBackImage},
    {"HteSetBackImage", 2, &SetBackImage},
    {"HteDoesHaveClickableMapData", 3, &DoesHaveClickableMapData},
    {"HteGetClickableMapData", 5, &GetClickableMapData},
    {"HteSetClickableMapData", 3, &SetClickableMapData},
    {"HteGetHyperLinkCount", 1, &GetHyperLinkCount},
    {"HteGetHyperLinkData", 7, &GetHyperLinkData},
    {"HteGetSolidHyperLinkData", 5, &GetSolidHyperLinkData},
    {"HteGetHtmlExpressPageWidth", 1, &GetHtmlExpressPageWidth},
    {"HteFreeTagData", 3, &FreeSolidRecord},
    {"HteGetKeyWords", 2, &GetKeyWords},
    {"HteSetKeyWords", 2, &SetKeyWords},
    {"HteIndependentSolid", 4, &IndependentSolid},
    {"HteSetCharSet", 2, &SetCharSet},
    {"HteInitValueForMake", 0, &InitValueForMake},
};

}  // namespace

// The entry array has static lifetime, so the table may go on pointing to it after this call.
bool EnsureHtmlModelLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kHtmlModelLibraryName, kModelEntries});
}

}  // namespace plat

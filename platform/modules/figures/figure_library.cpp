/*
 * Implements a library of drawing figures as a table of named entries over machine words. A caller
 * makes a thread, prepares a memory of four huge arrays with it, and takes an id, which keeps the
 * page numbers, scale, clip and drawing log for work on that memory. Entries reach this state
 * through WithThread or WithId, which run their work under one lock and leave its error in the
 * thread for GetError. A page is changed by copying out the whole page data, parsing it, editing
 * the copy and storing it back. A type-15 figure owns a separate huge array, so figures are copied
 * and freed together with it.
 */
#include "platform/modules/figures/figure_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <numbers>

#include "platform/modules/figures/drawing_file.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/modules/figures/figure_paint.h"
#include "platform/util/byte_order.h"
#include "platform/util/process_wide.h"

namespace plat {

namespace {

constexpr int64_t kQuarterTurn = 5760;  // 90 degrees in 1/64 degree
constexpr int64_t kFullTurn = 4 * kQuarterTurn;

// What an id remembers between calls. The defaults make ToDevice the identity: 100 percent of a
// unit of 1000 from origin 0 turns 250 into 250 * 100 * 1000 / (100 * 1000) = 250.
struct IdState {
    ModuleWord thread = 0;
    // A copy of the four handles, not a pointer to the caller's record.
    FigureMemory memory;
    int64_t sourcePage = 1;
    int64_t destinationPage = 1;
    int64_t unitX = 1000;
    int64_t unitY = 1000;
    int64_t originX = 0;
    int64_t originY = 0;
    int64_t scaleX = 100;
    int64_t scaleY = 100;
    ModuleWord plane = 0;
    ModuleWord background = 0;
    ModuleWord displayMode = 0;
    bool clipped = false;
    FigureRegion clip;
    FigureDrawLog log;
};

// Threads with their last error, and the ids over memories. One lock guards both; the huge
// arrays have their own.
struct LibraryState {
    // Not recursive: code run by WithThread or WithId must not call another entry, or it would
    // wait for itself.
    std::mutex mutex;
    std::map<ModuleWord, int32_t> threads;
    std::map<ModuleWord, IdState> ids;
    // Threads and ids draw on one counter, so a thread's handle does not equal an id's. It is
    // raised before use, which keeps 0 free as the failure result.
    ModuleWord lastHandle = 0;
};

LibraryState& State() {
    static plat::ProcessWide<LibraryState> state;
    return *state;
}

// Region arithmetic on machine words is done this wide, so that no sum or product of the
// callers' words overflows before it is held to 32 bits.
__extension__ using Wide = __int128;

int32_t Clamp32(Wide value) { return static_cast<int32_t>(std::clamp<Wide>(value, INT32_MIN, INT32_MAX)); }

// The memory a word points at, when its four arrays live.
const FigureMemory* AsMemory(ModuleWord word) {
    // The word must be null or point at a readable FigureMemory, since the handles are read
    // through it. The check holds only for this call, as the caller may free an array later.
    const auto* memory = reinterpret_cast<const FigureMemory*>(word);
    if (memory == nullptr) return nullptr;
    for (HugeArrayHandle array : memory->arrays) {
        if (!HugeArrayIsLive(array)) return nullptr;
    }
    return memory;
}

// The figure data a word points at; empty when it is not well formed. The caller of an entry
// hands at least a whole head.
std::span<uint8_t> AsFigure(ModuleWord word) {
    auto* head = reinterpret_cast<uint8_t*>(word);
    if (head == nullptr) return {};
    // The length comes from the figure's own head, so the caller's buffer must hold as many bytes
    // as the head states. The result is a view of that buffer: writing through it changes the
    // caller's figure.
    const size_t length = StatedFigureLength(head);
    if (length == 0) return {};
    std::span<uint8_t> data(head, length);
    return IsWellFormedFigure(data) ? data : std::span<uint8_t>{};
}

// Gives pages the caller may edit freely, since they are parsed from a copy. Type-15 figures in
// them still name the memory's own arrays, so freeing one of those affects the stored figure too.
bool LoadPages(const FigureMemory& memory, FigurePages& pages) {
    std::vector<uint8_t> bytes;
    return HugeArrayCopyOut(memory.arrays[0], bytes) && ParseDrawingData(bytes, pages);
}

bool StorePages(const FigureMemory& memory, const FigurePages& pages) {
    std::vector<uint8_t> bytes;
    return SerializeDrawingData(pages, bytes) && HugeArrayAssign(memory.arrays[0], bytes);
}

// A copy of figure data to keep in a memory: a type-15 figure gets its own copy of its array.
// kFigureOk or the error.
int32_t KeepableCopy(std::span<const uint8_t> data, FigureBytes& out) {
    try {
        out.assign(data.begin(), data.end());
    } catch (const std::bad_alloc&) {
        return kFigureNoMemory;
    }
    if (FigureType(out) != kFigureTypeWithArray) return kFigureOk;
    std::vector<uint8_t> content;
    // Up to SetFigureArrayHandle below, `out` still names the caller's array. After an error it
    // must therefore not be freed through `out`.
    const HugeArrayHandle source = FigureArrayHandle(out);
    if (!HugeArrayIsLive(source)) return kFigureBadData;
    if (!HugeArrayCopyOut(source, content)) return kFigureNoMemory;
    const HugeArrayHandle copy = HugeArrayCreateFrom(content);
    if (copy == 0) return kFigureNoMemory;
    SetFigureArrayHandle(out, copy);
    return kFigureOk;
}

// Runs `body` under the lock with the error slot of the thread; the entry's result, the error
// of a call on an unknown thread being kFigureBadHandle and result 0.
template <class Body>
ModuleWord WithThread(ModuleWord thread, Body body) {
    LibraryState& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.threads.find(thread);
    if (found == state.threads.end()) return 0;
    // Starts as kFigureOk, so an entry that succeeds also clears the error of the call before it.
    int32_t error = kFigureOk;
    const ModuleWord result = body(state, error);
    // The iterator is still valid because the bodies erase ids but no threads.
    found->second = error;
    return result;
}

// The same for an id, with its state.
template <class Body>
ModuleWord WithId(ModuleWord id, Body body) {
    LibraryState& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.ids.find(id);
    if (found == state.ids.end()) return 0;
    // The error goes to the thread that made the id, whichever thread word the entry was passed.
    const auto thread = state.threads.find(found->second.thread);
    if (thread == state.threads.end()) return 0;
    int32_t error = kFigureOk;
    const ModuleWord result = body(found->second, error);
    thread->second = error;
    return result;
}

// Runs `change` on the figures of a page of the id's memory and stores them back when it
// answers kFigureOk; 1 or 0 with the error.
template <class Change>
ModuleWord ChangePage(ModuleWord id, int64_t IdState::*page, bool grow, Change change) {
    return WithId(id, [&](IdState& ids, int32_t& error) -> ModuleWord {
        FigurePages pages;
        // The handles were copied when the id was made, and the caller may have freed the arrays
        // since, so they are checked again at each change.
        if (!AsMemory(reinterpret_cast<ModuleWord>(&ids.memory)) || !LoadPages(ids.memory, pages)) {
            error = kFigureBadHandle;
            return 0;
        }
        std::vector<FigureBytes>* figures = pages.Page(ids.*page, grow);
        if (figures == nullptr) {
            error = kFigureBadNumber;
            return 0;
        }
        // The change works on the parsed copy. When it answers an error, nothing is stored and the
        // page data keeps its old bytes.
        error = change(*figures);
        if (error == kFigureOk && !StorePages(ids.memory, pages)) error = kFigureNoMemory;
        return error == kFigureOk ? 1 : 0;
    });
}

// Figure numbers start at 0: a page of 3 figures takes 0 to 2. The sign is tested first, because a
// negative word would turn into a huge size_t.
bool NumberIn(ModuleWord number, size_t count) { return number >= 0 && static_cast<size_t>(number) < count; }

// ---- Threads, memories and ids ----

ModuleWord CreateThread(std::span<const ModuleWord>) {
    LibraryState& state = State();
    const std::lock_guard lock(state.mutex);
    try {
        const ModuleWord thread = ++state.lastHandle;
        state.threads.emplace(thread, kFigureOk);
        return thread;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

ModuleWord DeleteThread(std::span<const ModuleWord> a) {
    LibraryState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.threads.erase(a[0]) == 0) return 0;
    // The ids go with their thread, as WithId could no longer find a place for their errors. The
    // memories are not touched; their arrays stay the caller's.
    std::erase_if(state.ids, [&](const auto& id) { return id.second.thread == a[0]; });
    return 1;
}

ModuleWord InitMemory(std::span<const ModuleWord> a) {
    return WithThread(a[0], [&](LibraryState&, int32_t& error) -> ModuleWord {
        const FigureMemory* memory = AsMemory(a[1]);
        if (memory == nullptr || a[2] < 1 || a[2] > kFigureMaxPages) {
            error = kFigureBadHandle;
            return 0;
        }
        FigurePages old;
        // The arrays of earlier figures are freed before the page data that names them is
        // overwritten. When the content is not page data, there is nothing to free.
        if (LoadPages(*memory, old)) FreeFigureArrays(old);
        std::vector<uint8_t> settings;
        ByteAppender<ByteOrder::kBig> appender(settings);
        // The settings are two big-endian 32-bit values: the page count and a second one, 0 at
        // first, which SetCopyDisable sets.
        appender.Append(static_cast<uint32_t>(a[2]));
        appender.Append(uint32_t{0});
        if (!StorePages(*memory, FigurePages{}) || !HugeArrayAssign(memory->arrays[1], settings) ||
            !HugeArrayAssign(memory->arrays[2], {}) || !HugeArrayAssign(memory->arrays[3], {})) {
            error = kFigureNoMemory;
            return 0;
        }
        return 1;
    });
}

ModuleWord EraseMemory(std::span<const ModuleWord> a) {
    return WithThread(a[0], [&](LibraryState&, int32_t& error) -> ModuleWord {
        const FigureMemory* memory = AsMemory(a[1]);
        if (memory == nullptr) {
            error = kFigureBadHandle;
            return 0;
        }
        FigurePages pages;
        // This must come before the arrays are emptied, since the figures' handles are stored only
        // in the page data.
        if (LoadPages(*memory, pages)) FreeFigureArrays(pages);
        // The four arrays are emptied but stay live, so ids over this memory still pass AsMemory.
        for (HugeArrayHandle array : memory->arrays) static_cast<void>(HugeArrayAssign(array, {}));
        return 1;
    });
}

ModuleWord GetId(std::span<const ModuleWord> a) {
    return WithThread(a[0], [&](LibraryState& state, int32_t& error) -> ModuleWord {
        const FigureMemory* memory = AsMemory(a[1]);
        if (memory == nullptr) {
            error = kFigureBadHandle;
            return 0;
        }
        try {
            const ModuleWord id = ++state.lastHandle;
            IdState ids;
            ids.thread = a[0];
            // Copied by value: if the caller later changes its record, the id keeps the old
            // handles until ChangeId.
            ids.memory = *memory;
            state.ids.emplace(id, ids);
            return id;
        } catch (const std::bad_alloc&) {
            error = kFigureNoMemory;
            return 0;
        }
    });
}

ModuleWord ChangeId(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t& error) -> ModuleWord {
        const FigureMemory* memory = AsMemory(a[2]);
        // Only the thread that made the id may move it to another memory. The pages, scale, clip
        // and log of the id stay as they were.
        if (memory == nullptr || ids.thread != a[0]) {
            error = kFigureBadHandle;
            return 0;
        }
        ids.memory = *memory;
        return 1;
    });
}

ModuleWord DisposeId(std::span<const ModuleWord> a) {
    // Goes through WithThread rather than WithId, so that an unknown id can still be reported as
    // an error of the calling thread.
    return WithThread(a[0], [&](LibraryState& state, int32_t& error) -> ModuleWord {
        const auto found = state.ids.find(a[1]);
        if (found == state.ids.end() || found->second.thread != a[0]) {
            error = kFigureBadHandle;
            return 0;
        }
        state.ids.erase(found);
        return 1;
    });
}

// Setters of one id setting: (thread, id, value).
template <auto Member>
ModuleWord SetIdValue(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t&) -> ModuleWord {
        // Stored without a check. A page number that does not exist shows only when a later entry
        // looks the page up.
        ids.*Member = a[2];
        return 1;
    });
}

ModuleWord SetScaleUnit(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t&) -> ModuleWord {
        // A unit of 0 is accepted here; ToDevice answers 0 for it instead of dividing.
        ids.unitX = a[2];
        ids.unitY = a[3];
        return 1;
    });
}

// ---- Pages and figures ----

ModuleWord PageFigures(std::span<const ModuleWord> a) {
    return WithThread(a[0], [&](LibraryState&, int32_t& error) -> ModuleWord {
        const FigureMemory* memory = AsMemory(a[1]);
        FigurePages pages;
        if (memory == nullptr || !LoadPages(*memory, pages)) {
            error = kFigureBadHandle;
            return 0;
        }
        const std::vector<FigureBytes>* figures = pages.Page(a[2], false);
        // A page that is not there counts 0 figures without an error, unlike a memory that cannot
        // be read.
        return figures == nullptr ? 0 : static_cast<ModuleWord>(figures->size());
    });
}

ModuleWord TotalFigures(std::span<const ModuleWord> a) {
    return WithThread(a[0], [&](LibraryState&, int32_t& error) -> ModuleWord {
        const FigureMemory* memory = AsMemory(a[1]);
        FigurePages pages;
        if (memory == nullptr || !LoadPages(*memory, pages)) {
            error = kFigureBadHandle;
            return 0;
        }
        ModuleWord total = 0;
        for (const auto& figures : pages.pages) total += static_cast<ModuleWord>(figures.size());
        return total;
    });
}

// Reads one figure of a page of the id's memory; kFigureOk or the error.
int32_t ReadFigure(const IdState& ids, int64_t page, ModuleWord number, FigureBytes& out) {
    FigurePages pages;
    if (!AsMemory(reinterpret_cast<ModuleWord>(&ids.memory)) || !LoadPages(ids.memory, pages)) return kFigureBadHandle;
    std::vector<FigureBytes>* figures = pages.Page(page, false);
    if (figures == nullptr || !NumberIn(number, figures->size())) return kFigureBadNumber;
    // Moved out of the parsed copy, so the stored page is unchanged. A type-15 figure keeps the
    // handle of the memory's own array.
    out = std::move((*figures)[static_cast<size_t>(number)]);
    return kFigureOk;
}

ModuleWord GetFigure(std::span<const ModuleWord> a) {
    return WithId(a[0], [&](IdState& ids, int32_t& error) -> ModuleWord {
        FigureBytes figure;
        error = ReadFigure(ids, ids.sourcePage, a[1], figure);
        // Failures are -1 here, as the result is otherwise the number of bytes copied.
        if (error != kFigureOk) return -1;
        auto* buffer = reinterpret_cast<uint8_t*>(a[2]);
        if (buffer == nullptr || a[3] < 0) {
            error = kFigureBadHandle;
            return -1;
        }
        const size_t capacity = static_cast<size_t>(a[3]);
        size_t length = figure.size();
        // With the head flag the copy is cut to the buffer, so a small one gets fewer bytes and no
        // error. Without it the figure is copied whole or not at all: 60 bytes into a buffer of 50
        // give kFigureBufferTooSmall.
        if ((a[4] & kFigureReadHead) != 0) {
            length = std::min({length, kFigureHeadSize, capacity});
        } else if (capacity < length) {
            error = kFigureBufferTooSmall;
            return -1;
        }
        std::memcpy(buffer, figure.data(), length);
        return static_cast<ModuleWord>(length);
    });
}

ModuleWord DataSize(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t& error) -> ModuleWord {
        FigureBytes figure;
        error = ReadFigure(ids, a[2], a[3], figure);
        if (error != kFigureOk) return 0;
        // The content of a type-15 figure's array is not counted, as it lies outside the figure's
        // bytes.
        return static_cast<ModuleWord>((a[4] & kFigureReadHead) != 0 ? kFigureHeadSize : figure.size());
    });
}

ModuleWord InquireIndex(std::span<const ModuleWord> a) {
    return WithId(a[0], [&](IdState& ids, int32_t& error) -> ModuleWord {
        FigureBytes figure;
        error = ReadFigure(ids, ids.sourcePage, a[1], figure);
        auto* record = reinterpret_cast<FigureIndexRecord*>(a[2]);
        if (error == kFigureOk && record == nullptr) error = kFigureBadHandle;
        if (error != kFigureOk) return 0;
        const FigureRegion region = ReadFigureRegion(figure);
        const uint16_t type = FigureType(figure);
        const uint32_t size = static_cast<uint32_t>(figure.size());
        // The record holds the type in bytes 0 and 1, the size in bytes 2 to 5 and the box from
        // byte 6, in the order left, right, top, bottom and in the machine's byte order.
        // ReadIndexRecordRegion relies on that order. Bytes are copied because the fields are not
        // aligned.
        const int32_t box[4] = {region.left, region.right, region.top, region.bottom};
        std::memcpy(record->data(), &type, sizeof type);
        std::memcpy(record->data() + 2, &size, sizeof size);
        std::memcpy(record->data() + 6, box, sizeof box);
        return 1;
    });
}

// Puts figure data at a place of the destination page: `number` -1 appends.
ModuleWord PlaceFigure(ModuleWord id, ModuleWord number, ModuleWord data, bool replace) {
    const std::span<const uint8_t> figure = AsFigure(data);
    return ChangePage(id, &IdState::destinationPage, true, [&](std::vector<FigureBytes>& figures) -> int32_t {
        // Malformed data is refused only inside the change, because an error is recorded for the
        // thread only from there.
        if (figure.empty()) return kFigureBadData;
        // On a page of 3 figures, -1 becomes place 3; an insert takes 0 to 3 and a replacement 0
        // to 2. A number below -1 gives a meaningless place here, but the next line refuses it
        // before it is used.
        const size_t at = number == -1 ? figures.size() : static_cast<size_t>(number);
        if (number < -1 || (replace ? !NumberIn(number, figures.size()) : at > figures.size())) return kFigureBadNumber;
        if (!replace && figures.size() >= kFigureMaxPerPage) return kFigureMemoryFull;
        FigureBytes kept;
        // The copy is made before the old figure is freed. A failed copy so leaves the old figure
        // alone, and data read with GetFigure, which names the very array about to be freed, can
        // be written back over its own figure.
        const int32_t error = KeepableCopy(figure, kept);
        if (error != kFigureOk) return error;
        try {
            if (replace) {
                FreeFigureArray(figures[at]);
                figures[at] = std::move(kept);
            } else {
                figures.insert(figures.begin() + static_cast<ptrdiff_t>(at), std::move(kept));
            }
        } catch (const std::bad_alloc&) {
            // No page names the new copy of the array at this point, so it has to be freed here.
            FreeFigureArray(kept);
            return kFigureNoMemory;
        }
        return kFigureOk;
    });
}

ModuleWord PutFigure(std::span<const ModuleWord> a) { return PlaceFigure(a[0], -1, a[1], false); }
ModuleWord InsertFigure(std::span<const ModuleWord> a) { return PlaceFigure(a[0], a[1], a[2], false); }
ModuleWord OverwriteFigure(std::span<const ModuleWord> a) { return PlaceFigure(a[0], a[1], a[2], true); }

ModuleWord CutFigure(std::span<const ModuleWord> a) {
    return ChangePage(a[0], &IdState::destinationPage, false, [&](std::vector<FigureBytes>& figures) -> int32_t {
        if (!NumberIn(a[1], figures.size())) return kFigureBadNumber;
        // The array goes first, while the figure still holds its handle. After the erase the later
        // figures move down by one: cutting figure 1 makes the old figure 2 the new figure 1.
        FreeFigureArray(figures[static_cast<size_t>(a[1])]);
        figures.erase(figures.begin() + a[1]);
        return kFigureOk;
    });
}

ModuleWord SetMarks(std::span<const ModuleWord> a) {
    return ChangePage(a[0], &IdState::destinationPage, false, [&](std::vector<FigureBytes>& figures) -> int32_t {
        // The range is checked whole before the first mark changes. On a page of 5 figures, a
        // start of 3 allows a count of up to 2. Subtracting the start, instead of adding the count
        // to it, cannot overflow; a count of 0 changes nothing.
        if (!NumberIn(a[1], figures.size()) || a[2] < 0 || a[2] > static_cast<ModuleWord>(figures.size()) - a[1]) {
            return kFigureBadNumber;
        }
        for (ModuleWord i = a[1]; i < a[1] + a[2]; ++i) {
            FigureBytes& figure = figures[static_cast<size_t>(i)];
            // The mark is one bit of the big-endian flags in the first two bytes; the other bits
            // are kept.
            uint16_t flags = LoadBig<uint16_t>(figure.data());
            flags = a[3] != 0 ? static_cast<uint16_t>(flags | kFigureMarkBit) : static_cast<uint16_t>(flags & ~kFigureMarkBit);
            StoreBig<uint16_t>(figure.data(), flags);
        }
        return kFigureOk;
    });
}

ModuleWord SetCopyDisable(std::span<const ModuleWord> a) {
    return WithThread(a[0], [&](LibraryState&, int32_t& error) -> ModuleWord {
        const FigureMemory* memory = AsMemory(a[1]);
        uint32_t pages = 0;
        if (memory == nullptr || !HugeArrayRead(memory->arrays[1], 0, &pages, sizeof pages)) {
            error = kFigureBadHandle;
            return 0;
        }
        std::vector<uint8_t> settings(8);
        // The page count is read and written back as raw bytes, so it keeps its big-endian form
        // without being converted. Only the second value changes: a[3] when a[2] is not 0,
        // otherwise 0.
        std::memcpy(settings.data(), &pages, sizeof pages);
        StoreBig<uint32_t>(settings.data() + 4, a[2] != 0 ? static_cast<uint32_t>(a[3]) : 0);
        if (!HugeArrayAssign(memory->arrays[1], settings)) error = kFigureNoMemory;
        return error == kFigureOk ? 1 : 0;
    });
}

// ---- Figure data ----

// Runs `change` on the region of the figure data at a[1] for an entry (thread, data, ...).
template <class Change>
ModuleWord ChangeRegion(std::span<const ModuleWord> a, Change change) {
    return WithThread(a[0], [&](LibraryState&, int32_t& error) -> ModuleWord {
        // This is the caller's figure data, not a figure stored in a memory. To change a stored
        // figure the caller reads it, changes it and overwrites it.
        const std::span<uint8_t> figure = AsFigure(a[1]);
        if (figure.empty()) {
            error = kFigureBadData;
            return 0;
        }
        FigureRegion region = ReadFigureRegion(figure);
        error = change(region);
        // The region is written back only after success, so a refused change leaves the data as it
        // was.
        if (error != kFigureOk) return 0;
        WriteFigureRegion(figure, region);
        return 1;
    });
}

ModuleWord CalcRegion(std::span<const ModuleWord> a) {
    auto* out = reinterpret_cast<int32_t*>(a[2]);
    return ChangeRegion(a, [&](FigureRegion& region) -> int32_t {
        if (out == nullptr) return kFigureBadHandle;
        // The order here is left, top, right, bottom, unlike the box of an index record.
        const int32_t values[4] = {region.left, region.top, region.right, region.bottom};
        std::memcpy(out, values, sizeof values);
        return kFigureOk;
    });
}

ModuleWord MoveRegion(std::span<const ModuleWord> a) {
    return ChangeRegion(a, [&](FigureRegion& region) -> int32_t {
        // Each edge is clamped by itself, so a figure pushed past the range loses its size: edges
        // 2147483000 and 2147483600 moved by 1000 both end at 2147483647.
        region = {Clamp32(Wide{region.left} + a[2]), Clamp32(Wide{region.top} + a[3]), Clamp32(Wide{region.right} + a[2]),
                  Clamp32(Wide{region.bottom} + a[3])};
        return kFigureOk;
    });
}

FigureRegion Normalised(Wide x1, Wide y1, Wide x2, Wide y2) {
    return {Clamp32(std::min(x1, x2)), Clamp32(std::min(y1, y2)), Clamp32(std::max(x1, x2)), Clamp32(std::max(y1, y2))};
}

ModuleWord ExpandRegion(std::span<const ModuleWord> a) {
    return ChangeRegion(a, [&](FigureRegion& region) -> int32_t {
        // Scales a distance from a fixed point: 300 about 100 at 150 percent gives 100 + 200 * 150
        // / 100 = 400. A negative percentage mirrors, so edges 10 and 30 about 0 at -100 become
        // -10 and -30, and Normalised puts them in order again.
        const auto scale = [](Wide value, Wide about, Wide percent) { return about + (value - about) * percent / 100; };
        region = Normalised(scale(region.left, a[2], a[4]), scale(region.top, a[3], a[5]), scale(region.right, a[2], a[4]),
                            scale(region.bottom, a[3], a[5]));
        return kFigureOk;
    });
}

ModuleWord RotateRegion(std::span<const ModuleWord> a) {
    return ChangeRegion(a, [&](FigureRegion& region) -> int32_t {
        // Only quarter turns keep the sides of a region parallel to the axes, so other angles are
        // refused.
        if (a[2] % kQuarterTurn != 0) return kFigureBadData;
        // Adding a full turn makes negative angles positive: -5760 becomes 17280, which is 3
        // quarter turns.
        const int64_t turns = ((a[2] % kFullTurn) + kFullTurn) % kFullTurn / kQuarterTurn;
        const Wide x = a[3];
        const Wide y = a[4];
        // A quarter turn as the y axis points down: (px, py) goes to (x - (py - y), y + (px - x)).
        const auto turn = [&](Wide px, Wide py) -> std::pair<Wide, Wide> {
            // The pair is computed in full from the old px and py before either is assigned;
            // assigning one at a time would use a coordinate already turned.
            for (int64_t i = 0; i < turns; ++i) std::tie(px, py) = std::pair{x - (py - y), y + (px - x)};
            return {px, py};
        };
        const auto [x1, y1] = turn(region.left, region.top);
        const auto [x2, y2] = turn(region.right, region.bottom);
        // A turn can swap which corner is left or top. From (0, 0) and (20, 10), one turn about
        // (0, 0) gives (0, 0) and (-10, 20), so the region is left -10, top 0, right 0, bottom 20.
        region = Normalised(x1, y1, x2, y2);
        return kFigureOk;
    });
}

ModuleWord EllipsePoint(std::span<const ModuleWord> a) {
    return WithThread(a[0], [&](LibraryState&, int32_t& error) -> ModuleWord {
        const auto* arc = reinterpret_cast<const FigureEllipseArc*>(a[1]);
        auto* point = reinterpret_cast<int32_t*>(a[3]);
        if (arc == nullptr || point == nullptr) {
            error = kFigureBadHandle;
            return 0;
        }
        const double degree = std::numbers::pi / 180.0 / 64.0;
        // The angle scales the two radii separately, so with unequal radii it is the ellipse's
        // parameter and not the direction seen from the centre.
        const double angle = static_cast<double>(a[2]) * degree;
        const double rotation = static_cast<double>(arc->rotation) * degree;
        const double ex = arc->radiusX * std::cos(angle);
        // The sign is turned because y points down, so a positive angle runs counterclockwise.
        // With centre (100, 100), radii 50 and 30, no rotation and angle 5760, the point is (100,
        // 70).
        const double ey = -arc->radiusY * std::sin(angle);
        const double px = arc->centreX + ex * std::cos(rotation) + ey * std::sin(rotation);
        const double py = arc->centreY - ex * std::sin(rotation) + ey * std::cos(rotation);
        point[0] = Clamp32(std::llround(px));
        point[1] = Clamp32(std::llround(py));
        return 1;
    });
}

// ---- Display ----

// Library units to device units, the scale (percent) held to 32 bits.
Wide ToDevice(int64_t value, int64_t origin, int64_t scale, int64_t unit) {
    // Holding the percentage to 32 bits keeps the product below within 128 bits, even for the
    // largest value and origin.
    const Wide percent = std::clamp<int64_t>(scale, INT32_MIN, INT32_MAX);
    // For example, 500 with origin 100, scale 200 and unit 1000 gives 400 * 200 * 1000 / (100 *
    // 1000) = 800. The division drops the fraction towards zero.
    return unit == 0 ? 0 : (Wide{value} - origin) * percent * 1000 / (Wide{100} * unit);
}

ModuleWord SetViewport(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t&) -> ModuleWord {
        // The viewport also sets the source page, so GetFigure and InquireIndex read from this
        // page afterwards.
        ids.sourcePage = a[2];
        ids.originX = a[3];
        ids.originY = a[4];
        ids.scaleX = a[5];
        ids.scaleY = a[6];
        return 1;
    });
}

ModuleWord DeviceX(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t&) -> ModuleWord {
        return Clamp32(ToDevice(a[2], ids.originX, ids.scaleX, ids.unitX));
    });
}

ModuleWord DeviceY(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t&) -> ModuleWord {
        return Clamp32(ToDevice(a[2], ids.originY, ids.scaleY, ids.unitY));
    });
}

ModuleWord SetClip(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t&) -> ModuleWord {
        ids.clipped = true;
        // The corners may come in either order. They are in library units, since Draw compares
        // them with the figure's region before converting it.
        ids.clip = Normalised(a[2], a[3], a[4], a[5]);
        return 1;
    });
}

ModuleWord ResetClip(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t&) -> ModuleWord {
        ids.clipped = false;
        return 1;
    });
}

ModuleWord ChangeDevice(std::span<const ModuleWord> a) {
    return WithId(a[0], [&](IdState& ids, int32_t&) -> ModuleWord {
        // The word is 0 or a pointer to a gfx::Device, which Draw follows. The device must
        // therefore live until another is set or the id is no longer drawn with; with 0, drawing
        // is only logged.
        ids.log.device = a[1];
        return 1;
    });
}

ModuleWord Draw(std::span<const ModuleWord> a) {
    return WithId(a[1], [&](IdState& ids, int32_t& error) -> ModuleWord {
        const std::span<const uint8_t> figure = AsFigure(a[2]);
        if (figure.empty()) {
            error = kFigureBadData;
            return 0;
        }
        const FigureRegion region = ReadFigureRegion(figure);
        // The comparisons are strict, so a figure that only touches the clip is drawn: left 100
        // against a clip right of 100 is inside. The test accepts or skips whole figures and cuts
        // nothing.
        const bool outside = ids.clipped && (region.right < ids.clip.left || region.left > ids.clip.right ||
                                             region.bottom < ids.clip.top || region.top > ids.clip.bottom);
        // A figure outside the clip is a success, but neither its region nor the count enters the
        // log.
        if (outside) return 1;
        ids.log.lastRegion = {Clamp32(ToDevice(region.left, ids.originX, ids.scaleX, ids.unitX)),
                              Clamp32(ToDevice(region.top, ids.originY, ids.scaleY, ids.unitY)),
                              Clamp32(ToDevice(region.right, ids.originX, ids.scaleX, ids.unitX)),
                              Clamp32(ToDevice(region.bottom, ids.originY, ids.scaleY, ids.unitY))};
        ++ids.log.figuresDrawn;
        if (ids.log.device == 0) return 1;
        // A failed paint is only counted in the log, and the entry still answers 1. The library
        // lock is held here, so nothing reached from the painting may call an entry.
        if (!PaintFigure(*reinterpret_cast<gfx::Device*>(ids.log.device), figure)) ++ids.log.paintsFailed;
        return 1;
    });
}

ModuleWord GetError(std::span<const ModuleWord> a) {
    // Takes the lock itself, because WithThread would overwrite the error with kFigureOk. Reading
    // the error does not clear it.
    LibraryState& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.threads.find(a[0]);
    return found == state.threads.end() ? kFigureBadHandle : found->second;
}

// The numbers are argument counts and must cover the highest index a function reads, as the
// functions do not check. Some counts include arguments that are not read, such as the fourth of
// VOV_initHWMM. The id is not in the same place everywhere: VOV_putFig has it first,
// VOV_setDestination after the thread.
constexpr ModuleEntry kFigureEntries[] = {
    {"VOV_createThread", 0, &CreateThread},
    {"VOV_deleteThread", 1, &DeleteThread},
    {"VOV_initHWMM", 4, &InitMemory},
    {"VOV_eraseHWMM", 2, &EraseMemory},
    {"VOV_setDestination", 3, &SetIdValue<&IdState::destinationPage>},
    {"VOV_putFig", 2, &PutFigure},
    {"VOV_insertFig", 3, &InsertFigure},
    {"VOV_overwriteFig", 3, &OverwriteFigure},
    {"VOV_cutFig", 2, &CutFigure},
    {"VOV_inquireTotalNumber", 2, &TotalFigures},
    {"VOV_inquirePageNumber", 3, &PageFigures},
    {"VOV_setSource", 3, &SetIdValue<&IdState::sourcePage>},
    {"VOV_getFig", 5, &GetFigure},
    {"VOV_inquireIndex", 3, &InquireIndex},
    {"VOV_getID", 2, &GetId},
    {"VOV_changeID", 3, &ChangeId},
    {"VOV_setViewport", 7, &SetViewport},
    {"VOV_setPlane", 3, &SetIdValue<&IdState::plane>},
    {"VOV_setBackground", 3, &SetIdValue<&IdState::background>},
    {"VOV_setDispMode", 3, &SetIdValue<&IdState::displayMode>},
    {"VOV_disposeID", 2, &DisposeId},
    {"VOV_draw", 3, &Draw},
    {"VOV_changeRIR_DH", 2, &ChangeDevice},
    {"VOV_setCopyDisable", 5, &SetCopyDisable},
    {"VOV_calcFigRegion", 4, &CalcRegion},
    {"VOV_calcEllipPoint", 4, &EllipsePoint},
    {"VOV_inquireDataSize", 6, &DataSize},
    {"VOV_moveFigPara", 4, &MoveRegion},
    {"VOV_expandFig", 6, &ExpandRegion},
    {"VOV_rotateFig", 6, &RotateRegion},
    {"VOV_setClipRegion", 6, &SetClip},
    {"VOV_resetClipRegion", 2, &ResetClip},
    {"VOV_convDeviceX", 3, &DeviceX},
    {"VOV_convDeviceY", 3, &DeviceY},
    {"VOV_getError", 1, &GetError},
    {"VOV_setMarkFigs", 4, &SetMarks},
    {"VOV_setScaleUnit", 4, &SetScaleUnit},
};

}  // namespace

FigureRegion ReadIndexRecordRegion(const FigureIndexRecord& record) {
    int32_t box[4];
    std::memcpy(box, record.data() + 6, sizeof box);
    // Reorders the record's left, right, top, bottom into the region's left, top, right, bottom.
    return {box[0], box[2], box[1], box[3]};
}

bool GetFigureDrawLog(ModuleWord id, FigureDrawLog& out) {
    LibraryState& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.ids.find(id);
    if (found == state.ids.end()) return false;
    // Copied under the lock, so the log is not seen half updated. An unknown id leaves `out` as it
    // was, and no thread's error changes.
    out = found->second.log;
    return true;
}

std::span<const ModuleEntry> FigureLibraryEntries() { return kFigureEntries; }

bool EnsureFigureLibrariesRegistered(ModuleTable& table) {
    bool ready = true;
    for (const ModuleDefinition& module : {ModuleDefinition{kFigureLibraryName, FigureLibraryEntries()},
                                           ModuleDefinition{kDrawingFileLibraryName, DrawingFileEntries()}}) {
        // The registration stands before `&& ready`, so the second library is still registered
        // when the first one fails.
        ready = table.EnsureRegistered(module) && ready;
    }
    return ready;
}

}  // namespace plat

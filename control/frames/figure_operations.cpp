// The figure manager's registration and measurement of figures and the operations that change
// them, with their undo records.
#include <algorithm>
#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/frames/figure_manager.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr size_t kFigureHeadBufferSize = 6500;
constexpr int32_t kFigureReadWhole = 15;
constexpr int64_t kFigureLibraryOrigin = 16384;
// Angles count 64 to the degree: 90 * 64 = 5760 and 270 * 64 = 17280.
constexpr int32_t kFigureQuarterTurn = 5760;
constexpr int32_t kFigureThreeQuarterTurn = 17280;

// Saturates at the 32-bit limits, so that an extreme coordinate does not wrap round to the
// opposite sign.
int32_t ClampToFigureRange(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Library -16384 is document 0, and -16344 gives 40 * 5 / 2 = 100. Halves are cut off, so a round
// trip can lose a unit: -16383 gives 2, which converts back to -16384.
int32_t ToDocumentPosition(int32_t library) { return ClampToFigureRange((int64_t{library} + kFigureLibraryOrigin) * 5 / 2); }

// Both edges belong to the figure, hence the added 1: from 10 to 19 is 10 library units, or 25
// document units. A negative extent is made positive before scaling.
int32_t ToDocumentSize(int32_t from, int32_t to) {
    const int64_t extent = int64_t{to} + 1 - from;
    return ClampToFigureRange((extent < 0 ? -extent : extent) * 5 / 2);
}

// For distances, so no origin is added. The division drops the remainder: 250 gives 100, while 1
// or 2 gives 0.
int32_t ToLibrarySize(int64_t document) { return ClampToFigureRange(document * 2 / 5); }

// Self-contained figure data (a type-15 figure with its further content after its 42 bytes)
// is well formed.
bool IsSelfContainedFigure(std::span<const uint8_t> data) {
    if (plat::FigureType(data) != plat::kFigureTypeWithArray) return plat::IsWellFormedFigure(data);
    // The length is tested first, because taking the leading part of a shorter span would be
    // undefined.
    return data.size() >= plat::kFigureWithArraySize && plat::IsWellFormedFigure(data.first(plat::kFigureWithArraySize));
}

}  // namespace

// ---- Library data ----

bool CFigureManager::ReadKeptData(const FigureDestination& where, int32_t number, std::vector<uint8_t>& out) {
    // Gathers a figure into one self-contained buffer: the library's bytes and, for a figure with
    // an array, the array's content behind them. A 42-byte figure with 100 bytes of content comes
    // out as 142 bytes, which PutKeptData splits again at the same place.
    CFigureMemory* memory = MemoryOf(where);
    if (memory == nullptr) {
        lastError_ = kErrorOther;
        return false;
    }
    // From here on every path runs through the TargetCurrent at the end, including the caught
    // allocation failures, so the caller finds the library on the current destination again.
    Target(*memory, where.page);
    bool read = false;
    const plat::ModuleWord size = rtlib::VOV_inquireDataSize(thread_, libraryId_, where.page, number, kFigureReadWhole, 0);
    if (!LibraryFailed(size)) {
        try {
            out.assign(static_cast<size_t>(size), 0);
            read = !LibraryFailed(rtlib::VOV_getFig(libraryId_, number, out.data(), size, kFigureReadWhole));
            if (read && plat::FigureType(out) == plat::kFigureTypeWithArray) {
                std::vector<uint8_t> content;
                // The handle inside the data is only good for reaching the array now; the content
                // is copied out so that the buffer stays usable after the figure has been cut.
                read = plat::HugeArrayCopyOut(plat::FigureArrayHandle(out), content);
                if (!read) lastError_ = kErrorNoMemory;
                out.insert(out.end(), content.begin(), content.end());
            }
        } catch (const std::bad_alloc&) {
            lastError_ = kErrorNoMemory;
            read = false;
        }
    }
    TargetCurrent();
    return read;
}

// Writes to whatever memory and page the library is targeted at, so callers call Target before it
// and TargetCurrent after it. The number has no effect for kAppend. Returns 1 on success; the
// entry table is left to the caller.
int32_t CFigureManager::PutKeptData(FigurePut put, int32_t number, std::span<const uint8_t> data, bool marked) {
    if (!IsSelfContainedFigure(data)) return FailWith(kErrorOther);
    const bool withArray = plat::FigureType(data) == plat::kFigureTypeWithArray;
    std::vector<uint8_t> given;
    plat::HugeArrayHandle array = 0;
    try {
        // A working copy, because the mark bit and the array handle are patched below while the
        // caller may use the same data again, as Relocate does when an insertion fails.
        given.assign(data.begin(), withArray ? data.begin() + plat::kFigureWithArraySize : data.end());
    } catch (const std::bad_alloc&) {
        return FailWith(kErrorNoMemory);
    }
    uint16_t flags = plat::LoadBig<uint16_t>(given.data());
    // The mark argument decides, whatever bit the data carries, so that the stored figure agrees
    // with its entry.
    flags = marked ? static_cast<uint16_t>(flags | plat::kFigureMarkBit) : static_cast<uint16_t>(flags & ~plat::kFigureMarkBit);
    plat::StoreBig<uint16_t>(given.data(), flags);
    if (withArray) {
        array = plat::HugeArrayCreateFrom(data.subspan(plat::kFigureWithArraySize));
        if (array == 0) return FailWith(kErrorNoMemory);
        // The handle in the data dates from when the figure was read, so it is replaced by that of
        // the array just built from the appended content.
        plat::SetFigureArrayHandle(given, array);
        plat::StoreBig<uint16_t>(given.data() + plat::kFigureArrayWordOffset, 0);
    }
    plat::ModuleWord result = 0;
    switch (put) {
        case FigurePut::kInsert:
            result = rtlib::VOV_insertFig(libraryId_, number, given.data());
            break;
        case FigurePut::kOverwrite:
            result = rtlib::VOV_overwriteFig(libraryId_, number, given.data());
            break;
        case FigurePut::kAppend:
            result = rtlib::VOV_putFig(libraryId_, given.data());
            break;
    }
    // The library keeps its own copy of the further content.
    if (array != 0) static_cast<void>(plat::HugeArrayFree(array));
    return LibraryFailed(result) ? 0 : 1;
}

// The library must already be targeted at the figure's page. The entry's rectangle is written
// last, so a failure leaves it unchanged.
bool CFigureManager::MeasureFigure(int32_t number, CFigureEntry& entry) {
    std::vector<uint8_t> head;
    try {
        head.assign(kFigureHeadBufferSize, 0);
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return false;
    }
    const plat::ModuleWord read = rtlib::VOV_getFig(libraryId_, number, head.data(), kFigureHeadBufferSize, plat::kFigureReadHead);
    if (LibraryFailed(read)) return false;
    plat::FigureRegion region;
    // An indexed figure has its region taken from its index record; for other types the library
    // calculates it from the head that was read.
    if ((head[2] & plat::kFigureTypeMask) == plat::kFigureTypeIndexed) {
        plat::FigureIndexRecord record{};
        if (LibraryFailed(rtlib::VOV_inquireIndex(libraryId_, number, &record))) return false;
        region = plat::ReadIndexRecordRegion(record);
    } else {
        int32_t box[4] = {};
        if (LibraryFailed(rtlib::VOV_calcFigRegion(thread_, head.data(), box, 0))) return false;
        region = {box[0], box[1], box[2], box[3]};
    }
    RectFromRegion(region, entry);
    return true;
}

// The far edges are inclusive: left -16344 and right -16305 give a document left of 100 and a
// width of 40 * 5 / 2 = 100.
void CFigureManager::RectFromRegion(const plat::FigureRegion& region, CFigureEntry& entry) {
    entry.left = ToDocumentPosition(region.left);
    entry.top = ToDocumentPosition(region.top);
    entry.width = ToDocumentSize(region.left, region.right);
    entry.height = ToDocumentSize(region.top, region.bottom);
}

// ---- Registration and measurement ----

int32_t CFigureManager::RegisterAt(int32_t number, bool readMark) {
    // Records a figure that already lies on the current page and returns the index of its entry,
    // which is not the figure's number. Without readMark the entry keeps its default mark.
    if (!UseDestination(current_)) return -1;
    CFigureEntry entry;
    entry.destination = current_;
    entry.number = number;
    entry.inUse = 1;
    if (!MeasureFigure(number, entry)) return -1;
    if (readMark) {
        uint8_t word[4] = {};
        if (LibraryFailed(rtlib::VOV_getFig(libraryId_, number, word, sizeof word, plat::kFigureReadHead))) return -1;
        entry.mark = (plat::LoadBig<uint16_t>(word) & plat::kFigureMarkBit) != 0 ? 1 : 0;
    }
    // The slot is taken after measuring and reading the mark have succeeded, so those failures
    // leave no half-filled entry in the table.
    const int32_t index = AllocFigureEntry();
    if (index == -1) return -1;
    *entries_[static_cast<size_t>(index)] = entry;
    ++figureCount_;
    figuresOnPage_ = CountOnPage(*currentMemory_, current_.page);
    return index;
}

int32_t CFigureManager::RegisterLastFigure() {
    if (!UseDestination(current_)) return -1;
    // Relies on figuresOnPage_ being up to date, which the operations ensure through
    // SyncFiguresOnPage. With a count of 5 the last figure is number 4.
    const int32_t count = figuresOnPage_;
    if (count <= 0) {
        lastError_ = kErrorBadFigure;
        return -1;
    }
    return RegisterAt(count - 1, false);
}

int32_t CFigureManager::RegisterFigure(int32_t number) { return RegisterAt(number, true); }

int32_t CFigureManager::GetFigureRect(int32_t number, FrameRect& out, int32_t& index) {
    // Finds the entry by figure number, measures the figure again so that the entry holds fresh
    // values, and takes the bounds from it. The index is set to -1 when no entry has that number.
    index = FindFigureByNumber(number);
    if (index == -1 || !UseDestination(current_)) {
        // A missing entry is reported as a bad figure; if the destination could not be used, the
        // error already recorded is kept.
        lastError_ = index == -1 ? kErrorBadFigure : lastError_;
        return -1;
    }
    CFigureEntry& entry = *entries_[static_cast<size_t>(index)];
    if (!MeasureFigure(number, entry)) return -1;
    static_cast<void>(GetFigureBounds(index, out));
    return index;
}

// Cuts a figure by its place in the library and returns the number cut, or -1. A -1 for kind, id
// or page selects the current destination, and a number of -1 the last figure. The entry table is
// not touched: RemoveFigure is the call that also frees the entry and renumbers the others.
int32_t CFigureManager::DeleteFigure(int32_t number, int32_t kind, int32_t id, int32_t page) {
    const bool current = kind == -1 || id == -1 || page == -1;
    CFigureMemory selected;
    if (!current && SelectMemory(selected, kind, id) == 0) return -1;
    CFigureMemory* memory = current ? currentMemory_ : &selected;
    if (memory == nullptr || !memory->IsValid()) {
        lastError_ = kErrorOther;
        return -1;
    }
    const int32_t onPage = current ? current_.page : page;
    Target(*memory, onPage);
    if (number == -1) number = CountOnPage(*memory, onPage) - 1;
    const bool cut = !LibraryFailed(rtlib::VOV_cutFig(libraryId_, number));
    TargetCurrent();
    if (!cut) return -1;
    // figuresOnPage_ describes the current page, so a cut made through an explicit destination
    // does not recount it.
    if (current) figuresOnPage_ = CountOnPage(*currentMemory_, current_.page);
    return number;
}

int32_t CFigureManager::ReadFigureData(const FigureDataRequest& request) {
    FigureDestination where = current_;
    int32_t number = request.number;
    // An index takes precedence and supplies both place and number; without one, request.number
    // counts on the current destination.
    if (request.index != -1) {
        const CFigureEntry* entry = GetEntryInUse(request.index);
        if (entry == nullptr) return 0;
        where = entry->destination;
        number = entry->number;
    }
    std::vector<uint8_t> data;
    if (!ReadKeptData(where, number, data)) return 0;
    // The data is added behind what the buffer or array already holds, and the result is the
    // number of bytes added.
    if (request.buffer != nullptr) {
        try {
            request.buffer->insert(request.buffer->end(), data.begin(), data.end());
        } catch (const std::bad_alloc&) {
            return FailWith(kErrorNoMemory);
        }
    } else if (!plat::HugeArrayAppend(request.array, data)) {
        return FailWith(kErrorNoMemory);
    }
    return static_cast<int32_t>(data.size());
}

int32_t CFigureManager::GetFigureDataSize(int32_t index) {
    const CFigureEntry* entry = GetEntryInUse(index);
    if (entry == nullptr) return 0;
    std::vector<uint8_t> data;
    // Reads the whole figure to learn its length, so it costs as much as ReadFigureData and
    // includes the content of an array.
    return ReadKeptData(entry->destination, entry->number, data) ? static_cast<int32_t>(data.size()) : 0;
}

// ---- Operations ----

int32_t CFigureManager::Commit(uint32_t code) {
    // Last step of a recorded operation. It runs after the figures have been changed, so a record
    // that cannot be committed is aborted and the operation reports 0.
    if (undo_.Commit(code) == 1) return 1;
    undo_.Abort();
    return 0;
}

// Puts the data into the library at the place described and reports in number where it landed.
// Entries are not renumbered here: the caller shifts the others and then fills its own entry.
int32_t CFigureManager::InsertAtPlace(const CFigureSnapshot& place, std::span<const uint8_t> data, int32_t& number) {
    CFigureMemory selected;
    CFigureMemory* memory = MemoryOf(place.entry.destination);
    // A layout box that MemoryOf does not find is selected by its id instead; selected lives until
    // the end of the call, so the pointer stays good.
    if (memory == nullptr && place.entry.destination.kind == kLayoutBox &&
        SelectMemory(selected, kLayoutBox, place.entry.destination.id) == 1) {
        memory = &selected;
    }
    if (memory == nullptr) return FailWith(kErrorOther);
    const int32_t page = place.entry.destination.page;
    Target(*memory, page);
    // A number past the end means append: on a page of 4 figures, 9 becomes 4.
    // MoveFigureToDestination depends on this when it passes INT32_MAX.
    number = std::clamp(place.entry.number, 0, CountOnPage(*memory, page));
    const int32_t put = PutKeptData(FigurePut::kInsert, number, data, place.entry.mark != 0);
    TargetCurrent();
    return put;
}

// Removes the figure from the library alone. The entry still holds the old number afterwards, and
// the caller has to close the gap with ShiftNumbers.
int32_t CFigureManager::CutAtPlace(const CFigureEntry& entry) {
    CFigureMemory* memory = MemoryOf(entry.destination);
    if (memory == nullptr) return FailWith(kErrorOther);
    Target(*memory, entry.destination.page);
    const bool cut = !LibraryFailed(rtlib::VOV_cutFig(libraryId_, entry.number));
    TargetCurrent();
    return cut ? 1 : 0;
}

void CFigureManager::PlaceEntry(int32_t index, const CFigureEntry& entry, int32_t number) {
    CFigureEntry& target = *entries_[static_cast<size_t>(index)];
    // A slot already in use is being rewritten, not added, so the count rises only for a free one.
    // Relocate therefore hands its entry back in use.
    if (target.inUse == 0) ++figureCount_;
    target = entry;
    target.number = number;
    target.inUse = 1;
    target.excluded = 0;
}

void CFigureManager::SyncFiguresOnPage() {
    // Counted anew instead of adjusted, so the result is right whether or not the operation
    // touched the current page.
    if (currentMemory_ != nullptr && currentMemory_->IsValid()) figuresOnPage_ = CountOnPage(*currentMemory_, current_.page);
}

int32_t CFigureManager::InsertFigure(const CFigureSnapshot& snapshot, std::span<const uint8_t> data, bool record) {
    // The slot need not be in use, since the snapshot names the index that the figure is to
    // occupy.
    if (GetFigureEntry(snapshot.index) == nullptr) return FailWith(kErrorBadFigure);
    int32_t number = 0;
    if (InsertAtPlace(snapshot, data, number) == 0) return 0;
    const FigureDestination& destination = snapshot.entry.destination;
    // The others make room before the new entry is written, or the new one would be shifted too.
    // Inserting at 2 turns the old 2 and 3 into 3 and 4.
    ShiftNumbers(destination.kind, destination.id, number, 1);
    PlaceEntry(snapshot.index, snapshot.entry, number);
    SyncFiguresOnPage();
    if (!record) return 1;
    const int32_t indices[] = {snapshot.index};
    // Taken after the insertion, when the entry exists, and without kTakeData because the figure
    // is still on its page.
    if (undo_.SnapshotByIndices(indices, CFigureUndo::kStartAnew) == 0) {
        undo_.Abort();
        return 0;
    }
    return Commit(undo_code::kFigureInserted);
}

int32_t CFigureManager::RemoveFigure(int32_t index, bool record) {
    CFigureEntry* entry = GetEntryInUse(index);
    if (entry == nullptr) return 0;
    const int32_t indices[] = {index};
    // The data has to be saved before the cut, as the library can no longer supply it afterwards.
    if (record && undo_.SnapshotByIndices(indices, CFigureUndo::kStartAnew | CFigureUndo::kTakeData) == 0) return 0;
    if (CutAtPlace(*entry) == 0) {
        undo_.ClearSnapshots();
        return 0;
    }
    // Copied out because entry points into the slot that FreeFigureEntry releases, while the shift
    // still needs the old place.
    const FigureDestination destination = entry->destination;
    const int32_t number = entry->number;
    FreeFigureEntry(index);
    // Closes the gap: after figure 2 of 0 to 4 is cut, 3 and 4 become 2 and 3.
    ShiftNumbers(destination.kind, destination.id, number + 1, -1);
    SyncFiguresOnPage();
    return record ? Commit(undo_code::kFigureRemoved) : 1;
}

int32_t CFigureManager::OverwriteFigure(const CFigureSnapshot& snapshot, std::span<const uint8_t> data, bool record) {
    CFigureEntry* entry = GetEntryInUse(snapshot.index);
    if (entry == nullptr) return 0;
    const int32_t indices[] = {snapshot.index};
    if (record && undo_.SnapshotByIndices(indices, CFigureUndo::kStartAnew | CFigureUndo::kTakeData) == 0) return 0;
    CFigureMemory* memory = MemoryOf(entry->destination);
    if (memory == nullptr) {
        undo_.ClearSnapshots();
        return FailWith(kErrorOther);
    }
    // The new data goes in before the figure, then the old figure after it is cut.
    Target(*memory, entry->destination.page);
    // With figure 3, the new data goes in as 3, the old figure becomes 4 and is cut there. The
    // remaining figures end on the numbers they had, so no ShiftNumbers is needed.
    const int32_t number = entry->number;
    bool changed = PutKeptData(FigurePut::kInsert, number, data, snapshot.entry.mark != 0) == 1;
    changed = changed && !LibraryFailed(rtlib::VOV_cutFig(libraryId_, number + 1));
    TargetCurrent();
    if (!changed) {
        undo_.ClearSnapshots();
        return 0;
    }
    CFigureEntry restored = snapshot.entry;
    // The figure has not left its page, so the destination stays that of the entry even if the
    // snapshot names another.
    restored.destination = entry->destination;
    PlaceEntry(snapshot.index, restored, number);
    return record ? Commit(undo_code::kFigureOverwritten) : 1;
}

// Moves a figure on its own page to a document point, without an undo record. While suspendMoves_
// is set, the entry alone changes and the library data stays as it is.
int32_t CFigureManager::MoveFigure(int32_t index, FigurePoint point) {
    CFigureEntry* entry = GetEntryInUse(index);
    if (entry == nullptr) return 0;
    if (point.x == entry->left && point.y == entry->top) return 1;
    entry->excluded = 0;
    if (!suspendMoves_) {
        std::vector<uint8_t> data;
        if (!ReadKeptData(entry->destination, entry->number, data)) return 0;
        // The library moves by a distance, so the way from the entry's present position is
        // converted: from left 100 to 350 is 250 document or 100 library units.
        if (LibraryFailed(rtlib::VOV_moveFigPara(thread_, data.data(), ToLibrarySize(int64_t{point.x} - entry->left),
                                                 ToLibrarySize(int64_t{point.y} - entry->top)))) {
            return 0;
        }
        CFigureMemory* memory = MemoryOf(entry->destination);
        if (memory == nullptr) return FailWith(kErrorOther);
        Target(*memory, entry->destination.page);
        // Overwriting keeps the figure's number, so no other entry has to change.
        const int32_t put = PutKeptData(FigurePut::kOverwrite, entry->number, data, entry->mark != 0);
        TargetCurrent();
        if (put == 0) return 0;
    }
    entry->left = point.x;
    entry->top = point.y;
    return 1;
}

// Takes a figure out of its page and inserts it at another place, keeping the other entries'
// numbers in step. On success the entry still describes the old place but for being in use;
// callers finish with PlaceEntry and the returned number.
int32_t CFigureManager::Relocate(int32_t index, const CFigureSnapshot& place, int32_t& number) {
    CFigureEntry& entry = *entries_[static_cast<size_t>(index)];
    std::vector<uint8_t> data;
    // Reading and moving happen on a buffer before the cut, so a failure up to there changes
    // neither page nor entry.
    if (!ReadKeptData(entry.destination, entry.number, data)) return 0;
    const int64_t dx = int64_t{place.entry.left} - entry.left;
    const int64_t dy = int64_t{place.entry.top} - entry.top;
    if ((dx != 0 || dy != 0) &&
        LibraryFailed(rtlib::VOV_moveFigPara(thread_, data.data(), ToLibrarySize(dx), ToLibrarySize(dy)))) {
        return 0;
    }
    if (CutAtPlace(entry) == 0) return 0;
    // Counted out of its old page while it moves, so that neither shift touches it.
    const CFigureEntry old = entry;
    entry.inUse = 0;
    // The target number counts with the figure already gone. Moving 1 to 3 among 0 to 4: the cut
    // turns 2, 3, 4 into 1, 2, 3, then the insertion pushes the one now at 3 to 4 and the moved
    // figure takes 3.
    ShiftNumbers(old.destination.kind, old.destination.id, old.number + 1, -1);
    if (InsertAtPlace(place, data, number) == 0) {
        // Back where it was, so that no figure is lost.
        int32_t back = 0;
        CFigureSnapshot oldPlace{index, 0, old};
        if (InsertAtPlace(oldPlace, data, back) == 1) {
            ShiftNumbers(old.destination.kind, old.destination.id, back, 1);
            entry = old;
            entry.number = back;
        } else {
            // The figure could not be put back either, so its entry is cleared and the count
            // lowered to match.
            entry = CFigureEntry{};
            --figureCount_;
        }
        SyncFiguresOnPage();
        return 0;
    }
    ShiftNumbers(place.entry.destination.kind, place.entry.destination.id, number, 1);
    // Set after the shift, which would otherwise move this entry as well, and before PlaceEntry,
    // which would otherwise count the figure a second time.
    entry.inUse = 1;
    return 1;
}

int32_t CFigureManager::MoveFigureToDestination(const FigureMoveRequest& request) {
    CFigureEntry* entry = GetEntryInUse(request.index);
    if (entry == nullptr) return 0;
    entry->excluded = 0;
    // While moves are suspended the position alone is noted; the requested kind, id and number are
    // not applied.
    if (suspendMoves_) {
        entry->left = request.point.x;
        entry->top = request.point.y;
        return 1;
    }
    const bool pageKind = request.kind == kBody || request.kind == kFootnote;
    CFigureMemory target;
    // Selected before anything is cut, so an unreachable destination leaves the figure where it
    // is. lastLayoutSlot_ is read after this call.
    if (SelectMemory(target, request.kind, request.id) == 0) return 0;
    CFigureSnapshot place{request.index, 0, *entry};
    // Body and footnote figures are spread over pages counted from 1, so id 0 means page 1 and id
    // 4 page 5; other kinds use page 1 of their memory.
    place.entry.destination = {pageKind ? request.id + 1 : 1, request.kind, request.id,
                               request.kind == kLayoutBox ? lastLayoutSlot_ : -1};
    // INT32_MAX stands for the end of the page, as InsertAtPlace limits it to the count there.
    place.entry.number = request.number == -1 ? INT32_MAX : request.number;
    place.entry.left = request.point.x;
    place.entry.top = request.point.y;
    int32_t number = 0;
    if (Relocate(request.index, place, number) == 0) return 0;
    PlaceEntry(request.index, place.entry, number);
    SyncFiguresOnPage();
    return 1;
}

// Moves a figure to the place of target, which may name another entry slot. The undo record holds
// two snapshots: the source with its data before the move and the target after it.
int32_t CFigureManager::MoveFigureBetween(const CFigureSnapshot& target, const CFigureSnapshot& source, bool record) {
    if (GetEntryInUse(source.index) == nullptr || GetFigureEntry(target.index) == nullptr) return 0;
    const int32_t sourceIndex[] = {source.index};
    if (record && undo_.SnapshotByIndices(sourceIndex, CFigureUndo::kStartAnew | CFigureUndo::kTakeData) == 0) return 0;
    int32_t number = 0;
    if (Relocate(source.index, target, number) == 0) {
        undo_.ClearSnapshots();
        return 0;
    }
    // With one and the same slot, PlaceEntry simply rewrites it; freeing it first is for a figure
    // that changes slots.
    if (target.index != source.index) FreeFigureEntry(source.index);
    PlaceEntry(target.index, target.entry, number);
    SyncFiguresOnPage();
    if (!record) return 1;
    const int32_t targetIndex[] = {target.index};
    // No kStartAnew here, so the source snapshot taken above stays in the record.
    if (undo_.SnapshotByIndices(targetIndex, 0) == 0) {
        undo_.Abort();
        return 0;
    }
    return Commit(undo_code::kFigureMovedBetween);
}

int32_t CFigureManager::GroupFigures(std::span<const CFigureSnapshot> members, const CFigureSnapshot& group,
                                     std::span<const uint8_t> groupData, bool record) {
    std::vector<int32_t> indices;
    try {
        for (const CFigureSnapshot& member : members) indices.push_back(member.index);
    } catch (const std::bad_alloc&) {
        return FailWith(kErrorNoMemory);
    }
    // All members are checked before the first change, so a stale index fails with the page
    // untouched.
    for (int32_t index : indices) {
        if (GetEntryInUse(index) == nullptr) return 0;
    }
    if (record && undo_.SnapshotByIndices(indices, CFigureUndo::kStartAnew | CFigureUndo::kTakeData) == 0) return 0;
    // The inner calls pass record as false, so that inserting the group and removing its members
    // form one undo step.
    if (InsertFigure(group, groupData, false) == 0) {
        undo_.ClearSnapshots();
        return 0;
    }
    for (int32_t index : indices) {
        // Works by entry index, not by figure number: the group's insertion and each removal
        // renumber the figures, and RemoveFigure reads the current number from the entry.
        if (RemoveFigure(index, false) == 0) {
            undo_.Abort();
            return 0;
        }
    }
    if (!record) return 1;
    const int32_t groupIndex[] = {group.index};
    if (undo_.SnapshotByIndices(groupIndex, 0) == 0) {
        undo_.Abort();
        return 0;
    }
    return Commit(undo_code::kFiguresGrouped);
}

int32_t CFigureManager::UngroupFigures(const CFigureSnapshot& group, std::span<const CFigureSnapshot> members,
                                       std::span<const uint8_t> memberData, bool record) {
    if (GetEntryInUse(group.index) == nullptr) return 0;
    std::vector<CFigureSnapshot> ordered;
    std::vector<size_t> offsets;
    try {
        size_t offset = 0;
        for (const CFigureSnapshot& member : members) {
            const auto length = static_cast<size_t>(std::max(member.dataLength, 0));
            // offset never exceeds the size, so the subtraction cannot wrap, whereas adding length
            // to offset might. Lengths of 100 and 60 give offsets 0 and 100; a negative length
            // counts as no data.
            if (length > memberData.size() - offset) return FailWith(kErrorOther);
            ordered.push_back(member);
            offsets.push_back(offset);
            offset += length;
        }
    } catch (const std::bad_alloc&) {
        return FailWith(kErrorNoMemory);
    }
    const int32_t groupIndex[] = {group.index};
    if (record && undo_.SnapshotByIndices(groupIndex, CFigureUndo::kStartAnew | CFigureUndo::kTakeData) == 0) return 0;
    // In the order of their numbers, so that each lands on its own number.
    std::vector<size_t> order(ordered.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Positions are sorted instead of the snapshots, because offsets runs parallel to ordered.
    // Members with equal numbers keep the order they were given in.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ordered[a].entry.number < ordered[b].entry.number; });
    for (size_t done = 0; done < order.size(); ++done) {
        CFigureSnapshot member = ordered[order[done]];
        // The group still lies on the page: a member after it goes one further, so that the
        // group's removal leaves the member on its own number.
        const CFigureEntry& groupEntry = *entries_[static_cast<size_t>(group.index)];
        // groupEntry is read in each round because an insertion before the group raises its
        // number. Group at 2, members for 2, 3 and 7: the first two go in at 2 and 3 and push the
        // group to 4; the third goes in at 8 and drops to 7 when the group is removed.
        if (member.entry.destination.kind == groupEntry.destination.kind &&
            member.entry.destination.id == groupEntry.destination.id &&
            member.entry.destination.page == groupEntry.destination.page && member.entry.number > groupEntry.number &&
            member.entry.number < INT32_MAX) {
            ++member.entry.number;
        }
        const auto data = memberData.subspan(offsets[order[done]], static_cast<size_t>(std::max(member.dataLength, 0)));
        if (InsertFigure(member, data, false) == 1) continue;
        // Kept aside because the removals below may record errors of their own.
        const int32_t error = lastError_;
        // Takes back the members inserted so far, newest first; the one that failed is not among
        // them.
        for (size_t undoneAt = done; undoneAt > 0; --undoneAt) {
            static_cast<void>(RemoveFigure(ordered[order[undoneAt - 1]].index, false));
        }
        undo_.ClearSnapshots();
        return FailWith(error);
    }
    if (RemoveFigure(group.index, false) == 0) {
        undo_.Abort();
        return 0;
    }
    if (!record) return 1;
    std::vector<int32_t> indices;
    try {
        for (const CFigureSnapshot& member : ordered) indices.push_back(member.index);
    } catch (const std::bad_alloc&) {
        undo_.Abort();
        return FailWith(kErrorNoMemory);
    }
    // Joins the group's snapshot, so that the record covers the group before and the members after
    // the change.
    if (undo_.SnapshotByIndices(indices, 0) == 0) {
        undo_.Abort();
        return 0;
    }
    return Commit(undo_code::kFiguresUngrouped);
}

int32_t CFigureManager::ReorderFigure(const CFigureSnapshot& snapshot, bool record) {
    CFigureEntry* entry = GetEntryInUse(snapshot.index);
    if (entry == nullptr) return 0;
    const int32_t indices[] = {snapshot.index};
    if (record && undo_.SnapshotByIndices(indices, CFigureUndo::kStartAnew | CFigureUndo::kTakeData) == 0) return 0;
    // Only number and mark come from the snapshot. Position and destination are the entry's own,
    // so Relocate finds no distance to move, and the count on the page stays the same.
    CFigureSnapshot place{snapshot.index, 0, *entry};
    place.entry.number = snapshot.entry.number;
    place.entry.mark = snapshot.entry.mark;
    int32_t number = 0;
    if (Relocate(snapshot.index, place, number) == 0) {
        undo_.ClearSnapshots();
        return 0;
    }
    PlaceEntry(snapshot.index, place.entry, number);
    return record ? Commit(undo_code::kFigureReordered) : 1;
}

// Adds a displaced copy of the data at the end of the current page and returns its number, or -1.
// No entry is made; RegisterFigure or RegisterLastFigure does that.
int32_t CFigureManager::AppendFigure(std::span<const uint8_t> data, FigurePoint offset) {
    if (!IsSelfContainedFigure(data)) {
        lastError_ = kErrorOther;
        return -1;
    }
    std::vector<uint8_t> moved;
    try {
        moved.assign(data.begin(), data.end());
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return -1;
    }
    if (LibraryFailed(rtlib::VOV_moveFigPara(thread_, moved.data(), ToLibrarySize(offset.x), ToLibrarySize(offset.y)))) return -1;
    TargetCurrent();
    // There is no entry to supply the mark, so the bit in the data itself is passed on.
    if (PutKeptData(FigurePut::kAppend, 0, moved, (plat::LoadBig<uint16_t>(moved.data()) & plat::kFigureMarkBit) != 0) == 0) {
        return -1;
    }
    // The recount has to come first, since both the result and a following RegisterLastFigure use
    // figuresOnPage_.
    SyncFiguresOnPage();
    return figuresOnPage_ - 1;
}

int32_t CFigureManager::RotateFigure90(int32_t index, int32_t direction) {
    CFigureEntry* entry = GetEntryInUse(index);
    if (entry == nullptr) return 0;
    std::vector<uint8_t> data;
    if (!ReadKeptData(entry->destination, entry->number, data)) return 0;
    const plat::FigureRegion region = plat::ReadFigureRegion(data);
    const bool quarter = direction == 0;
    // Turning about the top left corner swings the figure out of its place, and this shift brings
    // it back to the same corner. A region 200 wide and 50 high moves 50 to the right after a
    // quarter turn, or 200 down after three quarters. The values are library units already, so
    // they are only clamped.
    const int64_t shiftX = quarter ? int64_t{region.bottom} - region.top : 0;
    const int64_t shiftY = quarter ? 0 : int64_t{region.right} - region.left;
    if (LibraryFailed(rtlib::VOV_rotateFig(thread_, data.data(), quarter ? kFigureQuarterTurn : kFigureThreeQuarterTurn, region.left,
                                           region.top, 0)) ||
        LibraryFailed(rtlib::VOV_moveFigPara(thread_, data.data(), ClampToFigureRange(shiftX), ClampToFigureRange(shiftY)))) {
        return 0;
    }
    CFigureMemory* memory = MemoryOf(entry->destination);
    if (memory == nullptr) return FailWith(kErrorOther);
    Target(*memory, entry->destination.page);
    const int32_t put = PutKeptData(FigurePut::kOverwrite, entry->number, data, entry->mark != 0);
    TargetCurrent();
    if (put == 0) return 0;
    // A quarter turn either way exchanges the two sides and the corner stays, so the entry needs
    // no new measurement.
    std::swap(entry->width, entry->height);
    entry->excluded = 0;
    return 1;
}

int32_t CFigureManager::MoveLayoutFigures(int32_t fromLayoutId, int32_t toLayoutId, FigurePoint delta) {
    CFigureMemory source;
    CFigureMemory target;
    if (SelectMemory(source, kLayoutBox, fromLayoutId) == 0 || SelectMemory(target, kLayoutBox, toLayoutId) == 0) return 0;
    // Read directly after the target was selected last; selecting the source afterwards would
    // leave a different slot here.
    const int32_t targetSlot = lastLayoutSlot_;
    for (CFigureMemory* memory : {&source, &target}) {
        if (LibraryFailed(rtlib::VOV_setCopyDisable(thread_, &memory->Arrays(), 1, 7, 0))) return 0;
    }
    const int32_t count = CountOnPage(source, 1);
    if (static_cast<int64_t>(entries_.size()) < count) return 1;
    // Each figure of the page is seen once: a moved one leaves its number to the next.
    int32_t number = 0;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t index = FindFigure(kLayoutBox, fromLayoutId, number);
        if (index == -1) {
            // Figures without an entry stay behind. With three figures of which the second has
            // none: 0 moves, the second is now 0 and is passed over, and the third, now 1, moves.
            ++number;
            continue;
        }
        CFigureEntry& entry = *entries_[static_cast<size_t>(index)];
        std::vector<uint8_t> data;
        FigureDestination from{1, kLayoutBox, fromLayoutId, entry.destination.layoutSlot};
        if (!ReadKeptData(from, number, data)) return 0;
        if (LibraryFailed(rtlib::VOV_moveFigPara(thread_, data.data(), ToLibrarySize(delta.x), ToLibrarySize(delta.y)))) {
            return 0;
        }
        // Appended to the target before being cut from the source, so a failed append leaves the
        // figure in its old box.
        Target(target, 1);
        bool moved = PutKeptData(FigurePut::kAppend, 0, data, entry.mark != 0) == 1;
        if (moved) {
            Target(source, 1);
            moved = !LibraryFailed(rtlib::VOV_cutFig(libraryId_, number));
        }
        TargetCurrent();
        if (!moved) return 0;
        entry.inUse = 0;
        ShiftNumbers(kLayoutBox, fromLayoutId, number + 1, -1);
        entry.inUse = 1;
        entry.destination = {1, kLayoutBox, toLayoutId, targetSlot};
        // The figure went in last, so its number follows from the target's count.
        entry.number = CountOnPage(target, 1) - 1;
        entry.left = ClampToFigureRange(int64_t{entry.left} + delta.x);
        entry.top = ClampToFigureRange(int64_t{entry.top} + delta.y);
    }
    for (CFigureMemory* memory : {&source, &target}) {
        static_cast<void>(rtlib::VOV_setCopyDisable(thread_, &memory->Arrays(), 0, 7, 0));
    }
    SyncFiguresOnPage();
    return 1;
}

}  // namespace vlk

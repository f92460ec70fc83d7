// The figure manager's life, destinations and entries.
#include "control/frames/figure_manager.h"

#include <algorithm>
#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/vireon_control.h"
#include "platform/modules/module_table.h"

namespace vlk {

CFigureManager::CFigureManager(CVireonControl* control) : control_(control) {
    // Registration fails only when another module took a name; the thread is then 0 and every
    // library call fails.
    static_cast<void>(plat::EnsureFigureLibrariesRegistered(plat::TheModuleTable()));
    // Only the thread is made here. The memories and the library ID come from Reset, which has to
    // succeed before figures can be worked on.
    thread_ = rtlib::VOV_createThread();
}

// The thread goes last, because freeing the memories and disposing of the ID both need it.
CFigureManager::~CFigureManager() {
    undo_.Unbind();
    ClearLists();
    FreeAllMemories();
    if (libraryId_ != 0) static_cast<void>(rtlib::VOV_disposeID(thread_, libraryId_));
    if (thread_ != 0) static_cast<void>(rtlib::VOV_deleteThread(thread_));
}

void CFigureManager::ClearLists() {
    entries_.clear();
    temporaryEntries_.clear();
    for (auto* list : {&layoutData_, &insertedLayoutData_}) {
        for (const auto& data : *list) data->memory.Free(thread_);
        list->clear();
    }
}

void CFigureManager::FreeAllMemories() {
    for (CFigureMemory* memory : {&bodyMemory_, &footnoteMemory_, &layoutCopy_, &importMemory_, &exportMemory_,
                                  &layoutExportMemory_, &temporary1_, &temporary2_}) {
        memory->Free(thread_);
    }
    // UseDestination points currentMemory_ at one of the memories just freed, so the pointer must
    // not outlive them.
    currentMemory_ = nullptr;
}

int32_t CFigureManager::Reset() {
    current_ = FigureDestination{};
    saved_ = FigureDestination{};
    figuresOnPage_ = 0;
    figureCount_ = 0;
    // The ID was obtained for the body memory's arrays, so it is given back before FreeAllMemories
    // releases them.
    if (libraryId_ != 0) static_cast<void>(rtlib::VOV_disposeID(thread_, libraryId_));
    libraryId_ = 0;
    sizePair_ = {0, 0};
    originX_ = 0;
    originY_ = 0;
    pastePosition_ = {};
    viewOrigin_ = {};
    indexBase_ = 0;
    lastLayoutSlot_ = -1;
    ClearLists();
    FreeAllMemories();
    bool made = true;
    for (CFigureMemory* memory : {&bodyMemory_, &footnoteMemory_}) {
        // After the first failure the short circuit prepares nothing more, and the single failure
        // branch below frees whatever was already made.
        made = made && memory->Prepare(thread_, CFigureMemory::kPageMemoryPages) == 0;
    }
    for (CFigureMemory* memory : {&temporary1_, &temporary2_}) {
        made = made && memory->Prepare(thread_, CFigureMemory::kSinglePageMemoryPages) == 0;
    }
    if (made) libraryId_ = rtlib::VOV_getID(thread_, &bodyMemory_.Arrays());
    if (!made || libraryId_ == 0) {
        lastError_ = kErrorOther;
        FreeAllMemories();
        return 0;
    }
    // Has to agree with current_, which was reset to page 1 of the body: MemoryOf hands out this
    // pointer for whatever destination current_ names.
    currentMemory_ = &bodyMemory_;
    static_cast<void>(rtlib::VOV_setScaleUnit(thread_, libraryId_, 1000, 1000));
    resetLayoutKind_ = 0;
    resetId_ = 0;
    // A journal that refuses the codes leaves the figure operations without undo records.
    static_cast<void>(undo_.Bind(control_ != nullptr ? control_->GetUndoJournal() : nullptr, this));
    return 1;
}

bool CFigureManager::LibraryFailed(plat::ModuleWord result) {
    // Both 0 and -1 count as failure, so a result for which 0 is a proper answer, such as a count,
    // must not be tested here.
    if (result != 0 && result != -1) return false;
    const auto error = static_cast<int32_t>(rtlib::VOV_getError(thread_));
    lastError_ = error != 0 ? error : kErrorOther;
    return true;
}

int32_t CFigureManager::FailWith(int32_t error) {
    lastError_ = error;
    return 0;
}

// ---- Destinations ----

int32_t CFigureManager::MapLayoutKind(int32_t layoutKind) {
    // Several layout kinds share the body. On -1, ChangeDestination and SetPosition fall back to
    // the body, so a caller that must not do so has to test for it.
    switch (layoutKind) {
        case 1:
        case 2:
        case 14:
            return kBody;
        case 3:
            return kFootnote;
        case 4:
            return kLayoutBox;
        default:
            return -1;
    }
}

// Not an exact inverse of MapLayoutKind: the body gives 1, so layout kind 14 comes back as 1. The
// temporary, import and export kinds have no layout kind and give 0.
int32_t CFigureManager::KindCode(int32_t kind) {
    switch (kind) {
        case kBody:
            return 1;
        case kLayoutBox:
            return 4;
        case kFootnote:
            return 3;
        default:
            return 0;
    }
}

int32_t CFigureManager::FindLayoutData(int32_t layoutId) const {
    for (size_t i = 0; i < layoutData_.size(); ++i) {
        // A slot with present 0 is free for SelectLayoutMemory to refill, so its id must not be
        // matched.
        if (layoutData_[i]->present != 0 && layoutData_[i]->layoutId == layoutId) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CFigureManager::SelectMemory(CFigureMemory& out, int32_t kind, int32_t id) {
    // Cleared first, so that a slot found for an earlier box is not taken for the result of this
    // call.
    lastLayoutSlot_ = -1;
    switch (kind) {
        case kBody:
        case kFootnote: {
            if (id < 0 || id > kMaxPageId) return 0;
            const CFigureMemory& memory = kind == kBody ? bodyMemory_ : footnoteMemory_;
            if (!memory.IsValid()) return FailWith(kErrorOther);
            out = memory;
            return 1;
        }
        case kLayoutBox:
            return SelectLayoutMemory(out, id);
        case kTemporary1:
        case kTemporary2: {
            const CFigureMemory& memory = kind == kTemporary1 ? temporary1_ : temporary2_;
            if (!memory.IsValid()) return FailWith(kErrorOther);
            out = memory;
            return 1;
        }
        default:
            // Kinds without a case above answer 1 with `out` left as the caller passed it.
            return 1;
    }
}

// Makes a box's drawing memory on first use: the first request for box 12 prepares one and gives
// it a slot, and later requests find that slot. The slot used is left in lastLayoutSlot_ for
// ChangeDestination.
int32_t CFigureManager::SelectLayoutMemory(CFigureMemory& out, int32_t layoutId) {
    const int32_t found = FindLayoutData(layoutId);
    if (found != -1) {
        out = layoutData_[static_cast<size_t>(found)]->memory;
        lastLayoutSlot_ = found;
        return 1;
    }
    CFigureMemory memory;
    if (!memory.Allocate()) return FailWith(kErrorNoMemory);
    const int32_t error = memory.Prepare(thread_, CFigureMemory::kSinglePageMemoryPages);
    if (error != 0) {
        memory.Free(thread_);
        return FailWith(error);
    }
    // Takes the first empty slot before growing the list: with present flags 1, 0, 1 it is slot 1,
    // with 1, 1, 1 a new slot 3.
    size_t slot = 0;
    while (slot < layoutData_.size() && layoutData_[slot]->present != 0) ++slot;
    if (slot == layoutData_.size()) {
        auto added = std::unique_ptr<CLayoutFigureData>(new (std::nothrow) CLayoutFigureData());
        bool listed = added != nullptr;
        if (listed) {
            try {
                layoutData_.push_back(std::move(added));
            } catch (const std::bad_alloc&) {
                listed = false;
            }
        }
        // No slot holds the prepared memory yet, so it has to be freed by hand whether the
        // allocation or the growth of the list failed.
        if (!listed) {
            memory.Free(thread_);
            return FailWith(kErrorNoMemory);
        }
    }
    CLayoutFigureData& data = *layoutData_[slot];
    data.layoutId = layoutId;
    data.memory = memory;
    data.present = 1;
    out = memory;
    lastLayoutSlot_ = static_cast<int32_t>(slot);
    return 1;
}

int32_t CFigureManager::SetDestination(int32_t layoutKind, int32_t id) { return ChangeDestination(layoutKind, id, false); }

int32_t CFigureManager::SetDestinationEx(int32_t layoutKind, int32_t id) { return ChangeDestination(layoutKind, id, true); }

int32_t CFigureManager::ChangeDestination(int32_t layoutKind, int32_t id, bool again) {
    int32_t kind = MapLayoutKind(layoutKind);
    if (kind == -1) kind = kBody;
    const bool present = kind == current_.kind && id == current_.id;
    // An answer of 0 therefore also means that nothing had to change. `again` matters only for a
    // layout box, whose memory is then fetched anew.
    if (present && (!again || kind != kLayoutBox)) return 0;
    // For body and footnote the id is a page index from 0, while pages count from 1, so id 4 is
    // page 5. A layout box's drawing has a single page.
    FigureDestination next{kind == kLayoutBox ? 1 : id + 1, kind, id, -1};
    if (kind == kLayoutBox) {
        // Refreshes layoutCopy_ directly. For a box that is already current, MemoryOf returns
        // currentMemory_, which is that copy, so without this step its former content would stay
        // in use.
        if (SelectLayoutMemory(layoutCopy_, id) == 0) return 0;
        next.layoutSlot = lastLayoutSlot_;
    } else if (id < 0 || id > kMaxPageId) {
        return 0;
    }
    // Comes after the checks, so a refused id leaves the saved destination as it was.
    SaveCurrentDestination();
    return UseDestination(next) ? 1 : 0;
}

// Changes the recorded position only: unlike ChangeDestination, it neither selects a memory nor
// points the library at the page.
void CFigureManager::SetPosition(int32_t layoutKind, int32_t id, int32_t page) {
    resetLayoutKind_ = layoutKind;
    resetId_ = id;
    const int32_t kind = MapLayoutKind(layoutKind);
    current_.kind = kind == -1 ? kBody : kind;
    current_.id = id;
    current_.page = page;
}

void CFigureManager::SaveCurrentDestination() { saved_ = current_; }

CFigureMemory* CFigureManager::MemoryOf(const FigureDestination& destination) {
    if (destination.kind == current_.kind && destination.id == current_.id && currentMemory_ != nullptr) {
        return currentMemory_->IsValid() ? currentMemory_ : nullptr;
    }
    CFigureMemory* memory = nullptr;
    switch (destination.kind) {
        case kLayoutBox: {
            // The stored slot is only a hint. It is used when it still holds this box's data;
            // otherwise, as with the default -1, the list is searched by id.
            int32_t slot = destination.layoutSlot;
            const bool slotFits = slot >= 0 && static_cast<size_t>(slot) < layoutData_.size() &&
                                  layoutData_[static_cast<size_t>(slot)]->present != 0 &&
                                  layoutData_[static_cast<size_t>(slot)]->layoutId == destination.id;
            if (!slotFits) slot = FindLayoutData(destination.id);
            if (slot != -1) memory = &layoutData_[static_cast<size_t>(slot)]->memory;
            break;
        }
        case kFootnote:
            memory = &footnoteMemory_;
            break;
        case kTemporary1:
            memory = &temporary1_;
            break;
        case kTemporary2:
            memory = &temporary2_;
            break;
        case kImport:
            memory = &importMemory_;
            break;
        case kExport:
            memory = &exportMemory_;
            break;
        default:
            memory = &bodyMemory_;
            break;
    }
    return memory->IsValid() ? memory : nullptr;
}

bool CFigureManager::UseDestination(const FigureDestination& destination) {
    CFigureMemory* memory = MemoryOf(destination);
    if (memory == nullptr) {
        lastError_ = kErrorOther;
        return false;
    }
    // A layout box is worked on through layoutCopy_, not through its slot. Nothing is copied when
    // MemoryOf has already returned the copy, as it does for the current box.
    if (destination.kind == kLayoutBox && memory != &layoutCopy_) {
        layoutCopy_ = *memory;
        memory = &layoutCopy_;
    }
    // State changes only once a memory has been found, so a failure leaves the former destination
    // in force.
    current_ = destination;
    currentMemory_ = memory;
    Target(*memory, destination.page);
    figuresOnPage_ = CountOnPage(*memory, destination.page);
    return true;
}

// One library ID serves all the memories, so it is switched to this memory's arrays before the
// source and destination pages are set.
void CFigureManager::Target(CFigureMemory& memory, int32_t page) {
    static_cast<void>(rtlib::VOV_changeID(thread_, libraryId_, &memory.Arrays()));
    static_cast<void>(rtlib::VOV_setSource(thread_, libraryId_, page));
    static_cast<void>(rtlib::VOV_setDestination(thread_, libraryId_, page));
}

// Points the library back at the current destination, for use after the ID has been turned to
// another memory; the page count is not touched.
void CFigureManager::TargetCurrent() {
    if (currentMemory_ != nullptr && currentMemory_->IsValid()) Target(*currentMemory_, current_.page);
}

int32_t CFigureManager::CountOnPage(CFigureMemory& memory, int32_t page) {
    return static_cast<int32_t>(rtlib::VOV_inquirePageNumber(thread_, &memory.Arrays(), page));
}

int32_t CFigureManager::SelectEntryDestination(int32_t index) {
    const CFigureEntry* entry = GetFigureEntry(index);
    if (entry == nullptr) return FailWith(kErrorBadFigure);
    return UseDestination(entry->destination) ? 1 : 0;
}

// ---- Entries ----

const CFigureEntry* CFigureManager::GetFigureEntry(int32_t index) const {
    // Freed entries are returned as well, so a caller that needs a live figure must test inUse or
    // use GetEntryInUse. The entry is held by its own pointer, so its address stays the same when
    // the list grows.
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

CFigureEntry* CFigureManager::GetFigureEntry(int32_t index) {
    // The const overload does the range check; const may be removed again because the entries
    // themselves are not const objects.
    return const_cast<CFigureEntry*>(static_cast<const CFigureManager*>(this)->GetFigureEntry(index));
}

CFigureEntry* CFigureManager::GetEntryInUse(int32_t index) {
    CFigureEntry* entry = GetFigureEntry(index);
    if (entry == nullptr || entry->inUse == 0) {
        lastError_ = kErrorBadFigure;
        return nullptr;
    }
    return entry;
}

int32_t CFigureManager::AppendEntry(const CFigureEntry& entry) {
    auto made = std::unique_ptr<CFigureEntry>(new (std::nothrow) CFigureEntry(entry));
    if (made == nullptr) {
        lastError_ = kErrorNoMemory;
        return -1;
    }
    try {
        // If the list cannot grow, `made` still owns the entry and frees it on return.
        entries_.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return -1;
    }
    return static_cast<int32_t>(entries_.size() - 1);
}

// Appends and does not refill freed entries; inUse is forced to 1 because an entry with 0 would be
// handed out by AllocFigureEntry.
int32_t CFigureManager::AddFigureEntry(const CFigureEntry& entry) {
    CFigureEntry added = entry;
    added.inUse = 1;
    const int32_t index = AppendEntry(added);
    if (index == -1) return -1;
    ++figureCount_;
    ++figuresOnPage_;
    return index;
}

// The entry returned is neither marked as used nor counted, so a second call gives the same index
// until the caller has filled it.
int32_t CFigureManager::AllocFigureEntry() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->inUse == 0) return static_cast<int32_t>(i);
    }
    return AppendEntry(CFigureEntry{});
}

bool CFigureManager::OnCurrentPage(const CFigureEntry& entry) const {
    return entry.destination.kind == current_.kind && entry.destination.id == current_.id &&
           entry.destination.page == current_.page;
}

void CFigureManager::FreeFigureEntry(int32_t index) {
    CFigureEntry* entry = GetFigureEntry(index);
    if (entry == nullptr) return;
    // An entry freed twice is counted out once.
    if (entry->inUse != 0) {
        // The counts come before the reset, which wipes the destination that OnCurrentPage
        // compares. The entry is cleared in place, not erased, because frames hold indices:
        // erasing entry 2 would make number 3 name a different figure.
        if (OnCurrentPage(*entry) && figuresOnPage_ > 0) --figuresOnPage_;
        if (figureCount_ > 0) --figureCount_;
    }
    *entry = CFigureEntry{};
}

int32_t CFigureManager::FindFigureByNumber(int32_t number) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const CFigureEntry& entry = *entries_[i];
        if (entry.inUse != 0 && entry.excluded != 1 && OnCurrentPage(entry) && entry.number == number) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Unlike FindFigureByNumber, this takes kind and id from the caller and does not compare the page;
// the first match wins.
int32_t CFigureManager::FindFigure(int32_t kind, int32_t id, int32_t number) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const CFigureEntry& entry = *entries_[i];
        if (entry.inUse != 0 && entry.excluded == 0 && entry.destination.kind == kind && entry.destination.id == id &&
            entry.number == number) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CFigureManager::ShiftNumbers(int32_t kind, int32_t id, int32_t from, int32_t delta) {
    return ShiftNumbersRange(kind, id, from, INT32_MAX, delta);
}

int32_t CFigureManager::ShiftNumbersRange(int32_t kind, int32_t id, int32_t from, int32_t to, int32_t delta) {
    const auto entries = static_cast<int64_t>(entries_.size());
    // Refuses a downward shift as large as the list: with 5 entries, -4 passes and -5 does not.
    // Negating in 64 bits keeps INT32_MIN from overflowing.
    if ((delta < 0 && -int64_t{delta} >= entries) || (delta > 0 && entries == 0)) return 0;
    for (const auto& entry : entries_) {
        if (entry->inUse != 0 && entry->destination.kind == kind && entry->destination.id == id &&
            entry->number >= from && entry->number <= to) {
            // Both ends of the range are included. With `from` 2 and `delta` 1, the numbers 0, 1,
            // 2, 3 become 0, 1, 3, 4, which leaves 2 open.
            entry->number += delta;
        }
    }
    return 1;
}

int32_t CFigureManager::ShiftCurrentNumbers(int32_t from, int32_t delta) {
    return ShiftNumbers(current_.kind, current_.id, from, delta);
}

int32_t CFigureManager::ShiftCurrentNumbersRange(int32_t from, int32_t to, int32_t delta) {
    return ShiftNumbersRange(current_.kind, current_.id, from, to, delta);
}

int32_t CFigureManager::GetFigureBounds(int32_t index, FrameRect& out) const {
    const CFigureEntry* entry = GetFigureEntry(index);
    if (entry == nullptr) return 0;
    // Entries come from stored frames: the sums are clamped rather than left to overflow.
    const auto at = [](int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
    const int64_t left = int64_t{originX_} + entry->left;
    const int64_t top = int64_t{originY_} + entry->top;
    // Right and bottom are the last units inside the figure: left 10 and width 100 give right 109,
    // and a width of 0 gives a right edge one below the left.
    out = {at(left), at(top), at(left + entry->width - 1), at(top + entry->height - 1)};
    return 1;
}

bool CFigureManager::IsFigureMarked(int32_t index) const {
    const CFigureEntry* entry = GetFigureEntry(index);
    return entry != nullptr && entry->mark != 0;
}

void CFigureManager::SetFigureMarked(int32_t index, bool marked) {
    if (CFigureEntry* entry = GetFigureEntry(index)) entry->mark = marked ? 1 : 0;
}

// Renumbers this entry alone; moving the others to make room is the task of the ShiftNumbers
// methods.
void CFigureManager::SetFigureNumber(int32_t index, int32_t number) {
    if (CFigureEntry* entry = GetFigureEntry(index)) entry->number = number;
}

// Entries are stored without the origin, so a change shows only in bounds fetched afterwards.
void CFigureManager::SetOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
}

void CFigureManager::SetSizePair(int32_t first, int32_t second) { sizePair_ = {first, second}; }

}  // namespace vlk

// The figure manager's drawing files, temporary copies and display helpers.
#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/figure_manager.h"

namespace vlk {

namespace {

constexpr int32_t kFigureDrawingFileKind = 13;
constexpr int32_t kFigurePlaneAll = 0x3FFF;
constexpr int32_t kFigureOriginWord = -16384;

// Five document units make two library units, counted from the origin word: position 100 gives 40
// - 16384 = -16344, and 40960 gives 0. The product is taken in 64 bits because doubling a large
// position would overflow 32.
int32_t ToFigureLibraryPosition(int32_t document) {
    return static_cast<int32_t>(int64_t{document} * 2 / 5 + kFigureOriginWord);
}

}  // namespace

// ---- Drawing files and temporaries ----

int32_t CFigureManager::LoadDrawingFile(plat::ModuleWord file) {
    // The old import memory goes first, so Prepare makes fresh arrays and nothing of an earlier
    // file stays behind. The result runs opposite to SaveDrawingFile: 0 when the library answers
    // -1, and 1 for another answer or when the memory cannot be prepared.
    importMemory_.Free(thread_);
    if (importMemory_.Prepare(thread_, CFigureMemory::kSinglePageMemoryPages) != 0) return 1;
    const plat::ModuleWord loaded = rtlib::DRFL_LoadFD3A(file, thread_, &importMemory_.Arrays(), kFigureDrawingFileKind, 1, 0, 1);
    return loaded == -1 ? 0 : 1;
}

int32_t CFigureManager::SaveDrawingFile(plat::ModuleWord file) { return SaveDrawingFileFrom(exportMemory_, file); }

int32_t CFigureManager::SaveDrawingFileFrom(CFigureMemory& memory, plat::ModuleWord file) {
    if (!memory.IsValid()) return FailWith(kErrorOther);
    return rtlib::DRFL_SaveFD3A(file, thread_, &memory.Arrays(), kFigureDrawingFileKind, 1, 0) == 1 ? 1 : 0;
}

// Chooses the memory that export works on and makes it the current destination. Modes 0 and 1
// share exportMemory_; mode 3 takes the layout memory with value as the box id. Mode 3 under
// anchorLayoutBoxMode_, and modes not listed, change nothing.
void CFigureManager::PrepareExportMemory(int32_t anchorMode, int32_t value) {
    CFigureMemory* memory = nullptr;
    FigureDestination destination;
    switch (anchorMode) {
        case 0:
        case 1:
            memory = &exportMemory_;
            destination.kind = anchorMode == 0 ? kTemporary1 : kTemporary2;
            break;
        case 3:
            if (anchorLayoutBoxMode_) return;
            memory = &layoutExportMemory_;
            destination.kind = kLayoutBox;
            destination.id = value;
            break;
        default:
            return;
    }
    // Mode 1 goes on with a valid export memory and its figures, whereas modes 0 and 3 start
    // afresh.
    if (!(anchorMode == 1 && memory->IsValid())) {
        memory->Free(thread_);
        const int32_t error = memory->Prepare(thread_, CFigureMemory::kSinglePageMemoryPages);
        if (error != 0) {
            lastError_ = error;
            return;
        }
    }
    // Switched once preparation has succeeded, so after an error the previous destination stays
    // selected.
    current_ = destination;
    currentMemory_ = memory;
    Target(*memory, destination.page);
    figuresOnPage_ = CountOnPage(*memory, destination.page);
}

int32_t CFigureManager::CopyToTemporary1(int32_t index) { return CopyToTemporary(index, temporary1_); }

int32_t CFigureManager::CopyToTemporary2(int32_t index) { return CopyToTemporary(index, temporary2_); }

// Appends a copy of the figure to page 1 of a temporary memory and records an entry for it;
// returns its number there, or -1.
int32_t CFigureManager::CopyToTemporary(int32_t index, CFigureMemory& memory) {
    const CFigureEntry* entry = GetEntryInUse(index);
    if (entry == nullptr) return -1;
    if (!memory.IsValid()) {
        lastError_ = kErrorOther;
        return -1;
    }
    std::vector<uint8_t> data;
    if (!ReadKeptData(entry->destination, entry->number, data)) return -1;
    // Allocated before the append, so that running out of memory here leaves the temporary page as
    // it was.
    auto copy = std::unique_ptr<CFigureEntry>(new (std::nothrow) CFigureEntry(*entry));
    if (copy == nullptr) {
        lastError_ = kErrorNoMemory;
        return -1;
    }
    Target(memory, 1);
    const bool put = PutKeptData(FigurePut::kAppend, 0, data, entry->mark != 0) == 1;
    // An appended figure is last and numbers start at 0: with three figures there before, the
    // count is 4 and the new number 3.
    const int32_t number = CountOnPage(memory, 1) - 1;
    TargetCurrent();
    if (!put) return -1;
    copy->destination = {1, kTemporary1, 1, -1};
    copy->number = number;
    try {
        temporaryEntries_.push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return -1;
    }
    return number;
}

// ---- Display ----

void CFigureManager::SaveDisplayState() { displaySave_ = {currentMemory_, current_, figuresOnPage_}; }

void CFigureManager::RestoreDisplayState() {
    // displaySave_ holds one state, so a second save replaces the first. The memory is kept by
    // pointer: the selection comes back, not earlier figure content. TargetCurrent then brings the
    // library in line with the restored fields.
    currentMemory_ = displaySave_.memory;
    current_ = displaySave_.destination;
    figuresOnPage_ = displaySave_.figuresOnPage;
    TargetCurrent();
}

void CFigureManager::SetViewport(FigurePoint point, int32_t scale, int32_t background) {
    static_cast<void>(rtlib::VOV_setDispMode(thread_, libraryId_, 0));
    static_cast<void>(rtlib::VOV_setBackground(thread_, libraryId_, -1));
    static_cast<void>(rtlib::VOV_setPlane(thread_, libraryId_, kFigurePlaneAll));
    static_cast<void>(rtlib::VOV_setBackground(thread_, libraryId_, background));
    const int32_t page = current_.page;
    static_cast<void>(rtlib::VOV_setViewport(thread_, libraryId_, page, ToFigureLibraryPosition(point.x),
                                             ToFigureLibraryPosition(point.y), scale, scale));
    // These conversions depend on the viewport just set, so the two viewport calls cannot be
    // merged: the second takes its position from where the origin word falls under the first.
    const plat::ModuleWord x = rtlib::VOV_convDeviceX(thread_, libraryId_, kFigureOriginWord);
    const plat::ModuleWord y = rtlib::VOV_convDeviceY(thread_, libraryId_, kFigureOriginWord);
    static_cast<void>(rtlib::VOV_setViewport(thread_, libraryId_, page, x, y, scale, scale));
}

void CFigureManager::SetClipRegion(const FrameRect& rect) {
    static_cast<void>(rtlib::VOV_setClipRegion(thread_, libraryId_, ToFigureLibraryPosition(rect.left), ToFigureLibraryPosition(rect.top),
                                               ToFigureLibraryPosition(rect.right), ToFigureLibraryPosition(rect.bottom)));
}

void CFigureManager::ResetClipRegion() { static_cast<void>(rtlib::VOV_resetClipRegion(thread_, libraryId_)); }

void CFigureManager::ChangeDrawingDevice(plat::ModuleWord device) {
    static_cast<void>(rtlib::VOV_changeRIR_DH(libraryId_, device));
}

void CFigureManager::DrawFigure(int32_t index) {
    const CFigureEntry* entry = GetEntryInUse(index);
    if (entry == nullptr || currentMemory_ == nullptr || !currentMemory_->IsValid()) return;
    // The page is switched here but not the memory, so the figure has to lie in the memory already
    // targeted. Later failures clear read instead of returning, so that the current page is put
    // back at the end.
    static_cast<void>(rtlib::VOV_setSource(thread_, libraryId_, entry->destination.page));
    const plat::ModuleWord size =
        rtlib::VOV_inquireDataSize(thread_, libraryId_, entry->destination.page, entry->number, 15, 0);
    std::vector<uint8_t> data;
    bool read = !LibraryFailed(size);
    if (read) {
        try {
            data.assign(static_cast<size_t>(size), 0);
        } catch (const std::bad_alloc&) {
            lastError_ = kErrorNoMemory;
            read = false;
        }
    }
    read = read && !LibraryFailed(rtlib::VOV_getFig(libraryId_, entry->number, data.data(), size, 15));
    if (read) static_cast<void>(rtlib::VOV_draw(thread_, libraryId_, data.data()));
    static_cast<void>(rtlib::VOV_setSource(thread_, libraryId_, current_.page));
}

}  // namespace vlk

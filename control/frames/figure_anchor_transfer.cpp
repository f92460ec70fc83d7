// The figure manager's side of the figure anchors of the older layout: importing anchored
// figures from the import memory into the current destination while the record streams are
// read, and exporting figures with their anchors when a document is written in that layout.
#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/figure_manager.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Read flags of a whole figure.
constexpr plat::ModuleWord kAnchorFigureReadFlags = 15;
// A turn by 270 degrees, in 1/64 degree.
constexpr plat::ModuleWord kAnchorExportTurn = 17280;

// Document units to anchor units (2/5, truncated), kept to 16 bits.
uint16_t ToAnchorUnits(int64_t value) { return static_cast<uint16_t>(value * 2 / 5); }

void SetFigureMarkBit(std::vector<uint8_t>& data, bool on) {
    if (data.empty()) return;
    const uint8_t markByte = plat::HighByte(plat::kFigureMarkBit);
    data[0] = on ? static_cast<uint8_t>(data[0] | markByte) : static_cast<uint8_t>(data[0] & ~markByte);
}

}  // namespace

void CFigureManager::SetAnchorMode(int32_t mode, int32_t value) {
    int32_t kind = 0;
    bool secondPart = false;
    switch (mode) {
        case 0: kind = kTemporary1; break;
        case 1: kind = kTemporary2; secondPart = true; break;
        case 3: kind = kLayoutBox; break;
        default: return;
    }
    current_.kind = kind;
    current_.id = kind == kLayoutBox ? value : 0;
    if (anchorList_ != nullptr) anchorList_->SetWindow(secondPart);
}

int32_t CFigureManager::ImportAnchoredFigure(const FigureAnchorPosition& position) {
    anchorWork_ = position;
    anchorWork_.cursor =
        current_.kind == kTemporary2 && anchorList_ != nullptr ? std::max(anchorList_->GetFirstStreamCount(), 0) : 0;
    return ImportAnchored(false);
}

int32_t CFigureManager::ImportNextAnchoredFigure() { return ImportAnchored(false); }

int32_t CFigureManager::ImportAnchoredFigureFromKey(const FigureAnchorPosition& position) {
    anchorWork_ = position;
    anchorWork_.cursor =
        current_.kind == kTemporary2 && anchorList_ != nullptr ? std::max(anchorList_->GetFirstStreamCount(), 0) : 0;
    return ImportAnchored(true);
}

int32_t CFigureManager::ImportNextAnchoredFigureFromKey() { return ImportAnchored(true); }

bool CFigureManager::AnchorLibraryFailed(plat::ModuleWord result) {
    if (result == 1) return false;
    lastError_ = static_cast<int32_t>(rtlib::VOV_getError(thread_));
    return true;
}

bool CFigureManager::ReadAnchorFigure(const CFigureMemory& memory, int32_t page, int32_t number, std::vector<uint8_t>& data) {
    if (AnchorLibraryFailed(rtlib::VOV_changeID(thread_, libraryId_, &memory.Arrays())) ||
        AnchorLibraryFailed(rtlib::VOV_setSource(thread_, libraryId_, page))) {
        return false;
    }
    const plat::ModuleWord size =
        rtlib::VOV_inquireDataSize(thread_, libraryId_, page, number, kAnchorFigureReadFlags, 0);
    if (size <= 0 || static_cast<size_t>(size) > plat::kFigureMaxSize) {
        lastError_ = static_cast<int32_t>(rtlib::VOV_getError(thread_));
        return false;
    }
    data.resize(static_cast<size_t>(size));
    const plat::ModuleWord copied = rtlib::VOV_getFig(libraryId_, number, data.data(), size, kAnchorFigureReadFlags);
    if (copied <= 0 || copied > size) {
        lastError_ = static_cast<int32_t>(rtlib::VOV_getError(thread_));
        return false;
    }
    data.resize(static_cast<size_t>(copied));
    return true;
}

void CFigureManager::RestoreAnchorLibraryId() {
    if (currentMemory_ == nullptr) return;
    static_cast<void>(rtlib::VOV_changeID(thread_, libraryId_, &currentMemory_->Arrays()));
    static_cast<void>(rtlib::VOV_setSource(thread_, libraryId_, current_.page));
    static_cast<void>(rtlib::VOV_setDestination(thread_, libraryId_, current_.page));
}

int32_t CFigureManager::ImportAnchored(bool fromKey) {
    if (anchorList_ == nullptr) {
        lastError_ = kErrorOther;
        return -1;
    }
    FigureAnchorPlacement placed;
    const int32_t found = fromKey ? anchorList_->NextAnchorFromKey(anchorWork_, placed, anchorWork_.cursor)
                                  : anchorList_->NextAnchorAtKey(anchorWork_, placed, anchorWork_.cursor);
    if (found == 0) return -1;
    CFigureMemory destination;
    if (SelectMemory(destination, current_.kind, current_.id) == 0) return -1;
    const int32_t layoutSlot = lastLayoutSlot_;
    const bool atFront = !fromKey && placed.mark != 0;
    int32_t number = 0;
    try {
        std::vector<uint8_t> data;
        bool ok = ReadAnchorFigure(importMemory_, 1, placed.figureNumber, data);
        if (ok && atFront) SetFigureMarkBit(data, true);
        ok = ok && !AnchorLibraryFailed(rtlib::VOV_changeID(thread_, libraryId_, &destination.Arrays())) &&
             !AnchorLibraryFailed(rtlib::VOV_setDestination(thread_, libraryId_, 1));
        uint8_t* const dataWord = data.data();
        if (ok && atFront) {
            // A marked figure goes in front of the destination's figures, which move up by one.
            ok = !AnchorLibraryFailed(rtlib::VOV_insertFig(libraryId_, 0, dataWord));
            if (ok) static_cast<void>(ShiftNumbers(current_.kind, current_.id, 0, 1));  // 0: no entry to shift
        } else if (ok) {
            ok = !AnchorLibraryFailed(rtlib::VOV_putFig(libraryId_, dataWord));
            number = static_cast<int32_t>(
                rtlib::VOV_inquirePageNumber(thread_, &destination.Arrays(), 1) - 1);
        }
        if (ok && placed.mark != 0) ok = !AnchorLibraryFailed(rtlib::VOV_setMarkFigs(libraryId_, number, 1, 1));
        RestoreAnchorLibraryId();
        if (!ok) return -1;
    } catch (const std::bad_alloc&) {
        RestoreAnchorLibraryId();
        lastError_ = kErrorNoMemory;
        return -1;
    }
    CFigureEntry entry;
    entry.destination = FigureDestination{1, current_.kind, current_.id, layoutSlot};
    entry.number = number;
    entry.inUse = 1;
    entry.left = placed.left;
    entry.top = placed.top;
    entry.width = placed.width;
    entry.height = placed.height;
    entry.mark = placed.mark;
    const int32_t index = AddFigureEntry(entry);
    if (index < 0) return -1;
    anchorList_->NoteImported(index);
    return index;
}

int32_t CFigureManager::ExportFigureAnchor(const FigureExportRequest& request) {
    const int32_t kind = current_.kind;
    if (anchorList_ == nullptr || (kind != kLayoutBox && kind != kTemporary1 && kind != kTemporary2)) {
        lastError_ = kErrorOther;
        return 0;
    }
    anchorWork_.key = request.key;
    anchorWork_.pitch = request.pitch;
    anchorWork_.origin = request.origin;
    int64_t across = request.left;
    if (request.weight1 != 0 && request.weight2 != 0) {
        const int64_t weights = int64_t{request.weight1} + request.weight2;
        across = weights == 0 ? 0 : int64_t{request.left} * request.weight2 / weights;
    }
    const CFigureEntry* found = GetFigureEntry(request.index);
    const bool anyBox = request.layoutWord1 != 0 && request.layoutWord2 != 0;
    const bool suits =
        found != nullptr && found->inUse != 0 &&
        ((kind == kTemporary1 && found->destination.kind == kBody) ||
         (kind == kTemporary2 && found->destination.kind == kFootnote) ||
         (kind == kLayoutBox && found->destination.kind == kLayoutBox && (anyBox || found->destination.id == current_.id)));
    if (!suits) {
        lastError_ = kErrorBadFigure;
        return 0;
    }
    // The document's entry stays as it is; the export works on a copy.
    CFigureEntry entry = *found;
    CFigureMemory source;
    if (SelectMemory(source, entry.destination.kind, entry.destination.id) == 0) return 0;
    CFigureMemory& target = kind == kLayoutBox ? layoutExportMemory_ : exportMemory_;
    int32_t number = 0;
    try {
        std::vector<uint8_t> data;
        bool ok = ReadAnchorFigure(source, entry.destination.page, entry.number, data);
        uint8_t* const dataWord = data.data();
        if (ok && kind != kLayoutBox) {
            ok = !AnchorLibraryFailed(rtlib::VOV_moveFigPara(thread_, dataWord, int64_t{request.left} * 2 / 5, int64_t{request.top} * 2 / 5));
        }
        SetFigureMarkBit(data, false);
        if (ok && request.rotate != 0) {
            std::array<int32_t, 4> region{};  // left, top, right, bottom
            ok = !AnchorLibraryFailed(rtlib::VOV_calcFigRegion(thread_, dataWord, region.data(), 0)) &&
                 !AnchorLibraryFailed(rtlib::VOV_rotateFig(thread_, dataWord, kAnchorExportTurn, region[0], region[1], 0)) &&
                 !AnchorLibraryFailed(rtlib::VOV_moveFigPara(thread_, dataWord, 0, int64_t{region[2]} - region[0] + 1));
            std::swap(entry.width, entry.height);
        }
        ok = ok && !AnchorLibraryFailed(rtlib::VOV_changeID(thread_, libraryId_, &target.Arrays())) &&
             !AnchorLibraryFailed(rtlib::VOV_setDestination(thread_, libraryId_, 1)) &&
             !AnchorLibraryFailed(rtlib::VOV_putFig(libraryId_, dataWord));
        if (ok) {
            number = static_cast<int32_t>(rtlib::VOV_inquirePageNumber(thread_, &target.Arrays(), 1) - 1);
        }
        RestoreAnchorLibraryId();
        if (!ok) return 0;
    } catch (const std::bad_alloc&) {
        RestoreAnchorLibraryId();
        lastError_ = kErrorNoMemory;
        return 0;
    }
    CFigureAnchor anchor;
    anchor.key = static_cast<uint16_t>(request.key);
    const int64_t lines = request.pitch == 0 ? 0 : across / request.pitch;
    anchor.lineCount = static_cast<uint16_t>(lines);
    anchor.offset = ToAnchorUnits(int64_t{request.top} - request.origin);
    anchor.remainder = ToAnchorUnits(across - lines * request.pitch);
    anchor.figureNumber = static_cast<uint16_t>(number);
    anchor.width = ToAnchorUnits(entry.width);
    anchor.height = ToAnchorUnits(entry.height);
    anchor.mark = entry.mark != 0 ? 1 : 0;
    anchor.importNumber = request.sequence;
    const int32_t appended = kind == kTemporary2 ? anchorList_->AppendExportAnchor(anchor) : anchorList_->AppendAnchor(anchor);
    if (appended < 0) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    return 1;
}

}  // namespace vlk

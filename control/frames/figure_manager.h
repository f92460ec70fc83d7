#pragma once
// The document's figure manager: the drawing figures of the document, one entry per figure
// saying where it lies (destination, page, number in its page) and its rectangle. The frame
// table makes it on first use and owns it; figure frames hold the index of their entry.

#include <cstdint>
#include <memory>
#include <vector>

namespace vlk {

// Where a figure lives: the destination kind (0 body, 1 a layout box, 2 footnote area), its id
// (a page index, or the layout box's frame index), the page and the layout-data slot.
struct FigureDestination {
    int32_t page = 1;
    int32_t kind = 0;
    int32_t id = 0;
    int32_t layoutSlot = -1;
};

struct CFigureEntry {
    FigureDestination destination;
    int32_t number = 0;  // position of the figure in its page, from 0
    int16_t inUse = 0;
    int16_t excluded = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mark = 0;
    int32_t transfer = 0;  // 1 while the figure belongs to the frames being copied
};

class CFigureManager {
public:
    CFigureManager() = default;
    CFigureManager(const CFigureManager&) = delete;
    CFigureManager& operator=(const CFigureManager&) = delete;

    // Back to the state of a new document: no entries, the current destination and the origin
    // at their defaults. 1.
    [[nodiscard]] int32_t Reset();

    // Appends an entry in use; its index, or -1 when memory runs out.
    [[nodiscard]] int32_t AddFigureEntry(const CFigureEntry& entry);
    // The entry at index, or null.
    const CFigureEntry* GetFigureEntry(int32_t index) const;
    // The entries in use.
    int32_t GetFigureCount() const { return figureCount_; }

    const FigureDestination& GetCurrentDestination() const { return current_; }
    // Sets the current destination directly.
    void SetPosition(int32_t kind, int32_t id, int32_t page);

    // Added to entry rectangles when they are reported.
    void SetOrigin(int32_t x, int32_t y);
    int32_t GetOriginX() const { return originX_; }
    int32_t GetOriginY() const { return originY_; }

private:
    std::vector<std::unique_ptr<CFigureEntry>> entries_;
    int32_t figureCount_ = 0;
    FigureDestination current_;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
};

}  // namespace vlk

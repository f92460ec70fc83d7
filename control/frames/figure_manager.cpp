#include "control/frames/figure_manager.h"

#include <new>

namespace vlk {

CFigureManager::CFigureManager(CVireonControl* control) : control_(control) {}

CFigureManager::~CFigureManager() = default;

int32_t CFigureManager::Reset() {
    entries_.clear();
    figureCount_ = 0;
    current_ = FigureDestination{};
    originX_ = 0;
    originY_ = 0;
    return 1;
}

int32_t CFigureManager::AddFigureEntry(const CFigureEntry& entry) {
    try {
        entries_.push_back(std::make_unique<CFigureEntry>(entry));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    entries_.back()->inUse = 1;
    ++figureCount_;
    return static_cast<int32_t>(entries_.size() - 1);
}

const CFigureEntry* CFigureManager::GetFigureEntry(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

CFigureEntry* CFigureManager::GetFigureEntry(int32_t index) {
    return const_cast<CFigureEntry*>(static_cast<const CFigureManager*>(this)->GetFigureEntry(index));
}

void CFigureManager::SetPosition(int32_t kind, int32_t id, int32_t page) {
    current_.kind = kind;
    current_.id = id;
    current_.page = page;
}

void CFigureManager::SetOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
}

}  // namespace vlk

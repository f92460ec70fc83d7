#include <algorithm>
#include <memory>
#include <vector>

#include "common/macro_args.h"
#include "platform/util/process_wide.h"

namespace kelto {
namespace {

// Scratch values of one level: created with two values (or more when the first request needs
// more), replaced by exactly the requested number when a request needs more, never shrunk.
struct ScratchLevel {
    std::unique_ptr<CMacroValue[]> values;
    uint32_t size = 0;
};

struct ScratchState {
    std::vector<ScratchLevel> levels;
    uint32_t depth = 0;  // levels held by open CMacroScratchScopes
};

ScratchState& State() {
    static plat::ProcessWide<ScratchState> state;
    return *state;
}

ScratchLevel& CurrentLevel() {
    ScratchState& state = State();
    if (state.levels.size() <= state.depth) state.levels.resize(state.depth + 1);
    return state.levels[state.depth];
}

}  // namespace

CMacroValue* GetScratchValues(uint32_t count) {
    ScratchLevel& level = CurrentLevel();
    if (!level.values || level.size < count) {
        const uint32_t size = level.values ? count : std::max<uint32_t>(2, count);
        level.values.reset();  // the old values are released, last first, before the new exist
        level.size = 0;
        level.values = std::make_unique<CMacroValue[]>(size);
        level.size = size;
    }
    return level.values.get();
}

void SetValuesFromSpecs(CMacroValue* values, std::span<const CMacroArgSpec* const> specs) {
    for (size_t i = 0; i < specs.size(); ++i) {
        if (specs[i]) SetFromSpec(&values[i], *specs[i]);
    }
}

void ClearScratchValues(uint32_t count) {
    ScratchLevel& level = CurrentLevel();
    for (uint32_t i = 0; i < std::min(count, level.size); ++i) level.values[i].Clear();
}

CMacroScratchScope::CMacroScratchScope(uint32_t count) : values_(GetScratchValues(count)), count_(count) {
    ++State().depth;
}

CMacroScratchScope::~CMacroScratchScope() {
    // Released while the level is still held, so that code running inside a release gets
    // values of its own.
    for (uint32_t i = 0; i < count_; ++i) values_[i].Clear();
    --State().depth;
}

}  // namespace kelto

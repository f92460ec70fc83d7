#include "common/runtime/value_stack.h"

#include "common/runtime/macro_error.h"
#include "platform/util/process_wide.h"

namespace kelto::runtime {

uint32_t ValueStack::Grow(uint32_t newTop) {
    if (newTop > kMaxSlots) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    while (Capacity() < newTop) blocks_.push_back(std::make_unique<CMacroValue[]>(kBlockSlots));
    const uint32_t base = top_;
    top_ = newTop;
    return base;
}

uint32_t ValueStack::Raise(uint32_t count) {
    const uint32_t base = top_;
    top_ += count;
    return base;
}

void ValueStack::Pop(uint32_t base) {
    // The top stays above a slot while it is released, so that code running inside the release
    // (an object's last Release) reserves its frames above it.
    while (top_ > base) {
        Slot(top_ - 1).Clear();
        --top_;
    }
}

ValueStack& TheValueStack() {
    static plat::ProcessWide<ValueStack> stack;
    return *stack;
}

}  // namespace kelto::runtime

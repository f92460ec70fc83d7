/*
 * Manages argument frames on the one shared value stack. A frame reserves its slots when
 * constructed, remembers only their base index and count, and finds each slot through the stack on
 * access. Reads past the count fall back to a shared empty value, while writable access gives
 * null.
 */
#include "common/macro_args.h"

#include <algorithm>

#include "common/runtime/value_stack.h"

namespace kelto {
namespace {

constinit const CMacroValue missingArgument;

}  // namespace

const CMacroValue& MissingArgumentValue() { return missingArgument; }

uint32_t ReserveValueStack(uint32_t count) {
    runtime::ValueStack& stack = runtime::TheValueStack();
    // Added in 64 bits because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would give 0x10 and pass
    // the capacity test.
    const uint64_t newTop = uint64_t{stack.Top()} + count;
    if (newTop > stack.Capacity()) return stack.Grow(static_cast<uint32_t>(std::min<uint64_t>(newTop, UINT32_MAX)));
    return stack.Raise(count);
}

void PopValueStack(uint32_t base) {
    runtime::ValueStack& stack = runtime::TheValueStack();
    if (stack.Top() > base) stack.Pop(base);
}

CMacroArgs::CMacroArgs(uint16_t count) : base_(ReserveValueStack(count)), count_(count), secondCount_(count) {}

const CMacroValue* CMacroArgs::GetItem(uint32_t index) const {
    if (index >= count_) return &MissingArgumentValue();
    return &runtime::TheValueStack().Slot(base_ + index);
}

CMacroValue* CMacroArgs::GetItemAt(uint32_t index) {
    if (index >= count_) return nullptr;
    return &runtime::TheValueStack().Slot(base_ + index);
}

void CMacroArgs::CopyItem(uint32_t index, CMacroValue* destination) const {
    CMacroArgScope scope(index);
    destination->Clear();
    destination->Copy(*GetItem(index));
}

void CMacroArgs::GetItemResolved(CMacroValue* destination, uint32_t index, uint32_t kindMask) const {
    CMacroArgScope scope(index);
    destination->Clear();
    destination->CopyShallowResolved(*GetItem(index), kindMask);
}

void CMacroArgs::Trim(uint16_t count) {
    // With base 10 and count 3, Trim(5) keeps 3 and pops down to 13; Trim(1) pops down to 11.
    count_ = std::min(count, count_);
    PopValueStack(base_ + count_);
}

void CMacroArgs::SetFromSpecs(std::span<const CMacroArgSpec* const> specs) {
    // Surplus specs are ignored, and a null spec leaves its slot as it was.
    const size_t count = std::min<size_t>(specs.size(), count_);
    for (size_t i = 0; i < count; ++i) {
        if (specs[i]) SetFromSpec(GetItemAt(static_cast<uint32_t>(i)), *specs[i]);
    }
}

CMacroArgScope::CMacroArgScope(uint32_t index) : saved_(GetCurrentArgPosition()) {
    // Positions count from one, so argument 0 is named as 1.
    SetCurrentArgPosition({0, index + 1});
}

}  // namespace kelto

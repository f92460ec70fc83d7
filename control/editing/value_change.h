#pragma once
// Follows one 32-bit value through a sequence of settings: whether it was set at all, set once,
// marked, or changed, and what it was before the last change.

#include <cstdint>

namespace vlk {

class CValueChange {
public:
    enum State : int32_t {
        kNone = 0,        // no value yet
        kFirstValue = 1,  // one value set
        kMarked = 2,      // Mark was called last
        kChanged = 3,     // a value set after another; Previous holds the earlier one
    };

    void Mark() { state_ = kMarked; }
    // The first value gives kFirstValue; a later one keeps the value before it and gives kChanged.
    void Set(int32_t value) {
        if (state_ != kNone) previous_ = value_;
        state_ = state_ == kNone ? kFirstValue : kChanged;
        value_ = value;
    }

    State GetState() const { return state_; }
    int32_t Value() const { return value_; }
    int32_t Previous() const { return previous_; }

private:
    State state_ = kNone;
    int32_t value_ = 0;
    int32_t previous_ = 0;
};

}  // namespace vlk

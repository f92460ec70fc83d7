#pragma once
// The parts that the late-bound calls share: the frame built from typed specs, the caller's
// frame of the 8-bit forms, and the value that takes the call's result.

#include <cstdint>
#include <optional>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "library/frame/late_bound_call.h"

namespace klib {

// A frame holding the specs' values, popped when it goes out of scope. More specs than a frame
// can hold raise the wrong-argument-count error.
class TypedArgFrame {
public:
    explicit TypedArgFrame(ArgSpecList specs) : frame_(CheckedCount(specs)) { frame_.SetFromSpecs(specs); }
    kelto::CMacroArgs& Get() { return frame_; }

private:
    static uint16_t CheckedCount(ArgSpecList specs) {
        if (specs.size() > UINT16_MAX) kelto::RaiseMacroError(kelto::MacroErrorCode::kWrongArgumentCount);
        return static_cast<uint16_t>(specs.size());
    }

    kelto::CMacroArgs frame_;
};

// The caller's frame of an 8-bit call (an empty one without it). When this goes, the frame is
// trimmed back to the count it had: values the callee left above it are popped, also when an
// error passes.
class CallerFrame {
public:
    explicit CallerFrame(kelto::CMacroArgs* args)
        : frame_(args ? *args : empty_.emplace(0)), noted_(frame_.GetCount()) {}
    ~CallerFrame() { frame_.Trim(noted_); }
    CallerFrame(const CallerFrame&) = delete;
    CallerFrame& operator=(const CallerFrame&) = delete;

    kelto::CMacroArgs& Get() { return frame_; }

private:
    std::optional<kelto::CMacroArgs> empty_;
    kelto::CMacroArgs& frame_;
    uint16_t noted_;
};

// The caller's result, cleared; without one a scratch value that is cleared when this goes.
class CallResult {
public:
    explicit CallResult(kelto::CMacroValue* result) : result_(result) {
        if (result_) {
            result_->Clear();
        } else {
            scratch_.emplace(1);
        }
    }
    kelto::CMacroValue& Get() { return result_ ? *result_ : (*scratch_)[0]; }

private:
    kelto::CMacroValue* result_;
    std::optional<kelto::CMacroScratchScope> scratch_;
};

}  // namespace klib

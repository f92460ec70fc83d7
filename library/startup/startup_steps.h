#pragma once
// Start-up runs its steps one after another even when the work of one is missing: a step whose
// work is not built yet (the not-implemented error) or whose procedure or member the host lacks
// (the procedure-not-found and member-not-found errors) is noted and let go, so that the next step runs; Finish raises the
// first noted error once all steps have run, so that the host learns start-up is incomplete.
// Every other error passes on at once.

#include "common/runtime/macro_error.h"

namespace klib {

class StartupSteps {
public:
    template <class Step>
    void Run(Step&& step) {
        try {
            step();
        } catch (const kelto::CMacroException& error) {
            const kelto::MacroErrorCode code = error.GetError().code;
            if (code != kelto::MacroErrorCode::kNotImplemented && code != kelto::MacroErrorCode::kProcedureNotFound &&
                code != kelto::MacroErrorCode::kMemberNotFound) {
                throw;
            }
            kelto::ResetMacroError();
            if (missing_ == kelto::MacroErrorCode::kNone) missing_ = code;
        }
    }
    void Finish() const {
        if (missing_ != kelto::MacroErrorCode::kNone) kelto::RaiseMacroError(missing_);
    }

private:
    kelto::MacroErrorCode missing_ = kelto::MacroErrorCode::kNone;
};

}  // namespace klib

#pragma once
// The warning mode and the in-call flag of the library's document and window objects. While one
// of their members runs, the warning mode is 1 and the in-call flag is set; both return to what
// they were when the call ends, also when it ends with an error.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

int32_t GetWarningMode();
void SetWarningMode(int32_t mode);
bool IsInDocumentObjectCall();
void SetInDocumentObjectCall(bool inCall);

// Held for the length of one member call of a document or window object.
class CDocumentObjectCall {
public:
    CDocumentObjectCall();
    ~CDocumentObjectCall();
    CDocumentObjectCall(const CDocumentObjectCall&) = delete;
    CDocumentObjectCall& operator=(const CDocumentObjectCall&) = delete;

private:
    int32_t savedWarningMode_;
};

// SETXVLWARNINGMODE(mode), GETXVLWARNINGMODE().
void SetWarningModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetWarningModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib

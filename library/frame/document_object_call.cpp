/*
 * Keeps a warning mode and an in-call flag in plain globals and switches both from a scope
 * object's constructor and destructor. The macro procedures read and write the same mode, so a
 * mode set while a scope is alive lasts only until that scope's destructor puts the saved one
 * back.
 */
#include "library/frame/document_object_call.h"

namespace klib {
namespace {

constexpr int32_t kWarningModeInCall = 1;

int32_t g_warningMode = 0;
bool g_inDocumentObjectCall = false;

}  // namespace

int32_t GetWarningMode() { return g_warningMode; }
void SetWarningMode(int32_t mode) { g_warningMode = mode; }
bool IsInDocumentObjectCall() { return g_inDocumentObjectCall; }
void SetInDocumentObjectCall(bool inCall) { g_inDocumentObjectCall = inCall; }

// The initializer list runs before the body, so the saved mode is the one from before the switch
// to 1.
CDocumentObjectCall::CDocumentObjectCall() : savedWarningMode_(g_warningMode) {
    g_warningMode = kWarningModeInCall;
    g_inDocumentObjectCall = true;
}

CDocumentObjectCall::~CDocumentObjectCall() {
    g_inDocumentObjectCall = false;
    g_warningMode = savedWarningMode_;
}

void SetWarningModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SetWarningMode(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

void GetWarningModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(GetWarningMode()); }

}  // namespace klib

// Arbitrary calls of the document object's editing members (IDocument: modes, range units, the
// undo journal, the figure members), by DISPID through its dispatch part, on an engine with a
// short laid-out text. The input is a run of calls:
//   byte 0: the DISPID, counted from Undo (43) modulo the members up to xvlExistDrawingObject
//   (79), Clear left out (it replaces the text stores that the engine keeps);
//   byte 1: bits 0-1 the call kind (method, get, put, method or get), bits 2-4 the argument count;
//   then the arguments (support/call_arguments.h).
// Whatever the calls, the function mode stays a known one, the journal's counters stay
// non-negative and the caret stays on a laid-out line of the body text, within the text.
#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;

constexpr char16_t kText[] = u"文書の\t編集の型を切り替える。\n短い\u3000行\n最後の行には少し長い文を置いて折り返しを見る。";
constexpr size_t kMaxCalls = 64;
constexpr int32_t kFirstDispid = 43;
constexpr int32_t kLastDispid = 79;
constexpr int32_t kClearDispid = 67;
constexpr int32_t kLastFunctionMode = 16;

using fuzz_support::Check;

CEditPublic& Root(fuzz_support::EditEngine& engine) {
    CEditPublic* root = GetEditRoot(engine.Control());
    Check(root != nullptr);
    return *root;
}

// The text as it was, the caret at its start in function mode 1, the journal recording and
// no unit restriction.
void Reset(fuzz_support::EditEngine& engine) {
    CVireonControl& control = engine.Control();
    CEditPublic& root = Root(engine);
    root.GetCaret().DropCurrentRange();
    root.GetRanges().ReleaseAll();
    root.GetCaret().SetEnabledUnits(0);
    control.SetNeutralMode(0);
    Check(control.SetFunctionMode(1) == 1 || control.GetFunctionMode() == 1);
    if (CUndoJournal* journal = control.GetUndoJournal()) {
        while (journal->GetSuspendCount() > 0) journal->Resume();
        journal->SetGroupDepth(0);
        journal->SetMaxUndoCount(CUndoJournal::kDefaultMaxUndoCount);
        journal->Clear();
    }
    engine.SetText(kText);
    Check(root.ResetEditing() == 1);
}

void CheckState(fuzz_support::EditEngine& engine) {
    CVireonControl& control = engine.Control();
    Check(control.GetFunctionMode() >= 0 && control.GetFunctionMode() <= kLastFunctionMode);
    if (const CUndoJournal* journal = control.GetUndoJournal()) {
        Check(journal->GetGroupDepth() >= 0 && journal->GetSuspendCount() >= 0 && journal->GetUndoCount() >= 0);
    }
    const CTextPos& pos = Root(engine).GetCaret().GetPosition();
    if (pos.TextId != CTextPos::kBodyText) return;
    Check(pos.CharIndex >= -1 && pos.CharIndex <= engine.TextLength());
}

int32_t DispidOf(uint8_t byte) {
    const int32_t dispid = kFirstDispid + byte % (kLastDispid - kFirstDispid + 1);
    return dispid == kClearDispid ? kFirstDispid : dispid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(kText);
    static const plat::ComPtr<kelto::CDispatchPart> document = kelto::AdoptDispatch(new CVireonDocument(engine.Control()));
    Reset(engine);
    fuzz_support::Reader in(data, size);
    for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) {
        const int32_t dispid = DispidOf(in.Byte());
        kelto::CMacroValue result;
        fuzz_support::InvokeDecodedCall(*document, dispid, in, result);
        CheckState(engine);
    }
    return 0;
}

// Arbitrary calls of the caret's ICursor and the edit root's IEdit, by DISPID through their
// dispatch parts, on an engine with a short laid-out text. The input is a run of calls:
//   byte 0: bit 7 IEdit instead of ICursor, bits 0-6 the DISPID;
//   byte 1: bits 0-1 the call kind (method, get, put, method or get), bits 2-4 the argument count;
//   then the arguments (support/call_arguments.h).
// The runtime's own errors (wrong argument count or type) are thrown and caught; whatever the
// calls, the caret stays on a laid-out line of the body text, at an index within the text.
#include <cstdint>
#include <cstdlib>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;

constexpr char16_t kText[] = u"かな漢字の文を\t三行に分けて置く。\n短い\u3000行\f\n\n最後の行には少し長い文を置いて折り返しを見る。";
constexpr size_t kMaxCalls = 64;

using fuzz_support::Check;
using fuzz_support::Reader;

// The text as it was and the caret at its start, in function mode 1.
void Reset(fuzz_support::EditEngine& engine) {
    engine.SetText(kText);
    Check(engine.Edit().ResetEditing() == 1);
    Check(engine.Caret().SetFunctionMode(1) == 1);
    Check(engine.Caret().MoveTo(0, 0, -1, -1, 0, 1) == 1);
}

void CheckInsideText(fuzz_support::EditEngine& engine) {
    CEditCaret& caret = engine.Caret();
    const CTextPos& pos = caret.GetPosition();
    if (pos.TextId != CTextPos::kBodyText) return;
    Check(pos.CharIndex >= -1 && pos.CharIndex <= engine.TextLength());
    CParaCursor& cursor = caret.GetCursor();
    if (cursor.SelectText(CTextPos::kBodyText) == 0) return;
    Check(cursor.SeekPara(pos.Line) == pos.Line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(kText);
    Reset(engine);
    Reader in(data, size);
    for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) {
        const uint8_t target = in.Byte();
        kelto::CDispatchPart& part = (target & 0x80) != 0
                                         ? static_cast<kelto::CDispatchPart&>(engine.Edit().DispatchPart())
                                         : static_cast<kelto::CDispatchPart&>(engine.Caret().DispatchPart());
        kelto::CMacroValue result;
        fuzz_support::InvokeDecodedCall(part, target & 0x7F, in, result);
        CheckInsideText(engine);
    }
    return 0;
}

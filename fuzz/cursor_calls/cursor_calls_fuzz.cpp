// Arbitrary calls of the caret's ICursor and the edit root's IEdit, by DISPID through their
// dispatch parts, on an engine with a short laid-out text. The input is a run of calls:
//   byte 0: bit 7 IEdit instead of ICursor, bits 0-6 the DISPID;
//   byte 1: bits 0-1 the call kind (method, get, put, method or get), bits 2-4 the argument count;
//   then per argument one type byte (0 missing, 1 long, 2 double, 3 text, 4 array of longs,
//   5 bool) and its payload: 4 bytes for a long or a double's hundredths, a length byte and that
//   many units for a text, a count byte and that many one-byte longs for an array.
// The runtime's own errors (wrong argument count or type) are thrown and caught; whatever the
// calls, the caret stays on a laid-out line of the body text, at an index within the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;

constexpr char16_t kText[] = u"かな漢字の文を\t三行に分けて置く。\n短い\u3000行\f\n\n最後の行には少し長い文を置いて折り返しを見る。";
constexpr uint32_t kCallKinds[] = {kelto::invoke_flag::kMethod, kelto::invoke_flag::kPropertyGet,
                                   kelto::invoke_flag::kPropertyPut, kelto::invoke_flag::kMethodOrGet};
constexpr size_t kMaxCalls = 64;

using fuzz_support::Check;

// The text as it was and the caret at its start, in function mode 1.
void Reset(fuzz_support::EditEngine& engine) {
    engine.SetText(kText);
    Check(engine.Edit().ResetEditing() == 1);
    Check(engine.Caret().SetFunctionMode(1) == 1);
    Check(engine.Caret().MoveTo(0, 0, -1, -1, 0, 1) == 1);
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A repeat count the members accept runs that many edits, each laying its paragraph out again:
// a count in the thousands costs minutes under the sanitizers and reaches no code a small one
// does not. Counts from 65 to the accepted limit are folded small; larger ones, which the
// members refuse at once, are kept.
int32_t FoldAcceptedCount(int32_t value) {
    constexpr int32_t kSmall = 64;
    constexpr int32_t kAcceptedLimit = 32767;
    return value > kSmall && value <= kAcceptedLimit ? value % (kSmall + 1) : value;
}

void ReadArgument(Reader& in, kelto::CMacroValue& slot) {
    switch (in.Byte() % 6) {
        case 1: slot.SetLong(FoldAcceptedCount(in.Word())); break;
        case 2: slot.SetDouble(in.Word() / 100.0); break;
        case 3: {
            std::u16string text(in.Byte() % 32, u'\0');
            for (char16_t& unit : text) unit = static_cast<char16_t>(in.Byte() | 0x3000 * (in.Byte() & 1));
            for (char16_t& unit : text) if (unit == 0) unit = u'a';
            kelto::CMacroString holder;
            holder.AssignWide(text.c_str());
            slot.SetString(holder);
            slot.TakeOwnership();
            break;
        }
        case 4: {
            slot.MakeArray();
            const uint8_t count = in.Byte() % 8;
            for (int32_t i = 0; i < count; ++i) slot.GetArray()->Slot(i).SetLong(static_cast<int8_t>(in.Byte()));
            break;
        }
        case 5: slot.SetBool(in.Byte() & 1); break;
        default: break;
    }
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
        const uint8_t shape = in.Byte();
        kelto::CDispatchPart& part = (target & 0x80) != 0
                                         ? static_cast<kelto::CDispatchPart&>(engine.Edit().DispatchPart())
                                         : static_cast<kelto::CDispatchPart&>(engine.Caret().DispatchPart());
        const uint16_t count = static_cast<uint16_t>((shape >> 2) & 7);
        kelto::CMacroArgs args(count);
        for (uint32_t i = 0; i < count; ++i) ReadArgument(in, *args.GetItemAt(i));
        kelto::CMacroValue result;
        try {
            part.InvokeByDispid(target & 0x7F, u"", kCallKinds[shape & 3], args, result);
        } catch (const kelto::CMacroException&) {
            // The runtime refused the call (no such member, wrong arguments).
        }
        CheckInsideText(engine);
    }
    return 0;
}

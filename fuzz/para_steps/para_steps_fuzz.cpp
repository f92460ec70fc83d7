// Arbitrary bytes as the paragraph entries of line spacing (32), indents (38), free tabs (42) and
// the level style (80) of a three-paragraph text, then a sequence of paragraph steps at the
// caret and over the whole text. The input:
//   byte 0: how many entries follow (at most kMaxEntries);
//   each entry: a paragraph (0-2), a key (modulo 4), a word count (modulo kMaxWords + 1) and
//   that many 16-bit words, low byte first;
//   the rest: steps of two bytes, the step (modulo 12: six at the caret, six over the text) and
//   the paragraph the caret stands in.
// Whatever the entries hold, every step answers 0 or 1, and a stepped line spacing stays within
// the bounds of its type.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_steps.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/text_pos.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr char16_t kText[] = u"最初の段落の文。\n二つ目の段落\tの文。\n最後の段落";
constexpr size_t kMaxEntries = 12;
constexpr size_t kMaxWords = 70;  // past the longest entry the steps read
constexpr size_t kMaxSteps = 32;
constexpr std::array<uint16_t, 4> kKeys = {32, 38, 42, 80};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    char16_t Word() {
        const uint8_t low = Byte();
        return static_cast<char16_t>(low | (Byte() << 8));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void CheckSpacing(LineSpacing from) {
    for (const bool up : {true, false}) {
        const std::optional<LineSpacing> next = SteppedLineSpacing(from, up);
        if (!next) continue;
        Check(next->Value >= 0);
        Check(next->Type == spacing_type::kProportional ? next->Value <= 10000 : next->Value <= 2000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(kText);
    engine.SetText(kText);
    Check(engine.Layout().ResetLayout(0) == 1 && engine.Layout().LayoutAll() == 1);
    CEditPublic& root = engine.Edit();
    root.SyncViewState();
    Reader in(data, size);

    CStyleParaCursorEx cursor(root.GetLayoutState());
    Check(cursor.SelectText(0) == 1);
    const size_t entries = std::min<size_t>(in.Byte(), kMaxEntries);
    for (size_t e = 0; e < entries && in.More(); ++e) {
        const int32_t para = in.Byte() % 3;
        const uint16_t key = kKeys[in.Byte() % kKeys.size()];
        const size_t n = in.Byte() % (kMaxWords + 1);
        std::vector<char16_t> words(n);
        for (char16_t& word : words) word = in.Word();
        if (n >= 2) CheckSpacing(LineSpacing{words[0], static_cast<int16_t>(words[1])});
        if (cursor.SeekPara(para) < 0) continue;
        static_cast<void>(cursor.SetParaAttrValue(key, static_cast<int32_t>(n), words.data(), true));
    }

    for (size_t step = 0; step < kMaxSteps && in.More(); ++step) {
        const int32_t which = in.Byte() % 12;
        const int32_t para = in.Byte() % 3;
        CStyleParaCursorEx steps(root.GetLayoutState());
        if (steps.SelectText(0) == 0) break;
        int answer = 0;
        if (which < 6) {
            if (steps.SeekPara(para) < 0) continue;
            CEditCaret& caret = root.GetCaret();
            static_cast<void>(caret.MoveToCharIndexQuiet(steps.GetParaStart()));
            const int32_t code = para_step::kLineSpacingUp + which;
            if (which < 2) answer = steps.StepLineSpacingAtCaret(caret, code);
            else if (which < 4) answer = steps.StepIndentAtCaret(caret, code);
            else answer = steps.JumpIndentAtCaret(caret, code);
        } else {
            CTextPos anchor;
            anchor.CharIndex = anchor.Item = 0;
            CTextPos extent;
            extent.CharIndex = extent.Item = engine.TextLength();
            CRangeUnit range;
            range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
            const int32_t code = para_step::kRangeLineSpacingUp + (which - 6);
            if (which < 8) answer = steps.StepLineSpacingInRange(range, code);
            else if (which < 10) answer = steps.StepIndentInRange(range, code);
            else answer = steps.JumpIndentInRange(range, code);
        }
        Check(answer == 0 || answer == 1);
    }
    return 0;
}

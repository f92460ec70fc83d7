// Arbitrary bytes as the caret position saved with a document, read and restored into an engine
// with a short laid-out text, then the caret placed there and moved once. The input:
//   byte 0: bit 0 scales the saved item by bytes 1 and 2 (the text area's size over the page
//   style's measure), bits 1-5 a movement code to run after the placement, bit 6 reads the rest
//   as the two position words of the body stream instead;
//   bytes 1-2: the scale's two sizes;
//   the rest: the saved position's record (or the two big-endian words).
// Whatever the bytes, the caret ends inside the text: on one of its laid-out lines, on an item of
// that line (or just after its last) and at a character index of the text. The record the caret
// then writes reads back to the same place.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;

constexpr size_t kHeaderBytes = 3;
constexpr uint8_t kPositionWordsBit = 0x40;
constexpr char16_t kText[] = u"かな漢字の文を三行に分けて置く。\n短い行\n\n最後の行には少し長い文を置いて折り返しを見る。";

using fuzz_support::Check;

// One engine with its text laid out, built on the first input and kept for the others.
class CaretEngine {
public:
    CaretEngine() : engine_(kText) {
        Check(engine_.Caret().SetFunctionMode(1) == 1);
        lastLine_ = engine_.Caret().GetCursor().GetTable().GetLastParaIndex();
    }

    CEditCaret& Caret() { return engine_.Caret(); }
    int32_t TextLength() const { return engine_.TextLength(); }
    int32_t LastLine() const { return lastLine_; }

private:
    fuzz_support::EditEngine engine_;
    int32_t lastLine_ = 0;
};

void CheckInsideText(CaretEngine& engine) {
    CEditCaret& caret = engine.Caret();
    const CTextPos& pos = caret.GetPosition();
    Check(pos.TextId == CTextPos::kBodyText);
    Check(pos.Line >= 0 && pos.Line <= engine.LastLine());
    Check(pos.CharIndex >= 0 && pos.CharIndex <= engine.TextLength());
    CParaCursor& cursor = caret.GetCursor();
    Check(cursor.SeekPara(pos.Line) == pos.Line);
    Check(pos.Item >= 0 && pos.Item <= cursor.GetLastLineIndex() + 1);
}

// The caret's record, written and read back, restores the same line.
void CheckRecordRoundTrip(CEditCaret& caret) {
    std::vector<uint8_t> record;
    caret.AppendPositionRecord(record);
    Check(record.size() == 28);
    const CTextPos before = caret.GetPosition();
    Check(caret.LoadSavedPosition(record) == 1 && caret.RestoreSavedPosition() == 1);
    Check(caret.GetPosition().Line == before.Line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CaretEngine engine;
    if (size < kHeaderBytes) return 0;
    CEditCaret& caret = engine.Caret();
    Check(caret.MoveTo(0, 0, -1, -1, 0, 1) == 1);
    if ((data[0] & 1) != 0) caret.SetSavedItemScale(data[1], data[2]);
    bool restored = false;
    if ((data[0] & kPositionWordsBit) != 0) {
        if (size < kHeaderBytes + 4) return 0;
        const uint8_t* words = data + kHeaderBytes;
        caret.SetPendingPosition(static_cast<uint16_t>(words[0] << 8 | words[1]),
                                 static_cast<uint16_t>(words[2] << 8 | words[3]));
        restored = caret.RestoreSavedPosition() == 1;
    } else {
        restored = caret.LoadSavedPosition(std::span<const uint8_t>(data + kHeaderBytes, size - kHeaderBytes)) == 1 &&
                   caret.RestoreSavedPosition() == 1;
    }
    if (restored) static_cast<void>(caret.PlaceCaret(0));
    CheckInsideText(engine);
    static_cast<void>(caret.Move((data[0] >> 1) & 0x1F, CEditCaret::kSelectPlain));
    CheckInsideText(engine);
    CheckRecordRoundTrip(caret);
    CheckInsideText(engine);
    return 0;
}

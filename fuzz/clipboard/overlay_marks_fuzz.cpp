// Arbitrary bytes as a body text whose lines are text, overlay marks (item lines of first word
// 80 or 81 with any mode and third word, in any order, unpaired or nested) and other item lines,
// then as requests on it: checks of ranges, overlays set on checked ranges, changes and cancels
// at the caret. The input:
//   byte 0: the number of lines (the byte + 1, at most 256), each from the next byte: its kind
//   (low two bits: text, start mark, end mark, a line-break item) and the mark's value;
//   then steps of three bytes: a request (the byte modulo 3) and two line numbers.
// Whatever the marks say, every request ends, and undoing every step gives back the text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "control/clipboard/overlay_marks.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/edit_engine.h"
#include "platform/util/word_packing.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr size_t kMaxSteps = 16;
constexpr int32_t kUndoCapacity = 1000;

// A code-32 item with the words, followed by a paragraph break.
std::u16string ItemLine(uint16_t firstWord, uint32_t value, uint16_t secondWord) {
    constexpr char16_t kLength = 12;
    return std::u16string{item_unit::kItemStart, item_type::kCode32, kLength, 0, static_cast<char16_t>(firstWord),
                          plat::LowHalf(value), plat::HighHalf(value), static_cast<char16_t>(secondWord), kLength, 0,
                          item_type::kCode32, item_unit::kItemEnd} +
           u"\n";
}

std::u16string TextOf(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    Check(store.GetChars(0, store.GetCount() - 1, units.data()) == store.GetCount() - 1);
    return units;
}

// A range over lines first..last of the body (their order as given).
CRangeUnit LinesRange(COverlayParaCursor& cursor, int32_t first, int32_t last) {
    CTextPos anchor;
    CTextPos extent;
    if (cursor.SeekPara(first) == first) anchor.CharIndex = cursor.GetParaStart();
    if (cursor.SeekPara(last) == last) extent.CharIndex = cursor.GetParaStart() + std::max(cursor.GetParaLength() - 1, 0);
    anchor.Line = first;
    extent.Line = last;
    CRangeUnit unit;
    unit.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
    unit.Extend(extent);
    return unit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t lines = std::min<size_t>(size_t{data[0]} + 1, size - 1);
    std::u16string text;
    for (size_t i = 1; i <= lines; ++i) {
        const uint8_t byte = data[i];
        switch (byte & 3) {
            case 0: text += u"line\n"; break;
            case 1: text += ItemLine(overlay_mark::kStart, byte >> 2, byte >> 7); break;
            case 2: text += ItemLine(overlay_mark::kEnd, byte >> 2, 1); break;
            default: text += ItemLine(overlay_mark::kBreakLine, byte >> 2, 0); break;
        }
    }
    fuzz_support::EditEngine engine(text);
    CUndoJournal* journal = engine.Control().GetUndoJournal();
    Check(journal != nullptr);
    journal->SetMaxUndoCount(kUndoCapacity);
    journal->Clear();
    const std::u16string start = TextOf(engine.Body());
    for (size_t step = 0, at = lines + 1; step < kMaxSteps && at + 3 <= size; ++step, at += 3) {
        COverlayParaCursor cursor(engine.Edit());
        if (cursor.SelectText(0) == 0) break;
        const int32_t last = cursor.GetTable().GetLastParaIndex();
        const int32_t a = last > 0 ? data[at + 1] % (last + 1) : 0;
        const int32_t b = last > 0 ? data[at + 2] % (last + 1) : 0;
        COverlayRequest request{data[at + 2] % 3, -1};
        switch (data[at] % 3) {
            case 0: {
                const CRangeUnit range = LinesRange(cursor, a, b);
                if (cursor.CheckRange(range) == overlay_code::kAllowed) {
                    Check(cursor.SetOverlayOnRange(range, request) == 1);
                }
                break;
            }
            case 1:
                if (cursor.SeekPara(a) == a) static_cast<void>(engine.Caret().MoveToCharIndex(cursor.GetParaStart(), 0, 0));
                static_cast<void>(cursor.ChangeAtCaret(request));
                break;
            default: static_cast<void>(cursor.TestCaretInOverlay()); break;
        }
    }
    while (journal->GetUndoCount() > 0) Check(journal->Undo() == 1);
    Check(TextOf(engine.Body()) == start);
    return 0;
}

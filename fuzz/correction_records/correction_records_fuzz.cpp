// Arbitrary bytes as a correction mark's record and as edits that keep deleted text in deletion
// marks. The input:
//   bytes 0-147: the 74 units of a record (little-endian), read as a mark's data would be;
//   byte 148: the length n of a corrector name (units), the n units after it (little-endian);
//   the rest: steps of three bytes, each marking units deleted (position, count, bit 0 of the
//   third byte backward) or, with bit 1 of the third byte, resolving the mark at the position
//   (bit 2 keeps its text).
// The record takes the corrector: its list holds at most 64 units and then holds the name (cut
// to what the list stores). A deletion mark never takes units out of the text: the text grows or
// stays; a resolved mark takes at most its own code and text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/editing/correction_record.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "fuzz/support/edit_engine.h"
#include "platform/base/clock.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr size_t kRecordBytes = CCorrectionRecord::kUnitCount * 2;
constexpr size_t kStepBytes = 3;
constexpr size_t kMaxSteps = 64;
constexpr char16_t kText[] = u"訂正の印を付ける文。\n二行目の文\tタブの後。\n最後の行";

char16_t UnitAt(const uint8_t* data, size_t at) {
    return static_cast<char16_t>(data[at] | (data[at + 1] << 8));
}

void CheckRecord(const uint8_t* data, size_t size, size_t& used) {
    std::u16string units(CCorrectionRecord::kUnitCount, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = UnitAt(data, 2 * i);
    CCorrectionRecord record;
    Check(CCorrectionRecord::FromUnits(units, record));
    Check(!CCorrectionRecord::FromUnits(std::u16string_view(units).substr(1), record));
    Check(CCorrectionRecord::FromUnits(units, record));
    used = kRecordBytes;
    std::u16string name;
    if (used < size) {
        const size_t length = std::min<size_t>(data[used], (size - used - 1) / 2);
        for (size_t i = 0; i < length; ++i) name += UnitAt(data, used + 1 + 2 * i);
        used += 1 + 2 * length;
    }
    record.AddCorrector(name, plat::SystemTime{2026, 12, 1, 14, 9, 30, 0, 0});
    Check(record.Correctors().size() <= CCorrectionRecord::kCorrectorCapacity);
    const std::u16string_view stored = std::u16string_view(name).substr(0, name.find(u'\0'));
    if (!stored.empty()) Check(record.HoldsCorrector(stored));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kRecordBytes) return 0;
    size_t used = 0;
    CheckRecord(data, size, used);
    static fuzz_support::EditEngine engine(kText);
    engine.SetText(kText);
    CEditParaCursor& cursor = engine.Edit().GetEditCursor();
    Check(cursor.SelectText(CTextPos::kBodyText) != 0);
    for (size_t step = 0; step < kMaxSteps && used + kStepBytes <= size; ++step, used += kStepBytes) {
        const int32_t length = engine.TextLength();
        const int32_t position = data[used] % (length + 1);
        const uint8_t flags = data[used + 2];
        if ((flags & 2) != 0) {
            const int32_t code = cursor.CorrectionCodeEnd(position);
            const int32_t before = engine.TextLength();
            if (cursor.CorrectionKindAt(position) != 0 && cursor.SeekCharIndex(position) >= 0 &&
                cursor.ResolveCorrectionAt(position, (flags & 4) != 0) != 0) {
                Check(engine.TextLength() >= before - (code - position));
            }
            continue;
        }
        int32_t caretIndex = -1;
        const int32_t count = data[used + 1] % 8 + 1;
        if (cursor.MarkSpanDeleted(position, std::min(count, std::max(length - position, 1)), (flags & 1) != 0,
                                   caretIndex) != 0) {
            Check(engine.TextLength() >= length);
            Check(caretIndex >= 0 && caretIndex <= engine.TextLength());
        } else {
            Check(engine.TextLength() == length);
        }
    }
    return 0;
}

// The IEdit members of corrections: accepting and cancelling the correction mark at the caret,
// and inserting text as a correction.
#include <algorithm>
#include <string_view>

#include "common/macro_string.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "platform/base/exceptions.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

constexpr int32_t kCorrectionFailure = 0x01010001;
constexpr int32_t kCorrectionException = 0x0101000A;
constexpr int32_t kTextTooLong = 0x01011B89;
constexpr int32_t kNoCorrectionPlace = 0x0101019E;
// Counted in UTF-16 units, not characters: a surrogate pair takes two. A text of 255 units passes
// and one of 256 is refused.
constexpr size_t kMaxCorrectionUnits = 255;
constexpr char16_t kCorrectionTab = 9;
constexpr char16_t kCorrectionFirstPrintable = 0x20;

}  // namespace

// Shares its path with CancelCorrection; only the flag differs, true to accept and false to
// cancel.
void CEditPublic::AcceptCorrection(CMacroArgs& /*args*/, CMacroValue& result) {
    result.SetLong(GetEditCursor().ResolveCorrectionAtCaret(GetCaret(), true));
}

void CEditPublic::CancelCorrection(CMacroArgs& /*args*/, CMacroValue& result) {
    result.SetLong(GetEditCursor().ResolveCorrectionAtCaret(GetCaret(), false));
}

// Checks the text first and the place second, and answers with the code of the first check that
// fails; 0 means success. A text that is both too long and full of control codes therefore reports
// kTextTooLong.
void CEditPublic::CorrectionInsert(CMacroArgs& args, CMacroValue& result) {
    kelto::CMacroString string;
    args.GetItem(0)->ToString(string);
    const std::u16string_view text = string.View();
    if (text.size() > kMaxCorrectionUnits) {
        result.SetLong(kTextTooLong);
        return;
    }
    // A mark holds text alone: breaks and control codes have no place in it.
    if (std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit < kCorrectionFirstPrintable && unit != kCorrectionTab; })) {
        result.SetLong(kCorrectionFailure);
        return;
    }
    CEditCaret& caret = GetCaret();
    CEditParaCursor& cursor = GetEditCursor();
    cursor.ClearError();
    // The order matters: the caret is prepared before its paragraph index is read for the seek,
    // and a failure at either step ends the call before anything is inserted.
    if (caret.GetTextId() != CTextPos::kBodyText || cursor.PrepareCaret(caret) == 0 ||
        cursor.SeekPara(caret.GetParaIndex()) < 0) {
        result.SetLong(kCorrectionFailure);
        return;
    }
    // Tests the paragraph the seek above has just reached, so it cannot move ahead of it.
    if (cursor.GetParaTextId() != CParaTable::kTextLineMark || cursor.IsKeisenPara() != 0) {
        result.SetLong(kNoCorrectionPlace);
        return;
    }
    try {
        // Lives only inside the try block, so it is destroyed after the insertion, and also before
        // the handler runs when the insertion throws.
        const CEditParaCursor::CForcedCorrection forced(cursor);
        // An empty text succeeds without an insertion, but only after the place checks, so in an
        // unsuitable paragraph it still answers kNoCorrectionPlace.
        result.SetLong(text.empty() || cursor.InsertTextAtCaret(caret, {text.data(), text.size()}) != 0 ? 0
                                                                                                      : kCorrectionFailure);
    } catch (const plat::CException&) {
        result.SetLong(kCorrectionException);
    }
}

}  // namespace vlk

/*
 * Takes typed units and IME results to the caret and tells which kind of place the caret stands
 * in. Typed units pass through a type-ahead buffer, which decides whether they wait, go in at once
 * or first push out what is waiting. Both IME paths flush that buffer before their own text, which
 * keeps the text in the order it was entered. Insertions end in one routine that uses the shared
 * edit cursor and then reports the run as a macro string.
 */
#include <algorithm>
#include <array>
#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// InsertImeResult goes through InsertTypedRun and so reports 1207; only the variant with a reading
// reports 1212.
constexpr int32_t kTypedTextFunction = 1207;
constexpr int32_t kImeResultFunction = 1212;
constexpr int32_t kStringArgument = 8;
constexpr char16_t kSpace = 0x20;
constexpr char16_t kIdeographicSpace = 0x3000;

}  // namespace

// Made on first use and dropped when the document is released or loaded, so don't keep the
// reference across those calls.
CEditParaCursor& CEditPublic::GetEditCursor() {
    if (editCursor_ == nullptr) editCursor_ = std::make_unique<CEditParaCursor>(GetLayoutState());
    return *editCursor_;
}

int32_t CEditPublic::TypeText(std::span<const char16_t> units, bool immediate) {
    if (caret_ == nullptr) return 0;
    if (units.empty()) return FlushTypeAhead();
    // Stays set through a flush of older units as well, until the call ends. A lone U+3000 sets
    // it; two letters with immediate false do not.
    singleKeyTyping_ = immediate || (units.size() == 1 && (units[0] == kSpace || units[0] == kIdeographicSpace));
    int32_t result = 1;
    switch (typeAhead_.Offer(typingWindow_, units, immediate)) {
        case CTypeAheadBuffer::kHeldBack: break;
        case CTypeAheadBuffer::kFlush: result = FlushTypeAhead(); break;
        case CTypeAheadBuffer::kFlushThenInsert:
            // Older units go in first. If they fail, the new ones are dropped too and the caller
            // gets 0.
            result = FlushTypeAhead();
            if (result != 0) result = InsertTypedRun(units);
            break;
        case CTypeAheadBuffer::kInsert: result = InsertTypedRun(units); break;
    }
    singleKeyTyping_ = false;
    return result;
}

int32_t CEditPublic::FlushTypeAhead() {
    if (typeAhead_.IsEmpty()) return 1;
    // The units leave the buffer before they go in, so that the edit's own bracket finds none
    // waiting; a failed insertion drops them as the buffer is emptied after every flush.
    std::array<char16_t, CTypeAheadBuffer::kCapacity> held{};
    const std::span<const char16_t> waiting = typeAhead_.Units();
    std::copy(waiting.begin(), waiting.end(), held.begin());
    // The array always has full capacity, so the count keeps its zero tail out of the text.
    const size_t count = waiting.size();
    typeAhead_.Clear();
    return InsertTypedRun({held.data(), count});
}

void CEditPublic::FinishTyping() {
    if (caret_ == nullptr) return;
    static_cast<void>(FlushTypeAhead());
    // Tested after the flush, because the flush itself may create the cursor.
    if (editCursor_ != nullptr) editCursor_->FlushPendingRelayout(*caret_);
}

int32_t CEditPublic::InsertTypedRun(std::span<const char16_t> units) {
    return InsertReportedRun(units, kTypedTextFunction);
}

int32_t CEditPublic::InsertImeResult(const char16_t* text, int32_t length, int32_t flag) {
    // A null text is accepted only with length 0.
    if (caret_ == nullptr || length < 0 || (text == nullptr && length > 0)) return 0;
    if (FlushTypeAhead() == 0) return 0;
    const std::span<const char16_t> units(text, static_cast<size_t>(length));
    singleKeyTyping_ = flag == 1 || (length == 1 && (units[0] == kSpace || units[0] == kIdeographicSpace));
    const int32_t result = InsertTypedRun(units);
    singleKeyTyping_ = false;
    return result;
}

int32_t CEditPublic::InsertImeResultWithReading(std::u16string_view text, std::u16string_view /*reading*/) {
    if (caret_ == nullptr || FlushTypeAhead() == 0) return 0;
    return InsertReportedRun({text.data(), text.size()}, kImeResultFunction);
}

// Returns 0 on a caught exception, so callers still reach the line that clears singleKeyTyping_.
int32_t CEditPublic::InsertReportedRun(std::span<const char16_t> units, int32_t macroFunction) {
    if (caret_ == nullptr) return 0;
    try {
        const int32_t result = GetEditCursor().InsertTextAtCaret(GetCaret(), units);
        if (result != 0) GetControl().FireMacroString(macroFunction, kStringArgument, {units.data(), units.size()});
        return result;
    } catch (const plat::CException&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CEditPublic::GetCaretContext() {
    if (caret_ == nullptr) return 1;
    CEditCaret& caret = GetCaret();
    // A cursor of its own leaves the shared one, and any relayout pending there, untouched.
    CEditParaCursor cursor(GetLayoutState());
    if (cursor.SelectText(caret.GetTextId()) != 0 && cursor.SeekPara(caret.GetParaIndex()) >= 0) {
        const int32_t item = caret.GetLineInPara();
        const int32_t count = cursor.GetLineItemCount(item);
        // The first match wins: 2 before 3 before 4, with 1 when nothing matches or the paragraph
        // cannot be reached.
        if (cursor.IsLineValid(item) != 0 && count > 0 &&
            CEditParaCursor::ClassifyFieldKind(cursor.FieldKindBefore(item, count), 0) == 1) {
            return 2;
        }
        if (cursor.IsFieldMode()) return 3;
        if (cursor.IsKeisenPara() != 0) return 4;
    }
    return 1;
}

}  // namespace vlk

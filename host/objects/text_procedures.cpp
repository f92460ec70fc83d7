// The macro run time's text procedures: REPEAT, CHAR and REPLACE.

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/host_macros.h"
#include "host/objects/host_value.h"

namespace khost {
namespace {

// The longest text these procedures make, in UTF-16 units.
constexpr int64_t kMaxTextUnits = 16 * 1024 * 1024;

[[noreturn]] void RaiseInvalidCall() { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); }

}  // namespace

void Repeat(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    const int32_t count = args.GetItem(1)->ToLong();
    if (count < 0) RaiseInvalidCall();
    // Multiplied in 64 bits, as the product can overflow 32, and checked before reserve so that an
    // oversized request allocates nothing. Three units repeated 6,000,000 times make 18,000,000,
    // above the limit of 16,777,216. An empty text passes with any count and stays empty.
    if (static_cast<int64_t>(text.size()) * count > kMaxTextUnits) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    std::u16string repeated;
    repeated.reserve(text.size() * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) repeated += text;
    SetResultText(result, repeated);
}

void Char(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t code = args.GetItem(0)->ToLong();
    // A UTF-16 unit that stands for a character on its own.
    if (code < 1 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) RaiseInvalidCall();
    SetResultText(result, std::u16string(1, static_cast<char16_t>(code)));
}

// Positions count from 1: "abcdef" with start 2, length 3 and "X" gives from 1 and removed 3, so
// "a" + "X" + "ef".
void Replace(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    const int32_t start = args.GetItem(1)->ToLong();
    const int32_t length = args.GetItem(2)->ToLong();
    if (start < 1 || length < 0) RaiseInvalidCall();
    // Without a fourth argument the call only deletes.
    const std::u16string inserted = args.GetCount() > 3 ? ArgumentText(args, 3) : std::u16string();
    // A start past the end is pulled back to the end, so the new text is appended: "abc" with
    // start 10 gives from 3.
    const size_t from = std::min(text.size(), static_cast<size_t>(start) - 1);
    // Limited to what follows from, which keeps from + removed inside the text; substr throws for
    // a position beyond the end.
    const size_t removed = std::min(text.size() - from, static_cast<size_t>(length));
    if (static_cast<int64_t>(text.size() - removed + inserted.size()) > kMaxTextUnits) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    }
    SetResultText(result, text.substr(0, from) + inserted + text.substr(from + removed));
}

}  // namespace khost

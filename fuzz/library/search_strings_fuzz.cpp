// The search strings' function characters over any text (the bytes after the first eight as
// UTF-16 units, unpaired surrogates included), with a level and a position from the first eight
// bytes: the escape notation reads back to the text, the cut is a prefix, the marks keep the
// length, an insertion keeps every unit; the text cut in pieces and added to a history keeps at
// most ten distinct non-empty strings with the newest in its slot. Anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "library/commands/search_function_chars.h"
#include "library/commands/search_history.h"

namespace {

// The text an escape notation stands for (a backslash and one character each).
std::u16string Unescaped(const std::u16string& formula) {
    static const std::u16string kEscapes = u"n{}&|~:t?*,()";
    std::u16string text;
    for (size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] != u'\\') {
            text += formula[i];
            continue;
        }
        if (++i == formula.size()) std::abort();
        if (formula[i] == u'\\') {
            text += u'\\';
            continue;
        }
        const size_t at = kEscapes.find(formula[i]);
        if (at == std::u16string::npos) std::abort();
        text += static_cast<char16_t>(0xFA73 + at);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    int32_t level = 0;
    int32_t position = 0;
    std::memcpy(&level, data, sizeof level);
    std::memcpy(&position, data + 4, sizeof position);
    std::u16string text((size - 8) / 2, u'\0');
    std::memcpy(text.data(), data + 8, text.size() * 2);

    const std::u16string formula = klib::ConvertFormula(text);
    if (formula.size() < text.size() || formula.size() > 2 * text.size()) std::abort();
    if (Unescaped(formula) != text) std::abort();

    const std::u16string cut = klib::CutAtFunctionChar(text, level);
    if (text.compare(0, cut.size(), cut) != 0) std::abort();
    if (cut.size() < text.size() && (klib::FunctionCharLevel(text[cut.size()]) == 0 ||
                                     klib::FunctionCharLevel(text[cut.size()]) <= level)) {
        std::abort();
    }
    if (klib::ControlCharsToMarks(text).size() != text.size()) std::abort();

    const std::u16string inserted = klib::InsertStringAt(text, cut, position);
    if (inserted.size() != text.size() + cut.size()) std::abort();
    static_cast<void>(klib::ReplacementMarksCovered(text, cut));
    static_cast<void>(klib::ShortcutFunctionChar(position & 0xFF, level & 3, level));

    klib::StringHistory history;
    for (size_t start = 0; start < text.size(); start += 3) {
        const std::u16string piece = text.substr(start, 1 + (text[start] & 3));
        klib::AddToHistory(history, piece);
        if (history.newest < 1 || history.newest > klib::kHistorySlots) std::abort();
        if (history.slots[history.newest - 1] != piece) std::abort();
        std::set<std::u16string> seen;
        for (const std::u16string& slot : history.slots) {
            if (!slot.empty() && !seen.insert(slot).second) std::abort();
        }
    }
    return 0;
}

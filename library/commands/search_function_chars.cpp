/*
 * Converts search and replacement strings between their stored form, where a function is one
 * private mark character, and the engine's backslash notation. One table drives nearly all of it:
 * a mark's offset from the first mark is its row, so lookups go from character to row and from key
 * or type back to character. The procedures at the end unpack macro arguments, call the matching
 * plain function and store its result. Nothing here keeps state between calls.
 */
#include "library/commands/search_function_chars.h"

#include <algorithm>
#include <array>

#include "library/commands/host_calls.h"
#include "library/commands/search_dialog_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

constexpr char16_t kFirstMark = u'\uFA73';
constexpr int32_t kCtrlOnly = 2;

// A row does not hold its own mark; the mark follows from the row's position. A row with a nonzero
// type must also have a label, because MarkLabelOfType appends the label without a null test.
struct FunctionChar {
    char16_t escape;
    int32_t level;
    int32_t shortcutKey;  // 0: none
    int32_t type;         // mark-list type, 0: none
    const char16_t* label;
};

// U+FA73 .. U+FA7F in order.
constexpr std::array<FunctionChar, 13> kFunctionChars{{
    {u'n', 3, 82, 4, u"  改行"},
    {u'{', 3, 81, 5, u"  機能開き括弧"},
    {u'}', 3, 87, 6, u"  機能閉じ括弧"},
    {u'&', 4, 0, 0, nullptr},
    {u'|', 2, 221, 3, u"  OR"},
    {u'~', 4, 0, 0, nullptr},
    {u':', 3, 70, 7, u"  機能区切り"},
    {u't', 2, 84, 2, u"  ﾀﾌﾞ"},
    {u'?', 1, 222, 1, u"  任意の1文字"},
    {u'*', 4, 0, 0, nullptr},
    {u',', 4, 0, 0, nullptr},
    {u'(', 4, 79, 0, nullptr},
    {u')', 4, 80, 0, nullptr},
}};

// The lower bound is tested first so that the subtraction cannot go negative. With 13 rows the
// accepted range ends at U+FA7F, and any other character gives null.
const FunctionChar* FunctionCharOf(char16_t c) {
    if (c < kFirstMark || c >= kFirstMark + kFunctionChars.size()) return nullptr;
    return &kFunctionChars[c - kFirstMark];
}

char16_t CharAt(std::size_t index) { return static_cast<char16_t>(kFirstMark + index); }

}  // namespace

int32_t FunctionCharLevel(char16_t c) {
    const FunctionChar* entry = FunctionCharOf(c);
    return entry ? entry->level : 0;
}

std::u16string ConvertFormula(std::u16string_view text) {
    std::u16string out;
    // Each input character becomes at most two, so this reserve covers the longest result.
    out.reserve(text.size() * 2);
    for (const char16_t c : text) {
        if (const FunctionChar* entry = FunctionCharOf(c)) {
            out += u'\\';
            out += entry->escape;
        } else if (c == u'\\') {
            // A typed backslash is doubled so that it cannot be read as the start of an escape: a,
            // tab mark, backslash becomes a\t\\.
            out += u"\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// With level 2, a tab mark (level 2) is copied and a line end mark (level 3) ends the text. The
// separate mark test matters for a negative level, which an ordinary character's 0 would exceed.
std::u16string CutAtFunctionChar(std::u16string_view text, int32_t level) {
    // Only a function character stops the copy: an ordinary one never does, whatever the level.
    const auto end = std::ranges::find_if(text, [&](char16_t c) { return FunctionCharOf(c) && FunctionCharLevel(c) > level; });
    return std::u16string(text.begin(), end);
}

std::u16string ControlCharsToMarks(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c == u'\n') c = kLineEndMark;
        else if (c == u'\t') c = kTabMark;
    }
    return out;
}

bool ReplacementMarksCovered(std::u16string_view search, std::u16string_view replacement) {
    return std::ranges::count(replacement, kAnyCharMark) <= std::ranges::count(search, kAnyCharMark);
}

std::u16string InsertStringAt(std::u16string_view text, std::u16string_view insert, int32_t position) {
    // Zero and negative positions are handled before the cast, which would turn a negative number
    // into a huge offset. Position 9 in a text of 4 gives 4, so the insert is appended.
    const std::size_t at = position <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(position), text.size());
    std::u16string out(text.substr(0, at));
    out += insert;
    out += text.substr(at);
    return out;
}

// A key that belongs to a mark above the dialog's level gives an empty text, just like an unknown
// key: 82 yields the line end mark at level 3 but nothing at level 2.
std::u16string ShortcutFunctionChar(int32_t keyCode, int32_t shift, int32_t level) {
    if (shift != kCtrlOnly) return {};
    for (std::size_t i = 0; i < kFunctionChars.size(); ++i) {
        const FunctionChar& entry = kFunctionChars[i];
        if (entry.shortcutKey != 0 && entry.shortcutKey == keyCode) {
            return level >= entry.level ? std::u16string(1, CharAt(i)) : std::u16string();
        }
    }
    return {};
}

char16_t MarkOfType(int32_t type) {
    for (std::size_t i = 0; i < kFunctionChars.size(); ++i) {
        // Rows without a type hold 0, so the first test keeps a request for type 0 from matching
        // one of them.
        if (kFunctionChars[i].type != 0 && kFunctionChars[i].type == type) return CharAt(i);
    }
    return 0;
}

std::u16string MarkLabelOfType(int32_t type) {
    const char16_t mark = MarkOfType(type);
    if (mark == 0) return {};
    return std::u16string(1, mark) + FunctionCharOf(mark)->label;
}

void ConvertFormulaProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, ConvertFormula(TextArgumentAt(args, 0)));
}

void DelFunctionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, CutAtFunctionChar(TextArgumentAt(args, 0), LongArgumentAt(args, 1)));
}

void ControlCharsToMarksProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, ControlCharsToMarks(TextArgumentAt(args, 0)));
}

void CheckReplaceStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(ReplacementMarksCovered(TextArgumentAt(args, 0), TextArgumentAt(args, 1)));
}

void InsertStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, InsertStringAt(TextArgumentAt(args, 0), TextArgumentAt(args, 1), LongArgumentAt(args, 2)));
}

void WildMessageProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(false); }

}  // namespace klib

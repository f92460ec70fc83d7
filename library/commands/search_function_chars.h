#pragma once
// The function characters of search and replacement strings: marks for any one character, a
// tab, a line end, an OR and the brackets and separator of search functions, each one code unit
// of U+FA73..U+FA7F while a string is edited, kept or passed on, and turned into the search
// engine's escape notation (a backslash and one character) just before a search runs. A level
// from 1 to 4 says which dialogs offer and keep a mark; an ordinary character has level 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr char16_t kAnyCharMark = u'\uFA7B';
inline constexpr char16_t kTabMark = u'\uFA7A';
inline constexpr char16_t kLineEndMark = u'\uFA73';

// The level of a character (0 for an ordinary one).
int32_t FunctionCharLevel(char16_t c);
// Text in escape notation: each mark and each backslash escaped, the rest as it stands.
std::u16string ConvertFormula(std::u16string_view text);
// Text up to its first function character of a level above `level`.
std::u16string CutAtFunctionChar(std::u16string_view text, int32_t level);
// Line feeds and tabs turned into their marks.
std::u16string ControlCharsToMarks(std::u16string_view text);
// Whether a replacement may go with a search string: its any-one-character marks are no more
// than the search string's.
bool ReplacementMarksCovered(std::u16string_view search, std::u16string_view replacement);
// Text with `insert` put in at `position` (before the start when 0 or less, appended past the end).
std::u16string InsertStringAt(std::u16string_view text, std::u16string_view insert, int32_t position);
// The mark a Ctrl shortcut types in a dialog of `level`: one character or empty.
std::u16string ShortcutFunctionChar(int32_t keyCode, int32_t shift, int32_t level);
// The mark of a mark-list type (1 any one character .. 7 separator), 0 for another type.
char16_t MarkOfType(int32_t type);
// The mark list's label of a type: the mark followed by its name.
std::u16string MarkLabelOfType(int32_t type);

// ConvertFormula(text), SRC_Del_Function(text, level), SRC_CNV_2UNI(text),
// SRC_CHK_RSTRING(search, replacement), SRC_INSERTSTRING(text, insert, position), SRC_Msg_Wild(text).
void ConvertFormulaProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DelFunctionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ControlCharsToMarksProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckReplaceStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InsertStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void WildMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib

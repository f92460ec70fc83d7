#pragma once
// The font and size commands (Japanese font, Latin font, both fonts, free character size,
// character ratio): one body, `FontSize`, with the command's kind. They run the attribute command
// frame as the decoration commands do: with ranges marked (or a plain selection) the command
// checks them, shows its page of the character attribute dialog unless `direct` is non-zero and
// applies the saved values to every range; with nothing marked it shows the page first and then
// waits for the ranges, F10's plain caption cleared. The three font kinds apply the values saved
// under the common font page. A range selection ended by the Delete key removes instead. Each
// kind remembers the range unit the user chose last, for as long as the library is loaded.
// A free size whose page says not to apply does nothing after its dialog.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Kinds 1 Japanese font, 2 Latin font, 3 both fonts, 4 free size, 5 ratio; another kind is an
// invalid call.
void FontSize(std::u16string_view commandName, int32_t direct, int32_t kind);

// FONTSIZE(name, direct, kind).
void FontSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// JAPANFNT, ROMANFNT, ALLFNT, FREESIZE, CHARRATIO(name, direct).
template <int32_t Kind>
void FontSizeKindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

inline constexpr auto& JapaneseFontProcedure = FontSizeKindProcedure<1>;
inline constexpr auto& RomanFontProcedure = FontSizeKindProcedure<2>;
inline constexpr auto& AllFontsProcedure = FontSizeKindProcedure<3>;
inline constexpr auto& FreeSizeProcedure = FontSizeKindProcedure<4>;
inline constexpr auto& CharRatioProcedure = FontSizeKindProcedure<5>;

}  // namespace klib

#pragma once
// The decoration commands (aside dots, bold, border, italic, pattern, shadow, strike-through,
// upper line, colour, rotation, reverse, open face, underline): one body, `Decorate`, with the
// decoration's code. With ranges marked (or a plain selection) the command checks them, shows
// the decoration's dialog unless `direct` is non-zero, and applies the saved values to every
// range; with nothing marked it shows the dialog first, shows the pending decoration in the
// status bar and asks for the ranges. A range selection ended by the Delete key cancels the
// decoration instead. The reopen procedures show a decoration's dialog again while its command
// waits for a range.
// Everything the commands need of the host and of the library's other procedures is called by
// name, so a procedure not built yet answers "not implemented" and nothing is applied. On an
// error the range collection's lump and the window's redraw and neutral mode are put back before
// the error passes on.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Codes 1 to 13 in the order of the commands above; another code is an invalid call.
void Decorate(std::u16string_view commandName, int32_t direct, int32_t code);
void OpenCharAttributeDialogPage(int32_t code);

// DECORATE(name, direct, code).
void DecorateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Decorate with the name and direct flag of a command's frame.
void DecorateWithFrame(const kelto::CMacroArgs& args, int32_t code);
// The thirteen commands (name, direct) and their reopen procedures (no arguments), by code.
template <int32_t Code>
void DecorationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    DecorateWithFrame(args, Code);
}
template <int32_t Code>
void ReopenDecorationDialogProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    OpenCharAttributeDialogPage(Code);
}

// The procedure table's names for them.
inline constexpr auto& AsideDotProcedure = DecorationProcedure<1>;
inline constexpr auto& BoldProcedure = DecorationProcedure<2>;
inline constexpr auto& CharBorderProcedure = DecorationProcedure<3>;
inline constexpr auto& ItalicProcedure = DecorationProcedure<4>;
inline constexpr auto& PatternProcedure = DecorationProcedure<5>;
inline constexpr auto& ShadowProcedure = DecorationProcedure<6>;
inline constexpr auto& StrikeThroughProcedure = DecorationProcedure<7>;
inline constexpr auto& UpperLineProcedure = DecorationProcedure<8>;
inline constexpr auto& CharColorProcedure = DecorationProcedure<9>;
inline constexpr auto& RotateAngleProcedure = DecorationProcedure<10>;
inline constexpr auto& ReverseProcedure = DecorationProcedure<11>;
inline constexpr auto& OpenFaceProcedure = DecorationProcedure<12>;
inline constexpr auto& UnderLineProcedure = DecorationProcedure<13>;
inline constexpr auto& OpenAsideDotDialogProcedure = ReopenDecorationDialogProcedure<1>;
inline constexpr auto& OpenBoldDialogProcedure = ReopenDecorationDialogProcedure<2>;
inline constexpr auto& OpenCharBorderDialogProcedure = ReopenDecorationDialogProcedure<3>;
inline constexpr auto& OpenItalicDialogProcedure = ReopenDecorationDialogProcedure<4>;
inline constexpr auto& OpenPatternDialogProcedure = ReopenDecorationDialogProcedure<5>;
inline constexpr auto& OpenShadowDialogProcedure = ReopenDecorationDialogProcedure<6>;
inline constexpr auto& OpenStrikeThroughDialogProcedure = ReopenDecorationDialogProcedure<7>;
inline constexpr auto& OpenUpperLineDialogProcedure = ReopenDecorationDialogProcedure<8>;
inline constexpr auto& OpenCharColorDialogProcedure = ReopenDecorationDialogProcedure<9>;
inline constexpr auto& OpenRotateAngleDialogProcedure = ReopenDecorationDialogProcedure<10>;
inline constexpr auto& OpenReverseDialogProcedure = ReopenDecorationDialogProcedure<11>;
inline constexpr auto& OpenOpenFaceDialogProcedure = ReopenDecorationDialogProcedure<12>;
inline constexpr auto& OpenUnderLineDialogProcedure = ReopenDecorationDialogProcedure<13>;

}  // namespace klib

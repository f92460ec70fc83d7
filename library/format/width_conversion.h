#pragma once
// The conversion of the marked characters between full and half width, class by class (Latin
// letters, spaces, digits, symbols, kana, kanji), as chosen in the dialog "全半変換". The
// command always shows its dialog: with ranges marked (or a plain selection) after checking
// them, over several ranges only when the ranges allow the attribute; with nothing marked first,
// then it waits for the ranges from the range unit it remembers (for as long as the library is
// loaded), F10's plain caption cleared. It stores no repeat record.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ConvertWidth(std::u16string_view commandName);
// The dialog's values (element 2 of `data`, from 1) handed to each range's ConvertCode; while a
// macro is recorded, statement 846 once per range. The first range that answers a code shows it
// and ends the walk.
void ConvertCodeOnRanges(const kelto::CMacroValue& data);

// ZENHANCONVERT(name).
void ConvertWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib

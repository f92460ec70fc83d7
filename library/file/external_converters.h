#pragma once
// The external converters that the open dialog's pop-up menu offers: their list in the registry
// (a "ConvertFile" value of display names separated by commas, and under each display name the
// converter's identifier), the menu items made from it, the common work folder converted files
// go to, and the run of one converter (FILERPUPMENUOTHERCLICKEVENT) through the library's
// external-converter object, whose result opens as a temporary document.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// Messages of a conversion.
namespace converter_message {
inline constexpr int32_t kFailed = 0x1030849;
inline constexpr int32_t kNotAvailable = 0x1030850;  // error codes -10 and -6
inline constexpr int32_t kRefused = 0x1030854;       // error code -7
}  // namespace converter_message

// The converter array of a "ConvertFile" list and the key's values: the values, plus the pieces
// of the list between its commas (empty ones too) at 0, 1, 2 ...
void BuildConverterArray(const kelto::CMacroValue& keyValues, kelto::CMacroValue& converters);

// The converter array, read from the registry once it has entries; an empty value when no
// converter is listed.
void GetExtConverterArray(kelto::CMacroValue& converters);
// The external-converter object, made through the host's "MacroEngine" on first use and kept.
plat::ComPtr<kelto::CDispatchPart> GetExtConvertObject();
// Forgets the converter array and the converter object (the library object's end).
void ReleaseExtConverters();

// The common work folder ending in a separator; empty when the host has none.
std::u16string FilerGetCommonWorkDirectory();

// FILERGETEXTCONVERTFILEARRAY(), FILERSETEXTCONVERTTOMENU(menu item, converter array),
// FILERGETCOMMONWORKDIRECTORY(), FILERPUPMENUOTHERCLICKEVENT(converter identifier).
void FilerGetExtConvertFileArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerSetExtConvertToMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerGetCommonWorkDirectoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerPopupMenuOtherClickEvent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib

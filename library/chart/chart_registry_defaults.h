#pragma once
// The user's defaults for new charts: the records "\Common\Chart\Attribute" (blank cells,
// colour, fonts) and "\Common\Chart\DefaultGallery" (saved chart format or gallery and format),
// kept through the registry service; a missing record is made by the system macro library's
// "TVL_QuerySystemRegData".

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The records as arrays (fresh copies). The macro library "Lib_irg" is loaded into the system
// project for the read and unloaded afterwards, also when the read fails.
void GetChartAttributeDefaults(kelto::CMacroValue& result);
void GetChartGalleryDefaults(kelto::CMacroValue& result);

// TVL_GETREGCHARTATR([text]), TVL_GETREGCHARTDEFGALLERY([text]): the record; the text has no
// effect.
void GetRegChartAttributeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRegChartGalleryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_SETREGCHARTATR(member, value), TVL_SETREGCHARTDEFGALLERY(member, value): the member of
// the stored record set to the value (a record not stored yet starts empty); an empty member
// name makes a copy of the value the whole record.
void SetRegChartAttributeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRegChartGalleryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib

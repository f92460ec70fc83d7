#pragma once
// Saving the toolbox at the application's end, TBX_SAVETOOLBOX: every host toolbar that the
// read table lets be saved is written into its element of the user's toolbox file (added when
// missing), with its image when it shows; elements no toolbox group names any more are removed
// with their areas; the file's settings get the bars' visibility table, the demand status, the
// image flag (with the button size when images are saved) and the hint mode; then the icon
// tables' user icons are saved when modified and closed.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Codes of the save.
namespace toolbox_save_code {
inline constexpr int32_t kSaved = 0;
inline constexpr int32_t kFailed = 1;  // no toolbox file, it did not open, or the save failed
}  // namespace toolbox_save_code

// In a print-only start nothing is written (kSaved). While toolbars still show saved images the
// file is left as it is and only the icon tables are closed. A failure after the file opened
// closes it unsaved; the icon tables are then left open. Work not built yet passes on.
int32_t SaveToolBox(bool saveImages);

// TBX_SAVETOOLBOX(image flag?) -> long: SaveToolBox(flag != 0).
void TbxSaveToolBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib

/*
 * Puts `Value` on the controls of drawing commands through ChangeTBXCtrlTable_BmpBtn, one command
 * id per call, with the id taken from a fixed table or looked up from a command name.
 */
#include "library/menus/drawing_button_group.h"

#include <array>
#include <cstdint>

#include "library/menus/command_lookups.h"
#include "library/menus/toolbox_buttons.h"

namespace klib {
namespace {

// The drawing commands' ids, in the order their buttons are released.
constexpr std::array<int32_t, 18> kDrawingButtonIds = {403, 404, 409, 416, 426, 425, 433, 405, 406,
                                                       410, 411, 412, 417, 419, 418, 420, 434, 435};

}  // namespace

void ReleaseDrawingButtons() {
    for (const int32_t id : kDrawingButtonIds) ChangeTBXCtrlTable_BmpBtn(id, false, nullptr);
}

// A caller whose own button should stay down has to put its `Value` back to 1 afterwards.
void SetGroupButton(std::u16string_view commandName, kelto::CDispatchPart* button) {
    ChangeTBXCtrlTable_BmpBtn(GetCommandIdOfCommandName(commandName), true, button);
}

void ReleaseDrawingButtonsProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ReleaseDrawingButtons(); }

}  // namespace klib

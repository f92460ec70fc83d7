#pragma once
// The print-image screen: while a window shows its print image the standard and format
// toolbars are hidden, the print menubar is active and neither the application nor the
// document may be closed or edited; otherwise the main menubar and the toolbars come back. The
// print menubar is made from the system project when the host lacks it, and every activation
// refreshes the screen, setting the school editions' default dictionary once per run.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr char16_t kPrintMenuBar[] = u"印刷メニュー";

// Nothing while no window is open. A menubar the host lacks is not activated.
void ToImageScreen();
// Adds the print menubar read from the system project's element of that name; nothing when the
// host has it already or has no application, "MenuBars" or "Projects".
void MakePrintViewMenu();
// TOIMAGESCREEN by name; then, in the school editions, the default dictionary when the school input
// method is found and the application's XVLINIT is still false, which it then becomes.
void RefreshSchoolScreen();

// TOIMAGESCREEN(), MAKEPVIEWMENU().
void ToImageScreenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void MakePrintViewMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib

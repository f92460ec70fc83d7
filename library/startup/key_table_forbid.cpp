/*
 * Keeps one flag that the key-table load asks before it starts; the macro procedure here sets it.
 */
#include "library/startup/key_table_forbid.h"

namespace klib {
namespace {

bool g_keyTableForbidden = false;

}  // namespace

bool IsKeyTableForbidden() { return g_keyTableForbidden; }

void ForbidKeyTableFileLoadProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    g_keyTableForbidden = kelto::Dereferenced(*args.GetItem(0)).ToBool();
}

}  // namespace klib

/*
 * Keeps one process-wide count of cursor objects: the constructor raises it, the destructor lowers
 * it and WaitCursors reports it. CreateCursor reads shape and kind from its two arguments and
 * hands the new object to the caller through the result.
 */
#include "host/objects/wait_cursor_object.h"

namespace khost {
namespace {

int32_t& LiveCursors() {
    static int32_t live = 0;
    return live;
}

}  // namespace

CWaitCursorObject::CWaitCursorObject(int32_t shape, int32_t kind) : shape_(shape), kind_(kind) { ++LiveCursors(); }

CWaitCursorObject::~CWaitCursorObject() { --LiveCursors(); }

void CWaitCursorObject::GetShape(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(shape_); }
void CWaitCursorObject::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kind_); }

void CreateCursor(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t shape = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const int32_t kind = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    const auto cursor = kelto::AdoptDispatch(new CWaitCursorObject(shape, kind));
    // The local pointer lets go on return, so the result needs its own reference to keep the
    // cursor alive and counted.
    result.SetObject(cursor.Get(), kelto::macro_ref::kAddRef);
}

void WaitCursors(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(LiveCursors()); }

}  // namespace khost

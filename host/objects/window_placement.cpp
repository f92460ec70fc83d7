/*
 * Keeps a window's rectangle and state as plain numbers, with checks on the way in. Scripts set
 * one value at a time through the property members, while Arrange sets the whole placement through
 * Place. Sizes pass through CheckedSize on both routes.
 */
#include <cstdint>

#include "common/runtime/macro_error.h"
#include "host/objects/window_object.h"

namespace khost {
namespace {

// The value being assigned is read as the put value, with references followed before it is
// converted.
int32_t PutLong(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

// Zero is accepted as a size; only negative ones raise the error.
int32_t CheckedSize(int32_t size) {
    if (size < 0) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return size;
}

}  // namespace

void CWindowObject::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Both sizes are checked while the new placement is being built, so an error leaves the old
    // one whole.
    placement_ = Placement{left, top, CheckedSize(width), CheckedSize(height), kStateNormal};
}

void CWindowObject::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(placement_.left); }
// Positions have no range check, so a window may lie at a negative place or beyond the frame.
void CWindowObject::PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue&) { placement_.left = PutLong(args); }
void CWindowObject::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(placement_.top); }
void CWindowObject::PutTop(kelto::CMacroArgs& args, kelto::CMacroValue&) { placement_.top = PutLong(args); }
void CWindowObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(placement_.width); }
void CWindowObject::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Setting a size here leaves the state alone, unlike Place, which resets it to normal.
    placement_.width = CheckedSize(PutLong(args));
}
void CWindowObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(placement_.height); }
void CWindowObject::PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    placement_.height = CheckedSize(PutLong(args));
}
void CWindowObject::GetWindowState(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(placement_.state); }
void CWindowObject::PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t state = PutLong(args);
    // One range test is enough because the three states are the consecutive values 0, 1 and 2.
    if (state < kStateNormal || state > kStateMinimised) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The rectangle is not altered, so a window set back to normal still has its earlier place and
    // size.
    placement_.state = state;
}

}  // namespace khost

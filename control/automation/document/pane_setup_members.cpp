/*
 * Turns the arguments of a property call into a read or a change of the tile's view settings,
 * where an optional type may come before the value. The colour functions and the zoom put all find
 * that type through LeadingArgument, and colour writes go through the view's Change, on a copy.
 */
#include "control/automation/document/pane_setup_members.h"

namespace vlk {
namespace {

constexpr int32_t kColourTypePart = 1;
constexpr int32_t kColourPart = 2;
constexpr int32_t kZoomTypeApplied = 1;

// The optional first argument of a call with `given` arguments of its own (0 for a get, 1 for
// a put); nothing when it is missing.
const kelto::CMacroValue* LeadingArgument(const kelto::CMacroArgs& args, uint32_t given) {
    // A put's count includes its value: with given at 1, one argument means no type, and two mean
    // item 0 is the type.
    if (args.GetCount() <= given) return nullptr;
    const kelto::CMacroValue* first = args.GetItem(0);
    return kelto::IsEmptyValue(*first) ? nullptr : first;
}

}  // namespace

void ReadSetupColour(const CTileViewLink& view, const SetupColour& colour, int32_t target,
                     const kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const CViewSettings* settings = view.Settings();
    if (settings == nullptr) return;
    const kelto::CMacroValue* part = LeadingArgument(args, 0);
    const int32_t asked = part != nullptr ? part->ToLong() : kColourPart;
    if (asked == kColourTypePart) {
        result.SetLong(colour.type(*settings, target));
    } else if (asked == kColourPart) {
        result.SetLong(static_cast<int32_t>(colour.shown(*settings, target)));
    }
}

void WriteSetupColour(const CTileViewLink& view, const SetupColour& colour, int32_t target,
                      const kelto::CMacroArgs& args) {
    const int32_t value = args.GetPutValue()->ToLong();
    const kelto::CMacroValue* part = LeadingArgument(args, 1);
    const int32_t asked = part != nullptr ? part->ToLong() : 0;
    if (part != nullptr && asked != kColourTypePart && asked != kColourPart) return;
    view.Change([&](CViewSettings& copy) {
        // Type and colour go into the same copy, so a put without a type is applied as one change.
        if (part == nullptr || asked == kColourTypePart) (copy.*colour.setType)(part == nullptr ? 0 : value, target);
        if (part == nullptr || asked == kColourPart) (copy.*colour.setColour)(static_cast<uint32_t>(value), target);
    });
}

ZoomPut ReadZoomPut(const kelto::CMacroArgs& args) {
    ZoomPut put;
    put.value = args.GetPutValue()->ToLong();
    // An empty type counts as none, so held stays false.
    if (const kelto::CMacroValue* type = LeadingArgument(args, 1)) put.held = type->ToLong() != kZoomTypeApplied;
    return put;
}

}  // namespace vlk

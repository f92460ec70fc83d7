/*
 * Puts the entry chosen in a drawing list into the figures. Each setter checks the entry's range,
 * stops on 0, and requires a held drawing object before it changes anything. Line style and arrows
 * are then written as properties of an attribute object, taken from the selection or from the
 * drawing object itself, while line size goes through the library's SETLINESIZE. Failures leave as
 * raised macro errors, since the setters give no result.
 */
#include "host/objects/drawing_list_procedures.h"

#include <array>

#include "common/runtime/macro_error.h"
#include "host/objects/drawing_library_procedures.h"
#include "library/commands/host_calls.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kLineKinds = 5;
// SETLINESIZE's sizes (tenths of a millimetre) of the line-size list's entries.
constexpr std::array<int32_t, 4> kLineSizes = {0, 2, 4, 8};

struct ArrowKind {
    int32_t headStyle;
    int32_t arrowSide;
};
// In list order, looked up with entry - 1: entry 3 takes index 2, {1, 2}, so HeadStyle becomes 1
// and ArrowSide 2.
constexpr std::array<ArrowKind, 4> kArrowKinds = {{{0, 0}, {1, 1}, {1, 2}, {1, 3}}};

// The list's entry (from 1); 0 when the list was closed without one. An entry past the list's
// is refused.
int32_t ListEntry(kelto::CMacroArgs& args, int32_t entries) {
    const int32_t entry = klib::LongArgumentAt(args, 0);
    // Entries up to and including the count pass, so entry - 1 is a valid table index once the
    // caller has dealt with 0.
    if (entry < 0 || entry > entries) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return entry;
}

DispatchPtr RequiredDrawingObject() {
    DispatchPtr drawing = HeldDrawingObject();
    if (!drawing) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return drawing;
}

// The selection when figures are selected, else the drawing object itself: the owner of the
// attribute object an entry goes into.
DispatchPtr AttributeOwner(kelto::CDispatchPart& drawing) {
    DispatchPtr range = klib::ObjectMemberOf(drawing, u"range");
    if (range && klib::LongMemberOf(*range, u"Count") > 0) return range;
    return DispatchPtr(&drawing);
}

// A missing attribute object is reported as member-not-found, unlike a missing drawing object,
// which is an invalid call.
DispatchPtr RequiredAttributeObject(kelto::CDispatchPart& owner, const char16_t* name) {
    DispatchPtr object = klib::ObjectMemberOf(owner, name);
    if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    return object;
}

void PutRequired(kelto::CDispatchPart& object, const char16_t* member, int32_t value) {
    if (!klib::PutPropertyByName(object, member, CMacroArgSpec().SetLong(value))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    }
}

}  // namespace

void SetLineStyleInfo(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t entry = ListEntry(args, kLineKinds);
    // Stands before the drawing object is asked for, so closing the list without an entry raises
    // nothing even when no object is held.
    if (entry == 0) return;
    const DispatchPtr drawing = RequiredDrawingObject();
    // The owner is a temporary that lives to the end of this statement, long enough to fetch
    // Border from it.
    const DispatchPtr border = RequiredAttributeObject(*AttributeOwner(*drawing), u"Border");
    PutRequired(*border, u"LineStyle", entry);
}

void SetLineSizeInfo(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t entry = ListEntry(args, static_cast<int32_t>(kLineSizes.size()));
    if (entry == 0) return;
    // Called for its check alone: it raises when no object is held, so SETLINESIZE is not reached.
    // The object itself is not needed here.
    static_cast<void>(RequiredDrawingObject());
    // Entry 3 reads index 2 and passes 4, which is 0.4 mm.
    klib::CallProcedure(u"SETLINESIZE", nullptr, CMacroArgSpec().SetDouble(kLineSizes[static_cast<size_t>(entry - 1)]));
}

void SetArrowInfo(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t entry = ListEntry(args, static_cast<int32_t>(kArrowKinds.size()));
    if (entry == 0) return;
    const DispatchPtr drawing = RequiredDrawingObject();
    const DispatchPtr arrow = RequiredAttributeObject(*AttributeOwner(*drawing), u"ArrowStyle");
    const ArrowKind& kind = kArrowKinds[static_cast<size_t>(entry - 1)];
    PutRequired(*arrow, u"HeadStyle", kind.headStyle);
    PutRequired(*arrow, u"ArrowSide", kind.arrowSide);
}

void ChangeBoxToLine(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(ActiveDocument() ? 1 : 0); }

// The sense is inverted: a held object answers 0, none answers 1.
void BoxRangeCountCheck(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(HeldDrawingObject() ? 0 : 1); }

}  // namespace khost

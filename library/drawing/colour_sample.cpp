/*
 * Copies attributes one by one between two objects that have the same sub-objects. The border is
 * copied in every mode; mode 2 goes on to the interior, its pattern, its gradation and lastly the
 * transition colours, while another mode stops after resetting the interior type. Values pass
 * through typed reads, so a member the source lacks reaches the sample as 0 or false.
 */
#include "library/drawing/colour_sample.h"

#include "common/dispatch/macro_enum.h"
#include "common/runtime/macro_error.h"
#include "library/drawing/drawing_members.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kFillMode = 2;
constexpr double kSampleWeight = 3.0;

void CopyBorder(kelto::CDispatchPart& sample, kelto::CDispatchPart& source) {
    const Part to = DrawingPart(sample, u"Border");
    const Part from = DrawingPart(source, u"Border");
    // The source's weight is not read: lines of weight 0.5 and 6 both give a sample of weight 3.
    PutDrawingDouble(*to, u"Weight", kSampleWeight);
    PutDrawingShort(*to, u"LineStyle", ReadDrawingShort(*from, u"LineStyle"));
    PutDrawingLong(*to, u"Color", ReadDrawingLong(*from, u"Color"));
}

void CopyPattern(kelto::CDispatchPart& to, kelto::CDispatchPart& from) {
    PutDrawingShort(to, u"PatternStyle", ReadDrawingShort(from, u"PatternStyle"));
    PutDrawingLong(to, u"Color", ReadDrawingLong(from, u"Color"));
    PutDrawingLong(to, u"BackgroundColor", ReadDrawingLong(from, u"BackgroundColor"));
    PutDrawingBool(to, u"Transparent", ReadDrawingBool(from, u"Transparent"));
}

void CopyGradation(kelto::CDispatchPart& to, kelto::CDispatchPart& from) {
    PutDrawingLong(to, u"BorderColor", ReadDrawingLong(from, u"BorderColor"));
    PutDrawingLong(to, u"CenterColor", ReadDrawingLong(from, u"CenterColor"));
    // These four are 16-bit members. A source value such as 40000 raises overflow at the read,
    // with the colours above already written to the sample.
    for (const char16_t* name : {u"CenterX", u"CenterY", u"GradationType", u"SlantAngle"}) {
        PutDrawingShort(to, name, ReadDrawingShort(from, name));
    }
}

// The source's transition colours added to the sample's, in the source's order. An error of the
// enumeration ends the copy (the colours added so far stay) and stays the runtime's current
// error; a collection that does not end stops at the most a gradation holds.
void AddTransitionColours(kelto::CDispatchPart& to, kelto::CDispatchPart& from) {
    // Both collections are fetched outside the try, so a gradation without one raises to the
    // caller instead of ending the copy quietly.
    const Part target = DrawingPart(to, u"TransitionColors");
    const Part source = DrawingPart(from, u"TransitionColors");
    try {
        const plat::ComPtr<kelto::IMacroEnumVariant> colours = kelto::NewEnumerator(*source);
        CMacroValue item;
        for (int32_t added = 0; added < kMaxTransitionColours; ++added) {
            // One value serves all rounds, so the previous colour is let go before Next writes
            // into it.
            item.Clear();
            // Asking for one item gives S_OK only when one was delivered; the end of the
            // collection gives another code.
            if (colours->Next(1, &item, nullptr) != plat::S_OK) break;
            const Part colour = RequiredObjectIn(item);
            // Position and colour are both read before Add, so a failing read adds no incomplete
            // colour.
            const int16_t position = ReadDrawingShort(*colour, u"Position");
            const int32_t value = ReadDrawingLong(*colour, u"Color");
            static_cast<void>(CallMethodByName(*target, u"Add", nullptr, CMacroArgSpec().SetShort(position),
                                               CMacroArgSpec().SetLong(value)));
        }
    } catch (const kelto::CMacroException& error) {
        // Only not-implemented goes on to the caller. After another macro error, such as an item
        // that holds no object, the procedure returns normally.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
    }
}

}  // namespace

void CreateColourSampleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const Part sample = RequireObject(*args.GetItem(0));
    const Part source = RequireObject(*args.GetItem(1));
    // All three arguments are read before the first put, so a bad one leaves the sample unchanged.
    const int32_t mode = kelto::Dereferenced(*args.GetItem(2)).ToLong();
    CopyBorder(*sample, *source);
    const Part interior = DrawingPart(*sample, u"Interior");
    if (mode != kFillMode) {
        PutDrawingShort(*interior, u"InteriorType", 0);
        return;
    }
    const Part from = DrawingPart(*source, u"Interior");
    PutDrawingShort(*interior, u"InteriorType", ReadDrawingShort(*from, u"InteriorType"));
    CopyPattern(*DrawingPart(*interior, u"Pattern"), *DrawingPart(*from, u"Pattern"));
    const Part gradation = DrawingPart(*interior, u"Gradation");
    const Part fromGradation = DrawingPart(*from, u"Gradation");
    CopyGradation(*gradation, *fromGradation);
    AddTransitionColours(*gradation, *fromGradation);
}

}  // namespace klib

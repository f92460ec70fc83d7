// The font objects of a frame style (see frame_style.h): the copy's fonts, and the base
// character format of the frame's text read through its area context.

#include <optional>

#include "common/runtime/macro_error.h"
#include "control/areas/text_area_context.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_style.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The base character format of the frame's text, read through an area context opened for the
// purpose; none when the context cannot be opened.
std::optional<FrameFontValues> TextFontValues(CFrameController& controller, int32_t slot) {
    ITextDocument* document = controller.GetLayoutManager().GetTextDocument();
    // The two zeros fill the rest of the descriptor; the slot alone picks which box's text is
    // opened.
    const AreaDescriptor area{AreaDescriptor::kLayoutBox, slot, 0, 0};
    void* made = nullptr;
    // Creation can fail by its return value or by leaving the pointer null, so both are tested
    // before the object is used.
    if (document == nullptr || document->CreateAreaObject(area_object_type::kAreaContext, made, &area) == 0 ||
        made == nullptr) {
        return std::nullopt;
    }
    auto* object = static_cast<CAreaObject*>(made);
    std::optional<FrameFontValues> values;
    // The object arrives untyped, so its class is checked here. One of another class leaves the
    // values empty, which the caller treats like a context that could not be opened.
    if (const auto* context = dynamic_cast<const CTextAreaContext*>(object)) {
        const CCharFormat& format = context->GetParaCharFormat();
        values.emplace();
        for (size_t font = 0; font < values->Ids.size(); ++font) {
            values->Ids[font] = context->GetFontId(static_cast<int32_t>(font));
        }
        values->Size = format.CharSize;
        values->VerticalRatio = format.CharVRatio;  // per mille: tenths of a per cent
        values->HorizontalRatio = format.CharHRatio;
    }
    // Reached on both outcomes of the cast, so the created object is released either way. The
    // format must not be read past this point; the values were copied out above.
    object->Release();
    return values;
}

}  // namespace

IFrameFontObjects* CFrameStyle::FontObjects() const {
    const CFrameController* controller = collection_.GetController();
    // Null makes the callers return without setting a result, whereas a controller without a maker
    // is an error.
    if (controller == nullptr) return nullptr;
    IFrameFontObjects* maker = controller->GetFontObjects();
    if (maker == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    return maker;
}

FrameFontValues CFrameStyle::CopyFontValues() const {
    FrameFontValues values;
    for (size_t font = 0; font < values.Ids.size(); ++font) values.Ids[font] = Area().FontIds[font];
    values.Size = Area().CharSize;
    // The copy keeps its scales in whole per cent, while the font values carry tenths of a per
    // cent, so the factor is needed here and not in TextFontValues.
    values.VerticalRatio = int32_t{Area().CharVRatio} * kFontScaleTenthsPerPercent;
    values.HorizontalRatio = int32_t{Area().CharHRatio} * kFontScaleTenthsPerPercent;
    return values;
}

std::unique_ptr<IFrameFontObject> CFrameStyle::MakeFontObject(IFrameFontObjects& maker,
                                                              const FrameFontValues& values) {
    std::unique_ptr<IFrameFontObject> font = maker.Make(DispatchPart(), values);
    if (font == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    return font;
}

void CFrameStyle::GetFontProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (font_ == nullptr) {
        IFrameFontObjects* maker = FontObjects();
        if (maker == nullptr) return;
        // The member is assigned only after the object was made, so an error leaves it empty and
        // the next read tries again.
        font_ = MakeFontObject(*maker, CopyFontValues());
    }
    result.SetObject(&font_->Dispatch(), kelto::macro_ref::kAddRef);
}

void CFrameStyle::GetDefaultFontProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (defaultFont_ == nullptr) {
        // The maker is looked up before the slot is checked, so a missing maker raises its error
        // even when the slot has no controller. Every early return leaves the member empty, and a
        // later read starts afresh.
        IFrameFontObjects* maker = FontObjects();
        CFrameController* controller = collection_.ControllerFor(slot_);
        if (maker == nullptr || controller == nullptr) return;
        const std::optional<FrameFontValues> values = TextFontValues(*controller, slot_);
        if (!values) return;
        defaultFont_ = MakeFontObject(*maker, *values);
    }
    result.SetObject(&defaultFont_->Dispatch(), kelto::macro_ref::kAddRef);
}

void CFrameStyle::CallInitialize(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Filling replaces whatever the font object shows by then. Without one there is nothing to do,
    // since the first read builds it from the same copy. The default font object is not refilled.
    if (font_ != nullptr) font_->Fill(CopyFontValues());
}

}  // namespace vlk

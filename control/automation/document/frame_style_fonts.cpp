/*
 * Lets frame styles use the page setup's font object without knowing its class. A maker is
 * installed in the document model; for each request it creates a CFontSetup, wraps it in an
 * adapter and fills it with the style's values. The adapter copies values in with Fill and out
 * with Values, so macro edits reach the style only when its owner reads them back.
 */
#include "control/automation/document/frame_style_fonts.h"

#include <memory>
#include <new>
#include <utility>

#include "control/automation/document/font_setup.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_font_objects.h"

namespace vlk {

namespace {

// A plain field-by-field copy with no conversion, so both structures must keep the same units and
// "not set" markers. Values below does the reverse, and a new field has to be added to both.
FontSetupValues SetupValuesOf(const FrameFontValues& values) {
    FontSetupValues setup;
    setup.ids = values.Ids;
    setup.size = values.Size;
    setup.verticalRatio = values.VerticalRatio;
    setup.horizontalRatio = values.HorizontalRatio;
    return setup;
}

// Owns one reference to the setup, while a macro may hold others. The setup can therefore outlive
// this adapter.
class CFrameStyleFont final : public IFrameFontObject {
public:
    CFrameStyleFont(CFontSetup& setup, plat::ComPtr<kelto::CDispatchPart>&& reference)
        : setup_(&setup), reference_(std::move(reference)) {}
    // Cuts the link to the parent, which the setup does not own, so a macro still holding the font
    // cannot reach it later. The body runs before reference_ is released, so setup_ is still valid
    // here.
    ~CFrameStyleFont() override { setup_->DetachParent(); }
    CFrameStyleFont(const CFrameStyleFont&) = delete;
    CFrameStyleFont& operator=(const CFrameStyleFont&) = delete;

    kelto::CDispatchPart& Dispatch() override { return setup_->DispatchPart(); }
    void Fill(const FrameFontValues& values) override { setup_->SetValues(SetupValuesOf(values)); }
    FrameFontValues Values() const override {
        const FontSetupValues& setup = setup_->Values();
        FrameFontValues values;
        values.Ids = setup.ids;
        values.Size = setup.size;
        values.VerticalRatio = setup.verticalRatio;
        values.HorizontalRatio = setup.horizontalRatio;
        return values;
    }

private:
    // Not an owner: it stays valid because reference_ holds the same object.
    CFontSetup* setup_;
    plat::ComPtr<kelto::CDispatchPart> reference_;
};

class CFrameStyleFonts final : public IFrameFontObjects {
public:
    explicit CFrameStyleFonts(CVireonControl& control) : control_(control) {}

    std::unique_ptr<IFrameFontObject> Make(kelto::CDispatchPart& parent, const FrameFontValues& values) override {
        auto* setup = new (std::nothrow) CFontSetup(control_, &parent);
        if (setup == nullptr) return nullptr;
        // From here the reference owns the setup, so the failure return below needs no delete.
        plat::ComPtr<kelto::CDispatchPart> reference = kelto::AdoptDispatch(setup);
        std::unique_ptr<IFrameFontObject> font(new (std::nothrow) CFrameStyleFont(*setup, std::move(reference)));
        if (font == nullptr) return nullptr;  // the reference still held goes with the setup
        font->Fill(values);
        return font;
    }

private:
    CVireonControl& control_;
};

}  // namespace

bool InstallFrameStyleFonts(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    if (model == nullptr) return true;
    // The maker keeps a plain reference to the control, so the control has to outlive its use by
    // the model.
    std::unique_ptr<CFrameStyleFonts> maker(new (std::nothrow) CFrameStyleFonts(control));
    if (maker == nullptr) return false;
    model->SetFrameFontObjects(std::move(maker));
    return true;
}

}  // namespace vlk

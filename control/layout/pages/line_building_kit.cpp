// The services that build the lines of one text area (see line_building_kit.h).

#include "control/layout/pages/line_building_kit.h"

#include <new>

#include "control/areas/text_area_context.h"
#include "control/layout/area_context_seam.h"
#include "control/layout/area_line_context.h"
#include "control/layout/area_measure_context.h"
#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_break_settings.h"
#include "control/layout/line_table.h"
#include "control/layout/measuring_devices.h"
#include "control/textstore/text_document.h"

namespace vlk {


// The context comes from the document's area-object factory and is given back with Release, not
// deleted.
void CALineBuildingKit::ContextRelease::operator()(CTextAreaContext* context) const {
    if (context != nullptr) context->Release();
}

CALineBuildingKit::CALineBuildingKit(const CAAreaKey& key, CALineTable& table) : key_(key), table_(table) {}

CALineBuildingKit::~CALineBuildingKit() = default;

// Clears only the bindings that still point at this kit's services. If another kit has been bound
// to the same table in the meantime, its services stay in place.
void CALineBuildingKit::Unbind() {
    if (table_.Context() == lineContext_.get()) table_.BindBuilding(nullptr, nullptr, nullptr);
    if (table_.AreaContext == context_.get()) table_.AreaContext = nullptr;
}

// Makes all services first and binds the table last, so a failure on the way returns null with the
// table's bindings as they were.
std::unique_ptr<CALineBuildingKit> CALineBuildingKit::Create(ITextDocument& document, const CAAreaKey& key,
                                                             CALineTable& table) {
    const CFontTable* fonts = document.GetFontTable();
    if (fonts == nullptr) return nullptr;
    const AreaDescriptor area = key.ToDescriptor();
    void* out = nullptr;
    if (document.CreateAreaObject(area_object_type::kAreaContext, out, &area) == 0 || out == nullptr) return nullptr;
    CAreaObject* object = static_cast<CAreaObject*>(out);
    auto* context = dynamic_cast<CTextAreaContext*>(object);
    // No owner holds the object yet, so each early return up to the reset of context_ has to
    // release it by hand.
    if (context == nullptr) {
        object->Release();
        return nullptr;
    }
    std::unique_ptr<CALineBuildingKit> kit(new (std::nothrow) CALineBuildingKit(key, table));
    if (kit == nullptr) {
        context->Release();
        return nullptr;
    }
    kit->context_.reset(context);
    // The order matters: each service takes references to ones made before it, the seam to the
    // context, line context and measure context. The members are declared in the same order, so
    // they are destroyed in reverse and none outlives what it refers to.
    try {
        kit->lineContext_ = std::make_unique<CAreaLineContext>(*context);
        kit->measureContext_ = std::make_unique<CAreaMeasureContext>(table, *context, *fonts, MeasureSettings{});
        kit->devices_ = std::make_unique<CMeasuringDevice>();
        kit->measure_ = std::make_unique<CFontLineMeasure>(*kit->measureContext_, *kit->devices_);
        kit->rules_ = std::make_unique<CJapaneseBreakRules>();
        kit->seam_ = std::make_unique<CAreaContextSeam>(*context, *kit->lineContext_, *kit->measureContext_);
    } catch (const std::bad_alloc&) {
        // Returning destroys the half-made kit, which frees the services made so far and releases
        // the context.
        return nullptr;
    }
    // From here on nothing returns null. The table receives plain pointers into the kit, so Unbind
    // has to come before the kit is destroyed if the table is to be used further.
    table.BindText(context->GetTextStore(), context->GetFieldAccess());
    table.AreaContext = context;
    if (table.CharFormat != nullptr) (void)kit->measureContext_->LocalFormatAt(0, *table.CharFormat);
    table.BindBuilding(kit->lineContext_.get(), kit->measure_.get(), kit->rules_.get());
    return kit;
}

void CALineBuildingKit::SetLineLength(int32_t length) { context_->SetLineLength(length); }

void CALineBuildingKit::SetStretchSource(ILineLayoutCursor* cursor) { lineContext_->SetStretchSource(cursor); }

void CALineBuildingKit::SetOutlineViewFilter(IOutlineViewFilter* filter) { lineContext_->SetOutlineViewFilter(filter); }

void CALineBuildingKit::TextChanged() { context_->InvalidateElementCaches(); }

// When LoadParagraph answers 0 the rules keep the settings they were last given, so the lines
// inside a paragraph go on with those read at its start. The settings are read through the
// context, hence only after the load.
void CALineBuildingKit::PrepareLine(int32_t start) {
    if (context_->LoadParagraph(start) != 0) rules_->SetSettings(ReadLineBreakSettings(*context_));
}

}  // namespace vlk

/*
 * Registers the chart as an embeddable class and makes the server's automation objects by ProgID.
 * For an embedded chart, ChartMembers ties the hosting picture object to one shared ChartDocument
 * and the automation object over it. Edits made through automation reach the document, whose
 * listeners tell the picture object; Draw and Save read the same document's model, and Load
 * replaces that model. A chart made by ProgID has its own document and no picture object behind
 * it.
 */
#include "chartserver/chart_server.h"

#include <memory>
#include <new>

#include "chartserver/chart_formats_object.h"
#include "chartserver/chart_mouse_target.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_selection.h"
#include "chartserver/data_sheet_objects.h"
#include "platform/chart/chart_drawing.h"
#include "platform/chart/chart_look_storage.h"
#include "platform/chart/chart_parts_storage.h"
#include "platform/chart/chart_selection_mark.h"
#include "platform/chart/element_storage.h"
#include "platform/chart/chart_storage.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "platform/util/ascii_case.h"

namespace kchart {
namespace {

// What the embedded chart adds to the stand-in object: the chart's automation object as its
// extended dispatch interface, its picture and its native data.
class ChartMembers final : public plat::objects::ControlMembers {
public:
    explicit ChartMembers(plat::objects::CTestPicture& object)
        : object_(object),
          document_(std::make_shared<ChartDocument>(plat::chart::SampleChartModel())),
          chart_(kelto::AdoptDispatch(new CChartObject(document_))) {
        // Both listeners capture the picture object by reference, while the document is shared and
        // can live longer, so they must not stay set after this object is destroyed.
        document_->SetEditListener([&object] { object.TellMembersEdited(); });
        document_->SetViewListener([&object] { object.TellViewChanged(); });
    }
    // The chart's objects may outlive the embedded object: they stop telling it.
    ~ChartMembers() override {
        document_->SetEditListener(nullptr);
        document_->SetViewListener(nullptr);
    }

    // Names and ids are refused here and in Invoke, because the chart's members are reached
    // through the IMacroDispatch interface that FindInterface hands out.
    plat::HRESULT GetIDsOfNames(std::span<const char16_t* const>, std::span<int32_t>) override {
        return plat::DISP_E_UNKNOWNNAME;
    }
    plat::HRESULT Invoke(int32_t, uint16_t, std::span<const plat::Variant>, plat::Variant*) override {
        return plat::DISP_E_MEMBERNOTFOUND;
    }
    void* FindInterface(const plat::IID& iid) override {
        if (iid == plat::IID_IInPlaceMouseTarget) return NewChartMouseTarget(document_);
        if (iid != kelto::IID_IMacroDispatch) return nullptr;
        // The returned pointer carries a reference of its own for the caller, apart from the one
        // chart_ holds. The cast to IUnknown comes before the pointer becomes a void*, which no
        // longer knows its type.
        chart_->AddRef();
        return static_cast<plat::IUnknown*>(chart_.Get());
    }
    // The four parts are written in turn and the first failure is returned at once, so the later
    // parts are then not written.
    plat::HRESULT Save(plat::IStorage& storage) override {
        const plat::HRESULT saved = plat::chart::SaveChart(storage, document_->Model());
        if (plat::Failed(saved)) return saved;
        const plat::HRESULT look = plat::chart::SaveLook(storage, document_->Model().look);
        if (plat::Failed(look)) return look;
        const plat::HRESULT elements = plat::chart::SaveElements(storage, document_->Model());
        return plat::Failed(elements) ? elements : plat::chart::SaveParts(storage, document_->Model());
    }
    void Load(plat::IStorage& storage) override {
        // Damaged or missing data leaves the chart as it is; a damaged look, its look.
        plat::chart::ChartModel model;
        // Everything is read into a local model, so a failure here leaves the document untouched,
        // and the document changes only once, in the final Replace.
        if (plat::Failed(plat::chart::LoadChart(storage, model))) return;
        // The current look is put in first, as the fallback for when LoadLook fails.
        model.look = document_->Model().look;
        static_cast<void>(plat::chart::LoadLook(storage, model.look));
        // Damaged looks and sources of the elements leave the defaults.
        static_cast<void>(plat::chart::LoadElements(storage, model));
        // Damaged parts (title places, sub group, texts, tick labels) leave the defaults.
        static_cast<void>(plat::chart::LoadParts(storage, model));
        document_->Replace(std::move(model));
    }
    bool DrawsPicture() const override { return true; }
    bool Draw(plat::gfx::Device& device, const plat::gfx::Rect& bounds) override {
        if (!plat::chart::DrawChart(document_->Model(), device, bounds)) return false;
        // The selection shows in the window while the chart is active there, never in its
        // kept picture or on a printed page.
        const plat::gfx::DeviceKind kind = device.Kind();
        const bool window = kind == plat::gfx::DeviceKind::kScreen || kind == plat::gfx::DeviceKind::kBitmap;
        // The chart itself is already drawn, so having no mark to add still counts as success.
        // IsInChart is asked because the selection can name an element that an edit has since
        // removed.
        if (!window || !object_.IsUIActive() || !IsInChart(document_->Model(), document_->selection)) return true;
        return plat::chart::DrawSelectionMark(document_->Model(), document_->selection, device, bounds);
    }

private:
    plat::objects::CTestPicture& object_;
    // Must stay declared before chart_, whose initializer uses it: members are initialized in the
    // order of declaration.
    std::shared_ptr<ChartDocument> document_;
    plat::ComPtr<kelto::CDispatchPart> chart_;
};

plat::objects::StandInClass ChartClass() {
    plat::objects::StandInClass standIn;
    standIn.clsid = kChartClsid;
    standIn.progId = kChartProgId;
    standIn.userType = u"Kelto Chart";
    standIn.kind = plat::objects::PictureKind::kControl;
    standIn.miscStatus = plat::OLEMISC_RECOMPOSEONRESIZE;
    standIn.initialExtent = {8000, 5000};
    standIn.members = [](plat::objects::CTestPicture& object) -> std::unique_ptr<plat::objects::ControlMembers> {
        // If memory for ChartMembers cannot be had, the nothrow form yields a null pointer, which
        // is handed on to the caller.
        return std::unique_ptr<plat::objects::ControlMembers>(new (std::nothrow) ChartMembers(object));
    };
    return standIn;
}

}  // namespace

plat::HRESULT RegisterChartServer(plat::ClassRegistry& registry) {
    return plat::objects::RegisterStandInClass(registry, ChartClass());
}

// The registry's result is dropped, so the caller does not learn whether the class was removed.
void UnregisterChartServer(plat::ClassRegistry& registry) { static_cast<void>(registry.UnregisterClass(kChartClsid)); }

// ProgIDs match without regard to ASCII case. Each chart made here gets a new document, so two of
// them share no edits, and no listeners are set on it here.
plat::ComPtr<kelto::CDispatchPart> CreateChartServerObject(std::u16string_view progId) {
    if (plat::EqualsNoCaseAscii<char16_t>(progId, std::u16string_view(kChartProgId))) {
        return kelto::AdoptDispatch(new CChartObject(std::make_shared<ChartDocument>(plat::chart::SampleChartModel())));
    }
    if (plat::EqualsNoCaseAscii<char16_t>(progId, std::u16string_view(kChartFormatsProgId))) {
        return kelto::AdoptDispatch(new CChartFormatsObject);
    }
    if (plat::EqualsNoCaseAscii<char16_t>(progId, std::u16string_view(kDataSheetProgId))) return CreateDataSheetObject();
    return nullptr;
}

}  // namespace kchart

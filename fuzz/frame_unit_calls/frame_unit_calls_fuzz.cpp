// Arbitrary calls of IFrameSelections, of the IFrameUnit objects it hands out and of the box's
// item object (ILayoutBox), by DISPID through their dispatch parts, on an engine with a laid-out
// text and one layout box on its first page. The input is a run of calls:
//   byte 0: bit 7 IFrameUnit, bits 0-6 the DISPID (an IFrameUnit object answers for whichever
//           frame unit the caret holds, as the starters' do); else bit 6 the box's item and
//           IFrameSelections without it, bits 0-5 the DISPID;
//   byte 1: bits 0-1 the call kind (method, get, put, method or get), bits 2-4 the argument count;
//   then the arguments (support/call_arguments.h).
// The runtime's own errors are thrown and caught; whatever the calls, the box keeps a size of at
// least one layout unit and the control stays in function mode 1 or 6.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_selections_object.h"
#include "control/automation/edit/frame_unit_object.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_outer_rect.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/fixed_document_environment.h"

namespace {

using namespace vlk;

constexpr char16_t kText[] = u"枠の周りの文。\n二行目の文です。\nThe third line.";
constexpr size_t kMaxCalls = 64;
constexpr int16_t kPageAnchored = 2;
constexpr int32_t kBoxWidth = 3000;
constexpr int32_t kBoxHeight = 2000;
constexpr FramePoint kBoxOffset{4000, 5000};

using fuzz_support::Check;
using fuzz_support::Reader;

class FrameEngine {
public:
    FrameEngine() {
        fuzz_support::UseFixedDocumentEnvironment();
        Check(CreateEngine(control_, site_) == 1);
        CDocumentModel* model = GetDocumentModel(control_);
        Check(model != nullptr && model->GetFrameTable() != nullptr);
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text(kText);
        Check(body != nullptr && body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) > 0);
        layout_ = GetLayoutManager(control_);
        Check(layout_ != nullptr && layout_->ResetLayout(0) == 1 && layout_->LayoutAll() == 1);
        root_ = GetEditRoot(control_);
        Check(root_ != nullptr && InstallEditController(*root_));
        frames_ = model->GetFrameTable();
        box_ = frames_->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
        Check(box_ >= 0);
        frames_->SetType(box_, kPageAnchored);
        selections_ = MakeFrameSelectionsDispatch(*root_);
        unit_ = MakeFrameUnitDispatch(*root_);
        item_ = model->GetFrameController()->GetFrameItem(box_);
        Check(selections_.Get() != nullptr && unit_.Get() != nullptr && item_.Get() != nullptr);
    }
    ~FrameEngine() {
        selections_ = nullptr;
        unit_ = nullptr;
        item_ = nullptr;
        control_.DestroyEngine();
    }
    FrameEngine(const FrameEngine&) = delete;
    FrameEngine& operator=(const FrameEngine&) = delete;

    // Function mode 1 and the box where it was, laid out.
    void Reset() {
        Check(control_.SetFunctionMode(1) == 1);
        // The calls may have anchored the box in the text: it stands on its page again.
        frames_->SetType(box_, kPageAnchored);
        frames_->SetSize(box_, kBoxWidth, kBoxHeight);
        frames_->SetOffset(box_, kBoxOffset);
        Check(layout_->PlaceTextFrame(box_, nullptr, 0, 0, 0, 0, 0) == 1);
    }
    void CheckState() {
        Check(frames_->GetWidth(box_) >= 1 && frames_->GetHeight(box_) >= 1);
        const int32_t mode = control_.GetFunctionMode();
        Check(mode == 1 || mode == 6);
    }

    // The target of a call's first byte, and its DISPID.
    kelto::CDispatchPart& Part(uint8_t target) {
        if ((target & kUnitBit) != 0) return *unit_.Get();
        return (target & kItemBit) != 0 ? *item_.Get() : *selections_.Get();
    }
    static int32_t Dispid(uint8_t target) { return target & ((target & kUnitBit) != 0 ? 0x7F : 0x3F); }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CALayoutManager* layout_ = nullptr;
    CEditPublic* root_ = nullptr;
    CDocFrameTable* frames_ = nullptr;
    int32_t box_ = -1;
    plat::ComPtr<kelto::CDispatchPart> selections_;
    plat::ComPtr<kelto::CDispatchPart> unit_;
    plat::ComPtr<kelto::CDispatchPart> item_;
    static constexpr uint8_t kUnitBit = 0x80;
    static constexpr uint8_t kItemBit = 0x40;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FrameEngine engine;
    engine.Reset();
    Reader in(data, size);
    for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) {
        const uint8_t target = in.Byte();
        kelto::CMacroValue result;
        fuzz_support::InvokeDecodedCall(engine.Part(target), FrameEngine::Dispid(target), in, result);
        engine.CheckState();
    }
    return 0;
}

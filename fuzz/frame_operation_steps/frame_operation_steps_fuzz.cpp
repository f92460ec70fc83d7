// Arbitrary step sequences of the frame operations (move and resize of the selected frames) and
// of the creation tracker, at hostile points, on an engine with a laid-out text and two layout
// boxes on its first page, one of them selected. The input is a run of 10-byte steps:
//   byte 0: the step (below), byte 1: its small argument (kind, handle, flags, page),
//   bytes 2-9: two 32-bit little-endian values (a point, a size).
// Whatever the steps, no tracked rectangle is inverted, a resized frame keeps the operation's
// minimum size, and every frame keeps a size of at least one layout unit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "control/frameobjects/frame_tracker.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_outer_rect.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/edit_engine.h"
#include "fuzz/support/fixed_document_environment.h"

namespace {

using namespace vlk;

constexpr char16_t kText[] = u"枠を動かす文。\n二行目です。";
constexpr size_t kStepSize = 10;
constexpr size_t kMaxSteps = 64;
constexpr int16_t kPageAnchored = 2;

using fuzz_support::Check;

int32_t Word(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool Upright(const CALayoutRect& rect) { return rect.Left <= rect.Right && rect.Top <= rect.Bottom; }

class FrameEngine {
public:
    FrameEngine() {
        fuzz_support::UseFixedDocumentEnvironment();
        Check(CreateEngine(control_, site_) == 1);
        CDocumentModel* model = GetDocumentModel(control_);
        Check(model != nullptr && model->GetFrameTable() != nullptr && model->GetFrameController() != nullptr);
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text(kText);
        Check(body != nullptr && body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) > 0);
        layout_ = GetLayoutManager(control_);
        Check(layout_ != nullptr && layout_->ResetLayout(0) == 1 && layout_->LayoutAll() == 1);
        frames_ = model->GetFrameTable();
        controller_ = model->GetFrameController();
        for (int32_t& box : boxes_) {
            box = frames_->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
            Check(box >= 0);
        }
    }
    ~FrameEngine() {
        operation_.reset();
        tracker_.reset();
        control_.DestroyEngine();
    }
    FrameEngine(const FrameEngine&) = delete;
    FrameEngine& operator=(const FrameEngine&) = delete;

    // The boxes where they were, laid out, the first one selected alone.
    void Reset() {
        minimumChangedMidway_ = false;
        operation_.reset();
        tracker_.reset();
        for (const int32_t box : boxes_) static_cast<void>(controller_->GetFrameSelection().Remove(box));
        for (size_t i = 0; i < std::size(boxes_); ++i) {
            frames_->SetType(boxes_[i], kPageAnchored);
            frames_->SetSize(boxes_[i], 3000, 2000);
            frames_->SetOffset(boxes_[i], FramePoint{4000 + static_cast<int32_t>(i) * 6000, 5000});
            Check(layout_->PlaceTextFrame(boxes_[i], nullptr, 0, 0, 0, 0, 0) == 1);
        }
        Check(controller_->GetFrameSelection().Add(boxes_[0]) == 1);
    }

    void Step(uint8_t step, uint8_t small, int32_t a, int32_t b) {
        const CFrameStepPoint at{a, b, small & 1};
        switch (step % 12) {
            case 0: {
                static constexpr int32_t kKinds[] = {CFrameOperation::kMove, CFrameOperation::kResize,
                                                     CFrameOperation::kDuplicate, CFrameOperation::kDrop};
                operation_ = MakeFrameOperation(*controller_, kKinds[small % 4]);
                minimumChangedMidway_ = false;
                // A drop holds the first box at a hostile place relative to its point.
                if (operation_ && operation_->GetKind() == CFrameOperation::kDrop) {
                    operation_->SetDropFrames({boxes_[0]}, {{a, b, a / 2 + b / 2, b / 2 + a / 2}});
                }
                break;
            }
            case 1: if (operation_) static_cast<void>(operation_->Begin(at, small)); break;
            case 2: if (operation_) static_cast<void>(operation_->Track(at, small)); break;
            case 3: if (operation_) static_cast<void>(operation_->End(at, small)); break;
            case 4: if (operation_) static_cast<void>(operation_->ResizeTo(a, b, (small & 1) != 0)); break;
            case 5: if (operation_) operation_->SetHandle(small); break;
            case 6:
                // A minimum changed while the operation runs holds only for the steps after it: a
                // place already taken (or refused at End) may be smaller.
                if (operation_ && operation_->HasBegun()) minimumChangedMidway_ = true;
                if (operation_) operation_->SetMinimumSize(a % 100000, b % 100000);
                break;
            case 7:
                if (operation_) operation_->SetProportional(small & 1);
                if (operation_) operation_->SetCopyCount(a);
                break;
            case 8: if (operation_) static_cast<void>(operation_->Apply()); break;
            case 9:
                // Both boxes selected, or the first alone.
                if ((small & 1) != 0) {
                    static_cast<void>(controller_->GetFrameSelection().Add(boxes_[1]));
                } else {
                    static_cast<void>(controller_->GetFrameSelection().Remove(boxes_[1]));
                }
                break;
            case 10:
                controller_->BeginOperation(2 + (small % 2));
                tracker_ = controller_->CreateTracker();
                controller_->EndOperation();
                break;
            default:
                if (!tracker_) break;
                switch (small % 3) {
                    case 0: static_cast<void>(tracker_->Begin({a, b}, 0, false, false)); break;
                    case 1: static_cast<void>(tracker_->Move({a, b}, 0, false, false)); break;
                    default: static_cast<void>(tracker_->End({a, b}, 0, false, false)); break;
                }
                break;
        }
    }

    void CheckState() const {
        if (operation_) {
            for (const CFrameOperation::Item& item : operation_->Items()) {
                Check(Upright(item.To));
                if (operation_->GetKind() == CFrameOperation::kResize && operation_->HasBegun() && item.Width == 0 &&
                    !minimumChangedMidway_) {
                    Check(int64_t{item.To.Right} - item.To.Left >=
                              std::min<int64_t>(operation_->GetMinWidth(), int64_t{item.From.Right} - item.From.Left) &&
                          int64_t{item.To.Bottom} - item.To.Top >=
                              std::min<int64_t>(operation_->GetMinHeight(), int64_t{item.From.Bottom} - item.From.Top));
                }
            }
        }
        if (tracker_) {
            for (const CALayoutRect& rect : tracker_->GetRects()) Check(Upright(rect));
        }
        for (const int32_t box : boxes_) Check(frames_->GetWidth(box) >= 1 && frames_->GetHeight(box) >= 1);
    }

private:
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CALayoutManager* layout_ = nullptr;
    CDocFrameTable* frames_ = nullptr;
    CFrameController* controller_ = nullptr;
    int32_t boxes_[2] = {-1, -1};
    std::unique_ptr<CFrameOperation> operation_;
    std::unique_ptr<CFrameTracker> tracker_;
    bool minimumChangedMidway_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FrameEngine engine;
    engine.Reset();
    for (size_t i = 0; i < kMaxSteps && (i + 1) * kStepSize <= size; ++i) {
        const uint8_t* step = data + i * kStepSize;
        engine.Step(step[0], step[1], Word(step + 2), Word(step + 6));
        engine.CheckState();
    }
    return 0;
}

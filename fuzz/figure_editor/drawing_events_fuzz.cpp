// Fires arbitrary events of the drawing control at the figure editor of a laid-out document.
// The input is a run of steps: byte 0 a code, then what it takes.
//   code % 8 == 0: draw a figure at {byte, byte} hundreds of units into the page (the control's
//                  InsertFigure event);
//   code % 8 == 4: a parts call: a count byte, then that many bytes offered as one drawing part
//                  (untrusted figure data; a count of 0 offers a small rectangle), and the
//                  editor's parts call marked;
//   otherwise: an event, byte 1 its position in the control's event list, byte 2 (modulo 9)
//                  the argument count, then each argument: a type byte (0 empty, 1 16-bit, 2
//                  32-bit, 3 double, 4 a 16-bit reference, 5 a double reference, 6 a figures
//                  object: a count byte and that many number bytes) and its payload (2 or 4
//                  bytes, little-endian; a double is a 32-bit float's bits, NaN and infinities included).
// The editor must stay consistent: an "after" event leaves no recorded figures and no drop
// behind, and a recorded figure is one that a "before" event since the last "after" event named
// (BeforeUngroupFigure by its first argument).

#include <bit>
#include <cstdint>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/figure_view_site.h"
#include "control/frameobjects/frame_controller.h"
#include "control/textstore/doc_text_stores.h"
#include "fuzz/common/fuzz_check.h"
#include "platform/com/class_registry.h"
#include "platform/modules/figures/drawing_parts.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/objects/drawing_control.h"
#include "platform/util/saturate.h"
#include "platform/win/window_object.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Bytes(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(count == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A sheet that shows page 0 from its corner, a pixel ten units: the pointer's events reach the
// pages (layers, drops, snaps, parts calls).
struct PageSheet final : IFigureViewSite {
    bool ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const override {
        if (point.x < 0 || point.y < 0) return false;
        page = 0;
        out = Units(point);
        return true;
    }
    bool ClientToPageOf(int32_t, plat::gfx::Point point, CALayoutPoint& out) const override {
        out = Units(point);
        return true;
    }
    static CALayoutPoint Units(plat::gfx::Point point) {
        return {plat::SaturateInt32(int64_t{point.x} * 10), plat::SaturateInt32(int64_t{point.y} * 10)};
    }
    bool PageToClient(int32_t, const CALayoutPoint& point, plat::gfx::Point& out) const override {
        out = {point.X / 10, point.Y / 10};
        return true;
    }
    int32_t GetSheetScale() const override { return 1000; }
};

struct Session {
    Session() {
        Check(plat::Succeeded(plat::objects::RegisterDrawingControl(plat::TheClassRegistry())));
        Check(CreateEngine(control, site) == 1);
        Check(sheet.CreateWindowObject(u"sheet", plat::win::kStyleVisible, plat::gfx::Rect{0, 0, 400, 300}, 0, 0));
    }
    CVireonControl control;
    HeadlessUndoSite site{control};
    plat::win::WindowObject sheet;
    PageSheet pages;
};

bool IsBeforeEvent(int32_t position) {
    return position == 1 || position == 3 || position == 12 || position == 14 || position == 18 || position == 20 ||
           position == 25 || position == 27;
}
// BeforeUngroupFigure names its one figure by a number from 1 as its first argument.
constexpr int32_t kBeforeUngroup = 20;

bool IsAfterEvent(int32_t position) {
    return position == 0 || position == 2 || position == 11 || position == 13 || position == 16 || position == 17 ||
           position == 19 || position == 24 || position == 26;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session* session = new Session;
    CFrameController* controller = GetDocumentModel(session->control)->GetFrameController();
    Check(controller != nullptr);
    controller->SetViewSite(&session->pages);
    CFigureEditor& editor = controller->GetFigureEditor();
    // A disconnected editor carries nothing of an earlier input's events.
    Check(editor.GetFigureIndexes().empty() && !editor.GetDropHit().has_value() && !editor.HasSelection());
    Check(editor.Start(session->sheet.GetHandle(), plat::gfx::Rect{0, 0, 399, 299}) == 1);
    auto* drawing = plat::objects::CDrawingControl::FromUnknown(editor.GetCurrentHolder()->GetDispatch());
    Check(drawing != nullptr);
    const auto events = plat::objects::DrawingControlEvents();

    Reader in(data, size);
    // The figures the "before" events since the last "after" event named, as numbers from 0.
    std::vector<int32_t> named;
    for (int steps = 0; steps < 64 && !in.Empty(); ++steps) {
        const uint8_t code = in.Byte();
        if (code % 8 == 4) {
            std::vector<uint8_t> part(in.Byte());
            for (uint8_t& byte : part) byte = in.Byte();
            if (part.empty()) part = plat::MakeFigure(3, {-12000, -12000, -11900, -11950}, {});
            plat::OfferDrawingParts({std::move(part)});
            editor.SetPartsCallPending(true);
            continue;
        }
        if (code % 8 == 0) {
            const int32_t x = in.Byte() * 100, y = in.Byte() * 100;
            static_cast<void>(drawing->DrawFigure(3, {x * 2 / 5 - 16000, y * 2 / 5 - 16000, x * 2 / 5 - 15900, y * 2 / 5 - 15950}));
            continue;
        }
        const int32_t position = in.Byte() % static_cast<int32_t>(events.size());
        const int count = in.Byte() % 9;
        std::vector<int16_t> shorts(8, 0);
        std::vector<double> reals(8, 0);
        std::vector<int32_t> naming;
        std::vector<plat::Variant> arguments;
        for (int i = 0; i < count; ++i) {
            plat::Variant value;
            switch (in.Byte() % 7) {
                case 1: value = plat::Variant{plat::VT_I2, in.Bytes(2), {}, {}}; break;
                case 2: value = plat::Variant{plat::VT_I4, in.Bytes(4), {}, {}}; break;
                case 3:
                    value.vt = plat::VT_R8;
                    value.realValue = std::bit_cast<float>(static_cast<uint32_t>(in.Bytes(4)));
                    break;
                case 4:
                    value.vt = plat::VT_BYREF | plat::VT_I2;
                    value.shortRef = &shorts[static_cast<size_t>(i)];
                    break;
                case 5:
                    value.vt = plat::VT_BYREF | plat::VT_R8;
                    value.realRef = &reals[static_cast<size_t>(i)];
                    break;
                case 6: {
                    std::vector<int32_t> numbers(in.Byte() % 16);
                    for (int32_t& number : numbers) number = in.Byte() - 8;
                    value.vt = plat::VT_DISPATCH;
                    value.object = drawing->FiguresObject(numbers);
                    for (const int32_t number : numbers) naming.push_back(static_cast<int16_t>(number + 1) - 1);
                    break;
                }
                default: break;
            }
            arguments.push_back(std::move(value));
        }
        if (position == kBeforeUngroup) {
            naming.assign(1, arguments.empty() ? -1 : static_cast<int16_t>(plat::NumberOf(arguments.back())) - 1);
        }
        if (IsBeforeEvent(position)) named.insert(named.end(), naming.begin(), naming.end());
        if (IsAfterEvent(position)) named.clear();
        Check(drawing->FireNamedEvent(events[static_cast<size_t>(position)].name, arguments));
        if (IsAfterEvent(position)) Check(editor.GetFigureIndexes().empty() && !editor.GetDropHit().has_value());
        for (const int32_t recorded : editor.GetFigureIndexes()) {
            bool found = false;
            for (const int32_t number : named) found = found || number == recorded;
            Check(found);
        }
    }
    Check(editor.Disconnect() == 1);
    editor.SetPartsCallPending(false);
    static_cast<void>(plat::TakeDrawingParts());
    controller->SetViewSite(nullptr);
    // The next input starts from an empty document.
    session->control.ResetDocument();
    return 0;
}

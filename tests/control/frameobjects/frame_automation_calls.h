/*
 * Drives a dispatch part by member name and stands in for the caret when frame objects are tested.
 * Call turns a name into its dispid, packs the arguments into a frame and invokes the part; Number
 * and Text read properties through it, and ObjectOf turns an object result into a part that can be
 * called in turn. FakeCaretSite answers from public fields that a test sets beforehand and appends
 * several of the requests to vectors that the test reads afterwards.
 */
#pragma once
// Calls of the frame objects' automation members by name, as a host makes them, and a caret site
// whose answers a test sets, shared by the frame object tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/frameobjects/frame_caret_site.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::frame_calls {

// Flags for InvokeByDispid, with the values of the platform's DISPATCH_METHOD and
// DISPATCH_PROPERTYGET.
inline constexpr uint32_t kMethod = 1;
inline constexpr uint32_t kGet = 2;

using Object = plat::ComPtr<kelto::CDispatchPart>;
using Arguments = std::initializer_list<kelto::CMacroArgSpec>;

// The argument frame is a local that ends with the call, while the answer stays in the caller's
// result.
inline void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, Arguments arguments,
          kelto::CMacroValue& result) {
    const auto frame = test::MakeFrame(arguments);
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
}

// A value that is no object, or that holds a null one, gives null, so a test can check the pointer
// before calling through it.
inline Object ObjectOf(const kelto::CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kObject || value.GetObject() == nullptr) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

inline double Number(kelto::CDispatchPart& part, const char16_t* name) {
    kelto::CMacroValue result;
    Call(part, name, kGet, {}, result);
    return result.ToDouble();
}

inline std::u16string Text(kelto::CDispatchPart& part, const char16_t* name) {
    kelto::CMacroValue result;
    Call(part, name, kGet, {}, result);
    kelto::CMacroString text;
    result.ToString(text);
    // The characters are copied out because text ends with this function.
    return std::u16string(text.View());
}

// The caret as the frame controller sees it: a check answer, anchoring that succeeds or not,
// and the marks asked for.
class FakeCaretSite final : public IFrameCaretSite {
public:
    uint32_t CheckAnchorAtCaret(int32_t type) override {
        checkedTypes.push_back(type);
        return refusal;
    }
    bool PlaceCaretInBox(int32_t page, const CALayoutPoint& point, const CALayoutKey&) override {
        placed.emplace_back(page, point);
        return true;
    }
    bool AnchorAtCaret(int32_t frame, int32_t type) override {
        anchored.emplace_back(frame, type);
        return anchors;
    }
    bool MarkFrameOnPage(int32_t frame, bool toggle) override {
        marked.emplace_back(frame, toggle);
        return true;
    }
    uint32_t CheckAnchorAtPoint(int32_t type, int32_t page, const CALayoutPoint& point, const CALayoutKey& box) override {
        // Of the box key just the kind is kept, which is what PointCheck::boxKind holds.
        pointChecks.push_back({type, page, point, box.Kind});
        return refusal;
    }
    // From here to CaretLineHasRoom and LineBandAtPoint the answer is a fixed no: nothing is
    // recorded, and the band passed in is left as it was.
    bool MoveAnchorToPoint(int32_t, int32_t, int32_t, const CALayoutPoint&, const CALayoutKey&) override { return false; }
    bool RelayoutAnchor(int32_t, bool) override { return false; }
    bool CaretLineHasRoom() override { return false; }
    bool LineBandAtPoint(int32_t, const CALayoutPoint&, const CALayoutKey&, bool, CFrameLineBand&) override { return false; }
    int32_t CaretBoxKind() override { return boxKind; }

    struct PointCheck {
        int32_t type;
        int32_t page;
        CALayoutPoint point;
        int32_t boxKind;
    };
    // Shared answer of CheckAnchorAtCaret and CheckAnchorAtPoint, so one setting covers both.
    uint32_t refusal = 0;
    int32_t boxKind = layout_kind::kBody;
    std::vector<PointCheck> pointChecks;
    // Answer of AnchorAtCaret; the request lands in anchored whether this is true or false.
    bool anchors = true;
    std::vector<int32_t> checkedTypes;
    std::vector<std::pair<int32_t, int32_t>> anchored;
    std::vector<std::pair<int32_t, bool>> marked;
    std::vector<std::pair<int32_t, CALayoutPoint>> placed;
};

}  // namespace vlk::frame_calls

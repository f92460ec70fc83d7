/*
 * Looks up the string id and the text of a zoom code in one fixed table, so the two cannot drift
 * apart: code 104 gives 120 and "100%".
 */
#include "control/window/sheets/ruler_zoom_name.h"

#include <array>

namespace vlk {

namespace {

struct ZoomName {
    int32_t code;
    int32_t stringId;
    std::u16string_view text;
};

constexpr std::array<ZoomName, 13> kZoomNames{{
    {0, 133, u"任意倍率"},  // a free zoom
    {1, 127, u"印字幅"},    // the printed width
    {2, 133, u"任意倍率"},  // a free zoom of another kind
    {100, 117, u"25%"},
    {101, 118, u"50%"},
    {102, 137, u"66%"},
    {103, 119, u"75%"},
    {104, 120, u"100%"},
    {105, 121, u"150%"},
    {106, 122, u"200%"},
    {107, 123, u"300%"},
    {108, 124, u"400%"},
    {109, 125, u"800%"},
}};

// The ids do not follow the codes in step (101 has 118, 102 has 137, 103 has 119), so the code is
// searched for, not computed. The result points into the constant table and stays valid.
const ZoomName* FindZoomName(int32_t zoomCode) {
    for (const ZoomName& name : kZoomNames) {
        if (name.code == zoomCode) return &name;
    }
    return nullptr;
}

}  // namespace

int32_t ZoomNameStringId(int32_t zoomCode) {
    const ZoomName* name = FindZoomName(zoomCode);
    return name != nullptr ? name->stringId : 0;
}

std::u16string_view ZoomNameText(int32_t zoomCode) {
    const ZoomName* name = FindZoomName(zoomCode);
    return name != nullptr ? name->text : std::u16string_view();
}

}  // namespace vlk

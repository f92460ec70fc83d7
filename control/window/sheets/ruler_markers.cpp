/*
 * Builds the markers of a ruler gauge, finds the one under a point, snaps a dragged one and turns
 * its place back into paragraph indents. MakeMarker supplies the pictures; IndentMarkers and
 * TabMarkers add positions from the paragraph. The rectangles that HitMarker and
 * GrabsLinkedPartner test are not computed here, so they must be placed before a hit test.
 * IndentRecordOfDrop is the inverse of IndentMarkers, and the two must convert the line's start
 * and end in the same way.
 */
#include "control/window/sheets/ruler_markers.h"

#include <algorithm>

#include "control/window/sheets/ruler_scale.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// dx and width run along a horizontal ruler, dy and height across it; dx and dy count from the
// marker's position point.
struct MarkerPicture {
    int32_t dx, dy, width, height;
};

// The picture of a kind on a horizontal ruler; a vertical ruler's is the same turned.
MarkerPicture PictureOf(int32_t kind) {
    switch (kind) {
        case ruler_marker::kLowerStart:
        // With dx = -5 and a width of 11 the picture is centred on its position. Lower markers
        // cover rows 11 to 20 and upper ones rows 1 to 6, so two indents at the same position do
        // not overlap.
        case ruler_marker::kLowerEnd: return {-5, 11, 11, 10};
        case ruler_marker::kUpperStart:
        case ruler_marker::kUpperEnd: return {-5, 1, 11, 6};
        case ruler_marker::kColumn: return {-2, 1, 5, 13};
        case ruler_marker::kTab: return {0, 10, 3, 6};
        // The area's start picture lies wholly before its position and the end picture wholly
        // after it, so neither covers the area itself.
        case ruler_marker::kAreaStart: return {-8, 0, 8, 21};
        case ruler_marker::kAreaEnd: return {0, 0, 8, 21};
        default: return {0, 0, 0, 0};
    }
}

// The last pixels of a lower indent marker, away from its upper partner, that grab both.
constexpr int32_t kLinkedGrabInset = 7;

bool Holds(const plat::gfx::Rect& rect, plat::gfx::Point point) {
    // Right and bottom are exclusive, so a point on the border of two touching rectangles belongs
    // to one of them. An empty rectangle holds no point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Drops the part of a pitch: 450 units at a pitch of 200 give 2. An unknown pitch gives 0 instead
// of a division by zero.
int32_t ToPitches(int32_t offset, int32_t pitch) { return pitch > 0 ? offset / pitch : 0; }

// A value of the paragraph's indent record in the unit of a drop.
int32_t InUnit(int32_t value, int32_t fromKind, int32_t toUnit, int32_t pitch) {
    const bool fromPitches = fromKind == 0;
    const bool toPitches = toUnit == 0;
    if (fromPitches == toPitches) return value;
    // Half a pitch is added before dividing: 500 units at a pitch of 200 give (500 + 100) / 200 =
    // 3, where ToPitches would give 2. An unknown pitch gives 0.
    if (toPitches) return pitch > 0 ? plat::SaturateInt32((int64_t{value} + pitch / 2) / pitch) : 0;
    return plat::SaturateInt32(int64_t{value} * pitch);
}

}  // namespace

CRulerMarker MakeMarker(int32_t kind, bool vertical, bool draft) {
    const MarkerPicture picture = PictureOf(kind);
    CRulerMarker marker;
    if (!vertical) {
        marker.dx = picture.dx;
        marker.dy = picture.dy;
        marker.width = picture.width;
        marker.height = picture.height;
        return marker;
    }
    // Turning exchanges offsets and sizes between the axes. The draft view matters for the column
    // marker of a vertical ruler alone.
    marker.dx = kind == ruler_marker::kColumn && draft ? 21 : picture.dy;
    marker.dy = picture.dx;
    marker.width = picture.height;
    marker.height = picture.width;
    return marker;
}

std::array<CRulerMarker, 4> IndentMarkers(const RulerParagraph& paragraph, bool vertical) {
    // The order follows the kind numbers, since OfKind finds an indent at kind - kLowerStart.
    std::array<CRulerMarker, 4> markers{MakeMarker(ruler_marker::kLowerStart, vertical, false),
                                        MakeMarker(ruler_marker::kUpperStart, vertical, false),
                                        MakeMarker(ruler_marker::kLowerEnd, vertical, false),
                                        MakeMarker(ruler_marker::kUpperEnd, vertical, false)};
    if (!paragraph.indentsShown) {
        for (CRulerMarker& marker : markers) marker.position = ruler_position::kHidden;
        return markers;
    }
    const bool pitches = paragraph.indentKind == 0;
    const int32_t start = pitches ? ToPitches(paragraph.start, paragraph.pitch) : paragraph.start;
    const int32_t end = pitches ? ToPitches(paragraph.end, paragraph.pitch) : paragraph.end;
    // Start values add to the line's start and end values subtract from its end. The first line's
    // indent also counts from the line's start, not from the other lines' indent. In pitches, a
    // start of 450 at pitch 200 is 2, so a head of 3 puts the lower marker at 5.
    const int32_t positions[4] = {plat::SaturateInt32(int64_t{start} + paragraph.head),
                                  plat::SaturateInt32(int64_t{start} + paragraph.headShift),
                                  plat::SaturateInt32(int64_t{end} - paragraph.endIndent),
                                  plat::SaturateInt32(int64_t{end} - paragraph.endShift)};
    for (size_t i = 0; i < markers.size(); ++i) {
        markers[i].positionKind = pitches ? ruler_position::kPitches : ruler_position::kAbsolute;
        markers[i].position = positions[i];
    }
    return markers;
}

std::vector<CRulerMarker> TabMarkers(const RulerParagraph& paragraph, bool vertical) {
    std::vector<CRulerMarker> markers;
    // Stops beyond kMostTabs get no marker. Positions are taken over as stored; the kind tells
    // MarkerOffset whether to multiply them by the pitch.
    const size_t count = std::min(paragraph.tabs.size(), static_cast<size_t>(CParaFormatRequest::kMostTabs));
    for (size_t i = 0; i < count; ++i) {
        CRulerMarker marker = MakeMarker(ruler_marker::kTab, vertical, false);
        marker.positionKind = paragraph.tabKind != 0 ? ruler_position::kAbsolute : ruler_position::kPitches;
        marker.position = paragraph.tabs[i];
        markers.push_back(marker);
    }
    return markers;
}

int32_t MarkerOffset(const CRulerMarker& marker, int32_t pitch) {
    switch (marker.positionKind) {
        case ruler_position::kPitches: return plat::SaturateInt32(int64_t{marker.position} * pitch);
        case ruler_position::kRuled: return marker.ruledOffset;
        default: return marker.position;
    }
}

void SnapMarker(CRulerMarker& marker, int32_t offset, const CRulerScale& scale, int32_t pitch) {
    // Without a known pitch the character unit falls through to the tick snapping below.
    if (scale.GetUnit() == ruler_unit::kCharacter && pitch > 0) {
        marker.positionKind = ruler_position::kPitches;
        marker.position = offset / pitch;
        return;
    }
    marker.positionKind = ruler_position::kAbsolute;
    const int64_t minor = scale.MinorLength();
    // MinorLength counts tenths of a layout unit, hence the factor of 10 on the way in and out.
    // With a minor length of 3175, offset 1000 becomes 10000 / 3175 = 3 ticks, then 9525 / 10 =
    // 952. Working in tenths until the last step keeps fractions from adding up over many ticks.
    marker.position = minor > 0 ? plat::SaturateInt32(int64_t{offset} * 10 / minor * minor / 10) : offset;
}

std::vector<const CRulerMarker*> RulerMarkerSet::OfKind(int32_t kind) const {
    // The pointers lead into this set, so they last only while the set lives and its columns and
    // tabs are not resized. An unknown kind gives an empty list.
    std::vector<const CRulerMarker*> list;
    if (kind >= ruler_marker::kLowerStart && kind <= ruler_marker::kUpperEnd) {
        list.push_back(&indents[static_cast<size_t>(kind - ruler_marker::kLowerStart)]);
    } else if (kind == ruler_marker::kColumn) {
        for (const CRulerMarker& column : columns) list.push_back(&column);
    } else if (kind == ruler_marker::kTab) {
        for (const CRulerMarker& tab : tabs) list.push_back(&tab);
    } else if (kind == ruler_marker::kAreaStart || kind == ruler_marker::kAreaEnd) {
        list.push_back(&margins[static_cast<size_t>(kind - ruler_marker::kAreaStart)]);
    }
    return list;
}

RulerHit HitMarker(const RulerMarkerSet& markers, plat::gfx::Point point) {
    for (int32_t kind = ruler_marker::kLowerStart; kind <= ruler_marker::kLast; ++kind) {
        const std::vector<const CRulerMarker*> list = markers.OfKind(kind);
        for (size_t i = 0; i < list.size(); ++i) {
            const CRulerMarker& marker = *list[i];
            // The value -1 means hidden for indents alone; a tab, column or margin may really
            // stand at -1 and is still tested.
            if (marker.position == ruler_position::kHidden && kind <= ruler_marker::kUpperEnd) continue;
            if (Holds(marker.rect, point)) return {kind, static_cast<int32_t>(i)};
        }
    }
    return {};
}

bool GrabsLinkedPartner(const CRulerMarker& marker, plat::gfx::Point point, bool vertical) {
    if (!Holds(marker.rect, point)) return false;
    // A lower marker whose rectangle starts at y = 11 takes its partner along from y = 18 on; at
    // 17 it moves alone. The kind is not checked here, so the caller must ask for lower markers
    // only.
    return vertical ? point.x >= marker.rect.left + kLinkedGrabInset : point.y >= marker.rect.top + kLinkedGrabInset;
}

CIndentRecord IndentRecordOfDrop(const RulerParagraph& paragraph, int32_t kind, const CRulerMarker& dropped,
                                 const CRulerMarker* linked) {
    const int32_t unit = dropped.positionKind == ruler_position::kPitches ? 0 : 1;
    const int32_t pitch = paragraph.pitch;
    // Truncated just as in IndentMarkers, so a marker dropped where it was drawn gives its old
    // value back: position 5 less a start of 2 is 3 again.
    const int32_t start = unit == 0 ? ToPitches(paragraph.start, pitch) : paragraph.start;
    const int32_t end = unit == 0 ? ToPitches(paragraph.end, pitch) : paragraph.end;
    const auto own = [&](int32_t value) { return InUnit(value, paragraph.indentKind, unit, pitch); };
    // Slot 0 holds the unit; then come head, end indent, head shift and end shift. That order
    // differs from the marker kinds, so the upper start writes slot 3 and the lower end slot 2.
    CIndentRecord record{unit, own(paragraph.head), own(paragraph.endIndent), own(paragraph.headShift),
                         own(paragraph.endShift)};
    const auto fromStart = [&](const CRulerMarker& m) { return plat::SaturateInt32(int64_t{m.position} - start); };
    const auto fromEnd = [&](const CRulerMarker& m) { return plat::SaturateInt32(int64_t{end} - m.position); };
    switch (kind) {
        case ruler_marker::kLowerStart:
            record[1] = fromStart(dropped);
            // The linked marker's position is read without conversion, so it must have been
            // snapped in the same unit as the dropped one.
            if (linked != nullptr) record[3] = fromStart(*linked);
            break;
        case ruler_marker::kUpperStart: record[3] = fromStart(dropped); break;
        case ruler_marker::kLowerEnd:
            record[2] = fromEnd(dropped);
            if (linked != nullptr) record[4] = fromEnd(*linked);
            break;
        case ruler_marker::kUpperEnd: record[4] = fromEnd(dropped); break;
        default: break;
    }
    return record;
}

}  // namespace vlk

// The postcard address side laid out from an auto-layout area (see postcard_layout.h).

#include "control/frameobjects/postcard_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "control/convert/postal_code_text.h"
#include "control/convert/postcard_box_keys.h"
#include "control/convert/postcard_text_width.h"
#include "control/convert/postcard_texts.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/auto_layout_codes.h"
#include "control/frameobjects/auto_layout_list.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_item_edit_site.h"
#include "control/frameobjects/postcard_settings.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_descriptor.h"
#include "control/styles/area_format.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

namespace {

// Lays out a postcard area as layout boxes on the page, one for each filled text slot or one for
// each postal code digit. Prepare rewrites the slot texts and gives the slots places as fractions
// of the area; PostcardRun then makes or moves the boxes, and DressFrame sets their format and
// text. Boxes are recognised later by their names, which carry area, slot type and number, so a
// second layout, a font change or a deletion finds them again. The slots' own texts are put back
// at the end.
constexpr char16_t kPrefix[] = u"はがき";
constexpr size_t kPrefixUnits = 3;
constexpr size_t kNameUnits = 6;
constexpr int32_t kHorizontal = 1;
constexpr int32_t kVertical = 2;

bool IsOneOf(int32_t code, std::initializer_list<int32_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The area type decides the writing direction. Vertical areas have their texts converted and use
// the places from PlaceSlots as they are; horizontal areas get the same places turned by a quarter
// in Prepare.
bool IsVerticalArea(int32_t area) { return IsOneOf(area, {201, 203, 207, 209, 215, 217, 219}); }
bool IsHorizontalArea(int32_t area) { return IsOneOf(area, {202, 204, 208, 210, 216, 218, 220}); }
bool IsPostalArea(int32_t area) { return IsOneOf(area, {205, 206, 211, 212, 213, 214}); }
// These areas show their code one digit to a box, at positions from the box table. The other
// postal areas, 211 and 212, go through PlaceFrames like the text areas.
bool IsDigitBoxArea(int32_t area) { return IsOneOf(area, {205, 206, 213, 214}); }
bool IsHonorific(int32_t slot) { return IsOneOf(slot, {108, 110, 112, 114, 116}); }
bool IsJointName(int32_t slot) { return IsOneOf(slot, {109, 111, 113, 115}); }
bool IsNameArea(int32_t area) { return area == 209 || area == 210; }
// A postal code area whose one slot is the code, laid out on one line in its area.
bool IsOneLineCode(const CAlAreaRecord& area) {
    return IsPostalArea(area.type) && area.frames.size() == 1 && area.frames[0].type == al_code::kPostalCode;
}

// Each code becomes one UTF-16 unit after the prefix: area 201, slot 107, number 1 gives the
// prefix followed by U+00C9, U+006B and U+0001. No code may be 0, because names are passed and
// read back as zero-terminated strings and would be cut short there.
std::u16string PostcardName(int32_t area, int32_t slot, int32_t number) {
    std::u16string name(kPrefix);
    name.push_back(static_cast<char16_t>(area));
    name.push_back(static_cast<char16_t>(slot));
    name.push_back(static_cast<char16_t>(number));
    return name;
}

// Whether a frame name is a postcard name of the area, slot type and number (-1 matches any).
bool IsPostcardName(std::u16string_view name, int32_t area, int32_t slot, int32_t number) {
    // The length is checked first, so the three units read below are there.
    if (name.size() != kNameUnits || name.substr(0, kPrefixUnits) != std::u16string_view(kPrefix)) return false;
    const auto matches = [](char16_t unit, int32_t wanted) { return wanted == -1 || unit == static_cast<char16_t>(wanted); };
    return matches(name[3], area) && matches(name[4], slot) && matches(name[5], number);
}

std::u16string FrameName(const CDocFrameTable& table, int32_t index) {
    // One unit more than the longest name and zeroed, so that a name of full length still ends.
    char16_t buffer[kFrameNameUnits + 1] = {};
    table.GetName(index, buffer);
    return std::u16string(buffer);
}

// A postcard frame deleted with its anchor (through the item edit site when there is one).
bool DeleteWithAnchor(CFrameController& controller, int32_t index) {
    IFrameItemEditSite* site = controller.GetItemEditSite();
    return site != nullptr ? site->DeleteFrame(index) : controller.DeleteFrame(index) != 0;
}

// A slot's place in the working space: x across the lines, y along them (0-1000).
struct SlotPlace {
    // Points into area.frames, which must not grow or shrink while the places are in use.
    CAlFrameRecord* slot = nullptr;
    double xFrom = 0;
    double xTo = 0;
    double yFrom = 0;
    double yTo = 0;
};

// The slots placed in the area's working space and then normalised to 0-1 (Prepare's last step).
// false when the area has no extent to place into.
bool PlaceSlots(CAlAreaRecord& area, const PostcardTextFlags& flags) {
    const int32_t kind = area.type;
    const bool single = flags.single;
    const bool shortHonorifics = flags.shortHonorifics;
    std::vector<SlotPlace> places;
    // The running position across the lines. Slots that take a line of their own move it on;
    // honorifics and a single 106 do not, so they share the line of a neighbouring slot.
    double p = 0;
    // Walked from the last slot to the first, so the first slot ends up with the largest x: the
    // rightmost line in a vertical area and, once turned, the top line in a horizontal one.
    for (auto it = area.frames.rbegin(); it != area.frames.rend(); ++it) {
        CAlFrameRecord& slot = *it;
        // A slot without text takes no room, so the other lines close up. A slot skipped for its
        // type keeps the rectangle it came with.
        if (slot.text.empty() || slot.type < al_code::kFirstSlot || slot.type > al_code::kLastSlot) continue;
        SlotPlace place{&slot};
        double advance = 0;
        // Stays negative for a slot with its own line, whose width is then its advance.
        double width = -1;
        const int32_t type = slot.type;
        if (type == 101) {
            place.yFrom = 0, place.yTo = 450, advance = 50;
        } else if (type == 102 || type == 103) {
            place.yFrom = 0, place.yTo = 980, advance = 70;
        } else if (type == 104) {
            place.yFrom = 0, place.yTo = 960, advance = 60;
        } else if (type == 105) {
            place.yFrom = 60, place.yTo = 960, advance = 60;
        } else if (type == 106 && !single) {
            place.yFrom = 120, place.yTo = 960, advance = 60;
        } else if (type == 106) {
            place.yFrom = IsNameArea(kind) ? 0 : 150;
            place.yTo = IsNameArea(kind) ? 240 : 390;
            // Centred on the line placed just before it: with that line at 0 to 120, p is 120 and
            // this slot runs from 30 to 90.
            place.xFrom = p - 90;
            width = 60;
        } else if (type == 107) {
            if (IsNameArea(kind)) {
                place.yFrom = single ? 250 : 120;
                place.yTo = single ? (shortHonorifics ? 850 : 730) : (shortHonorifics ? 840 : 720);
            } else {
                place.yFrom = 400, place.yTo = 1000;
            }
            advance = 120;
        } else if (IsJointName(type)) {
            place.yFrom = IsNameArea(kind) ? 120 : 400;
            place.yTo = IsNameArea(kind) ? (shortHonorifics ? 840 : 720) : 1000;
            advance = 120;
        } else if (IsHonorific(type)) {
            place.yFrom = !shortHonorifics ? 750 : (single ? 880 : 870);
            place.yTo = !shortHonorifics ? 990 : (single ? 1000 : 990);
            // An honorific takes the x range that the next slot in this walk starts from. With its
            // name listed directly before it, both stand in one line of 120, the name above and
            // the honorific below.
            width = 120;
        } else {
            place.yFrom = 360, place.yTo = 1000, advance = 40;
        }
        if (width < 0) {
            place.xFrom = p;
            place.xTo = p + advance;
            p += advance;
        } else {
            if (type != 106) place.xFrom = p;
            place.xTo = place.xFrom + width;
        }
        places.push_back(place);
    }
    const double areaWidth = area.rect.right - area.rect.left;
    const double areaHeight = area.rect.bottom - area.rect.top;
    // Written as negated comparisons so that a NaN extent is refused too. A total of 0 would mean
    // dividing by zero further down.
    if (places.empty() || p <= 0 || !(areaWidth > 0) || !(areaHeight > 0)) return false;
    // The room across the lines, in the unit where the length along them is 1000. A vertical area
    // 50 wide and 100 high gives 500; a horizontal one swaps the two sides.
    const double ratio = IsHorizontalArea(kind) ? areaHeight * 1000 / areaWidth : areaWidth * 1000 / areaHeight;
    // Keeps R at 1 or more, as it is a divisor below, and within what the integer cast can hold.
    if (!(ratio >= 1) || ratio > 1e9) return false;
    const auto R = static_cast<double>(static_cast<int64_t>(ratio));
    const double T = p;
    // How full the area is, in percent: lines totalling 200 in a room of 500 give 40. Above 100
    // the lines must be squeezed.
    const auto F = static_cast<int64_t>(T / R * 100);
    for (SlotPlace& place : places) {
        if (F <= 100) {
            // The lines fit, so they keep their widths and move together by part of the free room.
            // With R 500 and T 200 the shift is 120, or 240 in area 210.
            const double shift = (R - T) * (kind == 210 ? 0.8 : 0.4);
            place.xFrom += shift;
            place.xTo += shift;
        } else {
            // Too many lines are narrowed in proportion: with T 300 and R 200 a line from 0 to 60
            // becomes 0 to 40.
            place.xFrom = R * place.xFrom / T;
            place.xTo = R * place.xTo / T;
            if (F > 180) {
                // Very crowded areas are shortened along the lines as well, towards the middle at
                // 500. With T 400 and R 200, e is 0.9, and a line from 0 to 980 becomes 50 to 932.
                const double e = R / T * 1.8;
                place.yFrom = (1 - e) * 500 + e * place.yFrom;
                place.yTo = (1 - e) * 500 + e * place.yTo;
            }
        }
        CAlFrameRecord& slot = *place.slot;
        const int32_t type = slot.type;
        slot.sizePercent = IsHonorific(type) && slot.text.front() == u'行' ? 50 : 90;
        const double textWidth = static_cast<double>(TextWidthHalfPlaces(slot.text)) / 2;
        const double across = place.xTo - place.xFrom;
        int64_t scale = 100;
        if (across > 0 && textWidth > 0) scale = static_cast<int64_t>((place.yTo - place.yFrom) / across / textWidth * 100);
        // Short texts are not stretched beyond 100 percent unless the lines were squeezed; then up
        // to F is allowed, since the characters have become smaller with their lines.
        scale = std::clamp<int64_t>(scale, 1, F > 100 ? F : 100);
        slot.scalePercent = static_cast<int32_t>(scale);
        slot.spacing = 10;
        if (type <= 105 || (type == 106 && !single)) {
            slot.alignment = 0;
        } else if (type == 106 || IsHonorific(type)) {
            slot.alignment = 1;
        } else {
            slot.alignment = 3;
        }
        // Capped at 1 because an honorific is not counted in T: one without a name beside it could
        // reach past the edge of the area.
        slot.rect = {std::min(place.xFrom / R, 1.0), std::min(place.yFrom / 1000, 1.0), std::min(place.xTo / R, 1.0),
                     std::min(place.yTo / 1000, 1.0)};
    }
    return true;
}

// The slots' texts, places and directions for the frames (the texts the frames will show).
bool Prepare(CAlAreaRecord& area) {
    const int32_t kind = area.type;
    // One entry per slot in the same order; the texts are written back to the slots by index
    // further down.
    std::vector<PostcardSlotText> texts;
    for (const CAlFrameRecord& slot : area.frames) texts.push_back({static_cast<uint16_t>(slot.type), slot.text});
    std::u16string savedAddress;
    if (IsOneOf(kind, {201, 202, 203, 204, 207, 208})) {
        // Taken from the slot before any conversion, so FormatTexts receives the first address
        // line as it was entered. For the other area types it stays empty.
        if (const CAlFrameRecord* first = area.FindFrameByType(al_code::kAddress1)) savedAddress = first->text;
    }
    // A failed conversion leaves the slots from there on as they are; the layout goes on.
    if (IsVerticalArea(kind)) static_cast<void>(ConvertVerticalTexts(texts));
    bool placed = true;
    if (IsPostalArea(kind)) {
        if (IsOneLineCode(area)) {
            CAlFrameRecord& slot = area.frames[0];
            slot.rect = {0, 0, 1, 1};
            // The code fills its area on one line: narrowed so that it fits along the area.
            slot.sizePercent = 90;
            slot.scalePercent = 100;
            slot.spacing = 10;
            slot.alignment = 0;
            if (!texts[0].text.empty()) {
                FormatPostalCode(texts[0].text, static_cast<uint16_t>(kind));
                const double width = area.rect.right - area.rect.left;
                const double height = area.rect.bottom - area.rect.top;
                const double places = static_cast<double>(TextWidthHalfPlaces(texts[0].text)) / 2;
                if (width > 0 && height > 0 && places > 0) {
                    // An area of 30 by 10 with a text width of 4 gives 30 / 10 / 4 * 100 = 75
                    // percent. A code with room to spare stays at 100.
                    slot.scalePercent = static_cast<int32_t>(std::clamp(width / height / places * 100, 1.0, 100.0));
                }
            }
        }
        for (size_t i = 0; i < texts.size(); ++i) area.frames[i].text = texts[i].text;
    } else {
        const PostcardTextFlags flags = FormatTexts(texts, static_cast<uint16_t>(kind), savedAddress);
        for (size_t i = 0; i < texts.size(); ++i) area.frames[i].text = texts[i].text;
        // Runs after the formatted texts are back in the slots, since it measures them and leaves
        // out the empty ones.
        placed = PlaceSlots(area, flags);
    }
    for (CAlFrameRecord& slot : area.frames) {
        if (slot.text.empty()) continue;
        if (IsHorizontalArea(kind)) {
            slot.direction = kHorizontal;
            // A quarter turn: the position along the line becomes left and right, and the position
            // across it is mirrored into top and bottom. A rectangle of 0.6, 0.1, 0.8, 0.9 becomes
            // 0.1, 0.2, 0.9, 0.4.
            const AlRect turned{slot.rect.top, 1 - slot.rect.right, slot.rect.bottom, 1 - slot.rect.left};
            slot.rect = turned;
        } else {
            slot.direction = IsPostalArea(kind) ? kHorizontal : kVertical;
        }
    }
    return placed;
}

// Hundredths of a millimetre of a length in millimetres, truncated; none outside 32 bits.
std::optional<int32_t> Hundredths(double millimetres) {
    const double units = std::trunc(millimetres * 100);
    // The negated test also catches NaN; converting a value outside the range to int32_t would be
    // undefined.
    if (!(units >= -2147483648.0 && units <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(units);
}

std::optional<FrameRect> UnitsRect(double left, double top, double right, double bottom) {
    const std::optional<int32_t> l = Hundredths(left), t = Hundredths(top), r = Hundredths(right), b = Hundredths(bottom);
    // Checked after truncation, so a side that shrinks to nothing is refused: 5.001 and 5.009 both
    // become 500.
    if (!l || !t || !r || !b || *r <= *l || *b <= *t) return std::nullopt;
    return FrameRect{*l, *t, *r, *b};
}

// One run's frames: made or moved as one undo step; the frames made are deleted again when the
// run fails, so that a failed run leaves the document as it was.
class PostcardRun {
public:
    explicit PostcardRun(CFrameController& controller)
        : controller_(controller), group_(controller.GetControl().GetUndoJournal()) {}
    ~PostcardRun() {
        // Only frames made in this run are listed in made_, and they go in reverse order of
        // making. The members are destroyed after this body, so these deletions still fall inside
        // the undo group.
        if (!done_) {
            for (auto it = made_.rbegin(); it != made_.rend(); ++it) static_cast<void>(controller_.DeleteFrame(*it));
        }
        controller_.Refresh(0);
    }

    CFrameController& Controller() { return controller_; }

    // The frame of the name at the rectangle: the frame found at `known` or by its name moved
    // there, else a new one. -1 when it cannot be made.
    int32_t Place(const std::u16string& name, const FrameRect& rect, bool vertical, int32_t known) {
        CDocFrameTable& table = controller_.GetFrameTable();
        int32_t frame = -1;
        // A remembered index counts only if it still belongs to a layout box of the expected name,
        // as the slot in the table may hold something else by now. Otherwise the name is searched
        // for.
        if (known >= 0 && table.GetFrameOfKind(known, CDocFrame::kLayoutBox) != nullptr && FrameName(table, known) == name) {
            frame = known;
        } else if (table.FindFrameByName(CDocFrame::kLayoutBox, name.c_str(), frame) == 0) {
            frame = -1;
        }
        if (frame >= 0) return controller_.MovePageFrame(frame, rect) != 0 ? frame : -1;
        CFrameDescriptor spec;
        spec.Kind = static_cast<int16_t>(CDocFrame::kLayoutBox);
        name.copy(spec.Name, std::min(name.size(), static_cast<size_t>(kFrameNameUnits)));
        spec.SetFromRect(rect);
        if (controller_.CreatePageFrameAtCaret(spec, vertical) == 0) return -1;
        // Recorded at once, so that a failure in any later step of the run removes the frame as
        // well.
        made_.push_back(spec.FrameIndex);
        return spec.FrameIndex;
    }

    // Must be called after the last step that can fail; without it the destructor deletes the
    // frames that were made.
    void Succeed() { done_ = true; }

private:
    CFrameController& controller_;
    CUndoStepGroup group_;
    std::vector<int32_t> made_;
    bool done_ = false;
};

// The frame's text format with the slot's size, scale, spacing, fonts and alignment, and its
// text replaced.
bool DressFrame(CFrameController& controller, int32_t frame, const CAlFrameRecord& slot, bool vertical,
                double acrossMillimetres, uint16_t verticalScale = 100) {
    CDocFrame* target = controller.GetFrameTable().GetFrame(frame);
    const CFrameTextFormat* current = target != nullptr ? target->GetBoxRecord() : nullptr;
    if (current == nullptr) return false;
    CFrameTextFormat format;
    CopyFrameTextFormat(format, *current);
    // Millimetres times percent is already in hundredths of a millimetre: 7 mm at 90 percent gives
    // 630.
    const auto charSize = static_cast<int32_t>(std::trunc(acrossMillimetres * slot.sizePercent));
    format.TextFlow = vertical ? 1 : 0;
    format.Format.CharSize = charSize;
    format.Format.CharVRatio = verticalScale;
    format.Format.CharHRatio = static_cast<uint16_t>(std::clamp(slot.scalePercent, 1, 65535));
    format.Format.CharSpaceMode = 0;
    format.Format.CharSpace = slot.spacing;
    // The characters fill the frame across its lines: no gap between lines.
    format.Format.LineSpaceMode = 0;
    format.Format.LineSpace = 0;
    for (size_t i = 0; i < slot.fontIds.size(); ++i) format.Format.FontIds[i] = slot.fontIds[i];
    format.Format.AreaFlag44 = static_cast<uint8_t>(slot.alignment);
    // Half of what the characters leave free, so the line sits in the middle: 700 less 630 leaves
    // a margin of 35 on each side. It is never negative, even if the characters are larger than
    // the frame.
    const int32_t margin = std::max(0, (static_cast<int32_t>(std::trunc(acrossMillimetres * 100)) - charSize) / 2);
    // Top, bottom, left, right: the margins across the lines share the room the characters leave.
    format.FrameValues[0] = vertical ? 0 : margin;
    format.FrameValues[1] = vertical ? 0 : margin;
    format.FrameValues[2] = vertical ? margin : 0;
    format.FrameValues[3] = vertical ? margin : 0;
    // A format the frame has already (a run that moves the frames of an earlier one) is not
    // applied again.
    const bool same = EqualAreaFormat(format.Format, current->Format) &&
                      std::equal(std::begin(format.Format.FontIds), std::end(format.Format.FontIds),
                                 std::begin(current->Format.FontIds)) &&
                      std::equal(std::begin(format.FrameValues), std::end(format.FrameValues),
                                 std::begin(current->FrameValues)) &&
                      format.TextFlow == current->TextFlow;
    if (!same && !controller.ApplyTextFormat(frame, format, false)) return false;
    // The text comes after the format, and ReplaceFrameText leaves an identical text alone, so
    // dressing a frame again with the same slot changes nothing.
    return controller.ReplaceFrameText(frame, slot.text) != 0;
}

// The code's scale was fitted to half-width places, but a font's digits may be wider: the code
// is narrowed step by step until its line holds it (at most until the scale reaches 1 %).
bool NarrowUntilOneLine(CFrameController& controller, int32_t frame, CAlFrameRecord& slot, bool vertical,
                        double acrossMillimetres) {
    constexpr int32_t kStepPercent = 95;
    while (controller.HasTextOverflow(frame) && slot.scalePercent > 1) {
        // Starting at 100 the scale goes to 95, 90 and 85. It falls by at least 1 in each pass,
        // which guarantees that the loop ends. The narrowed value stays in the slot.
        slot.scalePercent = std::max(1, std::min(slot.scalePercent - 1, slot.scalePercent * kStepPercent / 100));
        if (!DressFrame(controller, frame, slot, vertical, acrossMillimetres)) return false;
    }
    return true;
}

bool PlaceFrames(PostcardRun& run, CAlAreaRecord& area) {
    const double areaWidth = area.rect.right - area.rect.left;
    const double areaHeight = area.rect.bottom - area.rect.top;
    for (CAlFrameRecord& slot : area.frames) {
        if (slot.text.empty()) continue;
        // The slot's fractions are mapped onto the area: in an area from 100 to 150, fractions of
        // 0.2 and 0.4 give 110 and 120.
        const double left = area.rect.left + areaWidth * slot.rect.left;
        const double top = area.rect.top + areaHeight * slot.rect.top;
        const double right = area.rect.left + areaWidth * slot.rect.right;
        const double bottom = area.rect.top + areaHeight * slot.rect.bottom;
        const std::optional<FrameRect> rect = UnitsRect(left, top, right, bottom);
        // One slot that cannot be placed fails the whole area; the run is then left without
        // Succeed and removes the frames it made.
        if (!rect) return false;
        const bool vertical = slot.direction == kVertical;
        const int32_t frame = run.Place(PostcardName(area.type, slot.type, 1), *rect, vertical, slot.frameIndex);
        if (frame < 0) return false;
        slot.frameIndex = frame;
        // The extent across the line, which sets the character size: the width for vertical text
        // and the height for horizontal.
        const double across = vertical ? right - left : bottom - top;
        if (!DressFrame(run.Controller(), frame, slot, vertical, across)) return false;
        if (IsOneLineCode(area) && !NarrowUntilOneLine(run.Controller(), frame, slot, vertical, across)) return false;
    }
    run.Succeed();
    return true;
}

bool PlacePostalBoxes(PostcardRun& run, CAlAreaRecord& area, int32_t cardKind) {
    CPostcardBoxTable table;
    if (!table.ReadSettingsFile()) return false;
    CAlFrameRecord* slot = area.FindFrameByType(al_code::kPostalCode);
    if (slot == nullptr) return false;
    const std::optional<size_t> boxSet = PostcardBoxSetFor(static_cast<uint16_t>(area.type), slot->text.size());
    if (!boxSet) return false;
    const std::u16string digits = PostcardBoxDigits(slot->text);
    const size_t card = PostcardCardIndex(cardKind);
    // A code with any character that yields no digit is refused before a frame is touched, so
    // digits and boxes match one to one.
    if (digits.size() != slot->text.size()) return false;
    const CPostcardBox* last = nullptr;
    std::vector<int32_t> frames;
    for (size_t n = 0; n < digits.size(); ++n) {
        last = table.GetBox(card, *boxSet, n);
        if (last == nullptr) return false;
        const FrameRect rect{last->left, last->top, last->right, last->bottom};
        // Numbers in the names start at 1. No known index is passed, because the slot remembers a
        // single frame; the boxes of an earlier layout are found by name.
        const int32_t frame = run.Place(PostcardName(area.type, al_code::kPostalCode, static_cast<int32_t>(n + 1)), rect,
                                        false, -1);
        if (frame < 0) return false;
        frames.push_back(frame);
    }
    if (last == nullptr) return false;
    // Every digit takes the measures of the last box.
    const int32_t width = last->right - last->left;
    // A copy, so the slot keeps its whole code and its own settings while the digits are written
    // one by one.
    CAlFrameRecord digit = *slot;
    digit.sizePercent = 100;
    digit.scalePercent = 100;
    digit.spacing = 0;
    digit.alignment = 1;
    // The character size comes from the box width, and this stretches it to the height: a box 500
    // wide and 800 high gives 160 percent.
    const auto verticalScale =
        static_cast<uint16_t>(std::clamp<int64_t>(int64_t{last->bottom - last->top} * 100 / width, 1, 65535));
    for (size_t n = 0; n < frames.size(); ++n) {
        digit.text.assign(1, digits[n]);
        if (!DressFrame(run.Controller(), frames[n], digit, false, width / 100.0, verticalScale)) return false;
    }
    // The slot can hold one index only, so the first box stands for the whole code.
    slot->frameIndex = frames.front();
    // The boxes of a longer code laid out before go: one set of boxes shows the code.
    CDocFrameTable& frameTable = run.Controller().GetFrameTable();
    // After a 5 digit code this starts at number 6. It runs once the new boxes are all dressed, so
    // a failure before that leaves the old ones in place.
    for (size_t n = digits.size() + 1; n <= PostcardBoxSetSize(postcard_box_set::kRecipient7); ++n) {
        int32_t stale = -1;
        const std::u16string name = PostcardName(area.type, al_code::kPostalCode, static_cast<int32_t>(n));
        if (frameTable.FindFrameByName(CDocFrame::kLayoutBox, name.c_str(), stale) != 0 && stale >= 0) {
            static_cast<void>(DeleteWithAnchor(run.Controller(), stale));
        }
    }
    run.Succeed();
    return true;
}

}  // namespace

bool LayOutPostcardArea(const AlDocument& document, CAlAreaRecord& area, int32_t cardKind) {
    if (document.frames == nullptr || area.frames.empty()) return false;
    std::vector<std::u16string> saved;
    // Prepare overwrites the slot texts with the form to be shown. Without putting them back, the
    // next layout would convert texts that were converted already.
    for (const CAlFrameRecord& slot : area.frames) saved.push_back(slot.text);
    bool placed = false;
    if (Prepare(area)) {
        // The run lives only in this block: its clean-up and refresh are over before the texts are
        // restored. If Prepare refuses the area, no run starts and no frame is touched.
        PostcardRun run(*document.frames);
        placed = IsDigitBoxArea(area.type) ? PlacePostalBoxes(run, area, cardKind) : PlaceFrames(run, area);
    }
    for (size_t i = 0; i < saved.size(); ++i) area.frames[i].text = std::move(saved[i]);
    return placed;
}

void UpdatePostcardFonts(const AlDocument& document, const CAlAreaRecord& area) {
    if (document.frames == nullptr) return;
    CFrameController& controller = *document.frames;
    CDocFrameTable& table = controller.GetFrameTable();
    // Puts all the font changes of the area into one undo step.
    CUndoStepGroup group(controller.GetControl().GetUndoJournal());
    for (const CAlFrameRecord& slot : area.frames) {
        for (int32_t index = 0; index < table.GetSlotCount(); ++index) {
            if (table.GetFrameOfKind(index, CDocFrame::kLayoutBox) == nullptr ||
                !IsPostcardName(FrameName(table, index), area.type, slot.type, -1)) {
                continue;
            }
            static_cast<void>(controller.SetFrameFontIds(index, slot.fontIds));
        }
    }
    controller.Refresh(0);
}

void DeletePostcardFrames(const AlDocument& document, int32_t areaType, int32_t slotType, int32_t number) {
    if (document.frames == nullptr) return;
    CFrameController& controller = *document.frames;
    CDocFrameTable& table = controller.GetFrameTable();
    CUndoStepGroup group(controller.GetControl().GetUndoJournal());
    bool deleted = false;
    // Counting down means that removing a frame cannot shift the indices still to be visited.
    // Area, slot type and number may each be -1 to match all.
    for (int32_t index = table.GetSlotCount() - 1; index >= 0; --index) {
        if (table.GetFrame(index) == nullptr || !IsPostcardName(FrameName(table, index), areaType, slotType, number)) continue;
        const bool gone = DeleteWithAnchor(controller, index);
        deleted = deleted || gone;
    }
    // Refreshed once after the loop, and not at all when nothing was deleted.
    if (deleted) controller.Refresh(0);
}

}  // namespace vlk

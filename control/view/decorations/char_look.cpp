/*
 * Works out how one character of a line is drawn and turns the result into text objects.
 * BuildCharLook copies the character's attributes, lets environment, item type and summary
 * override them in turn, then chooses between the character's own font and the edit-mark font.
 * CLineLooks::Build puts a one-entry cache in front of it for runs of like characters. LookText
 * and ShadowText make the text objects from a finished look.
 */
#include "control/view/decorations/char_look.h"

#include <algorithm>

#include "control/search/summary_interface.h"
#include "control/view/decorations/deco_geometry.h"
#include "platform/text/text_services.h"

namespace vlk {

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kMarkSpace = 77;
constexpr char16_t kMarkTab = 54;
constexpr plat::gfx::Colour kOverflowColour = 0x0000FF;

struct ControlMark {
    char16_t code;
    char16_t mark;
};
// Pairs a character code with its character in the edit-mark font. Codes below 32 that are not
// listed have no mark.
constexpr ControlMark kControlMarks[] = {
    {9, kMarkTab}, {10, 65}, {11, 67}, {12, 66}, {13, 73}, {16, 69}, {18, 68}, {32, kMarkSpace},
};

// The break marks' second form.
char16_t SecondForm(char16_t mark) {
    switch (mark) {
        case 65:
        case 69: return 73;
        case 66: return 74;
        case 67: return 75;
        case 68: return 76;
        default: return mark;
    }
}

// Turn angles from 45 to 135 and from 225 to 315 degrees lay a mark on its side.
bool TurnedOnSide(int32_t angle) {
    // Angles are in tenths of a degree, both ends included: 450 and 1350 lie on the side, 449 does
    // not.
    return (angle >= 450 && angle <= 1350) || (angle >= 2250 && angle <= 3150);
}

// What a look takes from its item alone: the item's box and the alignment of its placement.
void TakeItemBox(CCharLook& look, const CDecoItem& item) {
    // Build also calls this on a cached look, so any further value taken from the item alone
    // belongs here or in the cache key.
    look.width = item.width;
    look.height = item.height;
    look.placement[0] = item.placement[0];
    look.placement[1] = item.placement[1];
    look.font.alignment = PlacementAlignment(item.placement);
}

}  // namespace

std::optional<char16_t> MarkCodeOf(char16_t code, bool marked, bool breakSecondForm) {
    // Must precede the test against 32, which would otherwise reject U+3000 as an ordinary
    // character.
    if (code == kIdeographicSpace) return kMarkSpace;
    if (code > 32) return std::nullopt;
    for (const ControlMark& entry : kControlMarks) {
        if (entry.code != code) continue;
        // A marked line feed takes 69 instead of 65. With the second form asked for, both end as
        // 73.
        const char16_t mark = (code == 10 && marked) ? char16_t{69} : entry.mark;
        return breakSecondForm ? SecondForm(mark) : mark;
    }
    return std::nullopt;
}

bool IsDrawnCode(char16_t code) {
    // 3 and 5 are drawn although they have no mark, so BuildCharLook gives them the character's
    // own font.
    if (code > 32 || code == 3 || code == 5) return true;
    return MarkCodeOf(code, false, false).has_value();
}

const plat::FontDescription& EditMarkDescription() { return plat::EditMarkFontDescription(1); }

int32_t PlacementAlignment(const uint8_t (&placement)[2]) {
    // Placement {1, 0} gives 24 + 96 = 120, {0, 1} gives 128 and {0, 2} gives 0.
    int32_t alignment = placement[1] == 0 ? 24 : placement[1] == 1 ? 128 : 0;
    if (placement[0] == 1) alignment += 96;
    return alignment;
}

std::optional<CCharLook> BuildCharLook(const CDecoItem& item, const CCharAttributes& source,
                                       const CLookEnvironment& environment) {
    if (!IsDrawnCode(item.code)) return std::nullopt;
    CCharLook look;
    TakeItemBox(look, item);
    look.charColour = source.charColour;
    look.lineColour = source.lineColour;
    look.backgroundColour = source.backgroundColour;
    look.reverse = source.reverse;
    look.patternKind = source.patternKind;
    look.densityKind = source.densityKind;
    look.underlineKind = source.underlineKind;
    look.strikeKind = source.strikeKind;
    look.overlineKind = source.overlineKind;
    look.borderKind = source.borderKind;
    look.emphasisDotKind = source.emphasisDotKind;
    look.summaryLevel = source.summaryLevel;
    look.shadow = source.shadow;
    look.shadowColour = source.shadowColour;
    look.raise = source.raise;

    CLookFont& font = look.font;
    font.height = source.height;
    font.width = source.width;
    font.turnAngle = source.turnAngle;
    font.transform[0] = source.slantH;
    font.transform[1] = source.slantV;
    font.outlineKind = source.outlineKind;
    font.outlineColour = source.outlineColour;
    font.vertical = environment.vertical ? 1 : 0;

    // Without attribute marks only type 72 keeps its attributes.
    if ((environment.markFlags & look_mark::kAttributes) == 0 && item.charType != deco_type::kKeepsUnderline) {
        // Clearing reverse here also decides the text colour at the end, which then comes from
        // charColour and not from the background.
        look.reverse = 0;
        look.patternKind = 0;
        look.densityKind = 0;
        look.raise = 0;
        font.turnAngle = 0;
        if (!environment.keepColour) look.charColour = 0;
    }
    if ((item.flags & deco_flag::kOverflow) != 0 && (environment.markFlags & look_mark::kOverflow) != 0) {
        look.charColour = kOverflowColour;
    }
    // Runs after the overflow colour and so wins over it: an overflowing kTagged item ends as
    // 0xC0C0C0. The summary colour below can in turn replace this one.
    switch (item.charType) {
        case deco_type::kTagged: look.charColour = 0xC0C0C0; break;
        case deco_type::kTagItem: look.charColour = 0; break;
        case deco_type::kGreenA:
        case deco_type::kGreenB: look.charColour = 0x00FF00; break;
        default: break;
    }
    if (environment.summary != nullptr && (environment.summary->GetStatus() & kSummaryAnyDisplay) != 0) {
        plat::gfx::Colour colour = 0;
        // A result of 0 means the level has a colour. Otherwise the grey is used if one is set,
        // and failing that the colour chosen so far stays.
        if (environment.summary->GetLevelCharColour(look.summaryLevel, colour) == 0) {
            look.charColour = colour;
        } else if (environment.summaryGrey) {
            look.charColour = *environment.summaryGrey;
        }
    }

    const std::optional<char16_t> mark =
        MarkCodeOf(item.code, item.lineMarked, (item.flags & deco_flag::kBreakMarkAlt) != 0);
    if (mark) {
        look.fontKind = kEditMarkFontKind;
        look.code = *mark;
        font.description = EditMarkDescription();
        // The size test keeps the division below from dividing by zero. Other marks keep the
        // default ratio.
        if ((*mark == kMarkTab || *mark == kMarkSpace) && item.width > 0 && item.height > 0) {
            const bool onSide = TurnedOnSide(font.turnAngle);
            const int64_t along = onSide ? item.height : item.width, across = onSide ? item.width : item.height;
            // The ratio is in thousandths: a box 20 wide and 10 high gives 2000 upright and 500 on
            // its side. The 64-bit operands keep the multiplication from overflowing.
            look.markRatio = ClampedSum(along * 1000 / across, 0);
        }
    } else {
        look.fontKind = source.fontKind;
        look.code = item.code;
        font.description = source.font;
    }
    // A reversed look draws its text in the background colour.
    font.textColour = look.reverse != 0 ? look.backgroundColour : look.charColour;
    font.backgroundColour = look.backgroundColour;
    return look;
}

const CCharLook* CLineLooks::Build(const CDecoItem& item, const CCharAttributes& source,
                                   const CLookEnvironment& environment) {
    // The source is compared by address, so its attributes must not change in place while looks
    // are being reused. Only the two flags that BuildCharLook reads enter the key, so other flags
    // do not break a run.
    const Key key{&source, item.charType, item.flags & (deco_flag::kOverflow | deco_flag::kBreakMarkAlt), environment};
    // Above 32 and not U+3000: drawn in its font, not as a mark.
    if (item.code <= 32 || item.code == kIdeographicSpace) {
        // Marks have their own slot, so a space between two words leaves the cached look of the
        // letters usable. The returned pointer holds until a later call refills that slot.
        mark_ = BuildCharLook(item, source, environment);
        return mark_ ? &*mark_ : nullptr;
    }
    if (!last_ || key != key_) {
        last_ = BuildCharLook(item, source, environment);
        key_ = key;
        return &*last_;  // a code above 32 is always drawn
    }
    // On a hit only the box, placement, alignment and code can differ from the previous character;
    // everything else follows from the key.
    TakeItemBox(*last_, item);
    last_->code = item.code;
    return &*last_;
}

CRirText LookText(const CCharLook& look) {
    CRirText text;
    plat::FontDescription description = look.font.description;
    description.escapement = look.font.turnAngle;
    description.orientation = look.font.turnAngle;
    text.Update([&](CRirText& t) {
        t.SetDescription(description);
        // Must follow SetDescription, which brings the description's own height and width and
        // would overwrite the look's size.
        t.SetSize(look.font.height, look.font.width);
        t.SetAlignment(static_cast<uint32_t>(look.font.alignment));
        t.SetVertical(look.font.vertical != 0);
        t.SetTextColor(look.font.textColour);
        t.SetBackColor(look.font.backgroundColour);
        if (look.font.outlineKind != 0) {
            plat::gfx::TextEffects effects;
            effects.outlineKind = look.font.outlineKind;
            effects.outlineColour = look.font.outlineColour;
            t.SetEffects(effects);
        }
    });
    return text;
}

CRirText ShadowText(const CCharLook& look) {
    CRirText text = LookText(look);
    text.SetTextColor(look.shadowColour);
    // Clears any outline LookText has set, so the shadow is plain text in the shadow colour.
    text.SetEffects(plat::gfx::TextEffects{});
    return text;
}

plat::gfx::Point ShadowOffset(const CCharLook& look) {
    // A height of 48 shifts the shadow by 3. Heights below 16 divide to 0 and are raised to 1, so
    // the shadow never lies exactly under the text.
    const int32_t step = std::max(1, look.font.height / 16);
    return {step, step};
}

}  // namespace vlk

/*
 * Reads character looks from two separate contexts, so that walking through the text does not
 * disturb the base look. BaseLook asks the base context; LoadParagraph, UsePageStyle and LookAt
 * work on the walking one, whose state carries over from call to call. A paragraph is therefore
 * loaded before positions in it are looked at.
 */
#include "control/areas/area_char_look_reader.h"

#include <utility>

#include "control/areas/text_area_context.h"
#include "control/styles/char_format_fonts.h"
#include "control/styles/font_table.h"

namespace vlk {

namespace {

// Bold and italic come from the simulation flags of the font, not from the character format, so
// the font must be resolved first.
void TakeEmphasis(CFontTable* fonts, int16_t font, CharLook& look) {
    const uint32_t simulation = fonts != nullptr ? fonts->GetStyleSimulation(font) : CFontTable::kNoSimulation;
    look.bold = (simulation & CFontTable::kSimulatedBold) != 0;
    look.italic = (simulation & CFontTable::kSimulatedItalic) != 0;
}

// The list is positional: its order must match the members of the look's decorations.
void TakeDecorations(const CDecorations& decorations, CharLook& look) {
    look.decorations = {decorations.PatternNumber, decorations.PatternDensity, decorations.UnderLine,
                        decorations.StrikeThrough,  decorations.UpperLine,      decorations.CharBorder,
                        decorations.Reverse,       decorations.DecoColor,      decorations.DecoColorCopy,
                        decorations.AsideDot,      decorations.Mark};
}

void TakeParagraph(const CTextAreaContext& context, CharLook& look) {
    look.paragraph = {context.GetParaTopSpaceLength(), context.GetParaBottomSpaceLength(),
                      context.GetAlignment().Value};
}

}  // namespace

CAreaCharLookReader::CAreaCharLookReader(std::unique_ptr<CTextAreaContext> base,
                                         std::unique_ptr<CTextAreaContext> walking)
    : base_(std::move(base)), walking_(std::move(walking)) {}

// Defined here, where CTextAreaContext is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CAreaCharLookReader::~CAreaCharLookReader() = default;

CharLook CAreaCharLookReader::BaseLook() {
    CharLook look;
    CShortCharFormat format{};
    int16_t ids[CCharFormat::kSlotCount] = {};
    base_->ResolveCharFormat(format, ids);
    look.sizes = {format.CharSize, format.CharHRatio, format.CharVRatio};
    // With no character to classify, the font of slot 0 stands for the base look.
    TakeEmphasis(base_->GetFontTable(), ids[0], look);
    TakeDecorations(base_->GetParaDecorations(), look);
    TakeParagraph(*base_, look);
    return look;
}

void CAreaCharLookReader::LoadParagraph(int32_t pos) { static_cast<void>(walking_->LoadParagraph(pos)); }

void CAreaCharLookReader::UsePageStyle(int32_t id) { static_cast<void>(walking_->SetPageStyle(id)); }

CharLook CAreaCharLookReader::LookAt(int32_t pos) {
    CharLook look;
    // Must come first: the format, code and decorations read below are those of the selected
    // character.
    static_cast<void>(walking_->SelectPosition(pos));
    const CCharFormat format = walking_->GetCharFormatAt();
    look.sizes = {format.CharSize, format.CharHRatio, format.CharVRatio};
    const int32_t slot = walking_->GetCharClass(walking_->GetCurrentCode());
    CFontTable* fonts = walking_->GetFontTable();
    // The character's class picks the font slot. Without a font table the id stored in that slot
    // is used unresolved.
    const int16_t font = fonts != nullptr ? ResolveSlotFont(*fonts, format, slot) : format.FontIds[slot];
    TakeEmphasis(fonts, font, look);
    TakeDecorations(walking_->GetDecorations(), look);
    TakeParagraph(*walking_, look);
    return look;
}

}  // namespace vlk

#pragma once
// The postcard address side: an auto-layout area turned into layout-box frames named "はがき"
// followed by the area type, the slot type and a number from 1; the digit boxes of a postal-code
// area placed from the postcard settings file; the fonts of frames made earlier brought up to
// date; and the postcard frames of an area deleted.

#include <cstdint>

namespace vlk {

class CAlAreaRecord;
struct AlDocument;

// Mode 2: the area laid out. The slots keep the host's texts; the frames show the prepared ones.
// A second run moves the frames of the first. false when nothing could be placed (a digit-box
// area without its settings, a code of another length, a frame that could not be made): the
// frames of this run are taken back then.
bool LayOutPostcardArea(const AlDocument& document, CAlAreaRecord& area, int32_t cardKind);
// Mode 3: every postcard frame of the area's slots takes its slot's four fonts.
void UpdatePostcardFonts(const AlDocument& document, const CAlAreaRecord& area);
// The postcard frames of the area type whose slot type and number match (-1 matches any),
// deleted as one undo step; the view redrawn when any went.
void DeletePostcardFrames(const AlDocument& document, int32_t areaType, int32_t slotType, int32_t number);

}  // namespace vlk

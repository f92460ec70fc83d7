/*
 * Asks once which moves are possible and gives the forward and back buttons their normal or grayed
 * names from that one answer, so the two cannot disagree.
 */
#include "library/menus/hyperlink_buttons.h"

#include "library/file/hyperlink_places.h"
#include "library/menus/toolbox_buttons.h"

namespace klib {

void DIZEZ_HLinkCheckGrayout() {
    const HyperlinkMoves moves = CurrentHyperlinkMoves();
    ChangeCascadeButton(kHyperlinkForwardId, moves.forward ? u"ﾊｲﾊﾟｰﾘﾝｸ進む" : kHyperlinkForwardGrayed);
    ChangeCascadeButton(kHyperlinkBackId, moves.back ? u"ﾊｲﾊﾟｰﾘﾝｸ戻る" : kHyperlinkBackGrayed);
}

void HLinkCheckGrayoutProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { DIZEZ_HLinkCheckGrayout(); }

}  // namespace klib

/*
 * The destructor goes through both mark maps, deletes each mark and then clears them.
 */
#include "control/frames/text_position_table.h"

namespace vlk {

CTextPositionTable::~CTextPositionTable() {
    for (CIdMap<TextMark>* map : {&marks_, &copyMarks_}) {
        for (uint32_t index = 0; index < map->GetCount(); ++index) delete map->GetObjectAt(index);
        map->Clear();
    }
}

}  // namespace vlk

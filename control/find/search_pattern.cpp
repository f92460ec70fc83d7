/*
 * Empties the hit fields of a pattern, so a run that finds nothing leaves no earlier hit.
 */
#include "control/find/search_pattern.h"

namespace vlk {

void CSearchPattern::ClearResult() {
    found = 0;
    matchedStyle = 0;
    matchedDetail = 0;
    textId = 0;
    start = 0;
    end = 0;
    length = 0;
    string1.clear();
    string2.clear();
    string3.clear();
    groups.clear();
}

}  // namespace vlk

/*
 * Saves the walk state of a line table on construction and writes it back on destruction, so a
 * query can walk the same table in between. The pending lists are only switched off, not copied,
 * so entries a query collects after switching one on remain. The table has to outlive the guard,
 * and nested guards must end in reverse order.
 */
#include "control/layout/quiet_walk.h"

#include <utility>

namespace vlk {

CAQuietWalk::CAQuietWalk(CALineTableFields& table)
    : table_(table),
      stepKind_(table.LastStepKind),
      depthChange_(table.DepthChange),
      enteredField_(table.EnteredField),
      firstItem_(table.FirstItemPos),
      firstItem2_(table.FirstItemPos2),
      lastField_(table.LastFieldPos),
      paragraphLimit_(table.ParagraphLimit),
      softHyphen_(table.SoftHyphenPos),
      tableMarker_(table.TableMarkerPos),
      summary_(table.ContentSummary) {
    // Exchange saves the switch and turns it off in one step; a table without the list keeps the
    // saved value 0.
    if (table.PendingAnchors) anchorsCollecting_ = std::exchange(table.PendingAnchors->Collecting, 0);
    if (table.PendingMarks) marksCollecting_ = std::exchange(table.PendingMarks->Collecting, 0);
}

CAQuietWalk::~CAQuietWalk() {
    if (table_.PendingAnchors) table_.PendingAnchors->Collecting = anchorsCollecting_;
    if (table_.PendingMarks) table_.PendingMarks->Collecting = marksCollecting_;
    table_.LastStepKind = stepKind_;
    table_.DepthChange = depthChange_;
    table_.EnteredField = enteredField_;
    table_.FirstItemPos = firstItem_;
    table_.FirstItemPos2 = firstItem2_;
    table_.LastFieldPos = lastField_;
    table_.ParagraphLimit = paragraphLimit_;
    table_.SoftHyphenPos = softHyphen_;
    table_.TableMarkerPos = tableMarker_;
    table_.ContentSummary = summary_;
}

}  // namespace vlk

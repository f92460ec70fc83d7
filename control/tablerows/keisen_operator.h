#pragma once
// The short-lived service object through which panes, the edit controller, the editing engine
// and the clipboard run single ruled-table actions of a control's document. Made by the
// document model's area-object factory; the caller deletes it (Release). It keeps the error
// code of the last failed action: each action makes the drawer it needs, runs it and, when it
// fails, takes the drawer's error.

#include <cstdint>

#include "control/textstore/area_object.h"

namespace vlk {

class CTextPos;
class CVireonControl;
class IKeisenDrawOperation;

class CKeisenOperator final : public CAreaObject {
public:
    explicit CKeisenOperator(CVireonControl& control) : control_(control) {}

    CVireonControl& GetControl() const { return control_; }
    // The error code of the last failed action; meaningful only after a failure (0 before any).
    int32_t GetLastError() const { return error_; }

    // Carries out a make or modify operation with the drawer of its kind: 1; 0 with the
    // drawer's error. Kinds 3 and 4 have no drawer: 0 with error 0. Out of memory: 0 with
    // error 4; any other exception sets error 1 and goes on.
    [[nodiscard]] int32_t RunDrawer(IKeisenDrawOperation& operation);
    // The limits between which the column boundary at start may move: widening lets it go as
    // far as the rows' free space allows, narrowing up to the nearest lines; over the whole
    // table height (column operation 0) or the rows from low to high (1). 1 with low and high
    // set; 0 when there are none (error 0) or the search failed (its error).
    [[nodiscard]] int32_t FindColumnLimits(int32_t columnOperation, bool widening, const CTextPos& start, CTextPos& low,
                                           CTextPos& high);
    // Draws regular form formId (1-8) of lineCount lines and columnCount columns in colour
    // across the line of position: 1; 0 on a line that is already a table line, a line too
    // short for the columns, or a failed step (its error).
    [[nodiscard]] int32_t DrawRegularForm(int32_t formId, int32_t lineCount, int32_t columnCount, uint32_t color,
                                          const CTextPos& position);

private:
    // The modify kinds' drawers (line and column boundaries).
    [[nodiscard]] int32_t RunModifyDrawer(IKeisenDrawOperation& operation);

    int32_t error_ = 0;
    CVireonControl& control_;
};

}  // namespace vlk

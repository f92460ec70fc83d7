#pragma once
// The short-lived service object through which panes, the edit controller, the editing engine
// and the clipboard run single ruled-table actions of a control's document. Made by the
// document model's area-object factory; the caller deletes it (Release). It keeps the error
// code of the last failed action.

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
    // drawer's error. Kinds 3 and 4 have no drawer: 0 with error 0.
    [[nodiscard]] int32_t RunDrawer(IKeisenDrawOperation& operation);
    // The limits between which the column boundary at start may move when it widens or narrows
    // its column, over the whole table height (column operation 0) or the rows from low to high
    // (1): 1 with low and high set; 0 when there are none (error 0) or the search failed (its
    // error).
    [[nodiscard]] int32_t FindColumnLimits(int32_t columnOperation, bool widening, const CTextPos& start,
                                           CTextPos& low, CTextPos& high);

private:
    // The drawers of the modify kinds 6 and 7.
    [[nodiscard]] int32_t RunModifyDrawer(IKeisenDrawOperation& operation);

    int32_t error_ = 0;
    CVireonControl& control_;
};

}  // namespace vlk

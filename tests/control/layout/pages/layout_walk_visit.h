#pragma once
// A walk of a layout interface as a display makes it: every unit is visited before its
// children, and the children of a unit leave the cursor on that unit again.

#include <gtest/gtest.h>

#include "control/layout/pages/layout_interface.h"

namespace vlk::testing {

// Calls visit(walk) on each unit below the one the cursor stands on, in drawing order.
template <class Visit>
void VisitChildren(CALayoutCommonInterface& walk, Visit&& visit) {
    if (walk.First() == 0) return;
    do {
        visit(walk);
        const int32_t level = walk.Level();
        const CALayoutObject* object = walk.CurrentObject();
        VisitChildren(walk, visit);
        EXPECT_EQ(walk.Level(), level);
        if (level != walk_level::kLine && level != walk_level::kPage) {
            EXPECT_EQ(walk.CurrentObject(), object);
        }
    } while (walk.Next() != 0);
}

}  // namespace vlk::testing

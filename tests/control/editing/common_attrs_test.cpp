// The attributes two neighbouring records share.

#include "control/editing/common_attrs.h"

#include <gtest/gtest.h>

#include <functional>

namespace vlk {
namespace {

using Rec = CTextAttrRecord;

// Each row builds two records from the blank one, puts them through CommonAttrs and compares the
// result with a third record built the same way. An attribute is expected to survive only where
// both sides set it to the same value, and one that differs or is set on one side falls back to
// blank. Attributes are judged one by one, so a record may keep one line kind and lose another.
TEST(CommonAttrs, TakesOnlyWhatBothSetAlike) {
    struct Case {
        const char* name;
        std::function<void(Rec&)> a;
        std::function<void(Rec&)> b;
        std::function<void(Rec&)> expected;  // applied to the blank record; none: blank
    };
    const Case cases[] = {
        {"the same size and bold", [](Rec& r) { r.CharSize = 1050; r.SetBold(true); },
         [](Rec& r) { r.CharSize = 1050; r.SetBold(true); }, [](Rec& r) { r.CharSize = 1050; r.SetBold(true); }},
        {"sizes that differ", [](Rec& r) { r.CharSize = 1050; }, [](Rec& r) { r.CharSize = 1200; }, nullptr},
        {"bold on one side only", [](Rec& r) { r.SetBold(true); }, [](Rec&) {}, nullptr},
        {"bold on and off", [](Rec& r) { r.SetBold(true); }, [](Rec& r) { r.SetBold(false); }, nullptr},
        {"one line kind of two", [](Rec& r) { r.SetUnderLine(2); r.SetStrikeThrough(1); },
         [](Rec& r) { r.SetUnderLine(2); r.SetStrikeThrough(3); }, [](Rec& r) { r.SetUnderLine(2); }},
        {"a line kind 0 set on both", [](Rec& r) { r.SetCharBorder(0); }, [](Rec& r) { r.SetCharBorder(0); },
         [](Rec& r) { r.SetCharBorder(0); }},
        {"spacing with its unit", [](Rec& r) { r.CharSpace = 512; r.Flags |= 1u << Rec::kCharSpaceUnitShift; },
         [](Rec& r) { r.CharSpace = 512; r.Flags |= 1u << Rec::kCharSpaceUnitShift; },
         [](Rec& r) { r.CharSpace = 512; r.Flags |= (1u << Rec::kCharSpaceUnitShift) | Rec::kNotBlank; }},
        {"spacing of another unit", [](Rec& r) { r.CharSpace = 200; r.Flags |= 1u << Rec::kCharSpaceUnitShift; },
         [](Rec& r) { r.CharSpace = 200; r.Flags |= 2u << Rec::kCharSpaceUnitShift; }, nullptr},
        {"colours and font", [](Rec& r) { r.CharColor = 0xFF; r.Font = 3; r.DecoColor = 1; },
         [](Rec& r) { r.CharColor = 0xFF; r.Font = 3; r.DecoColor = 2; },
         [](Rec& r) { r.CharColor = 0xFF; r.Font = 3; r.Flags |= Rec::kNotBlank; }},
        {"prohibit-divide alike, closeness not",
         [](Rec& r) { r.SetProhibitDivide(true, false); r.SetCloseness(true, true); },
         [](Rec& r) { r.SetProhibitDivide(true, false); r.SetCloseness(true, false); },
         [](Rec& r) { r.SetProhibitDivide(true, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three records start from the same blank state, so whatever a row's setters leave
        // alone compares equal at the end.
        Rec a = Rec::Blank();
        Rec b = Rec::Blank();
        Rec expected = Rec::Blank();
        c.a(a);
        c.b(b);
        // A std::function made from nullptr is empty and throws when called, so the rows with
        // nullptr skip the call and expect a wholly blank record.
        if (c.expected) c.expected(expected);
        EXPECT_EQ(CommonAttrs(a, b), expected);
        // The swapped call shows that neither argument is preferred: sizes 1050 and 1200 must give
        // the blank size both ways, not the size of whichever record came first.
        EXPECT_EQ(CommonAttrs(b, a), expected) << "either order";
    }
}

}  // namespace
}  // namespace vlk

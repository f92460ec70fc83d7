#pragma once
// The range-command dispatcher: runs a numbered operation on one range unit or on every range
// of the range list. For each code it makes the object that does the work on the stack (a
// transfer operation, the range clear, a style cursor, the overlay cursor), runs it and drops
// it; it keeps no state. Codes whose operations are not built yet (fields, ruby, index entries,
// hyperlinks, printing, conversions, page styles, corrections) and codes it does not know
// answer 0 and change nothing.

#include <cstdint>

#include "control/editing/range_command_site.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

class CRangeDispatcher final : public IRangeCommandSite {
public:
    // One code on one unit inside the caret-work bracket: 1 done, 0 failed, refused or not
    // available. Copy, cut, delete and the clears write their finer code into the record: -19
    // for a clear of a range that is not of characters (types 2-4, 6, 7), -99 a rectangle cut or
    // delete in correction mode, else the transfer or clear operation's code. A failure of memory or of a
    // transfer step answers 0.
    [[nodiscard]] static int Dispatch(CEditPublic& root, const CRangeUnit& unit, int32_t code,
                                      CRangeCommandRecord* record);

    // Dispatch.
    int RunRangeCommand(CEditPublic& root, const CRangeUnit& unit, int32_t code,
                        CRangeCommandRecord* record) override;
    // With an empty list copy, cut and delete write -98, and every code answers 1. Copy, cut and
    // delete of several ranges run as one transfer; other codes run on each range in list order
    // and stop at the first failure (0).
    int RunListCommand(CEditPublic& root, int32_t code, CRangeCommandRecord* record) override;
};

// The dispatcher that the document installs on its edit root object.
[[nodiscard]] IRangeCommandSite& RangeDispatcher();

}  // namespace vlk

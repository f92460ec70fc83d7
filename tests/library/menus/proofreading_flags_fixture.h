#pragma once
// READREGDATABYSPRDATA(key, repair procedure) for the proofreading confirmation: notes the key
// and the repair procedure, and answers a keyed array whose "Confirm" is the text set here (no
// "Confirm" when it is empty).

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CFakeProofreadingFlags : public kelto::CAutomationObject<CFakeProofreadingFlags> {
public:
    static const kelto::MemberTableDesc kMembers;
};

struct ProofreadingFlagsState {
    std::u16string confirm;
    std::vector<std::u16string> reads;
};
ProofreadingFlagsState& TheProofreadingFlags();

void ReadProofreadingFlags(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test

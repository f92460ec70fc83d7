/*
 * Plays the settings read by logging each request in one shared state and answering from the text
 * a test put there.
 */
#include "tests/library/menus/proofreading_flags_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

ProofreadingFlagsState& TheProofreadingFlags() {
    static ProofreadingFlagsState state;
    return state;
}

void ReadProofreadingFlags(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    TheProofreadingFlags().reads.push_back(TextOf(kelto::Dereferenced(*args.GetItem(0))) + u"|" +
                                           TextOf(kelto::Dereferenced(*args.GetItem(1))));
    // Made before the check, so an empty confirm text still answers an array, just one without the
    // key.
    result.MakeArray();
    if (!TheProofreadingFlags().confirm.empty()) {
        SetTextValue(result.GetArray()->Slot(std::u16string(u"Confirm")), TheProofreadingFlags().confirm);
    }
}

}  // namespace klib::test

#pragma once
// The host's stand-in for the outside proofreading engine ("ProofreadEngine"): it drives a
// document's proofreading interface through automation, as the engine does. Walk (Proofread)
// starts at the first paragraph and asks for the next one until the interface reports the end of
// its range; its result lists every paragraph handed out as "[Connection]text", joined by "/".
// Flag (Proofread, Word) walks the same way up to the first paragraph whose text holds the word
// and puts that paragraph's focus string on it (Offset at the word, then Length its length), as
// the engine marks a finding; the result is the focus string, or Empty when no paragraph holds
// the word.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CProofreadEngineObject : public kelto::CAutomationObject<CProofreadEngineObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Walk(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Flag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost

/*
 * Creates one options block and gives it to both the hyphenation and the option object, so a
 * number put through the latter is visible to the former.
 */
#include "host/objects/spell_control_object.h"

#include "host/objects/hyphenation_engine_object.h"

namespace khost {

// options_ must stay declared before the two objects: members are initialised in declaration
// order, and both constructors receive it.
CSpellControlObject::CSpellControlObject()
    : options_(std::make_shared<SpellOptions>()),
      hyphenation_(kelto::AdoptDispatch(new CHyphenationEngineObject(options_))),
      option_(kelto::AdoptDispatch(new CSpellOptionObject(options_))) {}

CSpellControlObject::~CSpellControlObject() = default;

void CSpellControlObject::GetHyphenation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(hyphenation_.Get(), kelto::macro_ref::kAddRef);
}

void CSpellControlObject::GetOption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(option_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost

#pragma once
// The hyphenation object of the spell-check control "VL.Spell.2": English hyphenation over
// libhyphen (platform/modules/hyphenation). Init opens the patterns; Paragraph takes a text,
// GetHypho finds the next hyphenable word after KeyPos (mode 1) or the one at KeyPos (mode 0)
// and answers 1 when it found one, which Key and KeyPos then describe; HyphenInfo(i) is the
// length of segment i of that word, 0 after the last break. ErrorCode is 0 or the number of the
// last failure: kPatternsMissing when Init could not open the patterns, kNotInitialised when a
// word is asked for before a successful Init.

#include <cstdint>
#include <memory>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/spell_control_object.h"
#include "platform/modules/hyphenation/hyphenation_dictionary.h"
#include "platform/modules/hyphenation/hyphenation_scanner.h"

namespace khost {

class CHyphenationEngineObject : public kelto::CAutomationObject<CHyphenationEngineObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    static constexpr int32_t kPatternsMissing = 1;
    static constexpr int32_t kNotInitialised = 2;

    explicit CHyphenationEngineObject(std::shared_ptr<SpellOptions> options) : options_(std::move(options)) {}

    void Init(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Term(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The English word dictionary: a language name such as "en_US"; any other value (a path, an
    // empty text) leaves the English patterns.
    void PutWordDictionary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeyPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHypho(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHyphenInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<SpellOptions> options_;
    std::string language_{plat::kEnglishHyphenationName};
    std::unique_ptr<plat::HyphenationDictionary> dictionary_;
    std::unique_ptr<plat::HyphenationScanner> scanner_;
    std::u16string paragraph_;
    int32_t keyPos_ = 0;
    int32_t errorCode_ = 0;
};

}  // namespace khost

#pragma once
// The spell-check control "VL.Spell.2" (made by MacroEngine.CreateObject): here only its
// hyphenation object (hyphenation_engine_object.h) and its options, which the hyphenation
// object reads when it looks for words. The options are plain numbers the caller puts.

#include <cstdint>
#include <memory>
#include <utility>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace khost {

class CHyphenationEngineObject;

struct SpellOptions {
    int32_t oomoji = 0;  // non-zero: words written wholly in capitals are hyphenated too
    int32_t number = 0;
    int32_t repeat = 0;
    int32_t zenkaku = 0;
    int32_t jpnDic = 0;
    int32_t splKind = 0;
};

class CSpellOptionObject : public kelto::CAutomationObject<CSpellOptionObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CSpellOptionObject(std::shared_ptr<SpellOptions> options) : options_(std::move(options)) {}

    void GetOomoji(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(options_->oomoji); }
    void PutOomoji(kelto::CMacroArgs& args, kelto::CMacroValue&) { Put(args, options_->oomoji); }
    void GetNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(options_->number); }
    void PutNumber(kelto::CMacroArgs& args, kelto::CMacroValue&) { Put(args, options_->number); }
    void GetRepeat(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(options_->repeat); }
    void PutRepeat(kelto::CMacroArgs& args, kelto::CMacroValue&) { Put(args, options_->repeat); }
    void GetZenkaku(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(options_->zenkaku); }
    void PutZenkaku(kelto::CMacroArgs& args, kelto::CMacroValue&) { Put(args, options_->zenkaku); }
    void GetJpnDic(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(options_->jpnDic); }
    void PutJpnDic(kelto::CMacroArgs& args, kelto::CMacroValue&) { Put(args, options_->jpnDic); }
    void GetSplKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(options_->splKind); }
    void PutSplKind(kelto::CMacroArgs& args, kelto::CMacroValue&) { Put(args, options_->splKind); }

private:
    static void Put(kelto::CMacroArgs& args, int32_t& slot) { slot = kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

    std::shared_ptr<SpellOptions> options_;
};

class CSpellControlObject : public kelto::CAutomationObject<CSpellControlObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CSpellControlObject();
    ~CSpellControlObject() override;

    // The same hyphenation and option objects at every read.
    void GetHyphenation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<SpellOptions> options_;
    plat::ComPtr<kelto::CDispatchPart> hyphenation_;
    plat::ComPtr<kelto::CDispatchPart> option_;
};

}  // namespace khost

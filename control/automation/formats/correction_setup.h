#pragma once
// The correction setup of a document (ICorrectionSetup): the corrector's name and the colours and
// line kinds with which correction mode marks the text it inserts and deletes. The document
// object makes it on first use, fills it from the user's settings once (Load) and keeps it; the
// editing engine reads its values whenever it marks text. Puts store the values as given
// (the corrector cut to 64 characters, the line kinds to 16 bits); nothing goes back to the
// registry or into the document.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/editing/correction_record.h"

namespace vlk {

class CCorrectionSetupObject final : public kelto::CAutomationObject<CCorrectionSetupObject> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from correction_setup.members

    // The settings key, below the user profile key, whose values give the setup by position:
    // the corrector (empty: the name the product is registered to), the insertion's character
    // colour, underline kind and underline colour, the deletion's strike-through kind and colour.
    static constexpr std::u16string_view kSettingsKey = u"Dialog\\Tensaku2";
    // The product whose registered user an empty corrector names.
    static constexpr std::u16string_view kProductKey = u"Kelto";
    static constexpr std::u16string_view kProductVersion = u"8.0";

    CCorrectionSetupObject() = default;

    // Reads the settings key: a value that is missing or does not convert keeps its value, a
    // corrector longer than 64 characters is ignored.
    void Load();
    const CCorrectionSetup& Values() const { return values_; }

    void GetCorrector(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCorrector(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInsertCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInsertCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInsertUnderLineType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInsertUnderLineType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInsertUnderLineColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInsertUnderLineColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDeleteStrikeThroughType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDeleteStrikeThroughType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDeleteStrikeThroughColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDeleteStrikeThroughColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CCorrectionSetup values_;
};

}  // namespace vlk

#include "library/insert/footnote_record_strings.h"

#include "library/file/macro_value_reading.h"
#include "library/startup/required_calls.h"

namespace klib {

FootnoteRecordStrings TakeFootnoteRecordStrings() {
    const plat::ComPtr<kelto::CDispatchPart> format =
        RequireObjectProperty(*RequiredGlobal(u"Document"), u"FootnoteFormat");
    return {ReadTextMember(*format, u"Format"), ReadTextMember(*format, u"StyleSheetName"),
            ReadTextMember(*format, u"StyleSheetNameInFootnote")};
}

}  // namespace klib

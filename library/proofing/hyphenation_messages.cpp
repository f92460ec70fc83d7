/*
 * Shows the command's two fixed messages through coded message boxes and hands engine failure
 * numbers to a procedure called by name, so no message text is held here.
 */
#include "library/proofing/hyphenation_messages.h"

#include "common/macro_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

constexpr int32_t kClearQuestionCode = 0x10320D0;
constexpr int32_t kNothingFoundCode = 0x10320D1;
constexpr int32_t kButtonKind = 1;
constexpr int32_t kEngineTable = 1;

}  // namespace

int32_t ShowHyphenationCommandMessage(int32_t kind) {
    if (kind == kHyphenationClearQuestion) return ShowQueryByCode(kClearQuestionCode, nullptr, kButtonKind, 0);
    if (kind == kHyphenationNothingFound) return ShowErrorByCode(kNothingFoundCode, nullptr, kButtonKind, 0);
    // An unknown kind shows nothing, and its 0 cannot be taken for kHyphenationGoOnAnswer, which
    // is 5.
    return 0;
}

void ShowHyphenationEngineError(int32_t code) {
    CallProcedure(u"SPELLCHECKERRORMESSAGE", nullptr, kelto::CMacroArgSpec().SetLong(kEngineTable),
                  kelto::CMacroArgSpec().SetLong(code));
}

}  // namespace klib

/*
 * Drives the hyphenation object through late-bound members and turns its error code into return
 * values. Initialization must come first and needs the object and its control already stored in
 * the shared state. After that a text is fed, a word is searched for, and the key and its position
 * are read from the same object. Object failures are shown where they are detected, while host
 * errors are caught only around the initialization.
 */
#include "library/proofing/hyphenation_engine.h"

#include "library/commands/error_messages.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/proofing/hyphenation_messages.h"
#include "library/proofing/hyphenation_state.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

// The options the library puts on the control besides "Oomoji", each 0.
constexpr const char16_t* kZeroOptions[] = {u"Number", u"Repeat", u"Zenkaku", u"JpnDic", u"SplKind"};

// The object's failure number shown; true when there was none.
bool EngineSucceeded(kelto::CDispatchPart& hyphenation) {
    const int32_t code = ReadLongMember(hyphenation, u"ErrorCode");
    if (code == 0) return true;
    ShowHyphenationEngineError(code);
    return false;
}

std::u16string EnglishWordDictionary() {
    CMacroValue selection;
    CallProcedure(u"GETSPELLCHECKDIC", &selection);
    const CMacroValue* dictionary = KeyedElement(selection, u"EWordDic");
    // A selection without this key gives an empty dictionary name, not an error.
    return dictionary ? TextOf(*dictionary) : std::u16string();
}

bool InitializeSteps() {
    HyphenationState& state = Hyphenation();
    // Both objects must have been stored by the caller, as RunWithEngine does before it calls in
    // here.
    if (!state.hyphenation || !state.spellControl) RaiseMissingMember();
    kelto::CDispatchPart& hyphenation = *state.hyphenation;
    const std::u16string dictionary = EnglishWordDictionary();
    // The dictionary has to be set before Init is called. The string is held in a local variable
    // so that its character pointer stays valid during the call.
    RequireMember(PutPropertyByName(hyphenation, u"EWordDic", CMacroArgSpec().SetWide(dictionary.c_str())));
    CallPlainMethod(hyphenation, u"Init");
    // Checked right after Init, so the options are not touched on an object that failed.
    if (!EngineSucceeded(hyphenation)) return false;
    const plat::ComPtr<kelto::CDispatchPart> option = RequireObjectProperty(*state.spellControl, u"Option");
    RequireMember(PutPropertyByName(*option, u"Oomoji", CMacroArgSpec().SetLong(state.oomoji)));
    for (const char16_t* name : kZeroOptions) RequireMember(PutPropertyByName(*option, name, CMacroArgSpec().SetLong(0)));
    return EngineSucceeded(hyphenation);
}

}  // namespace

bool FeedHyphenationText(kelto::CDispatchPart& hyphenation, kelto::CMacroValue& text) {
    RequireMember(PutPropertyByName(hyphenation, u"Paragraph", CMacroArgSpec().SetValueRef(&text)));
    // Goes back to the front, so a position left from the previous text does not carry over into
    // the new one.
    RequireMember(PutPropertyByName(hyphenation, u"KeyPos", CMacroArgSpec().SetLong(0)));
    return EngineSucceeded(hyphenation);
}

bool FeedHyphenationParagraph(kelto::CDispatchPart& hyphenation, kelto::CDispatchPart& paragraph) {
    CMacroValue text;
    ReadMember(paragraph, u"Strings", text);
    return FeedHyphenationText(hyphenation, text);
}

int32_t FindHyphenationWord(kelto::CDispatchPart& hyphenation, int32_t mode) {
    CMacroValue found;
    RequireMember(CallMethodByName(hyphenation, u"GetHypho", &found, CMacroArgSpec().SetLong(mode)));
    // The error code is checked before the answer is read, which keeps a failure (-1) apart from a
    // plain miss (0). Any answer other than 1 counts as a miss.
    if (!EngineSucceeded(hyphenation)) return -1;
    return kelto::Dereferenced(found).ToLong() == 1 ? 1 : 0;
}

std::u16string HyphenationKey(kelto::CDispatchPart& hyphenation) { return ReadTextMember(hyphenation, u"Key"); }

int32_t HyphenationKeyPos(kelto::CDispatchPart& hyphenation) { return ReadLongMember(hyphenation, u"KeyPos"); }

// The length comes from the LenC procedure and not from text.size(), which counts UTF-16 units.
int32_t CharacterLength(const std::u16string& text) {
    CMacroValue length;
    CallProcedure(u"LenC", &length, CMacroArgSpec().SetWide(text.c_str()));
    return kelto::Dereferenced(length).ToLong();
}

bool InitializeHyphenationEngine() {
    bool ready = false;
    // Two kinds of failure meet here. A host error shows the window's last error; an object
    // failure was already shown by EngineSucceeded and only leaves ready false.
    if (!RunReportingHostErrors([&] { ready = InitializeSteps(); })) {
        ShowLastWindowError();
        return false;
    }
    return ready;
}

void HyphenationInitializeOcxProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(InitializeHyphenationEngine() ? 1 : 0);
}

}  // namespace klib

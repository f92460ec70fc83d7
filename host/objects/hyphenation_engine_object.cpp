/*
 * Offers hyphenation to scripts by keeping the settings they put and handing them to a scanner
 * that exists only between a successful Init and Term. Paragraph and place may be put before Init,
 * which passes them on, or afterwards, when they go straight to the scanner as well. Word searches
 * need the scanner; the other members fall back to stored or empty values without it.
 */
#include "host/objects/hyphenation_engine_object.h"

#include "host/objects/host_value.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CHyphenationEngineObject::Init(kelto::CMacroArgs&, kelto::CMacroValue&) {
    dictionary_ = plat::HyphenationDictionary::Open(language_);
    // An unknown language falls back to the English patterns; only when those fail too is the
    // object left without a scanner.
    if (!dictionary_) dictionary_ = plat::HyphenationDictionary::Open(plat::kEnglishHyphenationName);
    if (!dictionary_) {
        scanner_.reset();
        errorCode_ = kPatternsMissing;
        return;
    }
    scanner_ = std::make_unique<plat::HyphenationScanner>(*dictionary_);
    scanner_->SetText(paragraph_);
    // The place is an index into the paragraph, so it is set after the text.
    scanner_->SetKeyPlace(keyPos_);
    errorCode_ = 0;
}

void CHyphenationEngineObject::Term(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The scanner was built over *dictionary_, so it is released before the dictionary.
    scanner_.reset();
    dictionary_.reset();
}

void CHyphenationEngineObject::PutWordDictionary(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::string name = plat::Utf16ToUtf8(klib::TextOf(*args.GetPutValue()));
    // Only a language name chooses patterns; Open refuses anything else.
    language_ = name.empty() ? std::string(plat::kEnglishHyphenationName) : name;
}

void CHyphenationEngineObject::PutParagraph(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    paragraph_ = klib::TextOf(*args.GetPutValue());
    // A place in the old text means nothing in the new one, so the search starts over.
    keyPos_ = 0;
    if (scanner_) scanner_->SetText(paragraph_);
}

void CHyphenationEngineObject::GetKeyPos(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A search moves the scanner's place but not keyPos_, which holds only the last place put;
    // hence the scanner is asked first.
    result.SetLong(scanner_ ? scanner_->KeyPlace() : keyPos_);
}

void CHyphenationEngineObject::PutKeyPos(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    keyPos_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    if (scanner_) scanner_->SetKeyPlace(keyPos_);
}

void CHyphenationEngineObject::GetKey(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    klib::SetTextValue(result, scanner_ ? scanner_->Key() : std::u16string());
}

void CHyphenationEngineObject::GetHypho(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (!scanner_) {
        // The result is 0 here and also when no word is found; ErrorCode tells the two apart,
        // since it is cleared below before searching.
        errorCode_ = kNotInitialised;
        result.SetLong(0);
        return;
    }
    errorCode_ = 0;
    // The options are shared with other holders, so the setting is read afresh for each search.
    scanner_->SetCapitalsAllowed(options_->oomoji != 0);
    // Modes other than 1 are treated as a look at the current place.
    const bool next = kelto::Dereferenced(*args.GetItem(0)).ToLong() == 1;
    result.SetLong((next ? scanner_->FindNext() : scanner_->FindAt()) ? 1 : 0);
}

void CHyphenationEngineObject::GetHyphenInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(scanner_ ? scanner_->Segment(kelto::Dereferenced(*args.GetItem(0)).ToLong()) : 0);
}

void CHyphenationEngineObject::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(errorCode_); }

}  // namespace khost

/*
 * Records the macro calls that start-up code makes and answers them from fields a test sets
 * beforehand. CallText turns an argument list into one line of text, which the logged members
 * append to `log`; the plain getters, Item and CreateObject leave no line. The one object plays
 * several roles by handing out itself, so calls on a key, a message file or a cursor land on the
 * same fixture. The free procedures have no object of their own and reach the log through
 * StartupHost(), which must be set before they run.
 */
#include "tests/library/startup/startup_host_fixture.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

// By-reference arguments are followed first, so a variable logs as its value. An array logs as a
// fixed marker, so a test can see that one was passed but not what it held. Booleans are spelled
// out here and do not go through the general text conversion.
std::u16string ArgumentText(const CMacroValue& value) {
    const CMacroValue& given = kelto::Dereferenced(value);
    if (given.GetType() == kelto::macro_type::kArray) return u"<array>";
    if (given.GetType() == kelto::macro_type::kBool) return given.ToBool() ? u"true" : u"false";
    return kelto::runtime::ConvertToText(given);
}

}  // namespace

std::u16string CallText(const char16_t* name, CMacroArgs& args, bool put) {
    std::u16string text = name;
    // A put carries its value apart from the indexed arguments, so only that value is written and
    // any index is left out of the line.
    if (put) return text + u"=" + ArgumentText(*args.GetPutValue());
    text += u"(";
    // The separator goes before each argument but the first: none gives "NAME()", and 1 and 2 give
    // "NAME(1, 2)".
    for (uint32_t i = 0; i < args.GetCount(); ++i) {
        if (i > 0) text += u", ";
        text += ArgumentText(*args.GetItem(i));
    }
    return text + u")";
}

void CStartupHostFixture::Quit(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"QUIT", args, false)); }
void CStartupHostFixture::Dispel(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"DISPEL", args, false)); }
void CStartupHostFixture::PutCaption(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"CAPTION", args, true)); }
void CStartupHostFixture::PutHelpFile(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"HELPFILE", args, true)); }
void CStartupHostFixture::PutHelpCommand(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"HELPCOMMAND", args, true)); }
void CStartupHostFixture::PutForeColor(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"FORECOLOR", args, true)); }
void CStartupHostFixture::PutXvlInit(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"XVLINIT", args, true)); }
void CStartupHostFixture::PutLeft(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"LEFT", args, true)); }
void CStartupHostFixture::PutTop(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"TOP", args, true)); }
void CStartupHostFixture::PutHeight(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"HEIGHT", args, true)); }
void CStartupHostFixture::PutWidth(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"WIDTH", args, true)); }
void CStartupHostFixture::PutWindowState(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"WINDOWSTATE", args, true)); }
void CStartupHostFixture::PutAutoRedraw(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"AUTOREDRAW", args, true)); }
void CStartupHostFixture::SetKeyAssign(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"SETKEYASSIGN", args, false)); }
void CStartupHostFixture::InformDisplayFunctionKey(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"INFORMDISPLAYFUNCTIONKEY", args, false)); }
void CStartupHostFixture::ShowFunctionKey(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"SHOWFUNCTIONKEY", args, false)); }
void CStartupHostFixture::SetUseFunctionKey(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"SETUSEFUNCTIONKEY", args, false)); }
void CStartupHostFixture::SetFunctionKeyCaption(CMacroArgs& args, CMacroValue&) { log.push_back(CallText(u"SETFUNCTIONKEYCAPTION", args, false)); }

void CStartupHostFixture::GetPath(CMacroArgs&, CMacroValue& result) { SetTextValue(result, path); }
void CStartupHostFixture::GetRunEmbedded(CMacroArgs&, CMacroValue& result) { result.SetBool(runEmbedded); }
void CStartupHostFixture::GetRunAutomation(CMacroArgs&, CMacroValue& result) { result.SetBool(runAutomation); }
void CStartupHostFixture::GetDisplayFullScreen(CMacroArgs&, CMacroValue& result) { result.SetBool(displayFullScreen); }
// The object answers itself with an added reference, so the caller can release its result without
// taking away the reference that keeps the fixture alive.
void CStartupHostFixture::GetSelf(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CStartupHostFixture::GetMode(CMacroArgs&, CMacroValue& result) { result.SetLong(mode); }

void CStartupHostFixture::Item(CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = ArgumentText(*args.GetItem(0));
    // Clearing first makes an unknown key answer empty, whatever the result held before. An
    // unknown key also leaves `currentKey` as it was.
    result.Clear();
    if (!keyCaptions.contains(name)) return;
    // The returned object is this same fixture and carries no key of its own, so the name is
    // remembered here for GetCaption. A caller must read the caption before it asks for another
    // key, as the next key found replaces this one.
    currentKey = name;
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CStartupHostFixture::GetCaption(CMacroArgs&, CMacroValue& result) { SetTextValue(result, keyCaptions[currentKey]); }

void CStartupHostFixture::LoadKeyTableFile(CMacroArgs& args, CMacroValue& result) {
    log.push_back(CallText(u"LOADKEYTABLEFILE", args, false));
    // The whole text of the first argument is the lookup key, so a test must list the file name
    // exactly as the code under test passes it. The call is logged whether or not the name is
    // listed.
    const auto found = loadAnswers.find(ArgumentText(*args.GetItem(0)));
    result.SetLong(found == loadAnswers.end() ? 0 : found->second);
}

void CStartupHostFixture::SaveKeyTableFile(CMacroArgs& args, CMacroValue& result) {
    log.push_back(CallText(u"SAVEKEYTABLEFILE", args, false));
    const auto found = saveAnswers.find(ArgumentText(*args.GetItem(0)));
    result.SetLong(found == saveAnswers.end() ? 0 : found->second);
}

void CStartupHostFixture::GetLoginRecord(CMacroArgs& args, CMacroValue& result) {
    log.push_back(CallText(u"VLREGGETAARRAY", args, false));
    // The count goes down before the raise, since the raise leaves the method. With `failedReads`
    // at 2 the first two reads raise and the third answers the record, and all three are in the
    // log, so a test can count the retries.
    if (failedReads > 0) {
        --failedReads;
        kelto::MacroErrorReport report;
        report.category = 1;
        report.message = u"registry error";
        // The literal does not fit a signed 32-bit integer, so the cast turns it into the negative
        // value with the same bits.
        report.status = static_cast<int32_t>(0x80020009);
        kelto::RaiseDescribedMacroError(report);
    }
    result.Copy(loginRecord);
}

void CStartupHostFixture::SetLoginRecord(CMacroArgs& args, CMacroValue&) {
    log.push_back(CallText(u"VLREGSETAARRAY", args, false));
    loginRecord.Clear();
    // The record is the second argument; the first shows up only in the log line. Following the
    // reference first stores the value behind a caller's variable, which GetLoginRecord answers
    // from then on.
    loginRecord.Copy(kelto::Dereferenced(*args.GetItem(1)));
}

void StartupSaveAppState(CMacroArgs& args, CMacroValue&) {
    // The raise comes before the log line, so a call to the procedure while it is not built leaves
    // no trace in the log.
    if (!StartupHost()->saveAppStateBuilt) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    StartupHost()->log.push_back(CallText(u"SAVEAPPSTATE", args, false));
}

void StartupCheckReadFrom(CMacroArgs& args, CMacroValue& result) {
    StartupHost()->log.push_back(CallText(u"TBX_CHKREADFROM", args, false));
    // The answer is true for whatever argument is given; a test can only check that the call was
    // made and with what.
    result.SetBool(-1);
}

void StartupSystem(CMacroArgs& args, CMacroValue&) { StartupHost()->log.push_back(CallText(u"System", args, false)); }

// Returns a reference to the pointer itself, so the same function serves to read the fixture and
// to set or clear it. The pointer starts null and owns nothing: whoever sets it must clear it
// before the fixture goes away.
CStartupHostFixture*& StartupHost() {
    static CStartupHostFixture* host = nullptr;
    return host;
}

void CStartupHostFixture::CreateObject(CMacroArgs&, CMacroValue& result) { result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef); }

void CStartupHostFixture::GetErrorMessage(CMacroArgs& args, CMacroValue& result) {
    // The decimal text holds only ASCII digits and perhaps a minus sign, so widening it character
    // by character is exact: code 12 logs "message 12". The cleared result stands for a message
    // that was not found.
    const std::string digits = std::to_string(kelto::Dereferenced(*args.GetItem(0)).ToLong());
    log.push_back(u"message " + std::u16string(digits.begin(), digits.end()));
    result.Clear();
}

void CStartupHostFixture::GetPaperType(CMacroArgs&, CMacroValue& result) { result.SetLong(paperType); }

void StartupMessageByCode(CMacroArgs& args, CMacroValue& result) {
    const std::string digits = std::to_string(args.GetItem(0)->ToLong());
    // Writes the same form of line as GetErrorMessage, so a test reads the code alike by either
    // route. Placeholders and buttons are not logged, and the answer is 1 for every code.
    StartupHost()->log.push_back(u"message " + std::u16string(digits.begin(), digits.end()));
    result.SetLong(1);
}

void StartupCreateCursor(CMacroArgs& args, CMacroValue& result) {
    StartupHost()->log.push_back(CallText(u"CreateCursor", args, false));
    // The cursor is the host fixture itself, so what the caller then does with the cursor reaches
    // the same log.
    result.SetObject(&StartupHost()->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace klib::test

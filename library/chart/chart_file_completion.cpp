/*
 * Completes the path typed into a control, tries it and reports back to the dialog. The text
 * passes through the document utility, which resolves, splits, reassembles and checks it, and a
 * sound result is written back into the control. The document object then opens and closes the
 * path, and the code from `Open` becomes a status, with a message for some codes. The caller gets
 * the status and the path together, whatever the outcome.
 */
#include "library/chart/chart_file_completion.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/document_management.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr int32_t kErrorButtons = 1;

std::u16string CallForText(kelto::CDispatchPart& utility, const char16_t* member, const CMacroArgSpec& first,
                           const CMacroArgSpec& second = CMacroArgSpec()) {
    CMacroValue answer;
    RequireMemberFound(CallMethodByName(utility, member, &answer, first, second));
    return TextOf(answer);
}

// The typed path completed: resolved from the base folder, the default name where it names no
// file, the extension put on.
std::u16string CompletedPath(kelto::CDispatchPart& utility, const std::u16string& text, const std::u16string& base,
                             const std::u16string& defaultName, const std::u16string& extension) {
    std::u16string path =
        CallForText(utility, u"GetTargetPath", CMacroArgSpec().SetWide(text.c_str()), CMacroArgSpec().SetWide(base.c_str()));
    // A text the utility refuses (one climbing out of the base folder) names nothing to complete.
    if (path.empty()) return path;
    CMacroValue parts;
    RequireMemberFound(CallMethodByName(utility, u"SplitPath", &parts, CMacroArgSpec().SetWide(path.c_str())));
    const CMacroValue& split = kelto::Dereferenced(parts);
    // Without a filled array there is nothing to put a name into, so the resolved path is returned
    // with neither default name nor extension added.
    if (split.GetType() != kelto::macro_type::kArray || split.GetArray() == nullptr || split.GetArray()->Count() == 0) {
        return path;
    }
    MacroArray& array = *split.GetArray();
    // The slots are changed inside the array that `SplitPath` answered, and that same array goes
    // to `AssemblePath`, so its other parts travel along unchanged.
    CMacroValue& file = array.Slot(MacroArray::Key{std::u16string(u"FILE")});
    if (TextOf(file).empty()) SetTextValue(file, defaultName);
    // The extension replaces whatever was typed, whereas the default name fills in only when the
    // file part is empty.
    SetTextValue(array.Slot(MacroArray::Key{std::u16string(u"EXT")}), extension);
    CMacroValue assembled;
    RequireMemberFound(CallMethodByName(utility, u"AssemblePath", &assembled, CMacroArgSpec().SetArray(&array)));
    return TextOf(assembled);
}

}  // namespace

// Several codes share a status and differ only in the message: -19 and -20 both give -1, but only
// -20 shows something. A message of 0 leaves the reaction to the dialog, as with -22 and -17,
// which have statuses of their own. A code not listed gives -4 without a message.
FileOpenStatus StatusOfFileOpen(int32_t openResult) {
    switch (openResult) {
        case 0: return {1, 0, false};
        case 1: case -13: return {0, 0, false};
        case -15: case -16: case -23: return {2, 0, false};
        case -22: return {-2, 0, false};
        case -17: return {-3, 0, false};
        case -19: return {-1, 0, false};
        case -1: case -20: case -21: return {-1, 0x010307D0, false};
        case -2: return {-1, 0x010307D3, true};
        case -3: return {-1, 0x010307DC, false};
        case -4: return {-1, 0x010307DE, false};
        case -5: return {-1, 0x010307D6, false};
        case -6: return {-1, 0x0103000A, false};
        default: return {-4, 0, false};
    }
}

void CheckChartFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> control = RequireObject(kelto::Dereferenced(*args.GetItem(0)));
    CMacroValue typed;
    RequireMemberFound(GetPropertyByName(*control, u"Text", typed));
    const plat::ComPtr<kelto::CDispatchPart> utility = GetDocumentUtility();
    const std::u16string path = CompletedPath(*utility, TextOf(typed), TextOf(*args.GetItem(1)),
                                              TextOf(*args.GetItem(2)), TextOf(*args.GetItem(3)));
    CMacroValue sound;
    RequireMemberFound(CallMethodByName(*utility, u"CheckPathCharacter", &sound, CMacroArgSpec().SetWide(path.c_str())));
    // When the path is empty or has unsound characters, the control keeps the text as typed; the
    // path still goes to `Open` and into the result.
    if (kelto::Dereferenced(sound).ToBool() && !path.empty()) {
        RequireMemberFound(PutPropertyByName(*control, u"Text", CMacroArgSpec().SetWide(path.c_str())));
    }
    const plat::ComPtr<kelto::CDispatchPart> document = GetVldocumentObject();
    CMacroValue opened;
    RequireMemberFound(CallMethodByName(*document, u"Open", &opened, CMacroArgSpec().SetWide(path.c_str()),
                                        CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0)));
    // Runs whatever `Open` answered, and before any message appears: the open serves only to
    // obtain a code.
    RequireMemberFound(CallMethodByName(*document, u"Close", nullptr));
    const FileOpenStatus status = StatusOfFileOpen(kelto::Dereferenced(opened).ToLong());
    // At most one of the two boxes appears, since `guidance` picks between them; -2 is the one
    // code shown as guidance.
    if (status.message != 0 && status.guidance) ShowGuidanceByCode(status.message, nullptr);
    if (status.message != 0 && !status.guidance) static_cast<void>(ShowErrorByCode(status.message, nullptr, kErrorButtons, 0));
    result.Clear();
    result.MakeArray();
    result.GetArray()->Slot(MacroArray::Key{1}).SetLong(status.status);
    SetTextValue(result.GetArray()->Slot(MacroArray::Key{2}), path);
}

}  // namespace klib

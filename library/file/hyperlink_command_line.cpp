/*
 * Carries out a hyperlink given as command-line text: splits it into browse context, path and
 * mark, shows the document and reports the visit to the hyperlink library. OpenHyperlinkTarget
 * runs the steps in order and stops when there is no context or the document does not open. The
 * document must be current before the visit is recorded, because its name and title are taken from
 * the current document. Stale windows are closed last, since they are judged by the place the
 * library then holds as current.
 */
#include "library/file/hyperlink_command_line.h"

#include <vector>

#include "library/file/document_management.h"
#include "library/file/hyperlink_library_calls.h"
#include "library/file/hyperlink_places.h"
#include "library/file/macro_value_reading.h"
#include "library/file/new_open.h"
#include "library/file/url_box.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kHyperlinkOpenLibrary = 17;
constexpr int32_t kInternetPath = 3;
constexpr int32_t kNormalWindow = 1;

CMacroArgSpec Text(const std::u16string& text) { return CMacroArgSpec().SetWide(text.c_str()); }

bool IsSamePath(const std::u16string& a, const std::u16string& b) {
    CMacroValue same;
    RequireMember(CallMethodByName(*GetDocumentUtility(), u"IsSamePath", &same, Text(a), Text(b)));
    return kelto::Dereferenced(same).ToBool();
}

DispatchPtr WindowShowing(const std::u16string& path) {
    DispatchPtr found;
    ForEachItem(*RequireGlobal(u"Windows"), [&](kelto::CDispatchPart& window) {
        const DispatchPtr document = RequireObjectProperty(window, u"Document");
        // The first match is kept; for the windows after it `!found` saves the call that compares
        // the paths.
        if (!found && IsSamePath(path, ReadTextMember(*document, u"FullName"))) found = DispatchPtr(&window);
    });
    return found;
}

void MakeCurrent(kelto::CDispatchPart& window) {
    RequireMember(PutPropertyByName(*RequireGlobal(u"Windows"), u"Current", CMacroArgSpec().SetObject(&window)));
}

void ShowWindowOf(kelto::CDispatchPart& window) {
    MakeCurrent(window);
    RequireMember(PutPropertyByName(window, u"WindowState", CMacroArgSpec().SetLong(kNormalWindow)));
    const DispatchPtr document = RequireObjectProperty(window, u"Document");
    CMacroValue active;
    ReadMember(*RequireObjectProperty(*document, u"OLEObjects"), u"ActiveItem", active);
    // An `ActiveItem` that is no object means there is nothing to deactivate.
    if (const DispatchPtr item = ObjectOf(active)) CallPlainMethod(*item, u"Deactivate");
    CallPlainMethod(*RequireObjectProperty(*document, u"FrameSelections"), u"Release");
}

// 0 when the path opened into a window; the command library is released either way.
int32_t OpenPath(const std::u16string& path) {
    // Stands before the try block, so a load that raises an error is not followed by an unload.
    CallProcedure(u"LOADCOMMANDLIBRARY", nullptr, CMacroArgSpec().SetLong(kHyperlinkOpenLibrary));
    int32_t answer = 0;
    try {
        CMacroValue type;
        // The path type only decides the last argument of OpenFileEntry; an error raised here also
        // passes through the unload below.
        RequireMember(CallMethodByName(*GetDocumentUtility(), u"CheckPathType", &type, Text(path)));
        CMacroValue file;
        SetTextValue(file, path);
        answer = OpenFileEntry(file, true, true, 1, kelto::Dereferenced(type).ToLong() == kInternetPath);
    } catch (...) {
        CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, CMacroArgSpec().SetLong(kHyperlinkOpenLibrary));
        throw;
    }
    CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, CMacroArgSpec().SetLong(kHyperlinkOpenLibrary));
    return answer;
}

// True only when every reading agrees. A document with a password keeps its window even if it is
// saved, and so does an embedded one.
bool HasNothingToLose(kelto::CDispatchPart& window, kelto::CDispatchPart& document) {
    if (ReadBoolMember(window, u"RunEmbedded") || !ReadBoolMember(document, u"Saved")) return false;
    if (ReadBoolMember(document, u"xvlQAM") || ReadBoolMember(document, u"ForceEditing")) return false;
    CMacroValue password;
    ReadMember(document, u"HasPassword", password);
    return !kelto::Dereferenced(password).ToBool();
}

// Other windows of a history whose document is no longer its context's current place.
void CloseStaleHistoryWindows() {
    const DispatchPtr kept = CurrentHostWindow();
    if (!kept) return;
    const std::u16string caption = ReadTextMember(*kept, u"Caption");
    std::vector<DispatchPtr> stale;
    ForEachItem(*RequireGlobal(u"Windows"), [&](kelto::CDispatchPart& window) {
        if (&window == kept.Get()) return;
        const int32_t context = ReadLongMember(window, u"xvlBrowseContext");
        // Context 0 means that the window belongs to no history, so it is left open.
        if (context == 0) return;
        const DispatchPtr document = RequireObjectProperty(window, u"Document");
        const std::u16string name = ReadTextMember(*document, u"FullName");
        // Only the name is given to compare; the empty second text and title cross to the library
        // as null.
        if (HlIsCurrent(context, name, {}, {}) || !HasNothingToLose(window, *document)) return;
        // The windows are collected first and closed afterwards, so that the collection does not
        // shrink while it is walked. The pointers in the vector hold them until then.
        stale.emplace_back(&window);
    });
    for (const DispatchPtr& window : stale) {
        RequireMember(PutPropertyByName(*window, u"Caption", Text(caption)));
        CallPlainMethod(*window, u"Close");
    }
    // Closing windows can change which one is current, so the kept one is made current again; with
    // nothing closed that is not needed.
    if (!stale.empty()) MakeCurrent(*kept);
}

}  // namespace

int32_t SplitHyperlinkOption(const std::u16string& option, std::u16string& path, std::u16string& mark) {
    std::u16string rest;
    const int32_t context = HlSplitOption(option, rest);
    path.clear();
    mark.clear();
    if (context == 0 || rest.empty()) return 0;
    const size_t hash = rest.find(u'#');
    // The first "#" divides: "a.txt#x#y" gives the path "a.txt" and the mark "x#y". Without one,
    // `hash` is npos and substr takes the whole rest as the path.
    path = rest.substr(0, hash);
    if (hash != std::u16string::npos) mark = rest.substr(hash + 1);
    return context;
}

void OpenHyperlinkTarget(const std::u16string& value) {
    const size_t slash = value.find(u'/');
    const size_t split = slash == std::u16string::npos ? 0 : slash + 1;
    // Only the part behind the first slash is quoted: 7/C:\docs\a b.txt#top has its slash at 1, so
    // `split` is 2 and the option becomes /HLINK/7/"C:\docs\a b.txt#top". Without a slash the
    // whole value is quoted.
    const std::u16string option = u"/HLINK/" + value.substr(0, split) + u"\"" + value.substr(split) + u"\"";
    std::u16string path;
    std::u16string mark;
    const int32_t context = SplitHyperlinkOption(option, path, mark);
    if (context == 0) return;
    if (const DispatchPtr window = WindowShowing(path)) {
        ShowWindowOf(*window);
    } else if (OpenPath(path) != 0) {
        return;
    }
    AdoptBrowseContext(context);
    const DocumentNameAndTitle current = CurrentDocumentNameAndTitle();
    // The answer is ignored: the document is already shown, and the remaining steps run even if
    // the library did not record the place.
    static_cast<void>(HlOnNavigate(HyperlinkWindowHandle(), context, current.name, mark, current.title));
    RestorePlace(context);
    // Comes after RestorePlace, so that a mark in the link decides where the cursor ends up.
    if (!mark.empty()) RequireMember(CallMethodByName(*RequireGlobal(u"Cursor"), u"JumpMark", nullptr, Text(mark)));
    ShowHyperlinkToolbox();
    UpdateUrlBox();
    CallProcedure(u"DIZEZ_HLINKCHECKGRAYOUT", nullptr);
    CloseStaleHistoryWindows();
}

}  // namespace klib

/*
 * Decides whether the application may quit, telling or asking the user where needed.
 * QueryApplicationQuit brackets the decision between KeltoBeginOperation and KeltoEndOperation.
 * DecideQuit checks in turn for open dialogs, active object servers and unsaved documents; the
 * first two refuse with a message, the last leaves the choice to the user.
 */
#include "library/menus/quit_query.h"

#include <cstdint>
#include <string>

#include "common/macro_value.h"
#include "library/file/deleted_errors.h"
#include "library/file/function_mode.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "platform/win/message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr char16_t kDialogOpen[] =
    u"作業中のダイアログがあるためKeltoを終了できません。\nKeltoに切り替えてダイアログを閉じてください。";
constexpr char16_t kServerActive[] =
    u"オブジェクト枠の編集ツールを起動中はKeltoを終了できません。\n編集ツールを終了してください。";
constexpr char16_t kQuitUnsaved[] = u"すべての文書の内容を保存せずに終了します。よろしいですか？";

std::u16string ProductName() { return StoredHostEdition() == 1 ? u"KeltoZove" : u"KeltoGlimt"; }

void ShowError(const char16_t* text) {
    static_cast<void>(plat::win::MessageBox(0, text, ProductName(), plat::win::MB_OK | plat::win::MB_ICONERROR));
}

// An open dialog settles the answer, so ESCMENUSTATE is asked only when the count is 0.
bool DialogOrEscMenuOpen() {
    if (ReadLongMember(*RequiredGlobal(u"Dialogs"), u"Count") != 0) return true;
    CMacroValue open;
    CallProcedure(u"ESCMENUSTATE", &open);
    return open.ToBool();
}

// Each window's document, first to last, until `visit` answers true; whether one did.
template <class Visit>
bool AnyDocument(Visit visit) {
    const DispatchPtr windows = RequiredGlobal(u"Windows");
    // The count is read once and places start at 1, so a visitor must not open or close windows.
    const int32_t count = ReadLongMember(*windows, u"Count");
    for (int32_t k = 1; k <= count; ++k) {
        CMacroValue window;
        CallDefaultMember(*windows, window, CMacroArgSpec().SetLong(k));
        const DispatchPtr windowObject = ObjectOf(window);
        RequireMember(static_cast<bool>(windowObject));
        CMacroValue document;
        ReadMember(*windowObject, u"Document", document);
        const DispatchPtr documentObject = ObjectOf(document);
        RequireMember(static_cast<bool>(documentObject));
        if (visit(*documentObject)) return true;
    }
    return false;
}

bool ServerActive(kelto::CDispatchPart& document) {
    CMacroValue objects;
    ReadMember(document, u"OLEObjects", objects);
    const DispatchPtr objectsObject = ObjectOf(objects);
    RequireMember(static_cast<bool>(objectsObject));
    CMacroValue active;
    RequireMember(CallMethodByName(*objectsObject, u"IsServerActive", &active));
    return active.ToBool();
}

bool AnyServerActive() {
    bool active = false;
    // An error that ends the walk skips the assignment, so active stays false and the quit goes on
    // to the next check.
    static_cast<void>(RunDeletingErrors([&] { active = AnyDocument(&ServerActive); }));
    return active;
}

// True when the user agrees to quit: no unsaved document, or Yes to the one question.
bool AgreedOverUnsaved() {
    bool unsaved = false;
    // When the walk itself fails, the answer is true and no question is shown.
    if (!RunDeletingErrors([&] { unsaved = AnyDocument([](kelto::CDispatchPart& d) { return !ReadBoolMember(d, u"Saved"); }); })) {
        return true;
    }
    if (!unsaved) return true;
    // No is the default button, so pressing Enter alone does not discard documents; any answer but
    // Yes keeps the application running.
    const int32_t answer = plat::win::MessageBox(
        0, kQuitUnsaved, ProductName(), plat::win::MB_YESNO | plat::win::MB_DEFBUTTON2 | plat::win::MB_ICONWARNING);
    return answer == plat::win::IDYES;
}

bool DecideQuit() {
    if (DialogOrEscMenuOpen()) {
        ShowError(kDialogOpen);
        return false;
    }
    if (AnyServerActive()) {
        ShowError(kServerActive);
        return false;
    }
    // Comes after both refusals, so those leave the function mode alone; a No to the question
    // below comes too late to keep it.
    CancelFunctionModeEx();
    return AgreedOverUnsaved();
}

}  // namespace

bool QueryApplicationQuit() {
    CallProcedure(u"KeltoBeginOperation", nullptr);
    bool agreed = false;
    try {
        agreed = DecideQuit();
    } catch (...) {
        // The end call is made on this path too, so that a failed decision does not leave the
        // operation open; the error then goes on to the caller.
        CallProcedure(u"KeltoEndOperation", nullptr);
        throw;
    }
    CallProcedure(u"KeltoEndOperation", nullptr);
    return agreed;
}

void QueryAplQuitProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(QueryApplicationQuit() ? 1 : 0); }

}  // namespace klib

/*
 * Takes a file handed over as an object or a path through a fixed sequence: find a window, settle
 * the password, load the file into the current document, give the file object back, refresh the
 * toolbars and delete the file from the disk. The sequence can end early without a window or with
 * a refused password, and both of those exits also give the file object back. The file, its object
 * and its owner travel together in one struct, so each exit can release them the same way.
 */
#include "library/file/temporary_open.h"

#include <array>
#include <cstdint>
#include <new>
#include <string>

#include "library/file/document_password.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"
#include "library/file/url_box.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kNoWindow = -1;
constexpr int32_t kRefused = 100;
constexpr int32_t kOwnedLoadType = 8;
constexpr int32_t kPlainLoadType = 1;
constexpr int32_t kTemporaryLoadMode = 4;
constexpr int32_t kAutoMacroOnOpen = 5;
// Native documents and templates: the automatic macro runs for them.
constexpr std::array<int32_t, 8> kAutoMacroTypes = {0, 1, 50, 51, 60, 61, 70, 71};

// The file handed over and its owner.
struct TemporaryFile {
    // A reference to the caller's argument value, so the struct must not outlive the procedure
    // call that built it.
    const CMacroValue& file;
    DispatchPtr fileObject;
    DispatchPtr owner;

    // The file object back to its owner, or closed when it has none.
    void Let() const {
        // The owner comes first: with one, the object is released to it and not closed here. A
        // plain path without an owner needs neither step.
        if (owner) {
            RequireMember(CallMethodByName(*owner, u"Release", nullptr, CMacroArgSpec().SetObject(fileObject.Get())));
        } else if (fileObject) {
            CallPlainMethod(*fileObject, u"Close");
        }
    }
};

// The empty current window when it is the only one, else a new one; false when none was had.
bool WindowForTemporaryFile() {
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    const DispatchPtr document = GetGlobalObject(u"Document");
    // Reuse needs both conditions, exactly one window and an empty document in it; with two
    // windows a new one is made even if the current one is empty.
    if (windows && document && ReadLongMember(*windows, u"Count") == 1 && ReadBoolMember(*document, u"IsEmpty")) {
        return true;
    }
    CMacroValue made;
    CallProcedure(u"KELTOFILENEW", &made, CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0));
    return kelto::Dereferenced(made).ToBool();
}

void DeleteFromDisk(const std::u16string& name) {
    CallProcedure(u"DeleteFile", nullptr, CMacroArgSpec().SetWide(name.c_str()));
}

void BringBarsUpToDate(kelto::CDispatchPart& document) {
    CallProcedure(u"CHANGETBX_SCREENMODE", nullptr);
    CallProcedure(u"CHANGETBX_SCREENTYPE", nullptr);
    CallProcedure(u"SETTBXCTRLTABLE_PARASTYLE", nullptr);
    UpdateUrlBox();
    CallProcedure(u"DIZEZ_HLINKCHECKGRAYOUT", nullptr);
    // The type is compared as a code, not as text: code 50 is in the list and runs the automatic
    // macro, code 2 is not and runs nothing. The return after a match keeps it to one run.
    const int32_t type = TypeCodeFromName(ReadTextMember(document, u"TYPE"));
    for (const int32_t code : kAutoMacroTypes) {
        if (code == type) {
            CallProcedure(u"KELTO_EXECUTEAUTOMACRO", nullptr, CMacroArgSpec().SetLong(kAutoMacroOnOpen));
            return;
        }
    }
}

int32_t OpenTemporaryFile(const TemporaryFile& handed) {
    if (!WindowForTemporaryFile()) {
        // The file object goes back to its owner, but the file itself stays on the disk in this
        // case.
        handed.Let();
        return kNoWindow;
    }
    // The name is read now because the deletion at the end needs it after the object has been
    // given back.
    const std::u16string name =
        handed.fileObject ? ReadTextMember(*handed.fileObject, u"FullName") : TextOf(handed.file);
    std::u16string password;
    if (handed.fileObject) {
        CMacroValue outcome;
        FilerManagePassword(handed.file, outcome, 0);
        // A text outcome is the password to load with, possibly an empty one; an outcome of
        // another type means that the password was refused. Files handed over as a path skip this
        // step and load with an empty password.
        if (!IsTextValue(outcome)) {
            // The object is let go before the file is deleted, here as after the load, so that it
            // is not still held at the deletion.
            handed.Let();
            DeleteFromDisk(name);
            return kRefused;
        }
        password = TextOf(outcome);
    }
    const DispatchPtr document = GetGlobalObject(u"Document");
    RequireMember(static_cast<bool>(document));
    CMacroArgSpec loaded;
    // Load gets the file in the form in which it was handed over: the object itself, or else the
    // path.
    if (handed.fileObject) {
        loaded.SetObject(handed.fileObject.Get());
    } else {
        loaded.SetWide(name.c_str());
    }
    CMacroValue result;
    RequireMember(CallMethodByName(*document, u"Load", &result, loaded, CMacroArgSpec().SetWide(password.c_str()),
                                   CMacroArgSpec().SetLong(handed.owner ? kOwnedLoadType : kPlainLoadType),
                                   CMacroArgSpec(), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0),
                                   CMacroArgSpec().SetBool(0), CMacroArgSpec().SetLong(kTemporaryLoadMode),
                                   CMacroArgSpec().SetBool(0)));
    const int32_t r = kelto::Dereferenced(result).ToLong();
    handed.Let();
    BringBarsUpToDate(*document);
    DeleteFromDisk(name);
    return r;
}

}  // namespace

void FilerNewTempFileOpenProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& file = kelto::Dereferenced(*args.GetItem(0));
    const CMacroValue* ownerValue = args.GetCount() > 1 ? &kelto::Dereferenced(*args.GetItem(1)) : nullptr;
    // An owner argument that holds no object counts as no owner, just like a missing one.
    const TemporaryFile handed{file, ObjectOf(file), ownerValue ? ObjectOf(*ownerValue) : DispatchPtr()};
    try {
        result.SetLong(OpenTemporaryFile(handed));
    } catch (const std::bad_alloc&) {
        result.SetLong(kRefused);
    }
}

}  // namespace klib

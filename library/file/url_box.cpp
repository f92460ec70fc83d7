/*
 * Works out which path belongs in the address box from the current host window and its document,
 * and sends it to the toolbox procedure. A window or document that should show no path yields an
 * empty text, which is sent all the same.
 */
#include "library/file/url_box.h"

#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The path the box shows for the window: "" unless it is a file of its own.
std::u16string ShownPath(kelto::CDispatchPart& window) {
    // Tested first, so the document of an embedded window is not asked for at all.
    if (ReadBoolMember(window, u"RunEmbedded")) return std::u16string();
    const DispatchPtr document = RequireObjectProperty(window, u"Document");
    if (ReadBoolMember(*document, u"xvlQAM") || ReadBoolMember(*document, u"xvlIsNew")) return std::u16string();
    return ReadTextMember(*document, u"FullName");
}

}  // namespace

DispatchPtr CurrentHostWindow() {
    const DispatchPtr windows = RequireGlobal(u"Windows");
    // With no windows, Current is not read.
    if (ReadLongMember(*windows, u"Count") <= 0) return nullptr;
    kelto::CMacroValue current;
    ReadMember(*windows, u"Current", current);
    return ObjectOf(current);
}

void UpdateUrlBox() {
    const DispatchPtr window = CurrentHostWindow();
    const std::u16string path = window ? ShownPath(*window) : std::u16string();
    // Called for an empty path too, since that is what clears a path left from an earlier window.
    CallProcedure(u"CHANGETBXCTRLTABLE_INPUTURL", nullptr, kelto::CMacroArgSpec().SetWide(path.c_str()));
}

}  // namespace klib

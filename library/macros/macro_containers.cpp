/*
 * Finds the macro collections and the macros in them through late-bound calls on the host's
 * globals. The system collection lives in one static holder that creation, peeking and release
 * share, so a release makes the next request create it anew. Document collections are looked up
 * afresh on each call and not kept. Absent objects mostly come back as null, leaving it to the
 * caller to raise or go on.
 */
#include "library/macros/macro_containers.h"

#include <string>
#include <utility>

#include "library/documents/kelto_document.h"
#include "library/frame/global_object_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Returned by reference so that assigning to it, or clearing it, changes the one kept pointer.
MacroObject& KeptCollection() {
    static MacroObject collection;
    return collection;
}

MacroObject DocumentMacrosOf(kelto::CDispatchPart& document) {
    CMacroValue macros;
    if (!GetPropertyByName(document, u"DocumentMacros", macros)) return {};
    return HostObjectOf(macros);
}

}  // namespace

// The pointer is borrowed: the static holder owns the reference, so a caller that needs it beyond
// a release must take its own.
kelto::CDispatchPart* SystemMacroCollection() {
    MacroObject& kept = KeptCollection();
    if (!kept) {
        try {
            const MacroObject engine = GetGlobalObject(u"MacroEngine");
            if (!engine) return nullptr;
            CMacroValue made;
            if (!CallMethodByName(*engine, u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.Macros.1"))) return nullptr;
            MacroObject collection = HostObjectOf(made);
            if (!collection) return nullptr;
            // Both puts are optional: their answers are dropped, and a collection without these
            // members is still kept. An error raised by either one does abandon the collection.
            if (kelto::CDispatchPart* application = PeekApplication()) {
                (void)PutRefPropertyByName(*collection, u"APPLICATION", CMacroArgSpec().SetObject(application));
                (void)PutRefPropertyByName(*collection, u"Parent", CMacroArgSpec().SetObject(application));
            }
            // Kept only after the set-up has run, so a failed attempt leaves the holder empty and
            // the next call tries again.
            kept = std::move(collection);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
            return nullptr;
        }
    }
    return kept.Get();
}

kelto::CDispatchPart* MadeSystemMacroCollection() { return KeptCollection().Get(); }

void ReleaseSystemMacroCollection() { KeptCollection() = nullptr; }

void LoadSystemMacros(kelto::CDispatchPart& collection) {
    CMacroValue fileName;
    CallProcedure(u"GETMACROFILENAME", &fileName);
    const std::u16string path = TextOf(fileName);
    CallMacroMember(collection, u"Load", nullptr, CMacroArgSpec().SetWide(path.c_str()));
}

MacroObject CurrentDocument() { return GetGlobalObject(u"Document"); }

MacroObject CurrentDocumentMacros() {
    const MacroObject document = CurrentDocument();
    return document ? DocumentMacrosOf(*document) : nullptr;
}

MacroObject WindowDocumentMacros(std::u16string_view caption) {
    const MacroObject windows = GetGlobalObject(u"Windows");
    if (!windows) return {};
    CMacroValue count;
    if (!GetPropertyByName(*windows, u"Count", count)) return {};
    const int32_t n = kelto::Dereferenced(count).ToLong();
    // Windows are numbered from 1: with a Count of 3 the items asked for are 1, 2 and 3.
    for (int32_t i = 1; i <= n; ++i) {
        CMacroValue item;
        CallDefaultMember(*windows, item, CMacroArgSpec().SetLong(i));
        const MacroObject window = HostObjectOf(item);
        CMacroValue title;
        if (!window || !GetPropertyByName(*window, u"Caption", title) || TextOf(title) != caption) continue;
        CMacroValue document;
        // The first window with a matching caption decides. If it has no document the answer is
        // null, and later windows with the same caption are not tried.
        if (!GetPropertyByName(*window, u"Document", document)) return {};
        const MacroObject held = HostObjectOf(document);
        return held ? DocumentMacrosOf(*held) : nullptr;
    }
    return {};
}

MacroObject LookUpMacro(kelto::CDispatchPart& collection, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue found;
    CallDefaultMember(collection, found, CMacroArgSpec().SetWide(text.c_str()));
    return HostObjectOf(found);
}

void GetSystemMacrosProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.Clear();
    if (kelto::CDispatchPart* collection = SystemMacroCollection()) result.SetObject(collection, kelto::macro_ref::kAddRef);
}

}  // namespace klib

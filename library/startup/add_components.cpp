/*
 * Reads the registry's list of add-on components and installs each one through late-bound calls on
 * the host's objects. VappAddComponent first gathers the key's values; when they form an array it
 * builds one ComponentAdder, which fetches the command set, the projects and the system project
 * once and reuses them for each entry. Each install runs under its own error guard, so a host
 * error ends that component and not the walk. Building the adder is outside these guards, so an
 * error raised there ends the procedure.
 */
#include "library/startup/add_components.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Object = plat::ComPtr<CDispatchPart>;

constexpr char16_t kHomeComponentsKey[] = u"HKEY_LOCAL_MACHINE\\Software\\Vizaridire\\KELTOHOME\\1.0\\SETUP\\ZUPAK\\MPJ";
constexpr char16_t kSchoolComponentsKey[] = u"HKEY_LOCAL_MACHINE\\Software\\Vizaridire\\GLIMT\\1.0\\SETUP\\ZUPAK\\MPJ";
// Project files opened this way are read-only.
constexpr int32_t kReadOnlyOpen = 1;

CMacroArgSpec Text(const std::u16string& text) { return CMacroArgSpec().SetWide(text.c_str()); }

// The key's values, { value name: project path }, into `list`; left empty when the key cannot be
// read or is no array of values.
void ReadComponentList(CMacroValue& list) {
    CMacroValue keyArray;
    const bool read = RunReportingHostErrors([&] {
        RequireMemberFound(CallMethodByName(*RequireGlobal(u"Registry"), u"VLRegGetAArray", &keyArray,
                                            CMacroArgSpec().SetWide(AddOnComponentsKey())));
    });
    if (!read || keyArray.GetType() != kelto::macro_type::kArray) return;
    // The answer is nested: its one looked-up entry has the registry key's own path as array key
    // and holds the array of values. The path asked for and the path looked up therefore have to
    // be the same text.
    const CMacroValue* values = keyArray.GetArray()->Find(MacroArray::Key{std::u16string(AddOnComponentsKey())});
    // A copy, because the values found belong to keyArray, which ends with this function.
    if (values && values->GetType() == kelto::macro_type::kArray) list.Copy(*values);
}

// The project path a value of the key holds as text; empty for an array or an object.
std::u16string PathOf(const CMacroValue& value) {
    // Judged after dereferencing, so a reference to an array is turned away like the array itself.
    // The empty text makes VappAddComponent pass the entry over.
    const uint32_t type = kelto::Dereferenced(value).GetType();
    if (type == kelto::macro_type::kArray || type == kelto::macro_type::kObject) return {};
    return TextOf(value);
}

// The object that the element holds (its `Get`).
Object StoredObject(CDispatchPart& element) {
    CMacroValue stored;
    RequireMemberFound(CallMethodByName(element, u"Get", &stored));
    return RequireObject(stored);
}

// The element of the project whose name is `name`; null when there is none.
Object FindElement(CDispatchPart& elements, const std::u16string& name) {
    Object found;
    ForEachItem(elements, [&](CDispatchPart& element) {
        CMacroValue elementName;
        // The callback cannot stop the walk, so once something is found it just returns. With two
        // elements of the same name the first one wins; an element without a Name is skipped.
        if (found || !GetPropertyByName(element, u"Name", elementName)) return;
        if (TextOf(elementName) == name) found = Object(&element);
    });
    return found;
}

class ComponentAdder {
public:
    ComponentAdder() : commandSet_(RequireObjectProperty(RequireApplication(), u"CommandSet")),
                       projects_(RequireGlobal(u"Projects")),
                       system_(RequireSystemProject()) {}

    // Both derived names are formed here so that install and take-back use the same ones: a
    // component "Foo" gets the command set "FooCommandSet" and the library "STARTUP_Foo".
    void Add(const std::u16string& name, const std::u16string& path) {
        const std::u16string commandSetName = name + u"CommandSet";
        const std::u16string startupName = u"STARTUP_" + name;
        // Filled by Install through a reference, so that it outlives a failure there: non-null
        // means the project was opened and has to be closed again. After a success it stays open.
        Object project;
        if (RunReportingHostErrors([&] { Install(name, path, commandSetName, startupName, project); })) return;
        // Whatever the failed component left behind is taken back; each step on its own.
        if (project) static_cast<void>(RunReportingHostErrors([&] { Call(*project, u"Close"); }));
        // Tried even when Install failed before attaching or loading; an error from the host is
        // then reported and the next step still runs.
        static_cast<void>(RunReportingHostErrors([&] { Call(*commandSet_, u"Detach", Text(commandSetName)); }));
        static_cast<void>(RunReportingHostErrors([&] { Call(*system_, u"UnLoadLibrary", Text(startupName)); }));
    }

private:
    static CDispatchPart& RequireApplication() {
        CDispatchPart* application = PeekApplication();
        if (!application) RaiseMissingMember();
        return *application;
    }

    template <class... Specs>
    static void Call(CDispatchPart& object, const char16_t* member, const Specs&... specs) {
        RequireMemberFound(CallMethodByName(object, member, nullptr, specs...));
    }

    // Opens the component's project (kept in `project` once open), attaches its command set and
    // runs its start-up library.
    void Install(const std::u16string& name, const std::u16string& path, const std::u16string& commandSetName,
                const std::u16string& startupName, Object& project) {
        CMacroValue opened;
        RequireMemberFound(
            CallMethodByName(*projects_, u"Open", &opened, Text(path), CMacroArgSpec().SetLong(kReadOnlyOpen)));
        // Kept before the next step can fail; from here on an error makes Add close the project.
        project = RequireObject(opened);
        RequireMemberFound(PutPropertyByName(*project, u"Name", Text(name)));
        const Object elements = RequireObjectProperty(*project, u"Elements");

        CMacroValue commandElement;
        // The element is called "CommandSet" in every component's project; the component's name
        // comes in only when the set is attached.
        CallDefaultMember(*elements, commandElement, Text(u"CommandSet"));
        const Object definition = StoredObject(*RequireObject(commandElement));
        Call(*commandSet_, u"Attach", Text(commandSetName), CMacroArgSpec().SetObject(definition.Get()));

        const Object startup = FindElement(*elements, startupName);
        // The start-up library is optional: without it the install ends here as a success.
        if (!startup) return;
        const Object library = StoredObject(*startup);
        Call(*system_, u"LoadLibrary", Text(startupName), CMacroArgSpec().SetObject(library.Get()));
        // The procedure to run bears the library's own name, so the call stands between load and
        // unload. If it raises, the unload below is skipped and Add's take-back does it.
        CallProcedure(startupName.c_str(), nullptr);
        Call(*system_, u"UnLoadLibrary", Text(startupName));
    }

    Object commandSet_;
    Object projects_;
    Object system_;
};

}  // namespace

const char16_t* AddOnComponentsKey() {
    return StoredHostEdition() == host_edition::kHome ? kHomeComponentsKey : kSchoolComponentsKey;
}

void VappAddComponent(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue list;
    ReadComponentList(list);
    // Left before the adder is built, so the host's objects are not required when nothing is
    // listed.
    if (list.GetType() != kelto::macro_type::kArray) return;
    ComponentAdder adder;
    int walked = 0;
    list.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& value) {
        // Counted before the test: entries 1 to 256 are handled, the 257th and later ones are
        // passed over. Entries without a path count too.
        if (++walked > kMostAddOnComponents) return;
        const std::u16string path = PathOf(value);
        if (!path.empty()) adder.Add(kelto::KeyText(key), path);
    });
}

}  // namespace klib

/*
 * Gives scripts a project: its properties, elements, saving, loaded libraries and objects, and the
 * running of its macros. Script-facing members other than closing and the user count first check
 * that the project is open. While the project lives, its elements exist only in the collection
 * object; they are put back into image_ just long enough to be encoded. Running a macro finds a
 * script element by name and hands its text to the script runner along with the loaded objects.
 */
#include "host/objects/project_object.h"

#include <algorithm>
#include <iostream>

#include "common/runtime/engine_error.h"
#include "common/runtime/macro_error_report.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/macro_name_rule.h"
#include "host/objects/host_value.h"
#include "host/objects/project_element_object.h"
#include "host/objects/project_errors.h"
#include "platform/util/file_io.h"
#include "platform/util/path_map.h"

namespace khost {
namespace {

// ScriptElement accepts elements of this type alone.
constexpr int32_t kScriptElementType = 2;

// The script that argument `index` holds: the text of a stored definition (an element's `Get`);
// nothing for an omitted argument, another value or an empty text.
std::optional<std::u16string> ScriptArgument(const kelto::CMacroArgs& args, uint32_t index) {
    if (args.GetCount() <= index) return std::nullopt;
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    // Anything unsuitable gives nothing instead of an error, so LoadLibrary then treats its first
    // argument as the name of a module.
    if (value.GetType() != kelto::macro_type::kObject || value.GetObject() == nullptr) return std::nullopt;
    const auto part = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    // The object comes from a script and can be of any class, hence the checked cast, unlike the
    // static casts on the project's own elements.
    const auto* stored = part ? dynamic_cast<CStoredDefinitionObject*>(part->GetOuterObject()) : nullptr;
    if (stored == nullptr || stored->Text().empty()) return std::nullopt;
    return stored->Text();
}

}  // namespace

void RaiseProjectError(uint32_t errorClass, int32_t number) {
    kelto::MacroErrorReport report;
    report.category = errorClass;
    report.number = number;
    // Builds an automation status from the number: 322 is 0x142, which gives 0x800A0142.
    report.status = static_cast<int32_t>(0x800A0000u | static_cast<uint32_t>(number));
    report.message = u"project error";
    kelto::RaiseDescribedMacroError(std::move(report));
}

// Tries the absolute mapping first and the general one only when that gives nothing. An empty
// result counts as no path, so callers have one case to test.
std::optional<std::string> LocalProjectFile(std::u16string_view fileName) {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    auto local = mapper.ToLocalAbsolute(fileName);
    if (!local) local = mapper.ToLocal(fileName);
    if (local && local->empty()) return std::nullopt;
    return local;
}

// elements_ is built out of image_.elements, so image_ has to be declared before it in the class.
CProjectObject::CProjectObject(ProjectImage image, std::u16string fileName, bool readOnly)
    : image_(std::move(image)),
      elements_(kelto::AdoptDispatch(new CProjectElementsObject(std::move(image_.elements)))),
      fileName_(std::move(fileName)),
      readOnly_(readOnly) {
    // Keeps the image's list empty outside Write; the collection is the one place where elements
    // are looked up or changed.
    image_.elements.clear();
}

// The guard for use after closing. Close and GetRefCount do without it, as do the host-side
// ElementScript and SetElementScript.
void CProjectObject::RequireOpen() const {
    if (closed_) RaiseProjectError(project_failure::kAccessClass, project_failure::kClosed);
}

// Takes the current elements from the collection, encodes them with the other fields and replaces
// the file. The path is resolved first, so a bad name raises before any of that work.
void CProjectObject::Write() {
    const auto local = LocalProjectFile(fileName_);
    if (!local) RaiseProjectError(project_failure::kFileClass, project_failure::kBadPath);
    image_.elements = static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Images();
    const std::vector<uint8_t> bytes = EncodeProject(image_);
    // Emptied before the file is touched, so a failed write raises with the image already back in
    // its usual state.
    image_.elements.clear();
    // A failed write leaves the old file whole.
    if (plat::ReplaceFileAtomically(*local, bytes, plat::NewFileAccess::Shared) != 0) {
        // Whatever the reason for the failed write, the script sees the read-only error.
        RaiseProjectError(project_failure::kAccessClass, project_failure::kReadOnly);
    }
}

void CProjectObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    SetResultText(result, image_.name);
}

void CProjectObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.name = ArgumentText(args, 0);
}

void CProjectObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.Copy(*image_.caption);
}

void CProjectObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.caption->Clear();
    // Stores the value behind a by-reference argument, not the reference, so later changes to the
    // script's variable do not reach the caption.
    image_.caption->Copy(kelto::Dereferenced(*args.GetItem(0)));
}

void CProjectObject::GetMajorVersion(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetLong(image_.majorVersion);
}
void CProjectObject::PutMajorVersion(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.majorVersion = args.GetItem(0)->ToLong();
}
void CProjectObject::GetMinorVersion(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetLong(image_.minorVersion);
}
void CProjectObject::PutMinorVersion(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.minorVersion = args.GetItem(0)->ToLong();
}
void CProjectObject::GetRevision(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetLong(image_.revision);
}
void CProjectObject::PutRevision(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.revision = args.GetItem(0)->ToLong();
}

void CProjectObject::GetReadOnly(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(readOnly_ ? -1 : 0);
}

void CProjectObject::GetFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    SetResultText(result, fileName_);
}

// Finds the element by name and returns its stored object itself, not a copy: text put through the
// result changes the project and goes into the next save.
void CProjectObject::GetArea(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    const CProjectElementObject* element =
        static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Find(ArgumentText(args, 0));
    if (element == nullptr) RaiseProjectError(project_failure::kElementClass, project_failure::kMissingElement);
    result.SetObject(&element->Stored().DispatchPart(), kelto::macro_ref::kAddRef);
}

// Empties the element's definition but keeps the element, with its name, placement and tag. A name
// that does not exist is ignored, whereas GetArea raises for it.
void CProjectObject::DeleteArea(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    const CProjectElementObject* element =
        static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Find(ArgumentText(args, 0));
    if (element != nullptr) element->Stored().SetText({});
}

void CProjectObject::GetElements(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetObject(elements_.Get(), kelto::macro_ref::kAddRef);
}

void CProjectObject::Save(kelto::CMacroArgs&, kelto::CMacroValue&) {
    RequireOpen();
    // A project that has no file name yet is refused like a read-only one; SaveAs is the way to
    // give it a name.
    if (readOnly_ || fileName_.empty()) RaiseProjectError(project_failure::kAccessClass, project_failure::kReadOnly);
    Write();
}

void CProjectObject::SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    // Set before Write because Write takes its path from fileName_. The new name and the cleared
    // read-only flag also apply to later Save calls.
    fileName_ = ArgumentText(args, 0);
    readOnly_ = false;
    Write();
}

void CProjectObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) { MarkClosed(); }

void CProjectObject::LoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    // A stored definition with text as the second argument makes this a script library, which
    // either loads or raises. Without one the name is looked up as a module, and an unknown name
    // gives false.
    if (std::optional<std::u16string> script = ScriptArgument(args, 1)) {
        libraries_.LoadScript(ArgumentText(args, 0), std::move(*script));
        result.SetBool(-1);
        return;
    }
    result.SetBool(libraries_.Load(ArgumentText(args, 0)) ? -1 : 0);
}

void CProjectObject::UnLoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    const std::u16string name = ArgumentText(args, 0);
    // Loaded objects are searched before libraries. If one name is both an object and a library,
    // the first call removes the object and a second call unloads the library.
    const auto loaded = std::find_if(loadedObjects_.begin(), loadedObjects_.end(),
                                     [&](const NamedObject& object) { return SameMacroName(object.first, name); });
    if (loaded != loadedObjects_.end()) {
        loadedObjects_.erase(loaded);
        result.SetBool(-1);
        return;
    }
    result.SetBool(libraries_.Unload(name) ? -1 : 0);
}

void CProjectObject::IsLibraryLoaded(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(libraries_.IsLoaded(ArgumentText(args, 0)) ? -1 : 0);
}

void CProjectObject::LoadObject(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    std::u16string name = ArgumentText(args, 0);
    plat::ComPtr<kelto::CDispatchPart> object = ObjectArgument(args, 1);
    // A name already present gets the new object in its old place, so the list holds one entry per
    // name and UnLoadLibrary can stop at the first match.
    for (NamedObject& loaded : loadedObjects_) {
        if (SameMacroName(loaded.first, name)) {
            loaded.second = std::move(object);
            return;
        }
    }
    loadedObjects_.emplace_back(std::move(name), std::move(object));
}

void CProjectObject::GetDefinedObjectList(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.Copy(*definedObjects_);
}

void CProjectObject::PutDefinedObjectList(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    definedObjects_->Clear();
    // As with the caption, the value itself is kept and not a reference to the script's variable.
    definedObjects_->Copy(kelto::Dereferenced(*args.GetItem(0)));
    modified_ = true;
}

void CProjectObject::GetModified(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(modified_ ? -1 : 0);
}

void CProjectObject::PutModified(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    modified_ = args.GetItem(0)->ToBool();
}

void CProjectObject::GetStartMacro(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    SetResultText(result, startMacro_);
}

void CProjectObject::PutStartMacro(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    startMacro_ = ArgumentText(args, 0);
    modified_ = true;
}

// Runs the element named by the start macro, under the project's name. The result is what the
// script run reports; a missing start element raises an error instead of giving false.
void CProjectObject::Execute(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(RunElement(startMacro_, image_.name) ? -1 : 0);
}

void CProjectObject::GetMacroFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    CProjectElementObject* element = ScriptElement(ArgumentText(args, 0));
    // Hands out the element itself, with its placement and tag, while GetArea gives just the
    // stored text object.
    result.SetObject(&element->DispatchPart(), kelto::macro_ref::kAddRef);
}

// Looks a macro up by name; an element of another type is reported exactly like a missing one.
// Callers use the result without testing it for null, so Raise must not return here.
CProjectElementObject* CProjectObject::ScriptElement(std::u16string_view name) const {
    CProjectElementObject* element = static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Find(name);
    if (element == nullptr || element->Type() != kScriptElementType) {
        TheMacroEngineState().Raise(kelto::kSearchErrorName, engine_code::kNotFound,
                                    u"no macro " + std::u16string(name) + u" in the project " + image_.name);
    }
    return element;
}

// Works for elements of any type. A missing element and an element without text both give an empty
// string, so callers cannot tell them apart from the result.
std::u16string CProjectObject::ElementScript(std::u16string_view name) const {
    const CProjectElementObject* element =
        static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Find(name);
    return element != nullptr ? element->Stored().Text() : std::u16string();
}

void CProjectObject::SetElementScript(std::u16string_view name, int32_t type, std::u16string text) {
    auto& elements = *static_cast<CProjectElementsObject*>(elements_->GetOuterObject());
    CProjectElementObject* element = elements.Find(name);
    // Append leaves the uniqueness of names to its caller, and the Find just above provides it. An
    // existing element keeps its placement and tag but takes the new type and text.
    if (element == nullptr) element = &elements.Append(std::u16string(name));
    element->SetType(type);
    element->Stored().SetText(std::move(text));
}

bool CProjectObject::RunElement(std::u16string_view name, std::u16string_view shown) {
    RequireOpen();
    // A copy, because the running script may replace the text of its own element, and a reference
    // would then change under the runner.
    const std::u16string script = ScriptElement(name)->Stored().Text();
    // The loaded objects as they stand at the start: the script may load or unload others.
    const std::vector<NamedObject> globals = loadedObjects_;
    // Pairs Hold with Release through a destructor, so the project is released even when the
    // script ends in an exception. Copying is disabled because a copy would release a second time.
    struct Held {
        explicit Held(CProjectObject& project) : project(project) { project.Hold(); }
        ~Held() { project.Release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        CProjectObject& project;
    } held(*this);
    // Everything the script prints goes to standard output. The globals vector holds its own
    // references, so an object that the script unloads stays alive until the run ends.
    return RunMacroScript(shown, script, globals, std::cout);
}

// Answers for a closed project as well, since it does not check that the project is open.
void CProjectObject::GetRefCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(users_); }

}  // namespace khost

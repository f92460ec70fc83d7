/*
 * Implements one macro as a thin layer over a project that holds its script in the element "Main".
 * The name, comments and kind are kept here, while the script is read from and written to the
 * project, so there is no second copy to keep in step. Changes first ask the owning collection
 * whether it is writable and afterwards mark it changed; once detached, the macro skips both.
 */
#include "host/objects/macro_object.h"

#include <utility>
#include <vector>

#include "common/runtime/engine_error.h"
#include "host/objects/host_value.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/macros_object.h"
#include "host/objects/project_object.h"
#include "host/script/macro_run.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

constexpr char16_t kMainElement[] = u"Main";
constexpr int32_t kScriptElementType = 2;

plat::ComPtr<kelto::CDispatchPart> NewMacroProject(const MacroImage& image) {
    ProjectImage project;
    project.name = image.name;
    ProjectElementImage main;
    main.name = kMainElement;
    main.type = kScriptElementType;
    main.definition = image.script;
    project.elements.push_back(std::move(main));
    return kelto::AdoptDispatch(new CProjectObject(std::move(project), {}, false));
}

}  // namespace

// Members are set in the order of their declaration, so `image.comments` has been moved away by
// the time NewMacroProject reads the image. That works because it uses only the name and the
// script; the name is copied for the same reason.
CMacroObject::CMacroObject(CMacrosObject& owner, MacroImage image)
    : owner_(&owner),
      name_(image.name),
      comments_(std::move(image.comments)),
      kind_(image.kind),
      project_(NewMacroProject(image)) {}

// The cast holds because NewMacroProject is the only source of `project_`, which is not assigned
// again.
CProjectObject& CMacroObject::Project() const { return *static_cast<CProjectObject*>(project_->GetOuterObject()); }

MacroImage CMacroObject::Image() const { return MacroImage{name_, Project().ElementScript(kMainElement), comments_, kind_}; }

void CMacroObject::Changed() {
    if (owner_ != nullptr) owner_->MarkChanged();
}

void CMacroObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }

void CMacroObject::GetScript(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, Project().ElementScript(kMainElement));
}

void CMacroObject::PutScript(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (owner_ != nullptr) owner_->RequireWritable();
    std::u16string text = ArgumentText(args, 0);
    std::string error;
    // Parsing comes before the project is touched, so a syntax error leaves the old script in
    // place and the collection unmarked.
    if (!ParseScriptText(text, error)) {
        TheMacroEngineState().Raise(kelto::kSyntaxErrorName, engine_code::kScriptSyntax,
                                    u"macro " + name_ + u": " + plat::Utf8ToUtf16(error));
    }
    Project().SetElementScript(kMainElement, kScriptElementType, std::move(text));
    Changed();
}

void CMacroObject::GetComments(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, comments_); }

void CMacroObject::PutComments(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (owner_ != nullptr) owner_->RequireWritable();
    comments_ = ArgumentText(args, 0);
    Changed();
}

void CMacroObject::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kind_); }

void CMacroObject::GetProject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(project_.Get(), kelto::macro_ref::kAddRef);
}

void CMacroObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CDispatchPart* parent = owner_ != nullptr ? owner_->Parent() : nullptr;
    if (parent != nullptr) {
        result.SetObject(parent, kelto::macro_ref::kAddRef);
    } else {
        result.SetNothing(kelto::macro_type::kObject);
    }
}

void CMacroObject::Run(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The project stays while it runs, whatever the script does with the macro.
    const plat::ComPtr<kelto::CDispatchPart> keep = project_;
    // The macro's name is passed along with the element's, since the element is called "Main" in
    // each macro. Success is answered as -1, the automation value for true.
    result.SetBool(Project().RunElement(kMainElement, name_) ? -1 : 0);
}

}  // namespace khost

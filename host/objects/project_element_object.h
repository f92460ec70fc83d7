#pragma once
// The elements of a definition-file project: each a named element with its placement and a
// stored object (what Get gives) holding the element's definition text, which a toolbar reads
// and Output copies into another element's stored object.

#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/menu_definition.h"
#include "host/objects/project_file.h"

namespace khost {

// The stored object of an element: its definition as text.
class CStoredDefinitionObject : public kelto::CAutomationObject<CStoredDefinitionObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CStoredDefinitionObject(std::u16string text = {}) : text_(std::move(text)) {}
    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string text);
    // The text read as a menubar definition: read at the first call after each change of the
    // text, kept until the next.
    const MenuDefinition& Menus() const;

    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string text_;
    mutable std::unique_ptr<MenuDefinition> menus_;
};

class CProjectElementObject : public kelto::CAutomationObject<CProjectElementObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CProjectElementObject(ProjectElementImage image);
    // The element as the project file keeps it.
    ProjectElementImage Image() const;
    const std::u16string& Name() const { return image_.name; }
    int32_t Type() const { return image_.type; }
    void SetType(int32_t type) { image_.type = type; }
    // The element's stored object (what Get gives).
    CStoredDefinitionObject& Stored() const { return *static_cast<CStoredDefinitionObject*>(stored_->GetOuterObject()); }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The element's stored text as a script (the settings text of a settings element); a put
    // replaces it.
    void GetScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSubType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSubType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLocationType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLocationType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLocation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLocation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Get(): the element's stored object.
    void Get(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Output(target): the stored definition written into the target's Text.
    void Output(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    ProjectElementImage image_;
    plat::ComPtr<kelto::CDispatchPart> stored_;
};

// A project's elements, found by 1-based position or by name.
class CProjectElementsObject : public kelto::CAutomationObject<CProjectElementsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CProjectElementsObject(std::vector<ProjectElementImage> images);
    std::vector<ProjectElementImage> Images() const;

    // A missing element raises the project's missing-element error.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name): a new empty element at the end; a name already there raises the same error.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The element of that name; null when there is none.
    CProjectElementObject* Find(std::u16string_view name) const;
    // A new empty element of that name at the end (the caller makes sure the name is free).
    CProjectElementObject& Append(std::u16string name);

private:

    std::vector<plat::ComPtr<kelto::CDispatchPart>> elements_;
};

}  // namespace khost

/*
 * Keeps a project's elements in memory and lets scripts read, change, add and remove them. Each
 * element is split in two: its name, placement and tag stay in image_, while the definition text
 * moves into a separate stored object that scripts can hold and edit by themselves. Loading goes
 * from images to objects in the constructors, and saving goes back through Images(), which joins
 * the two halves again. The collection owns its elements through counted pointers, so an element
 * that a script still holds outlives its removal.
 */
#include "host/objects/project_element_object.h"

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"
#include "host/objects/project_errors.h"
#include "library/frame/late_bound_call.h"

namespace khost {

void CStoredDefinitionObject::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, text_); }

void CStoredDefinitionObject::PutText(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetText(ArgumentText(args, 0)); }

// Drops the parsed menus together with the old text, so a reference obtained from Menus() must not
// be kept across a change of the text.
void CStoredDefinitionObject::SetText(std::u16string text) {
    menus_.reset();
    text_ = std::move(text);
}

// Parses on demand, and the cache is mutable so that a const reader can fill it. If parsing
// throws, menus_ stays null and the next call tries again.
const MenuDefinition& CStoredDefinitionObject::Menus() const {
    if (!menus_) menus_ = std::make_unique<MenuDefinition>(text_);
    return *menus_;
}

// stored_ takes the definition out of image_, which relies on image_ being declared first. From
// here on image_.definition no longer holds the text; read it through Stored().
CProjectElementObject::CProjectElementObject(ProjectElementImage image)
    : image_(std::move(image)),
      stored_(kelto::AdoptDispatch(new CStoredDefinitionObject(std::move(image_.definition)))) {}

// Copies field by field because the tag sits behind a unique_ptr, which makes the struct
// uncopyable. A field added to ProjectElementImage must be added here too, or it is lost when the
// project is written.
ProjectElementImage CProjectElementObject::Image() const {
    ProjectElementImage image;
    image.name = image_.name;
    image.type = image_.type;
    image.subType = image_.subType;
    image.locationType = image_.locationType;
    image.location = image_.location;
    image.tag->Copy(*image_.tag);
    image.definition = static_cast<CStoredDefinitionObject*>(stored_->GetOuterObject())->Text();
    return image;
}

void CProjectElementObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, image_.name); }
void CProjectElementObject::GetScript(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, Stored().Text());
}
void CProjectElementObject::PutScript(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Stored().SetText(ArgumentText(args, 0));
}
void CProjectElementObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(image_.type); }
void CProjectElementObject::PutType(kelto::CMacroArgs& args, kelto::CMacroValue&) { image_.type = args.GetItem(0)->ToLong(); }
void CProjectElementObject::GetSubType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(image_.subType); }
void CProjectElementObject::PutSubType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    image_.subType = args.GetItem(0)->ToLong();
}
void CProjectElementObject::GetLocationType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(image_.locationType);
}
void CProjectElementObject::PutLocationType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    image_.locationType = args.GetItem(0)->ToLong();
}
void CProjectElementObject::GetLocation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, image_.location);
}
void CProjectElementObject::PutLocation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    image_.location = ArgumentText(args, 0);
}
void CProjectElementObject::GetTag(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(*image_.tag); }
void CProjectElementObject::PutTag(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    image_.tag->Clear();
    // Stores the value behind a by-reference argument, so the tag does not stay tied to the
    // script's variable.
    image_.tag->Copy(kelto::Dereferenced(*args.GetItem(0)));
}

void CProjectElementObject::Get(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(stored_.Get(), kelto::macro_ref::kAddRef);
}

void CProjectElementObject::Output(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto part = ObjectArgument(args, 0);
    const std::u16string& text = static_cast<CStoredDefinitionObject*>(stored_->GetOuterObject())->Text();
    // The text goes in by property name, so the target may be any object that accepts a Text put,
    // not just a stored definition. No object and a refused put both end in the type-mismatch
    // error.
    if (!part || !klib::PutPropertyByName(*part, u"Text", kelto::CMacroArgSpec().SetWide(text.c_str()))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
}

CProjectElementsObject::CProjectElementsObject(std::vector<ProjectElementImage> images) {
    for (ProjectElementImage& image : images) {
        elements_.push_back(kelto::AdoptDispatch(new CProjectElementObject(std::move(image))));
    }
}

std::vector<ProjectElementImage> CProjectElementsObject::Images() const {
    std::vector<ProjectElementImage> images;
    for (const auto& element : elements_) {
        images.push_back(static_cast<CProjectElementObject*>(element->GetOuterObject())->Image());
    }
    return images;
}

// Compares names exactly, case included. The pointer returned is borrowed from elements_ and adds
// no reference.
CProjectElementObject* CProjectElementsObject::Find(std::u16string_view name) const {
    for (const auto& element : elements_) {
        auto* object = static_cast<CProjectElementObject*>(element->GetOuterObject());
        if (object->Name() == name) return object;
    }
    return nullptr;
}

// The type of the key decides the lookup: a string is always a name, so "2" looks for an element
// named 2, while the number 2 gives the second element.
void CProjectElementsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue key;
    args.GetItemResolved(&key, 0, kelto::macro_tag::kResolveAll);
    CProjectElementObject* found = nullptr;
    if (key.GetType() == kelto::macro_type::kString) {
        found = Find(ArgumentText(args, 0));
    } else {
        const int32_t position = key.ToLong();
        // Positions start at 1: with three elements, 1 to 3 map to indexes 0 to 2, and 0 or 4
        // leaves found null and raises the error below.
        if (position >= 1 && position <= static_cast<int32_t>(elements_.size())) {
            found = static_cast<CProjectElementObject*>(elements_[position - 1]->GetOuterObject());
        }
    }
    if (!found) RaiseProjectError(project_failure::kElementClass, project_failure::kMissingElement);
    result.SetObject(&found->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CProjectElementsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(elements_.size()));
}

void CProjectElementsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    // An empty name is refused like a duplicate. Because of this check Find by name has just one
    // candidate among the elements added here.
    if (name.empty() || Find(name)) RaiseProjectError(project_failure::kElementClass, project_failure::kMissingElement);
    result.SetObject(&Append(name).DispatchPart(), kelto::macro_ref::kAddRef);
}

CProjectElementObject& CProjectElementsObject::Append(std::u16string name) {
    ProjectElementImage image;
    image.name = std::move(name);
    elements_.push_back(kelto::AdoptDispatch(new CProjectElementObject(std::move(image))));
    // The reference stays good when the vector grows later, since the vector moves pointers and
    // not the elements themselves.
    return *static_cast<CProjectElementObject*>(elements_.back()->GetOuterObject());
}

void CProjectElementsObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string name = ArgumentText(args, 0);
    for (auto it = elements_.begin(); it != elements_.end(); ++it) {
        if (static_cast<CProjectElementObject*>((*it)->GetOuterObject())->Name() == name) {
            // Erasing invalidates the iterator, hence the return straight after. Later elements
            // move up one position: when the second of three goes, the third answers to 2.
            elements_.erase(it);
            return;
        }
    }
    RaiseProjectError(project_failure::kElementClass, project_failure::kMissingElement);
}

}  // namespace khost

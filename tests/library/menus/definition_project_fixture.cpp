/*
 * Answers the library's calls on the host's Projects, on a project or element and on an element
 * list, from plain fields that a test sets, and counts or records what was asked. Open works
 * through the failures a test has chosen and then hands out the one project; its element list
 * holds further project fixtures, so one class plays both file and element. Objects go out with an
 * added reference, so their creator still has to release its own. Arguments are read by position
 * without a check of their count, so a caller must pass those a method reads.
 */
#include "tests/library/menus/definition_project_fixture.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

// Throws and does not return, so code after a call runs only when no error was chosen. The class
// travels as the category and the number beside it: the pair that MapProjectErrorCode turns into a
// code.
[[noreturn]] void RaiseProjectError(uint32_t errorClass, int32_t number) {
    kelto::MacroErrorReport report;
    report.category = errorClass;
    report.message = u"project error";
    report.status = static_cast<int32_t>(0x80020009);
    report.number = number;
    kelto::RaiseDescribedMacroError(report);
}

}  // namespace

void CDefinitionProjectFixture::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CDefinitionProjectFixture::GetCaption(CMacroArgs&, CMacroValue& result) { result.Copy(caption); }
// Counts each write, even one that leaves the caption unchanged, so a test can tell a needless
// write from none.
void CDefinitionProjectFixture::PutCaption(CMacroArgs& args, CMacroValue&) {
    ++captionWrites;
    caption.Clear();
    caption.Copy(*args.GetItem(0));
}
void CDefinitionProjectFixture::GetMajorVersion(CMacroArgs&, CMacroValue& result) { result.SetLong(major); }
void CDefinitionProjectFixture::GetMinorVersion(CMacroArgs&, CMacroValue& result) { result.SetLong(minor); }
void CDefinitionProjectFixture::GetRevision(CMacroArgs&, CMacroValue& result) { result.SetLong(revision); }
void CDefinitionProjectFixture::Close(CMacroArgs&, CMacroValue&) { ++closes; }
void CDefinitionProjectFixture::Delete(CMacroArgs&, CMacroValue&) { ++deletes; }
void CDefinitionProjectFixture::GetPath(CMacroArgs&, CMacroValue& result) { SetTextValue(result, path); }
void CDefinitionProjectFixture::GetReadOnly(CMacroArgs&, CMacroValue& result) { result.SetBool(readOnly); }
void CDefinitionProjectFixture::GetFileName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, fileName); }
void CDefinitionProjectFixture::GetElements(CMacroArgs&, CMacroValue& result) {
    result.SetObject(elements, kelto::macro_ref::kAddRef);
}
// The project is its own work place, so calls made on the work place, such as Dispel, show up in
// this object's counters.
void CDefinitionProjectFixture::GetWorkPlace(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CDefinitionProjectFixture::Dispel(CMacroArgs&, CMacroValue&) { ++dispels; }
void CDefinitionProjectFixture::Save(CMacroArgs&, CMacroValue&) {
    // Raised before the counter, so saves counts only the successful ones. A test sees this pair
    // as kProjectState.
    if (saveFails) RaiseProjectError(121, 330);
    ++saves;
}
void CDefinitionProjectFixture::PutRevision(CMacroArgs& args, CMacroValue&) {
    revision = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
// The text carries the element's name, "image of Tbstd" for Tbstd, so a test can see which element
// was read and not just that one was.
void CDefinitionProjectFixture::GetImage(CMacroArgs&, CMacroValue& result) {
    ++imageGets;
    SetTextValue(result, u"image of " + name);
}
void CDefinitionProjectFixture::PutMajorVersion(CMacroArgs& args, CMacroValue&) {
    major = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CDefinitionProjectFixture::PutMinorVersion(CMacroArgs& args, CMacroValue&) {
    minor = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CDefinitionProjectFixture::PutElementType(CMacroArgs& args, CMacroValue&) {
    elementType = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CDefinitionProjectFixture::PutSubType(CMacroArgs& args, CMacroValue&) {
    subType = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CDefinitionProjectFixture::PutLocationType(CMacroArgs& args, CMacroValue&) {
    locationType = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CDefinitionProjectFixture::PutLocation(CMacroArgs& args, CMacroValue&) {
    location = kelto::runtime::ConvertToText(*args.GetItem(0));
}
void CDefinitionProjectFixture::GetArea(CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, u"area of " + kelto::runtime::ConvertToText(*args.GetItem(0)));
}
// Only records the name; GetArea still answers for an area deleted this way.
void CDefinitionProjectFixture::DeleteArea(CMacroArgs& args, CMacroValue&) {
    areasDeleted.push_back(kelto::runtime::ConvertToText(*args.GetItem(0)));
}
void CDefinitionProjectFixture::Output(CMacroArgs& args, CMacroValue&) {
    // The argument may arrive as a reference to a variable, so it is resolved before the
    // conversion to text.
    outputs.push_back(kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0))));
}

void CDefinitionProjectsFixture::Open(CMacroArgs& args, CMacroValue& result) {
    // The count, name and mode are noted before any error is raised, so refused attempts show up
    // in the tests too.
    ++opens;
    openedNames.push_back(kelto::runtime::ConvertToText(*args.GetItem(0)));
    modes.push_back(kelto::runtime::ConvertToLong(*args.GetItem(1)));
    // Counts down once per call: with 3, the first three calls raise the busy error and the fourth
    // goes on to the checks below.
    if (busyAnswers > 0) {
        --busyAnswers;
        RaiseProjectError(122, 0);
    }
    // Zero means no failure. Unlike the busy answers this is not used up, so each later call fails
    // as well.
    if (failureClass != 0) RaiseProjectError(failureClass, failureNumber);
    // Only mode 0 is refused on a protected file, so a second attempt with mode 1 gets through.
    if (writeProtected && modes.back() == 0) RaiseProjectError(121, 351);
    // Each mode other than 0 counts as read-only. The state is set on the one shared project, so
    // those already holding it see the change; project must be set before a call gets this far.
    project->readOnly = modes.back() != 0;
    result.SetObject(&project->DispatchPart(), kelto::macro_ref::kAddRef);
}

// Without a system project the result is set from a null object and no error is raised.
void CDefinitionProjectsFixture::GetSystemCurrent(CMacroArgs&, CMacroValue& result) {
    result.SetObject(system != nullptr ? &system->DispatchPart() : nullptr, kelto::macro_ref::kAddRef);
}

void CDefinitionProjectsFixture::AddProject(CMacroArgs& args, CMacroValue& result) {
    addedNames.push_back(kelto::runtime::ConvertToText(*args.GetItem(0)));
    result.SetObject(added, kelto::macro_ref::kAddRef);
}

void CDefinitionProjectsFixture::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(project ? 1 : 0); }

// Agrees with GetCount: 1 is the only valid index, and only while a project is set. Without one,
// the argument is not even converted.
void CDefinitionProjectsFixture::Item(CMacroArgs& args, CMacroValue& result) {
    if (!project || kelto::runtime::ConvertToLong(*args.GetItem(0)) != 1) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    }
    result.SetObject(&project->DispatchPart(), kelto::macro_ref::kAddRef);
}

// Only records the name; GetCount and Item still report the project.
void CDefinitionProjectsFixture::Remove(CMacroArgs& args, CMacroValue&) {
    removedNames.push_back(kelto::runtime::ConvertToText(*args.GetItem(0)));
}

// Gives back the reference that Add kept for each element, so pointers returned by Add must not be
// used after this unless the user holds a reference of its own.
CDefinitionElementsFixture::~CDefinitionElementsFixture() {
    for (CDefinitionProjectFixture* element : elements) element->ExternalRelease();
}

// The returned pointer is borrowed, as the list keeps the reference made by new. Names are not
// checked for duplicates, which the test of two equal names needs.
CDefinitionProjectFixture* CDefinitionElementsFixture::Add(std::u16string elementName) {
    auto* element = new CDefinitionProjectFixture;
    element->name = std::move(elementName);
    elements.push_back(element);
    return element;
}

void CDefinitionElementsFixture::GetCount(CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(elements.size()));
}

void CDefinitionElementsFixture::Item(CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& which = *args.GetItem(0);
    // A string is looked up as a name and gives the first match, so the last of two equal names
    // can be reached only by index.
    if (which.GetType() == kelto::macro_type::kString) {
        const std::u16string name = kelto::runtime::ConvertToText(which);
        for (CDefinitionProjectFixture* element : elements) {
            if (element->name == name) {
                result.SetObject(&element->DispatchPart(), kelto::macro_ref::kAddRef);
                return;
            }
        }
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    }
    const int32_t index = kelto::runtime::ConvertToLong(which);
    // Indexes start at 1: with three elements, 3 gives elements[2], while 0 and 4 raise the
    // missing element error.
    if (index < 1 || index > static_cast<int32_t>(elements.size())) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    }
    result.SetObject(&elements[index - 1]->DispatchPart(), kelto::macro_ref::kAddRef);
}

// Only records the name and leaves the list as it is, so a removed element can still be found.
void CDefinitionElementsFixture::Remove(CMacroArgs& args, CMacroValue&) {
    removed.push_back(kelto::runtime::ConvertToText(*args.GetItem(0)));
}
// The new element gets one reference for the list, made in Add, and one for the result, so the
// caller can drop its own without harming the list.
void CDefinitionElementsFixture::AddElement(CMacroArgs& args, CMacroValue& result) {
    result.SetObject(&Add(kelto::runtime::ConvertToText(*args.GetItem(0)))->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace klib::test

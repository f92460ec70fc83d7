#pragma once
// Host stand-ins for the definition-file tests: a project (also serving as an element and as the
// application), the
// "Projects" object and an element collection. Each records the calls it received.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CDefinitionProjectFixture : public kelto::CAutomationObject<CDefinitionProjectFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void GetMajorVersion(CMacroArgs& args, CMacroValue& result);
    void GetMinorVersion(CMacroArgs& args, CMacroValue& result);
    void GetRevision(CMacroArgs& args, CMacroValue& result);
    void Close(CMacroArgs& args, CMacroValue& result);
    void Delete(CMacroArgs& args, CMacroValue& result);
    void GetPath(CMacroArgs& args, CMacroValue& result);
    void GetReadOnly(CMacroArgs& args, CMacroValue& result);
    void GetFileName(CMacroArgs& args, CMacroValue& result);
    void GetElements(CMacroArgs& args, CMacroValue& result);
    void Save(CMacroArgs& args, CMacroValue& result);
    void PutRevision(CMacroArgs& args, CMacroValue& result);
    // The element's image: the text "image of " and its name.
    void GetImage(CMacroArgs& args, CMacroValue& result);
    void PutMajorVersion(CMacroArgs& args, CMacroValue& result);
    void PutMinorVersion(CMacroArgs& args, CMacroValue& result);
    // As an element: its placement stamps, and Output(image) writing it into another element's
    // image (recorded in that text).
    void PutElementType(CMacroArgs& args, CMacroValue& result);
    void PutSubType(CMacroArgs& args, CMacroValue& result);
    void PutLocationType(CMacroArgs& args, CMacroValue& result);
    void PutLocation(CMacroArgs& args, CMacroValue& result);
    void Output(CMacroArgs& args, CMacroValue& result);
    // The area of an element: the text "area of " and its name; deleted areas are recorded.
    void GetArea(CMacroArgs& args, CMacroValue& result);
    void DeleteArea(CMacroArgs& args, CMacroValue& result);
    // As the application: itself as its work place, which counts the panels taken away.
    void GetWorkPlace(CMacroArgs& args, CMacroValue& result);
    void Dispel(CMacroArgs& args, CMacroValue& result);

    std::u16string name = u"MENU";
    std::u16string path;
    CMacroValue caption;
    int32_t major = 8;
    int32_t minor = 2;
    int32_t revision = 2;
    bool readOnly = true;
    std::u16string fileName = u"C:\\MENU.DEF";
    kelto::CDispatchPart* elements = nullptr;  // the test keeps it alive
    bool saveFails = false;                    // Save raises the access error 121/330
    int captionWrites = 0;
    int saves = 0;
    int closes = 0;
    int deletes = 0;
    int dispels = 0;
    int imageGets = 0;
    int32_t elementType = 0;
    int32_t subType = 0;
    int32_t locationType = 0;
    std::u16string location;
    std::vector<std::u16string> outputs;  // the images written by Output
    std::vector<std::u16string> areasDeleted;
};

class CDefinitionProjectsFixture : public kelto::CAutomationObject<CDefinitionProjectsFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Gives the project the read-only state of the mode (mode 0 writable).
    void Open(CMacroArgs& args, CMacroValue& result);
    void GetSystemCurrent(CMacroArgs& args, CMacroValue& result);
    // Add(name): hands out `added` and records the name.
    void AddProject(CMacroArgs& args, CMacroValue& result);
    // The open projects: `project` alone; Remove(name) records the name.
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void Remove(CMacroArgs& args, CMacroValue& result);

    CDefinitionProjectFixture* project = nullptr;  // handed out by Open; the test owns it
    int busyAnswers = 0;                           // Open raises the busy error this many times
    uint32_t failureClass = 0;                     // then, when nonzero, this error instead
    int32_t failureNumber = 0;
    bool writeProtected = false;  // a writable opening raises the access error 121/351
    CDefinitionProjectFixture* system = nullptr;  // the test owns it
    kelto::CDispatchPart* added = nullptr;        // the test owns it
    std::vector<std::u16string> addedNames;
    std::vector<std::u16string> removedNames;
    std::vector<std::u16string> openedNames;
    int opens = 0;
    std::vector<int32_t> modes;
};

class CDefinitionElementsFixture : public kelto::CAutomationObject<CDefinitionElementsFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
    ~CDefinitionElementsFixture() override;

    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void Remove(CMacroArgs& args, CMacroValue& result);
    void AddElement(CMacroArgs& args, CMacroValue& result);

    // Adds an element of that name; the collection keeps the reference.
    CDefinitionProjectFixture* Add(std::u16string elementName);

    std::vector<CDefinitionProjectFixture*> elements;
    std::vector<std::u16string> removed;
};

}  // namespace klib::test

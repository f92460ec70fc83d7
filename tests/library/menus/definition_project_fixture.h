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

    std::u16string name = u"MENU";
    std::u16string path;
    CMacroValue caption;
    int32_t major = 8;
    int32_t minor = 2;
    int32_t revision = 2;
    int captionWrites = 0;
    int closes = 0;
    int deletes = 0;
};

class CDefinitionProjectsFixture : public kelto::CAutomationObject<CDefinitionProjectsFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Open(CMacroArgs& args, CMacroValue& result);

    CDefinitionProjectFixture* project = nullptr;  // handed out by Open; the test owns it
    int busyAnswers = 0;                           // Open raises the busy error this many times
    uint32_t failureClass = 0;                     // then, when nonzero, this error instead
    int32_t failureNumber = 0;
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

    // Adds an element of that name; the collection keeps the reference.
    CDefinitionProjectFixture* Add(std::u16string elementName);

    std::vector<CDefinitionProjectFixture*> elements;
    std::vector<std::u16string> removed;
};

}  // namespace klib::test

// The host's stand-ins for an add-on component: command sets attached to the application's
// command set by name, and a project's macro library loaded from a stored script, which is a
// procedure of the library's name while it is loaded.
#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "host/objects/command_set_object.h"
#include "host/objects/project_element_object.h"
#include "host/objects/projects_object.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Object = plat::ComPtr<kelto::CDispatchPart>;

Object Definition(std::u16string text) { return kelto::AdoptDispatch(new CStoredDefinitionObject(std::move(text))); }

// The error code of the call; kNone when it raises none.
template <class Call>
kelto::MacroErrorCode ErrorOf(Call call) {
    try {
        call();
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return error.GetError().code;
    }
    return kelto::MacroErrorCode::kNone;
}

class AttachedCommandsTest : public ::testing::Test {
protected:
    void Attach(const char16_t* name, const Object& definition) {
        ASSERT_TRUE(klib::CallMethodByName(*commands_, u"Attach", nullptr, CMacroArgSpec().SetWide(name),
                                           CMacroArgSpec().SetObject(definition.Get())));
    }
    void Detach(const char16_t* name) {
        ASSERT_TRUE(klib::CallMethodByName(*commands_, u"Detach", nullptr, CMacroArgSpec().SetWide(name)));
    }
    bool IsAttached(const char16_t* name) {
        CMacroValue attached;
        EXPECT_TRUE(klib::CallMethodByName(*commands_, u"IsAttached", &attached, CMacroArgSpec().SetWide(name)));
        return attached.ToBool() != 0;
    }
    // The error of running the command; kNone when it ran.
    kelto::MacroErrorCode Run(const char16_t* command) {
        return ErrorOf([&] {
            static_cast<void>(klib::CallMethodByName(*commands_, u"Run", nullptr, CMacroArgSpec().SetWide(command)));
        });
    }

    Object commands_ = kelto::AdoptDispatch(new CCommandSetObject);
};

TEST_F(AttachedCommandsTest, AttachedCommandsRunByNameUntilTheirSetIsDetached) {
    // Lines end in LF or CR LF; a line without "=" names no command.
    Attach(u"OneCommandSet", Definition(u"noise\r\nFirst=call NOSUCHPROCEDURE\r\nSecond=\n"));
    Attach(u"TwoCommandSet", Definition(u"First=ignored, the first set's comes first\nThird="));
    EXPECT_TRUE(IsAttached(u"onecommandset"));
    for (const char16_t* command : {u"First", u"Second", u"Third"}) {
        EXPECT_EQ(Run(command), kelto::MacroErrorCode::kNone);
    }
    EXPECT_EQ(Run(u"noise"), kelto::MacroErrorCode::kInvalidCall);

    // A second attach of a name replaces the set; a name not attached detaches nothing.
    Attach(u"OneCommandSet", Definition(u"Fourth="));
    Detach(u"NeverCommandSet");
    EXPECT_EQ(Run(u"Fourth"), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(Run(u"Second"), kelto::MacroErrorCode::kInvalidCall);
    Detach(u"OneCommandSet");
    EXPECT_FALSE(IsAttached(u"OneCommandSet"));
    EXPECT_EQ(Run(u"Fourth"), kelto::MacroErrorCode::kInvalidCall);
    EXPECT_EQ(Run(u"Third"), kelto::MacroErrorCode::kNone);

    // Only a stored definition attaches.
    EXPECT_EQ(ErrorOf([&] { Attach(u"BadCommandSet", commands_); }), kelto::MacroErrorCode::kTypeMismatch);
    EXPECT_FALSE(IsAttached(u"BadCommandSet"));
}

TEST_F(AttachedCommandsTest, AttachedSetsAreBounded) {
    for (size_t i = 0; i < CCommandSetObject::kMostAttachedSets; ++i) {
        const std::string number = std::to_string(i);
        Attach(std::u16string(number.begin(), number.end()).c_str(), Definition(u""));
    }
    EXPECT_EQ(ErrorOf([&] { Attach(u"OneTooMany", Definition(u"")); }), kelto::MacroErrorCode::kOutOfMemory);
}

TEST(ScriptLibraryTest, AScriptLibraryIsAProcedureOfItsNameWhileLoaded) {
    const Object projects = kelto::AdoptDispatch(new CProjectsObject);
    CMacroValue system;
    ASSERT_TRUE(klib::GetPropertyByName(*projects, u"SystemCurrent", system));
    const Object project = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(system.GetObject()));
    const auto load = [&](const CMacroArgSpec& source) {
        CMacroValue loaded;
        EXPECT_TRUE(klib::CallMethodByName(*project, u"LoadLibrary", &loaded, CMacroArgSpec().SetWide(u"STARTUP_T"),
                                           source));
        return loaded.ToBool() != 0;
    };
    const auto bound = [] {
        return ErrorOf([] { static_cast<void>(kelto::BindProcedure(u"startup_t")); }) == kelto::MacroErrorCode::kNone;
    };
    // Without a script (none given, or an empty one) the name is looked up among the modules.
    EXPECT_FALSE(load(CMacroArgSpec()));
    EXPECT_FALSE(load(CMacroArgSpec().SetObject(Definition(u"").Get())));
    EXPECT_FALSE(bound());

    // The procedure answers whether every statement of the script ran.
    EXPECT_TRUE(load(CMacroArgSpec().SetObject(Definition(u"$done = 1\ncall NOSUCHPROCEDURE\n").Get())));
    ASSERT_TRUE(bound());
    CMacroValue ran;
    klib::CallProcedure(u"STARTUP_T", &ran);
    EXPECT_EQ(kelto::Dereferenced(ran).ToBool(), 0);
    CMacroValue unloaded;
    ASSERT_TRUE(klib::CallMethodByName(*project, u"UnLoadLibrary", &unloaded, CMacroArgSpec().SetWide(u"STARTUP_T")));
    EXPECT_TRUE(unloaded.ToBool());
    EXPECT_FALSE(bound());
}

}  // namespace
}  // namespace khost::test

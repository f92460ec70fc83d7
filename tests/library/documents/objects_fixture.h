/*
 * Builds the fake host and the library's collection for a test, and turns member calls into plain
 * values or error codes. SetUp registers the fakes before it fetches the collection, and TearDown
 * lets the collection go before it clears the host. Property reads pass through Invoke, while
 * methods go through Call; both catch the macro exception and reset the error state, so a test can
 * go on after an expected error. Tests steer the fakes and read their notes through the plain
 * pointers.
 */
#pragma once
// The test fixture of the library's document objects: the host of host_fixture.h registered,
// the library's collection made, and short forms of member calls that answer the error raised.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "library/documents/kelto_document.h"
#include "library/documents/kelto_documents.h"
#include "library/frame/document_object_call.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/library_errors.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/documents/host_fixture.h"

namespace klib::test {

using kelto::CMacroArgSpec;

// These literals are above the largest int32_t, so they are unsigned and the casts turn them into
// the negative codes that the helpers below return.
inline constexpr int32_t kBadIndex = static_cast<int32_t>(0x8002000B);
inline constexpr int32_t kObjectGone = static_cast<int32_t>(0x80020006);  // library error 0
inline constexpr int32_t kUnexpected = static_cast<int32_t>(0x8001FFFF);

// The status an error of the library's table is raised with.
inline int32_t LibraryErrorCode(int32_t index) { return static_cast<int32_t>(LibraryErrorTable[index].status); }

class DocumentObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plain pointer is set while the owning one adopts the same object, so both name one
        // fake and no reference is added.
        windows_ = kelto::AdoptDispatch(windows = new CFakeWindows);
        engine_ = kelto::AdoptDispatch(engine = new CFakeEngine);
        // Needs the windows made above, since FileNew and OpenDocument open theirs there.
        procedures_ = kelto::AdoptDispatch(procedures = new CFakeProcedures(*windows));
        kelto::RegisterGlobalObject(u"Windows", windows_);
        kelto::RegisterGlobalObject(u"MacroEngine", engine_);
        // One object is registered twice: as "Stdlib" for the current folder, and below as the
        // library of procedures called by name.
        kelto::RegisterGlobalObject(u"Stdlib", procedures_);
        kelto::RegisterProcedureLibrary(procedures_);
        // The fixture keeps no owning pointer of its own to this object, unlike the other three;
        // the plain pointer relies on the application object's reference.
        kelto::SetApplicationObject(kelto::AdoptDispatch(projects = new CFakeProjects));
        documents = GetKeltoDocuments();
    }
    void TearDown() override {
        // The fixture's own reference goes first, then the library's collection, and the host
        // last, so the wrappers are released while the host objects are still registered.
        documents = {};
        ReleaseKeltoDocuments();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        // The mode is not part of the fixture, so a value such as the 4 one test sets would reach
        // the next test.
        SetWarningMode(0);
    }

    // Reads the member into `result`; the code of the error it raised, or 0.
    static int32_t Invoke(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& result,
                          const std::optional<CMacroArgSpec>& arg) {
        try {
            // No argument and an empty argument are different calls, which is why the argument is
            // optional and not just an empty spec.
            const bool found = arg ? GetPropertyByName(object, name, result, *arg) : GetPropertyByName(object, name, result);
            // A missing member fails the test here, and the 0 returned after it does not stand for
            // success.
            if (!found) ADD_FAILURE() << "no member";
            return 0;
        } catch (const kelto::CMacroException& raised) {
            kelto::ResetMacroError();
            return static_cast<int32_t>(raised.GetError().code);
        }
    }
    static int32_t Error(kelto::CDispatchPart& object, const char16_t* name, const std::optional<CMacroArgSpec>& arg = {}) {
        // The value read is dropped; a caller wants the code alone, and 0 means that nothing was
        // raised.
        CMacroValue result;
        return Invoke(object, name, result, arg);
    }
    static DispatchPtr ObjectOf(kelto::CDispatchPart& object, const char16_t* name, const std::optional<CMacroArgSpec>& arg = {}) {
        CMacroValue result;
        // An unexpected error fails the test but does not stop it, so the caller may get a null
        // object and should check before using it.
        EXPECT_EQ(Invoke(object, name, result, arg), 0);
        return HostObjectOf(result);
    }
    static std::u16string Text(kelto::CDispatchPart& object, const char16_t* name) {
        CMacroValue result;
        EXPECT_EQ(Invoke(object, name, result, {}), 0);
        return TextOf(result);
    }
    static int32_t Long(kelto::CDispatchPart& object, const char16_t* name) {
        CMacroValue result;
        EXPECT_EQ(Invoke(object, name, result, {}), 0);
        return result.ToLong();
    }
    // Calls the method with the arguments into `result`; 0, or the code of the error raised (the
    // status of a library error's report when it has one).
    static int32_t Call(kelto::CDispatchPart& object, const char16_t* name, std::initializer_list<CMacroArgSpec> specs,
                        CMacroValue* result = nullptr) {
        // The list points into the caller's arguments, which live until the call expression ends.
        std::vector<const CMacroArgSpec*> list;
        for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
        try {
            if (!CallMethodByNameV(object, name, result, ArgSpecList(list.data(), list.size()))) ADD_FAILURE() << "no member";
            return 0;
        } catch (const kelto::CMacroException& raised) {
            kelto::ResetMacroError();
            // The report's status comes first because it names the exact library error. Invoke
            // returns the plain code instead, so the two can differ for the same error.
            if (raised.GetReport()) return static_cast<int32_t>(raised.GetReport()->status);
            return static_cast<int32_t>(raised.GetError().code);
        }
    }

    // Plain pointers for setting answers and reading notes; they own nothing.
    CFakeWindows* windows = nullptr;
    CFakeEngine* engine = nullptr;
    CFakeProcedures* procedures = nullptr;
    CFakeProjects* projects = nullptr;
    DispatchPtr documents;

private:
    // These references keep the fakes alive after TearDown has cleared the global names, until the
    // fixture itself is destroyed.
    DispatchPtr windows_;
    DispatchPtr engine_;
    DispatchPtr procedures_;
};

}  // namespace klib::test

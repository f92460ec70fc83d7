// Definition-file access: opening through the host's Projects with retries, the codes of project
// errors, elements by name and the stored full-width menubar names.
#include <gtest/gtest.h>

#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "tests/library/menus/definition_project_fixture.h"
#include "tests/library/menus/recorded_waits.h"

namespace klib::test {
namespace {

namespace code = definition_file_code;

// A number counts only together with its class: 320 is kFileNotFound under class 120 but
// kOtherError under 119, and 1 is kOutOfMemory under 123 but kOtherError under 120. Numbers that a
// known class does not list fall back to kOtherError.
TEST(DefinitionFileAccessTest, ProjectErrorsMapToNegativeCodes) {
    struct Case {
        uint32_t errorClass;
        int32_t number;
        int expected;
    };
    const Case cases[] = {
        {123, 332, code::kProjectLimit}, {123, 1, code::kOutOfMemory}, {123, 2, code::kOtherError},
        {122, 0, code::kSharingViolation}, {120, 320, code::kFileNotFound}, {120, 321, code::kBadPath},
        {120, 1, code::kOtherError}, {118, 101, code::kMissingElement}, {118, 322, code::kMissingElement},
        {118, 5, code::kOtherError}, {121, 330, code::kProjectState}, {121, 351, code::kAccessDenied},
        {121, 1, code::kOtherError}, {125, 331, code::kProjectFormat}, {125, 1, code::kOtherError},
        {119, 320, code::kOtherError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapProjectErrorCode(c.errorClass, c.number), c.expected) << c.errorClass << " " << c.number;
    }
}

// The result can be shorter than the input, since a half-width letter and its voicing mark are two
// characters: the five of ｶﾞｲﾄﾞ become the three of ガイド. The mark in ﾊﾟ is joined in the same way,
// and a name that starts with a parenthesis gives empty text.
TEST(DefinitionFileAccessTest, HalfWidthNamesBecomeTheirStoredFullWidthNames) {
    EXPECT_EQ(HanToZen(u"ﾒｲﾝﾒﾆｭｰ"), u"メインメニュー");
    // Only the part before the parenthesis, a voiced pair joined, other characters copied.
    EXPECT_EQ(HanToZen(u"ｶﾞｲﾄﾞ(&G)"), u"ガイド");
    EXPECT_EQ(HanToZen(u"Aﾊﾟ1"), u"Aパ1");
    EXPECT_EQ(HanToZen(u"(x)"), u"");
}



class DefinitionFileOpenTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so both fixtures exist when they are
    // linked and Projects is registered.
    DefinitionFileOpenTest() {
        projects_->project = project_;
        kelto::RegisterGlobalObject(u"Projects", projects_->GetDispatch());
    }
    // The globals go first, so Projects can no longer be looked up when the references made by new
    // are given back.
    ~DefinitionFileOpenTest() override {
        kelto::ClearGlobalObjects();
        projects_->ExternalRelease();
        project_->ExternalRelease();
    }

    RecordedWaits recorded_;
    CDefinitionProjectsFixture* projects_ = new CDefinitionProjectsFixture;
    CDefinitionProjectFixture* project_ = new CDefinitionProjectFixture;
};

// Attempts one to three use up the busy answers, each followed by a wait of 1000, and the fourth
// succeeds. The four equal modes show that a retry does not change how the file is opened.
TEST_F(DefinitionFileOpenTest, OpensAfterBusyAnswersWithinFourAttempts) {
    projects_->busyAnswers = 3;
    kelto::CMacroValue result;
    EXPECT_EQ(OpenToolBoxFile(u"C:\\menu.def", definition_open_mode::kMenuReadOnly, result), code::kOk);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kObject);
    EXPECT_EQ(RecordedWaits::Waits(), (std::vector<uint32_t>{1000, 1000, 1000}));
    EXPECT_EQ(projects_->modes, (std::vector<int32_t>{1, 1, 1, 1}));
}

// Ten busy answers are more than the limit: after the fourth attempt it gives up without another
// wait, and the result stays empty.
TEST_F(DefinitionFileOpenTest, AFileThatStaysBusyGivesSharingViolationAfterThreeWaits) {
    projects_->busyAnswers = 10;
    kelto::CMacroValue result;
    EXPECT_EQ(OpenToolBoxFile(u"C:\\menu.def", definition_open_mode::kToolboxReadOnly, result),
              code::kSharingViolation);
    EXPECT_EQ(projects_->opens, 4);
    EXPECT_EQ(RecordedWaits::Waits().size(), 3u);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
}

// Only a busy file is worth a retry. Other errors return at once, and the macro error is cleared
// too, so a caller sees the code alone and no stale error.
TEST_F(DefinitionFileOpenTest, OtherErrorsAreMappedWithoutWaiting) {
    projects_->failureClass = project_error_class::kFile;
    projects_->failureNumber = 321;
    kelto::CMacroValue result;
    EXPECT_EQ(OpenToolBoxFile(u"C:\\menu.def", definition_open_mode::kWritable, result), code::kBadPath);
    EXPECT_TRUE(RecordedWaits::Waits().empty());
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

// Adds a reference for the value, so releasing the value does not use up the one the fixture gives
// back in its destructor.
void Hold(kelto::CMacroValue& value, CDefinitionProjectFixture* project) {
    value.Clear();
    value.SetObject(&project->DispatchPart(), kelto::macro_ref::kAddRef);
}

TEST_F(DefinitionFileOpenTest, ReopeningSwitchesTheReadOnlyStateAndFallsBackWhenProtected) {
    kelto::CMacroValue project;
    Hold(project, project_);
    // The project fixture starts read-only, so this call has nothing to switch and must not open
    // anything.
    EXPECT_EQ(ReopenDefinitionFile(project, 2, true), code::kOk);  // already read-only
    EXPECT_EQ(projects_->opens, 0);
    EXPECT_EQ(ReopenDefinitionFile(project, 2, false), code::kOk);
    EXPECT_FALSE(project_->readOnly);
    EXPECT_EQ(ReopenDefinitionFile(project, 2, true), code::kOk);
    // Kind 2 reopens with mode 0 for writing and mode 5 for read-only. Each switch closes the
    // project once, hence two closes.
    EXPECT_EQ(projects_->modes, (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(project_->closes, 2);

    // Writing with mode 0 is refused, so the file is opened again with mode 1, the read-only mode
    // of kind 1. kAccessDenied therefore still leaves a usable project in the value, but a
    // read-only one.
    projects_->writeProtected = true;
    EXPECT_EQ(ReopenDefinitionFile(project, 1, false), code::kAccessDenied);
    EXPECT_EQ(projects_->modes, (std::vector<int32_t>{0, 5, 0, 1}));
    EXPECT_TRUE(project_->readOnly);
    EXPECT_EQ(project.GetType(), kelto::macro_type::kObject);
}

// Passing 2 leaves a revision of 3, so the argument is not stored as it stands. The modes show the
// way there: 0 to write, then 5 to return to read-only.
TEST_F(DefinitionFileOpenTest, TheRevisionIsStampedWritableAndTheReadOnlyStateRestored) {
    kelto::CMacroValue project;
    Hold(project, project_);
    EXPECT_EQ(SetToolBoxRevision(project, 2), code::kOk);
    EXPECT_EQ(project_->revision, 3);
    EXPECT_EQ(project_->saves, 1);
    EXPECT_TRUE(project_->readOnly);
    EXPECT_EQ(projects_->modes, (std::vector<int32_t>{0, 5}));

    // When saving fails, the step back to read-only is skipped, so a caller that gets this code
    // holds a writable project.
    project_->saveFails = true;
    EXPECT_EQ(SetToolBoxRevision(project, 1), code::kProjectState);
    EXPECT_FALSE(project_->readOnly);  // the file stays open for writing
}

TEST_F(DefinitionFileOpenTest, StoredImagesComeFromTheSystemProjectOrTheFile) {
    auto* systemElements = new CDefinitionElementsFixture;
    systemElements->Add(u"Tbstd");
    auto* system = new CDefinitionProjectFixture;
    system->elements = &systemElements->DispatchPart();
    projects_->system = system;
    auto* fileElements = new CDefinitionElementsFixture;
    fileElements->Add(u"メインメニュー");
    project_->elements = &fileElements->DispatchPart();

    kelto::CMacroValue image;
    kelto::CMacroValue project;
    // The fourth argument picks the source: 0 reads from the system project, 1 from the file held
    // in the project value. With 2 the call succeeds but empties the image, so kOk alone does not
    // promise one.
    EXPECT_EQ(GetStoredImage(image, u"Tbstd", 2, 0, project), code::kOk);
    EXPECT_EQ(kelto::runtime::ConvertToText(image), u"image of Tbstd");
    EXPECT_EQ(GetStoredImage(image, u"Tbstd", 2, 2, project), code::kOk);
    EXPECT_EQ(image.GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(GetStoredImage(image, u"なし", 2, 0, project), code::kElementUnreadable);

    Hold(project, project_);
    EXPECT_EQ(GetStoredImage(image, u"メインメニュー", 1, 1, project), code::kOk);
    EXPECT_EQ(kelto::runtime::ConvertToText(image), u"image of メインメニュー");
    // After a missing element in the file, the file has been closed and the project value emptied,
    // so the caller has to open it again before the next read.
    EXPECT_EQ(GetStoredImage(image, u"なし", 1, 1, project), code::kElementUnreadable);
    EXPECT_EQ(project_->closes, 1);
    EXPECT_EQ(project.GetType(), kelto::macro_type::kEmpty);

    // The links are cut before the releases, because project_ and projects_ live on until the
    // fixture's destructor and would otherwise point at freed objects.
    project_->elements = nullptr;
    fileElements->ExternalRelease();
    projects_->system = nullptr;
    system->ExternalRelease();
    systemElements->ExternalRelease();
}

// With duplicate names the last one is found. The whole name has to match, so 標 does not find 標準,
// and a miss empties the value left by the earlier hit.
TEST(DefinitionFileElementsTest, FindsTheLastOfTwoNamesAndDeletesByMode) {
    auto* elements = new CDefinitionElementsFixture;
    elements->Add(u"標準");
    CDefinitionProjectFixture* second = elements->Add(u"標準");
    elements->Add(u"図形");
    kelto::CMacroValue found;
    EXPECT_EQ(FindElementByName(elements->DispatchPart(), u"標準", found), 1);
    EXPECT_EQ(found.GetObject(), static_cast<plat::IUnknown*>(&second->DispatchPart()));
    EXPECT_EQ(FindElementByName(elements->DispatchPart(), u"標", found), 0);
    EXPECT_EQ(found.GetType(), kelto::macro_type::kEmpty);

    // Mode 1 calls Delete on the element itself, again the last duplicate; mode 0 calls Remove on
    // the collection with the name. The removed list holds only 図形, so the two ways are not mixed.
    EXPECT_EQ(DeleteElementByName(elements->DispatchPart(), u"標準", 1), 1);
    EXPECT_EQ(second->deletes, 1);
    EXPECT_EQ(DeleteElementByName(elements->DispatchPart(), u"図形", 0), 1);
    EXPECT_EQ(elements->removed, (std::vector<std::u16string>{u"図形"}));
    EXPECT_EQ(DeleteElementByName(elements->DispatchPart(), u"なし", 0), 0);
    elements->ExternalRelease();
}

}  // namespace
}  // namespace klib::test

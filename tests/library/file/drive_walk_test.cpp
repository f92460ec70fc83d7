// The drive walk of the file dialogs over the machine's drive table: the default drive taken
// from a path, the removable drive offered again while it stays removable, the snapshot that
// later drives do not enter.
#include <gtest/gtest.h>

#include <string>

#include "host/objects/host_objects.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/win/logical_drives.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kA = 0;
constexpr int32_t kD = 3;
constexpr int32_t kE = 4;

class DriveWalkTest : public ::testing::Test {
protected:
    DriveWalkTest() {
        plat::win::ResetDrives();
        plat::win::SetDriveKind(kA, plat::win::kDriveRemovable);
        plat::win::SetDriveKind(kE, plat::win::kDriveRemovable);
    }
    ~DriveWalkTest() override { plat::win::ResetDrives(); }

    static void SetDefault(const char16_t* path) {
        CallProcedure(u"XVLFILERSETDEFAULTDRIVE", nullptr, CMacroArgSpec().SetWide(path));
    }
    // The next removable drive; "-" for the empty value.
    static std::u16string Next() {
        CMacroValue drive;
        CallProcedure(u"XVLFILERNEXTREMOVABLEDRIVE", &drive);
        return kelto::Dereferenced(drive).GetType() == kelto::macro_type::kEmpty ? u"-" : TextOf(drive);
    }
    static std::u16string DefaultDrive() {
        CMacroValue drive;
        CallProcedure(u"XVLFILERGETDEFAULTDRIVE", &drive);
        return TextOf(drive);
    }

    const khost::HostObjects objects_;
};

TEST_F(DriveWalkTest, TheWalkStartsAfterTheDefaultDriveAndStaysOnARemovableOne) {
    SetDefault(u"C:\\docs\\report.qkd");
    EXPECT_EQ(DefaultDrive(), u"C:");
    // A drive that comes after the snapshot is not seen.
    plat::win::SetDriveKind(kD, plat::win::kDriveRemovable);
    EXPECT_EQ(Next(), u"E:");
    EXPECT_EQ(Next(), u"E:");
    plat::win::SetDriveKind(kE, plat::win::kDriveFixed);
    EXPECT_EQ(Next(), u"A:");
    EXPECT_EQ(Next(), u"A:");
    plat::win::SetDriveKind(kA, plat::win::kDriveFixed);
    EXPECT_EQ(Next(), u"-");

    SetDefault(u"C:\\docs\\report.qkd");
    EXPECT_EQ(Next(), u"D:");
}

TEST_F(DriveWalkTest, APathWithoutADriveStartsTheWalkAtB) {
    plat::win::SetDriveKind(kE, plat::win::kDriveAbsent);
    SetDefault(u"docs/report.qkd");
    EXPECT_EQ(DefaultDrive(), u"");
    // From "B:" on, "A:" comes last, after the position that stands for no drive.
    EXPECT_EQ(Next(), u"A:");
}

}  // namespace
}  // namespace klib::test

// The internet settings dialog's procedures over the settings manager, kept in a registry of the
// test's own.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/internet_settings.h"
#include "library/frame/macro_text_value.h"
#include "platform/modules/internet/internet_settings_library.h"
#include "platform/registry/registry.h"
#include "tests/support/scoped_registry.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using Procedure = void (*)(CMacroArgs&, CMacroValue&);

// Each test gets a fresh fixture object, so a value stored by one test is not there for the next.
// The get and set helpers share one procedure signature, which lets a test hold procedures in a
// table and call them in pairs. StoredLong goes beneath the procedures and reads the registry
// itself, for values whose stored form differs from the one handed out.
class InternetSettingsTest : public testing::Test {
protected:
    // A getter is called with an empty argument list and leaves its answer in the result value.
    static int32_t GetLong(Procedure procedure) {
        CMacroArgs args(0);
        CMacroValue result;
        procedure(args, result);
        return result.ToLong();
    }

    static std::u16string GetText(Procedure procedure) {
        CMacroArgs args(0);
        CMacroValue result;
        procedure(args, result);
        return TextOf(result);
    }

    // The value travels as argument 0. What the setter leaves in its result is dropped, so a test
    // has to read the setting back to see the effect.
    static void SetLong(Procedure procedure, int32_t value) {
        CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(value);
        CMacroValue result;
        procedure(args, result);
    }

    static void SetText(Procedure procedure, std::u16string_view text) {
        CMacroArgs args(1);
        SetTextValue(*args.GetItemAt(0), text);
        CMacroValue result;
        procedure(args, result);
    }

    // A failed query is reported but does not end the test. A value that is not a DWORD comes back
    // as 0xFFFFFFFF, which no test here expects, so the caller's comparison fails too.
    uint32_t StoredLong(const char16_t* name) const {
        plat::RegistryValue value;
        EXPECT_EQ(registry_.QueryValue(plat::RegistryRoot::CurrentUser, plat::kInternetSettingsKey, name, value),
                  plat::RegStatus::Success);
        return value.AsDword() ? *value.AsDword() : 0xFFFFFFFF;
    }

    // Must stay declared before installed_: members are destroyed in reverse order, so the scoped
    // installation ends while the registry it was given still exists.
    plat::Registry registry_;
    test_support::ScopedRegistry installed_{registry_};
};

TEST_F(InternetSettingsTest, NumbersRoundTripThroughTheManager) {
    struct Case {
        Procedure set;
        Procedure get;
        int32_t value;
    };
    const Case cases[] = {
        {&InetSetCacheModeProcedure, &InetGetCacheModeProcedure, 2},
        {&InetSetCacheDaysProcedure, &InetGetCacheDaysProcedure, 14},
        {&InetSetMaxCacheSizeProcedure, &InetGetMaxCacheSizeProcedure, 50000},
        {&InetSetMinCacheFreeSpaceProcedure, &InetGetMinCacheFreeSpaceProcedure, 300},
        {&InetSetUseProxyProcedure, &InetGetUseProxyProcedure, 1},
        {&InetSetVisitDaysProcedure, &InetGetVisitDaysProcedure, 0},
        {&InetSetDialupConnectProcedure, &InetGetDialupConnectProcedure, 3},
    };
    // Each pair is set and read back before the next one is touched, so a failure belongs to a
    // single setting.
    for (const Case& c : cases) {
        SetLong(c.set, c.value);
        EXPECT_EQ(GetLong(c.get), c.value);
    }
}

TEST_F(InternetSettingsTest, KanjiConversionModeCountsFromOneHereAndFromZeroInTheManager) {
    // The setter takes one off and the getter adds it again: 1 is stored as 0 and 3 as 2. Checking
    // only the round trip would miss a shift left out on both sides.
    SetLong(&InetSetKanjiConvModeProcedure, 1);
    EXPECT_EQ(StoredLong(u"KanjiConvMode"), 0u);
    EXPECT_EQ(GetLong(&InetGetKanjiConvModeProcedure), 1);
    SetLong(&InetSetKanjiConvModeProcedure, 3);
    EXPECT_EQ(StoredLong(u"KanjiConvMode"), 2u);
    EXPECT_EQ(GetLong(&InetGetKanjiConvModeProcedure), 3);
}

TEST_F(InternetSettingsTest, TextsSurviveASetAndAGetWhateverTheirLength) {
    // 150 letters and the 11 characters of the domain part make 161, so a short fixed-size buffer
    // on either path would show up as a cut text.
    const std::u16string longAddress = std::u16string(150, u'm') + u"@example.jp";
    SetText(&InetSetMailAddressProcedure, longAddress);
    EXPECT_EQ(GetText(&InetGetMailAddressProcedure), longAddress);

    SetText(&InetSetNoProxyProcedure, u"社内.example;*.local");
    EXPECT_EQ(GetText(&InetGetNoProxyProcedure), u"社内.example;*.local");

    const std::u16string folder = u"/var/tmp/キャッシュ/" + std::u16string(120, u'字');
    SetText(&InetSetCacheDirProcedure, folder);
    EXPECT_EQ(GetText(&InetGetCacheDirProcedure), folder);

    // Called without SetText because the changing procedure also answers whether it succeeded, and
    // the helper would drop that answer.
    CMacroArgs change(1);
    SetTextValue(*change.GetItemAt(0), u"/srv/cache");
    CMacroValue changed;
    InetChangeCacheDirProcedure(change, changed);
    EXPECT_TRUE(changed.ToBool());
    EXPECT_EQ(GetText(&InetGetCacheDirProcedure), u"/srv/cache");
}

TEST_F(InternetSettingsTest, ProtocolDataComesBackThroughTheReferenceArguments) {
    CMacroArgs set(3);
    SetTextValue(*set.GetItemAt(0), u"http");
    SetTextValue(*set.GetItemAt(1), u"proxy.example.jp");
    set.GetItemAt(2)->SetLong(8080);
    CMacroValue unused;
    InetSetProtocolDataProcedure(set, unused);

    // Only the protocol name is filled in. Arguments 1 and 2 are left for the procedure to write
    // the server and the port into.
    CMacroArgs get(3);
    SetTextValue(*get.GetItemAt(0), u"http");
    InetGetProtocolDataProcedure(get, unused);
    EXPECT_EQ(TextOf(*get.GetItemAt(1)), u"proxy.example.jp");
    EXPECT_EQ(get.GetItemAt(2)->ToLong(), 8080);

    // A protocol never set has no server and port 0.
    SetTextValue(*get.GetItemAt(0), u"ftp");
    // The same arguments are used again and still hold the http server and 8080, so the empty text
    // and the 0 show that the procedure overwrites them.
    InetGetProtocolDataProcedure(get, unused);
    EXPECT_EQ(TextOf(*get.GetItemAt(1)), u"");
    EXPECT_EQ(get.GetItemAt(2)->ToLong(), 0);
}

TEST_F(InternetSettingsTest, AutoDialupIsStoredAsZeroOrOne) {
    CMacroArgs args(1);
    // Passed as a bool, which is why the SetLong helper is not used here.
    args.GetItemAt(0)->SetBool(1);
    CMacroValue unused;
    InetSetAutoDialupProcedure(args, unused);
    EXPECT_EQ(StoredLong(u"AutoDialup"), 1u);
    EXPECT_EQ(GetLong(&InetInitCacheDataProcedure), 1);
}

}  // namespace
}  // namespace klib

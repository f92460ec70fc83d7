// What the library keeps for the host's dialogs, read back through arguments passed by
// reference: the save-dialog and load-dialog option records and the dialog object.
#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/file/dialog_handover.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/server/kelto_lib.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Registers a library object for each test and clears what the option procedures keep. Those
// records outlive a test, so one left behind would make the next test's first read answer true.
class DialogHandoverTest : public ::testing::Test {
protected:
    DialogHandoverTest() { kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CKeltoLib)); }
    ~DialogHandoverTest() override {
        CallProcedure(u"FILERRESETSAVEDIALOGOPTION", nullptr);
        CallProcedure(u"FILERRESETLOADDIALOGOPTION", nullptr);
        kelto::ClearProcedureLibraries();
        kelto::ResetMacroError();
    }

    // Passes a text by value, for what a procedure only reads.
    static CMacroArgSpec Text(const char16_t* text) { return CMacroArgSpec().SetWide(text); }
    // Passes the variable itself, so the procedure writes into it. The variable has to live until
    // the call returns.
    static CMacroArgSpec Ref(CMacroValue& value) { return CMacroArgSpec().SetValueRef(&value); }
};

// The getter answers whether a record is held and fills just as many arguments as it was given,
// from seven up to ten.
TEST_F(DialogHandoverTest, SaveOptionsGoOnlyIntoTheArgumentsPassed) {
    CMacroValue v[10];
    // The preset text makes an argument that was not written recognisable.
    for (CMacroValue& value : v) SetTextValue(value, u"kept");
    CMacroValue found;
    CallProcedure(u"FILERGETSAVEDIALOGOPTION", &found, Ref(v[0]), Ref(v[1]), Ref(v[2]), Ref(v[3]), Ref(v[4]),
                  Ref(v[5]), Ref(v[6]));
    // With no record held the answer is false and the arguments stay untouched.
    EXPECT_FALSE(found.ToBool());
    EXPECT_EQ(TextOf(v[0]), u"kept");

    // Stores all ten items. The last three are optional, as the seven-argument call further down
    // shows.
    CallProcedure(u"FILERSETSAVEDIALOGOPTION", nullptr, Text(u"C:\\docs\\"), Text(u""), Text(u""),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec().SetBool(1), CMacroArgSpec().SetBool(0),
                  CMacroArgSpec().SetLong(0), CMacroArgSpec().SetBool(1), CMacroArgSpec().SetLong(1), Text(u"False"));
    // Seven arguments: items 8 to 10 stay unread, and the answer is still true.
    CallProcedure(u"FILERGETSAVEDIALOGOPTION", &found, Ref(v[0]), Ref(v[1]), Ref(v[2]), Ref(v[3]), Ref(v[4]),
                  Ref(v[5]), Ref(v[6]));
    EXPECT_TRUE(found.ToBool());
    EXPECT_EQ(TextOf(v[0]), u"C:\\docs\\");
    EXPECT_TRUE(v[4].ToBool());
    // Item 8 was stored but not asked for, so its variable still has the preset text.
    EXPECT_EQ(TextOf(v[7]), u"kept");
    CallProcedure(u"FILERGETSAVEDIALOGOPTION", &found, Ref(v[0]), Ref(v[1]), Ref(v[2]), Ref(v[3]), Ref(v[4]),
                  Ref(v[5]), Ref(v[6]), Ref(v[7]), Ref(v[8]), Ref(v[9]));
    // The optional items come back as they were given: true, 1 and the text False, which is not
    // turned into a boolean.
    EXPECT_TRUE(v[7].ToBool());
    EXPECT_EQ(v[8].ToLong(), 1);
    EXPECT_EQ(TextOf(v[9]), u"False");

    // A second record replaces the first whole, defaults included.
    CallProcedure(u"FILERSETSAVEDIALOGOPTION", nullptr, Text(u"D:\\"), Text(u""), Text(u""), CMacroArgSpec().SetLong(0),
                  CMacroArgSpec().SetBool(0), CMacroArgSpec().SetBool(0), CMacroArgSpec().SetLong(0));
    CallProcedure(u"FILERGETSAVEDIALOGOPTION", &found, Ref(v[0]), Ref(v[1]), Ref(v[2]), Ref(v[3]), Ref(v[4]),
                  Ref(v[5]), Ref(v[6]), Ref(v[7]), Ref(v[8]), Ref(v[9]));
    EXPECT_EQ(TextOf(v[0]), u"D:\\");
    // The second record was stored with seven arguments, so items 8 to 10 fall back to false, 0
    // and empty text instead of keeping true, 1 and False from the first.
    EXPECT_FALSE(v[7].ToBool());
    EXPECT_EQ(v[8].ToLong(), 0);
    EXPECT_EQ(TextOf(v[9]), u"");
}

// Follows a load record through its life: stored, read into both variables, then reset so that the
// getter answers false again.
TEST_F(DialogHandoverTest, LoadOptionsUntilReset) {
    CMacroValue folder;
    CMacroValue filter;
    SetTextValue(folder, u"kept");
    CMacroValue found;
    CallProcedure(u"FILERSETLOADDIALOGOPTION", nullptr, Text(u"C:\\docs\\"), Text(u"*.qkd"));
    CallProcedure(u"FILERGETLOADDIALOGOPTION", &found, Ref(folder), Ref(filter));
    EXPECT_TRUE(found.ToBool());
    EXPECT_EQ(TextOf(folder), u"C:\\docs\\");
    EXPECT_EQ(TextOf(filter), u"*.qkd");
    CallProcedure(u"FILERRESETLOADDIALOGOPTION", nullptr);
    // Puts the preset back, because the variable still holds the folder from the successful read
    // and could not otherwise show that the next call leaves it alone.
    SetTextValue(folder, u"kept");
    CallProcedure(u"FILERGETLOADDIALOGOPTION", &found, Ref(folder), Ref(filter));
    EXPECT_FALSE(found.ToBool());
    EXPECT_EQ(TextOf(folder), u"kept");
}

// A library object serves as the dialog object here, since the slot is tested just for holding an
// object and for letting it go.
TEST_F(DialogHandoverTest, TheDialogObjectIsHeldUntilReplaced) {
    auto* held = new CKeltoLib;
    const auto object = kelto::AdoptDispatch(held);
    CMacroValue result;
    CallProcedure(u"KELTO_SETDIALOGOBJECT", nullptr, CMacroArgSpec().SetObject(object.Get()));
    CallProcedure(u"KELTO_GETDIALOGOBJECT", &result);
    // The type is checked before the object is taken out of the value.
    EXPECT_EQ(result.GetType(), kelto::macro_type::kObject);
    EXPECT_TRUE(kelto::runtime::IsNotNothing(result.GetObject()));
    // A string lets the object go and holds nothing.
    CallProcedure(u"KELTO_SETDIALOGOBJECT", nullptr, Text(u"text"));
    CallProcedure(u"KELTO_GETDIALOGOBJECT", &result);
    EXPECT_FALSE(kelto::runtime::IsNotNothing(result.GetObject()));
}

// The page style dialog has its own slot with its own setter and getter, so replacing the object
// in one slot must not empty the other.
TEST_F(DialogHandoverTest, ThePageStyleDialogObjectIsHeldApart) {
    const auto object = kelto::AdoptDispatch(new CKeltoLib);
    CMacroValue result;
    CallProcedure(u"GETVSTYLEDIALOGITEM", &result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));  // none held yet: empty, not Nothing

    CallProcedure(u"INITVSTYLEDIALOG", nullptr, CMacroArgSpec().SetObject(object.Get()));
    CallProcedure(u"GETVSTYLEDIALOGITEM", &result);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kObject);
    // The same pointer has to come back, not merely some object.
    EXPECT_EQ(result.GetObject(), object.Get());
    // The other dialog object is a slot of its own.
    CallProcedure(u"KELTO_SETDIALOGOBJECT", nullptr, Text(u"text"));
    // Clears the earlier answer, so that a call which wrote nothing could not pass with the old
    // pointer.
    result.Clear();
    CallProcedure(u"GETVSTYLEDIALOGITEM", &result);
    EXPECT_EQ(result.GetObject(), object.Get());

    // Empties the page style slot. The getter then answers an empty value, as it did before the
    // first object was set.
    ReleaseDialogObject();
    result.Clear();
    CallProcedure(u"GETVSTYLEDIALOGITEM", &result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
}

}  // namespace
}  // namespace klib::test

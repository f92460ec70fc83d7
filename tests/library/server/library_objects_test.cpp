// The library's small automation objects by ProgID: the message-file object's file list, the
// external converter's call of its converter module, and the shortcut object's error code.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/deliverable/keltolib_exports.h"
#include "library/documents/argument_checks.h"
#include "library/errors/err_msg_file.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/shell/ext_convert.h"
#include "library/shell/shortcut.h"
#include "platform/com/class_registry.h"
#include "platform/modules/module_table.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Calls a member; the runtime error it raised, or kNone.
template <class... Specs>
kelto::MacroErrorCode CallRaising(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& result,
                                  const Specs&... specs) {
    // A raising member throws CMacroException out of the by-name call, so the catch is where an
    // error becomes a return value. The lookup check is an EXPECT because an ASSERT returns void
    // and cannot stand in a function with a result. A name that is not found fails the test, yet
    // still gives kNone here.
    try {
        EXPECT_TRUE(CallMethodByName(object, name, &result, specs...));
        return kelto::MacroErrorCode::kNone;
    } catch (const kelto::CMacroException& error) {
        // The code is copied out before ResetMacroError runs, so the answer does not depend on
        // what the reset does to the error it came from. Without the reset the raised error would
        // still be pending for the next call or test.
        const kelto::MacroErrorCode code = error.GetError().code;
        kelto::ResetMacroError();
        return code;
    }
}

// Reads a numeric property by name. A failed lookup is recorded without stopping the test, and the
// number returned is then whatever the untouched value converts to, so look at the first failure
// in the log before the comparison after it.
int32_t LongProperty(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    EXPECT_TRUE(GetPropertyByName(object, name, value));
    return value.ToLong();
}

TEST(LibraryObjectsTest, TheClassesAreMadeByProgId) {
    // Attach and registration come before the loop, because CreateInstance looks the ProgIDs up in
    // the registry. Both are ASSERTs: if either failed, the rows below would only repeat that one
    // failure.
    ASSERT_TRUE(DllProcessAttach());
    ASSERT_EQ(DllRegisterServer(), plat::S_OK);
    struct Class {
        const char16_t* progId;
        plat::HRESULT made;
    };
    const Class kClasses[] = {
        {u"VL.ErrorBMessage.1", plat::S_OK},          {u"VL.ExtBConvertFile", plat::S_OK},
        {u"VL.ShortBCut.1", plat::S_OK},              {u"VL.KeyBTable.1", plat::S_OK},
        {u"KeltoB.KeisenTableList.1", plat::S_OK},
    };
    for (const Class& entry : kClasses) {
        // Reset to null for each row, so the pointer check below tells whether this CreateInstance
        // call set it.
        plat::IUnknown* object = nullptr;
        EXPECT_EQ(plat::TheClassRegistry().CreateInstance(entry.progId, nullptr, plat::IID_IDispatch,
                                                          reinterpret_cast<void**>(&object)),
                  entry.made);
        // Ties the pointer to the expected result: S_OK must come with an object, and a row
        // expecting a failure code would have to leave the pointer null.
        EXPECT_EQ(object != nullptr, entry.made == plat::S_OK);
        // Gives back the reference CreateInstance handed out. The unload check after the loop
        // expects S_OK, which needs the objects made here to be gone.
        if (object) object->Release();
    }
    EXPECT_EQ(DllCanUnloadNow(), plat::S_OK);
}

// Adds names until the list is full, then checks the kept names, the ignored put and a message
// lookup on one object. The steps build on each other: the list read back is the one the additions
// left behind.
TEST(LibraryObjectsTest, TheMessageFileKeepsSevenDistinctNames) {
    auto* messages = new CErrMsgFile;
    const auto part = kelto::AdoptDispatch(messages);
    CMacroValue result;
    struct Add {
        const char16_t* name;
        int32_t answer;
    };
    // The second KEH_QEM.TBL answers kAdded but takes no new place. The two bad names, one empty
    // and one a lone surrogate, take none either. That leaves KEH_QEM.TBL, keh_qem.tbl and C to G,
    // seven in all, so H.TBL finds the list full. C.TBL still answers kAdded afterwards, so a name
    // already present must be recognised before the limit is applied.
    const Add kAdds[] = {
        {u"KEH_QEM.TBL", add_file_result::kAdded}, {u"KEH_QEM.TBL", add_file_result::kAdded},
        {u"keh_qem.tbl", add_file_result::kAdded},  // another name: the case counts
        {u"", add_file_result::kBadName},          {u"\xD800", add_file_result::kBadName},
        {u"C.TBL", add_file_result::kAdded},       {u"D.TBL", add_file_result::kAdded},
        {u"E.TBL", add_file_result::kAdded},       {u"F.TBL", add_file_result::kAdded},
        {u"G.TBL", add_file_result::kAdded},       {u"H.TBL", add_file_result::kFull},
        {u"C.TBL", add_file_result::kAdded},
    };
    for (const Add& add : kAdds) {
        ASSERT_TRUE(CallMethodByName(*part, u"AddFile", &result, CMacroArgSpec().SetWide(add.name)));
        EXPECT_EQ(result.ToLong(), add.answer);
    }
    CMacroValue names;
    ASSERT_TRUE(GetPropertyByName(*part, u"FileName", names));
    ASSERT_NE(names.GetArray(), nullptr);
    std::vector<std::u16string> texts;
    // Keys start at 1. The loop goes to 8, one past the limit, so that an eighth name stored by
    // mistake would show up in the comparison; a key without an element gives null and is skipped.
    for (int32_t k = 1; k <= 8; ++k) {
        if (const CMacroValue* name = names.GetArray()->Find(kelto::MacroArray::Key{k})) texts.push_back(TextOf(*name));
    }
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"KEH_QEM.TBL", u"keh_qem.tbl", u"C.TBL", u"D.TBL", u"E.TBL",
                                                  u"F.TBL", u"G.TBL"}));
    // A put of the list changes nothing.
    ASSERT_TRUE(PutPropertyByName(*part, u"FileName", CMacroArgSpec().SetWide(u"X.TBL")));
    // The list is fetched again into a fresh value, since the array in the earlier one could be a
    // copy that would not show a change.
    CMacroValue again;
    ASSERT_TRUE(GetPropertyByName(*part, u"FileName", again));
    // A missing first element gives null, which must not be dereferenced. It is replaced by an
    // empty text, which fails the comparison instead of crashing the test.
    EXPECT_EQ(again.GetArray()->Find(kelto::MacroArray::Key{1}) ? TextOf(*again.GetArray()->Find(kelto::MacroArray::Key{1})) : u"",
              u"KEH_QEM.TBL");
    // None of the named libraries can be loaded: no message, and no error.
    EXPECT_EQ(CallRaising(*part, u"GetErrorMessage", result, CMacroArgSpec().SetLong(0x01030872)),
              kelto::MacroErrorCode::kNone);
    // The value still held the number of the last AddFile call, so the empty type shows that this
    // call replaced it and did not just leave it alone.
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
}

// A converter module: answers the code it is set to, writing its output name on success, and
// remembers what it was given.
struct ConverterCall {
    plat::ModuleWord owner = 0;
    std::string source;
};
// Globals, because the module table takes a plain function pointer and the entry has no object to
// keep state in. They outlive a single test, so a test sets the ones it relies on before
// converting.
ConverterCall g_lastCall;
plat::ModuleWord g_answer = 0;
const char* g_output = "";

// Takes four words: the owner window, the source name's address, a word this entry ignores, and
// the address of the output buffer. The source is copied into a string at once, so the tests can
// inspect it after the caller's buffer is gone.
plat::ModuleWord ConvertEntry(std::span<const plat::ModuleWord> arguments) {
    g_lastCall = {arguments[0], reinterpret_cast<const char*>(arguments[1])};
    char* output = reinterpret_cast<char*>(arguments[3]);
    // Copies the terminator along with the text: the 18 characters of C:\work\report.qkd make 19
    // bytes. The bound keeps the copy inside the caller's buffer, but a text of kResultBuffer
    // characters or more would arrive without its terminator. Any answer other than 0 leaves the
    // buffer untouched.
    if (g_answer == 0) std::memcpy(output, g_output, std::min<size_t>(std::strlen(g_output) + 1, ext_convert::kResultBuffer));
    return g_answer;
}

// Both modules offer the same function with four argument words and differ only in the entry's
// name. The second can therefore be loaded but has no #10, which separates a missing entry from a
// missing module.
constexpr plat::ModuleEntry kConverterEntries[] = {{"#10", 4, &ConvertEntry}};
constexpr plat::ModuleEntry kNoEntries[] = {{"Convert", 4, &ConvertEntry}};

class ExtConvertTest : public ::testing::Test {
protected:
    // Registered once for the suite, as the module table is shared by the whole process. The entry
    // arrays have static storage, so they stay valid for as long as the table may refer to them.
    static void SetUpTestSuite() {
        ASSERT_TRUE(plat::TheModuleTable().Register({"qconv.dll", kConverterEntries}));
        ASSERT_TRUE(plat::TheModuleTable().Register({"named.dll", kNoEntries}));
    }
    static void TearDownTestSuite() {
        EXPECT_TRUE(plat::TheModuleTable().Unregister("qconv.dll"));
        EXPECT_TRUE(plat::TheModuleTable().Unregister("named.dll"));
    }

    // Runs a conversion through the by-name call and returns the result's text. A refused
    // conversion shows as an empty text, and its reason has to be read from ErrorCode afterwards.
    std::u16string Convert(const char16_t* source, const char16_t* converter) {
        CMacroValue result;
        EXPECT_TRUE(CallMethodByName(*part_, u"ConvertFileToKeltoFile", &result, CMacroArgSpec().SetWide(source),
                                     CMacroArgSpec().SetWide(converter)));
        return TextOf(result);
    }

    // The framework builds a new fixture for each test, so each one starts with a fresh object and
    // the initial ErrorCode.
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(new CVlExtCnv);
};

TEST_F(ExtConvertTest, ReportsTheConvertersAnswerInTheErrorCode) {
    EXPECT_EQ(LongProperty(*part_, u"ErrorCode"), 1);  // before any conversion

    g_answer = 0;
    g_output = "C:\\work\\report.qkd";
    ASSERT_TRUE(PutPropertyByName(*part_, u"hWndOwner", CMacroArgSpec().SetLong(0x1234)));
    // The module is registered as qconv.dll, so this call also shows that the converter's name is
    // matched without regard to case.
    EXPECT_EQ(Convert(u"report.doc", u"QCONV.DLL"), u"C:\\work\\report.qkd");
    EXPECT_EQ(LongProperty(*part_, u"ErrorCode"), 0);
    EXPECT_EQ(g_lastCall.owner, 0x1234);
    EXPECT_EQ(g_lastCall.source, "report.doc");
    EXPECT_EQ(plat::TheModuleTable().LoadCount("qconv.dll"), 0u);  // freed after the call

    struct Case {
        const char16_t* converter;
        plat::ModuleWord answer;
        int32_t errorCode;
    };
    // The converter's answer reaches ErrorCode as a signed 16-bit number: 3 stays 3 and 0xFFFF
    // becomes -1. In the last two rows the answer is 0, but ConvertEntry is not reached, so the
    // code must come from the failed load or entry lookup.
    const Case kCases[] = {
        {u"qconv.dll", 3, 3},
        {u"qconv.dll", 0xFFFF, -1},
        {u"missing.dll", 0, ext_convert::kConverterNotLoaded},
        {u"named.dll", 0, ext_convert::kConverterNotLoaded},  // no entry #10
    };
    for (const Case& c : kCases) {
        g_answer = c.answer;
        // The output text set above is still in place, so an empty result also shows that nothing
        // is passed on when the conversion fails.
        EXPECT_EQ(Convert(u"report.doc", c.converter), u"");
        EXPECT_EQ(LongProperty(*part_, u"ErrorCode"), c.errorCode);
    }
    // ErrorCode can be written as well as read: the put replaces the code left by the last failed
    // row.
    ASSERT_TRUE(PutPropertyByName(*part_, u"ErrorCode", CMacroArgSpec().SetLong(0)));
    EXPECT_EQ(LongProperty(*part_, u"ErrorCode"), 0);
}

TEST_F(ExtConvertTest, ANameThatDoesNotFitItsBufferIsNotPassedOn) {
    g_answer = 0;
    // Clears what an earlier test may have left in the global, so that the check on the source
    // below speaks only of this call.
    g_lastCall = {};
    // As many characters as the buffer has places, which leaves no room for the terminator: the
    // shortest name that does not fit.
    const std::u16string longName(ext_convert::kNameBuffer, u'a');
    EXPECT_EQ(Convert(longName.c_str(), u"qconv.dll"), u"");
    EXPECT_EQ(LongProperty(*part_, u"ErrorCode"), ext_convert::kConverterNotLoaded);
    // The converter would have recorded the name, so a source still empty shows it was not called.
    // With the answer set to 0, a call would also have ended in ErrorCode 0.
    EXPECT_EQ(g_lastCall.source, "");
}

// The failure is reported through two channels only: an empty text and the ErrorCode property.
// CallRaising confirms that no macro error accompanies them.
TEST(ShortcutTest, StartsWithoutAnErrorAndAMissingShortcutReadsEmptyWithoutRaising) {
    const auto part = kelto::AdoptDispatch(new CVlShrct);
    EXPECT_EQ(LongProperty(*part, u"ErrorCode"), 0);
    CMacroValue result;
    EXPECT_EQ(CallRaising(*part, u"GetPath", result, CMacroArgSpec().SetWide(u"/nowhere/a.lnk"), CMacroArgSpec().SetLong(2)),
              kelto::MacroErrorCode::kNone);
    EXPECT_EQ(TextOf(result), u"");
    // The HRESULT for a file that was not found. Its top bit is set, so as a signed 32-bit
    // property value it is negative, hence the cast.
    EXPECT_EQ(LongProperty(*part, u"ErrorCode"), static_cast<int32_t>(0x80070002));
}

// Separates the two refusals: a bad option raises kInvalidCall, too many arguments raise
// kWrongArgumentCount.
TEST(DocumentArgumentChecksTest, TheCloseOptionIsOneToThreeAfterOneArgumentAtMost) {
    struct Case {
        int32_t count, option;
        kelto::MacroErrorCode raised;
    };
    // Options 0 and 4 lie just outside the range on either side. The row {2, 2} has a valid
    // option, so only its count can be the reason for the error. With a count of 0 the option is
    // still passed in and handed back.
    const Case kCases[] = {
        {1, 2, kelto::MacroErrorCode::kNone},          {0, 1, kelto::MacroErrorCode::kNone},
        {1, 3, kelto::MacroErrorCode::kNone},          {1, 4, kelto::MacroErrorCode::kInvalidCall},
        {1, 0, kelto::MacroErrorCode::kInvalidCall},   {2, 2, kelto::MacroErrorCode::kWrongArgumentCount},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.count << ", " << c.option);
        kelto::MacroErrorCode raised = kelto::MacroErrorCode::kNone;
        try {
            // When the call throws, this comparison does not take place and the catch supplies the
            // code; when it returns, the option must come back unchanged and raised stays kNone.
            EXPECT_EQ(CloseSaveOption(c.count, c.option), c.option);
        } catch (const kelto::CMacroException& error) {
            raised = error.GetError().code;
            kelto::ResetMacroError();
        }
        EXPECT_EQ(raised, c.raised);
    }
    // The limit itself is accepted, one argument more is refused.
    EXPECT_NO_THROW(CheckArgumentCount(2, 2));
    EXPECT_THROW(CheckArgumentCount(3, 2), kelto::CMacroException);
    // EXPECT_THROW swallows the exception but does not reset the macro error, so that is done here
    // to keep it from reaching later tests.
    kelto::ResetMacroError();
}

}  // namespace
}  // namespace klib::test

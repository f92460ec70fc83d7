/*
 * Offers the registry's external converters as menu items and runs the one the user picks. The
 * registry values become an array in which numbers lead to display names and display names lead to
 * identifiers; the menu builder walks that array and stores each identifier as the item's Name. A
 * click hands an identifier to the converter object with the work folder and an owner window, and
 * the file it names is then opened as a temporary document. The array and the converter object are
 * kept in function-local statics between calls, and ReleaseExtConverters must run to drop them
 * before static destruction.
 */
#include "library/file/external_converters.h"

#include <string>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/file_load.h"
#include "library/file/filer_registry.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/system_project_element.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/document_window.h"
#include "platform/win/window_find.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr std::u16string_view kExtConvertKey = u"\\VOZOD\\Etc\\ExtConvertKelto.6";
constexpr char16_t kOwnerWindowClass[] = u"vl:KELTOH";
// Appended to a display name to form the item's Message, so a converter called X gives
// "Xﾌｧｲﾙを読み込みます。".
constexpr char16_t kMenuMessageTail[] = u"ﾌｧｲﾙを読み込みます。";
// A result of the temporary open that OpenConvertedFile passes over without showing a message.
constexpr int32_t kTempOpenRefused = 100;

// Filled by GetExtConverterArray once the registry lists a converter; until then it stays empty,
// and an empty value means "read the registry again".
CMacroValue& KeptConverters() {
    static CMacroValue converters;
    return converters;
}

DispatchPtr& KeptConvertObject() {
    static DispatchPtr object;
    return object;
}

// The type alone is not enough: a value of array type may still have no array behind it, so the
// pointer is tested before Count is called.
bool HasEntries(const CMacroValue& value) {
    return value.GetType() == kelto::macro_type::kArray && value.GetArray() && value.GetArray()->Count() != 0;
}

// The owner window of a conversion: the application's frame window, else (with no document
// window open) a new document window's; 0 with windows open and no frame. False when the window
// needed could not be made.
bool OwnerWindow(int32_t& owner) {
    // Windows window handles have only 32 significant bits, even in a 64-bit process, so the
    // narrowing loses nothing.
    owner = static_cast<int32_t>(plat::win::FindWindow(kOwnerWindowClass));
    if (owner != 0) return true;
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    RequireMember(static_cast<bool>(windows));
    if (ReadLongMember(*windows, u"Count") != 0) return true;
    if (!CreateDocumentWindow(0, nullptr)) return false;
    const DispatchPtr window = GetGlobalObject(u"Window");
    RequireMember(static_cast<bool>(window));
    owner = ReadLongMember(*window, u"WindowHandle");
    return true;
}

// Codes from -1 upwards show nothing. Below that the general failure message is the default and
// three codes replace it: -10 and -6 give kNotAvailable, -7 gives kRefused, while -2, for example,
// stays kFailed.
void ShowConversionFailure(int32_t errorCode) {
    if (errorCode >= -1) return;
    int32_t message = converter_message::kFailed;
    if (errorCode == -10 || errorCode == -6) message = converter_message::kNotAvailable;
    if (errorCode == -7) message = converter_message::kRefused;
    static_cast<void>(ShowErrorByCode(message, 1));  // information only
}

// Opens the converted file as a temporary document and shows what its result tells.
void OpenConvertedFile(const std::u16string& fileName) {
    CMacroValue opened;
    try {
        ScopedFileWait wait;
        wait.Begin();
        CMacroValue name;
        SetTextValue(name, fileName);
        CallProcedure(u"FILERNEWTEMPFILEOPEN", &opened, CMacroArgSpec().SetValueRef(&name));
        wait.End();
    } catch (const kelto::CMacroException& error) {
        // A step that is not built stays the caller's error; any other failure of the open is
        // reported as a failed conversion.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        static_cast<void>(ShowErrorByCode(converter_message::kFailed, 1));  // information only
        return;
    }
    // The result mixes notices with failures. Each notice is shown and then taken out of r, so
    // that what is left can be judged as a plain code.
    int32_t r = Dereferenced(opened).ToLong();
    // The range check keeps negative results and large message codes such as 0x1030849 out of the
    // bit test, where a bit that happens to be set would be taken for a partial read.
    if (r >= 0 && r < 0xFFFF && (r & load_result::kPartlyReadBit) != 0) {
        static_cast<void>(ShowErrorByCode(load_message::kPartlyRead, 1));  // information only
        r &= ~load_result::kPartlyReadBit;
    }
    // 10 to 15 are the results 0 to 5 with a notice added: 12 shows the notice and becomes 2,
    // which the last test accepts silently.
    if (r >= 10 && r <= 15) {
        static_cast<void>(ShowErrorByCode(load_message::kLoadedWithNotice, 1));  // information only
        r -= 10;
    }
    // 0, 1 to 5 and kTempOpenRefused end quietly; every other value is itself the code of the
    // message to show.
    if (r != 0 && !(r >= 1 && r <= 5) && r != kTempOpenRefused) static_cast<void>(ShowErrorByCode(r, 1));
}

}  // namespace

// The output is cleared before the input is read, so the two arguments must not be the same value.
// Input that is not an array gives an empty array, and a missing or blank list gives the values
// without numbered entries.
void BuildConverterArray(const CMacroValue& keyValues, CMacroValue& converters) {
    converters.Clear();
    converters.Copy(Dereferenced(keyValues));
    if (converters.GetType() != kelto::macro_type::kArray || !converters.GetArray()) {
        converters.Clear();
        converters.MakeArray();
        return;
    }
    const CMacroValue* list = converters.GetArray()->Find(MacroArray::Key{std::u16string(u"ConvertFile")});
    const std::u16string names = list ? TextOf(*list) : std::u16string();
    if (names.empty()) return;
    int32_t index = 0;
    // Cuts the list at its commas: "A,,B" gives 0 = "A", 1 = "" and 2 = "B". After a trailing
    // comma start equals names.size(), which substr accepts, so one last empty piece is stored
    // before the loop ends. Empty pieces keep their number, which leaves no gaps for the menu loop
    // to stop at.
    for (size_t start = 0;; ++index) {
        const size_t comma = names.find(u',', start);
        const size_t end = comma == std::u16string::npos ? names.size() : comma;
        SetTextValue(converters.GetArray()->Slot(MacroArray::Key{index}), std::u16string_view(names).substr(start, end - start));
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
}

// The kept array is filled only when a list is found. With none, the caller gets a cleared value
// rather than an empty array, and the next call reads the registry again, so converters registered
// later are still noticed.
void GetExtConverterArray(CMacroValue& converters) {
    converters.Clear();
    if (HasEntries(KeptConverters())) {
        converters.Copy(KeptConverters());
        return;
    }
    CMacroValue values;
    ReadFilerRegistry(kExtConvertKey, values);
    const bool listed = values.GetType() == kelto::macro_type::kArray && values.GetArray();
    const CMacroValue* list = listed ? values.GetArray()->Find(MacroArray::Key{std::u16string(u"ConvertFile")}) : nullptr;
    if (!list || TextOf(*list).empty()) return;
    BuildConverterArray(values, KeptConverters());
    converters.Copy(KeptConverters());
}

DispatchPtr GetExtConvertObject() {
    if (!KeptConvertObject()) KeptConvertObject() = CreateThroughMacroEngine(u"VL.ExtBConvertFile");
    return KeptConvertObject();
}

// After this the next request reads the registry and creates the converter object anew.
void ReleaseExtConverters() {
    KeptConverters().Clear();
    KeptConvertObject() = nullptr;
}

// A missing Registry object, a missing method and a raised error all end in an empty string, so
// callers need only one test.
std::u16string FilerGetCommonWorkDirectory() {
    const DispatchPtr registry = GetGlobalObject(u"Registry");
    if (!registry) return {};
    std::u16string folder;
    try {
        CMacroValue answer;
        if (!CallMethodByName(*registry, u"VLGetCommonWorkDirectory", &answer)) return {};
        folder = TextOf(answer);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return {};
    }
    // A local folder ends in "/" already; a Windows-style one gets its "\".
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    return folder;
}

void FilerGetExtConvertFileArray(kelto::CMacroArgs&, CMacroValue& result) { GetExtConverterArray(result); }

// Argument 0 must be an object, otherwise a type mismatch is raised. Argument 1 may be the empty
// value GetExtConverterArray gives when nothing is listed; the menu is then left as it is.
void FilerSetExtConvertToMenu(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr item = ObjectOf(*args.GetItem(0));
    if (!item) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    const CMacroValue& converters = Dereferenced(*args.GetItem(1));
    if (converters.GetType() != kelto::macro_type::kArray || !converters.GetArray()) return;
    CMacroValue value;
    ReadMember(*item, u"Menus", value);
    const DispatchPtr menus = ObjectOf(value);
    RequireMember(static_cast<bool>(menus));
    const DispatchPtr macros = SystemProjectElementObject(u"Fantn");
    // Stops at the first missing number, so the entries must be numbered from 0 without gaps, as
    // BuildConverterArray does.
    for (int32_t index = 0;; ++index) {
        const CMacroValue* entry = converters.GetArray()->Find(MacroArray::Key{index});
        if (!entry) break;
        const std::u16string displayName = TextOf(*entry);
        // The display name just read is the text key of its identifier. A name without such a
        // value still gets an item, with an empty Name.
        const CMacroValue* identifier = converters.GetArray()->Find(MacroArray::Key{displayName});
        const std::u16string identifierText = identifier ? TextOf(*identifier) : std::u16string();
        const std::u16string message = displayName + kMenuMessageTail;

        CMacroValue added;
        // The last argument, 1, adds after the current entry, which the new item then becomes, so
        // the items stand in list order.
        RequireMember(CallMethodByName(*menus, u"AddItem", &added, CMacroArgSpec().SetWide(displayName.c_str()),
                                       CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(0),
                                       CMacroArgSpec().SetLong(1)));
        const DispatchPtr subItem = ObjectOf(added);
        RequireMember(static_cast<bool>(subItem));
        RequireMember(PutPropertyByName(*subItem, u"Name", CMacroArgSpec().SetWide(identifierText.c_str())));
        // The macros are optional: without the project element the items are added with name and
        // message only.
        if (macros) {
            ReadMember(*subItem, u"Macros", value);
            const DispatchPtr reader = ObjectOf(value);
            RequireMember(static_cast<bool>(reader));
            RequireMember(CallMethodByName(*reader, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(macros.Get())));
        }
        RequireMember(PutPropertyByName(*subItem, u"Message", CMacroArgSpec().SetWide(message.c_str())));
    }
}

void FilerGetCommonWorkDirectoryProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, FilerGetCommonWorkDirectory());
}

// An empty identifier does nothing. The owner is put on the converter object before the conversion
// starts, and a document window that could not be made ends the click silently.
void FilerPopupMenuOtherClickEvent(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string identifier = TextOf(*args.GetItem(0));
    if (identifier.empty()) return;
    const std::u16string workFolder = FilerGetCommonWorkDirectory();
    const DispatchPtr converter = GetExtConvertObject();
    int32_t owner = 0;
    if (!OwnerWindow(owner)) return;
    RequireMember(PutPropertyByName(*converter, u"HwndOwner", CMacroArgSpec().SetLong(owner)));
    CMacroValue converted;
    RequireMember(CallMethodByName(*converter, u"ConvertFileToKeltoFile", &converted,
                                   CMacroArgSpec().SetWide(workFolder.c_str()),
                                   CMacroArgSpec().SetWide(identifier.c_str())));
    const std::u16string fileName = TextOf(converted);
    // An empty file name is the sign of failure; the reason is then read from the same converter
    // object.
    if (fileName.empty()) {
        ShowConversionFailure(ReadLongMember(*converter, u"ErrorCode"));
        return;
    }
    OpenConvertedFile(fileName);
}

}  // namespace klib

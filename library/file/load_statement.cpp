/*
 * Turns a load record into the argument array of a recorded statement. LoadStatementArguments
 * reads the file and the load type from the record, settles the type with RecordedLoadType, and
 * then fills a new array position by position. RecordLoadStatement hands that array to
 * RecordStatement. The record itself is only read, and missing elements fall back to defaults
 * instead of failing.
 */
#include "library/file/load_statement.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_object.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_types.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_recording.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroValue;

// Leaves `item` empty afterwards, so the caller can fill the same variable for the next argument.
void PutArgument(CMacroValue& array, int32_t index, CMacroValue& item) {
    SetArrayItemByIndex(*array.GetArray(), index, item);
    item.Clear();
}

}  // namespace

LoadFile LoadFileOf(const CMacroValue& file) {
    LoadFile loaded;
    const plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(file);
    if (!object) {
        loaded.name = TextOf(file);
        return loaded;
    }
    // Both reads raise the member-not-found error when the object lacks the property, so a file
    // object must have FullName and TYPE.
    loaded.name = ReadTextMember(*object, u"FullName");
    const std::u16string type = ReadTextMember(*object, u"TYPE");
    if (plat::EqualsNoCaseAscii<char16_t>(type, u"TEXT")) loaded.objectType = type_code::kText;
    if (plat::EqualsNoCaseAscii<char16_t>(type, u"HTML")) loaded.objectType = type_code::kHtml;
    return loaded;
}

int32_t LoadTypeOfElement(const CMacroValue& record, int32_t index) {
    const CMacroValue* type = ArrayElement(record, index);
    if (!type) return 0;
    return IsTextValue(*type) ? LoadTypeFromName(TextOf(*type)) : type->ToLong();
}

int32_t RecordedLoadType(int32_t given, int32_t objectType) {
    // For example, 0 with an HTML file object gives 16, while a given 10 stays 10 whatever the
    // object says. A 0 with an object of another type stays 0.
    if (given == 0 && (objectType == type_code::kText || objectType == type_code::kHtml)) return objectType;
    return given;
}

bool RecordsTextCodeSet(int32_t loadType, const std::u16string& textCodeSet) {
    return (loadType == type_code::kText || loadType == type_code::kHtml) && !textCodeSet.empty() &&
           textCodeSet != u"Through";
}

void LoadStatementArguments(const CMacroValue& record, CMacroValue& arguments, bool typedByFile) {
    const CMacroValue* first = ArrayElement(record, 1);
    const LoadFile file = first ? LoadFileOf(*first) : LoadFile{};
    // Without `typedByFile` the object type is passed as 0, so an automatic load type is recorded
    // as 0.
    const int32_t loadType = RecordedLoadType(LoadTypeOfElement(record, 3), typedByFile ? file.objectType : 0);
    const CMacroValue* form = ArrayElement(record, 4);
    const CMacroValue* fast = ArrayElement(record, 5);
    const CMacroValue* forced = ArrayElement(record, 6);
    const CMacroValue* codeSet = ArrayElement(record, 9);
    const std::u16string codeSetText = codeSet ? TextOf(*codeSet) : std::u16string();

    // `form`, `fast` and `forced` still point into the record and are read below, so `arguments`
    // must not be the record itself.
    arguments.Clear();
    arguments.MakeArray();
    CMacroValue item;
    SetTextValue(item, file.name);
    PutArgument(arguments, 1, item);
    item.SetLong(loadType);
    PutArgument(arguments, 3, item);
    item.SetBool(form && form->ToBool());
    PutArgument(arguments, 4, item);
    // A missing Fast element counts as false and is recorded as 1.
    item.SetLong(fast && fast->ToLong() != 0 ? 2 : 1);
    PutArgument(arguments, 5, item);
    item.SetBool(forced && forced->ToBool());
    PutArgument(arguments, 6, item);
    // The code set moves from element 9 of the record to argument 7. Argument 2 is not filled.
    if (typedByFile && RecordsTextCodeSet(loadType, codeSetText)) {
        SetTextValue(item, codeSetText);
        PutArgument(arguments, 7, item);
    }
}

void RecordLoadStatement(int32_t statement, const CMacroValue& record) {
    CMacroValue arguments;
    LoadStatementArguments(record, arguments);
    RecordStatement(statement, arguments);
}

}  // namespace klib

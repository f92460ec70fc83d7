/*
 * Decides whether a value read back from the registry may be used as one of the proofreading or
 * spell-check keys. HasProofingKeyForm first has the value checked as a flat array of bounded
 * size, then hands it to the one check that belongs to the key's form. Those checks rely on the
 * first one having passed and add the rules of their own key. Nothing is changed or kept between
 * calls.
 */
#include "library/proofing/stored_proofing_forms.h"

#include <string>
#include <variant>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_buffer.h"
#include "library/proofing/proofreading_style_defaults.h"
#include "library/proofing/proofreading_style_keys.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// The order of the tests matters: the buffer is read only once the type is known to be a string
// and the pointer is not null. A text of 260 units still passes, one of 261 does not.
bool IsStoredText(const CMacroValue& value) {
    return value.GetType() == kelto::macro_type::kString && value.GetStringBuffer() &&
           value.GetStringBuffer()->View().size() <= kMaxStoredProofingText;
}

// Reads the buffer without a check, so it may be called only on a value that IsStoredText has
// accepted.
std::u16string_view TextView(const CMacroValue& value) { return value.GetStringBuffer()->View(); }

// Every element a number, a text or empty (which reads as absent), and not too many of them.
bool IsFlatStoredArray(const CMacroValue& stored) {
    if (stored.GetType() != kelto::macro_type::kArray || !stored.GetArray()) return false;
    const MacroArray& array = *stored.GetArray();
    // Tested before the walk, so an oversized array is refused without visiting its elements: 128
    // pass, 129 do not.
    if (array.Count() > kMaxStoredProofingElements) return false;
    bool flat = true;
    array.ForEach([&](const MacroArray::Key&, const CMacroValue& element) {
        // The callback returns nothing and so cannot stop the walk; after the first misfit the
        // leading `flat` skips the other tests and keeps the answer false.
        flat = flat && (IsStoredNumber(element) || IsStoredText(element) || kelto::IsEmptyValue(element));
    });
    return flat;
}

// The element of that name, when present and not empty, passes `test`.
template <class Test>
bool ElementPasses(const MacroArray& array, std::u16string_view name, Test test) {
    // A missing element passes, so a form that requires one must look it up itself, as
    // HasStyleStateForm does for "Style".
    const CMacroValue* element = array.Find(MacroArray::Key{std::u16string(name)});
    return !element || kelto::IsEmptyValue(*element) || test(*element);
}

bool HasStyleStateForm(const MacroArray& array) {
    const CMacroValue* style = array.Find(MacroArray::Key{std::u16string(u"Style")});
    if (!style || !IsStoredText(*style)) return false;
    for (const std::u16string_view name : kPelmoBuiltInStyles) {
        if (!ElementPasses(array, name, IsStoredNumber)) return false;
    }
    return true;
}

bool HasStyleListForm(const MacroArray& array) {
    if (array.Count() == 0) return false;
    bool fits = true;
    array.ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        const int32_t* slot = std::get_if<int32_t>(&key);
        // A text key gives a null slot and fails before the slot is read; slot 7 fits, slots 0 and
        // 8 do not. TextView is reached only after IsStoredText. The name limit is the tighter
        // one: 256 units make a valid text but not a storable name.
        fits = fits && slot && *slot >= 1 && *slot <= kPelmoStyleSlots && IsStoredText(element) &&
               (TextView(element).empty() || IsStorablePelmoStyleName(TextView(element)));
    });
    return fits;
}

// Only the known items are tested, and those missing pass, so a partly filled array fits.
bool HasCheckItemsForm(const MacroArray& array) {
    if (array.Count() == 0) return false;
    for (const PelmoCheckItem& item : PelmoCheckItems()) {
        if (!ElementPasses(array, item.name, IsStoredNumber)) return false;
    }
    return true;
}

bool HasDictionaryFilesForm(const MacroArray& array) {
    return array.Count() != 0 && ElementPasses(array, u"JDicFile", IsStoredText) &&
           ElementPasses(array, u"JUserDicFile", IsStoredText);
}

bool HasDictionarySelectionForm(const MacroArray& array) {
    if (array.Count() == 0) return false;
    for (const std::u16string_view file : {u"EWordDic", u"JWordDic", u"UserDic1", u"UserDic2", u"UserDic3"}) {
        if (!ElementPasses(array, file, IsStoredText)) return false;
    }
    for (const std::u16string_view flag :
         {u"JWordDicUse", u"UserDic1Use", u"UserDic2Use", u"UserDic3Use", u"DicTgtNo", u"DicSelect"}) {
        if (!ElementPasses(array, flag, IsStoredNumber)) return false;
    }
    return true;
}

}  // namespace

bool IsStoredNumber(const CMacroValue& value) {
    const uint32_t type = value.GetType();
    return type == kelto::macro_type::kBool || type == kelto::macro_type::kByte ||
           type == kelto::macro_type::kShort || type == kelto::macro_type::kLong;
}

bool IsStorablePelmoStyleName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxPelmoStyleNameUnits || name.find(u'\\') != std::u16string_view::npos) return false;
    // The list key's name, and the names whose defaults are whole key sets, not check items.
    for (const std::u16string_view reserved : {u"Styles", u"PelmoStyle", u"Blank_Style", u"Blank_Styles"}) {
        if (plat::EqualsNoCaseAscii(name, reserved)) return false;
    }
    return true;
}

bool HasProofingKeyForm(ProofingKeyForm form, const CMacroValue& stored) {
    // Has to come first: it proves that the array pointer dereferenced on the next line is not
    // null.
    if (!IsFlatStoredArray(stored)) return false;
    const MacroArray& array = *stored.GetArray();
    switch (form) {
        case ProofingKeyForm::kStyleState: return HasStyleStateForm(array);
        case ProofingKeyForm::kStyleList: return HasStyleListForm(array);
        case ProofingKeyForm::kCheckItems: return HasCheckItemsForm(array);
        case ProofingKeyForm::kDictionaryFiles: return HasDictionaryFilesForm(array);
        case ProofingKeyForm::kDictionarySelection: return HasDictionarySelectionForm(array);
    }
    // Reached only when `form` holds a value that is none of the enumerators.
    return false;
}

}  // namespace klib

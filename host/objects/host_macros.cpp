/*
 * Implements free procedures that macros call: rounding, colours, text conversion and measuring,
 * array building and merging, file deletion and small queries about the host. Each reads its
 * arguments from args and leaves any answer in result, except that the array merge changes its
 * first argument's array in place. Array procedures raise a macro error for an argument that is no
 * array, whereas missing global objects and failed file operations pass without one.
 */
#include "host/objects/host_macros.h"

#include "host/objects/document_utility_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <span>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/script/macro_run.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/gfx/colour.h"
#include "platform/text/char_width_class.h"
#include "platform/util/message_beep.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

// Bounds the recursion, which arrays nested in themselves could otherwise keep going; at this
// depth a nested source array replaces the target's instead of merging.
constexpr int kMaxMergeDepth = 64;

// Copies source into target key by key, source winning, except that arrays under the same key are
// merged. Target {a:1, b:{x:1}} with source {b:{y:2}, c:3} becomes {a:1, b:{x:1, y:2}, c:3}.
void MergeInto(kelto::MacroArray& target, const kelto::MacroArray& source, int depth) {
    source.ForEach([&](const kelto::MacroArray::Key& key, const kelto::CMacroValue& element) {
        kelto::CMacroValue* existing = target.Find(key);
        // The same array on both sides is not entered, as that would write to it while iterating
        // over it.
        if (existing && existing->GetType() == kelto::macro_type::kArray &&
            element.GetType() == kelto::macro_type::kArray && depth < kMaxMergeDepth &&
            existing->GetArray() != element.GetArray()) {
            MergeInto(*existing->GetArray(), *element.GetArray(), depth + 1);
            return;
        }
        // A separate copy is taken before the slot is cleared, so the value survives even if
        // clearing releases the array that holds it.
        kelto::CMacroValue copy;
        copy.Copy(element);
        kelto::CMacroValue& slot = target.Slot(key);
        slot.Clear();
        slot.Copy(copy);
    });
}

// value rounded by `rounding` at `decimals` decimals; the scale is divided for negative decimals
// so that tens stay exact.
double RoundAt(double value, int32_t decimals, double (*rounding)(double)) {
    // Beyond 300 the power of ten nears the limit of a double, about 1.8e308. The check also has
    // to precede abs, which has no valid result for the smallest int.
    if (decimals > 300 || decimals < -300 || !std::isfinite(value)) return value;
    const double scale = std::pow(10.0, std::abs(decimals));
    // 1250 at -2 decimals becomes 12.5, which rounds to 13 and gives 1300, or truncates to 12 and
    // gives 1200. Truncating 1.239 at 2 decimals goes through 123 to 1.23.
    return decimals >= 0 ? rounding(value * scale) / scale : rounding(value / scale) * scale;
}

}  // namespace

void Round(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // std::round takes halves away from zero, so -2.5 at 0 decimals gives -3.
    result.SetDouble(RoundAt(args.GetItem(0)->ToDouble(), args.GetItem(1)->ToLong(), std::round));
}

void RoundDown(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetDouble(RoundAt(args.GetItem(0)->ToDouble(), args.GetItem(1)->ToLong(), std::trunc));
}

void Rgb(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The cast keeps the low eight bits, so 256 becomes 0 and -1 becomes 255.
    const auto part = [&](uint32_t index) { return static_cast<uint8_t>(args.GetItem(index)->ToLong()); };
    result.SetLong(static_cast<int32_t>(plat::gfx::MakeColour(part(0), part(1), part(2))));
}

// Reads the number at the start of the text, after any spaces, and ignores the rest: "  12abc"
// gives 12, and text without a number gives 0.
void Value(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    std::string ascii;
    size_t start = text.find_first_not_of(u' ');
    // Only the characters of a decimal number: no hexadecimal, infinity or not-a-number forms.
    const std::u16string_view numeral = u"+-0123456789.eE";
    for (size_t i = start == std::u16string::npos ? text.size() : start;
         i < text.size() && numeral.find(text[i]) != std::u16string_view::npos; ++i) {
        ascii += static_cast<char>(text[i]);
    }
    char* end = nullptr;
    const double number = std::strtod(ascii.c_str(), &end);
    // strtod may stop before the end of the collected characters: "1e" is collected whole but only
    // "1" is converted, so the type is decided from "1".
    const std::string written = ascii.substr(0, static_cast<size_t>(end - ascii.c_str()));
    const bool whole = written.find_first_of(".eE") == std::string::npos;
    result.Clear();
    // A numeral without point or exponent becomes a Long if it fits 32 bits; "3000000000" and
    // "1.0" become Doubles.
    if (whole && number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
        result.SetLong(static_cast<int32_t>(number));
    } else {
        result.SetDouble(number);
    }
}

void ShowGuidance(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The member call has converted the argument to a string.
    const kelto::CMacroArgSpec value = kelto::CMacroArgSpec().SetWide(args.GetItem(0)->GetStringBuffer()->Chars());
    // The guidance is shown where a status object takes it; one without the property shows nothing.
    if (auto status = klib::GetGlobalObject(u"KeltoStatus")) {
        static_cast<void>(klib::PutPropertyByName(*status, u"Guidance", value));
    }
    if (auto statusBar = klib::GetGlobalObject(u"StatusBar")) {
        static_cast<void>(klib::PutPropertyByName(*statusBar, u"Caption", value));
    }
}

// The width a toolbox start sizes its buttons for.
constexpr int32_t kHostScreenWidth = 1024;

constexpr int32_t kHostScreenHeight = 768;

void CrtGraphWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kHostScreenWidth); }

void CrtGraphHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kHostScreenHeight); }

void DebugMsgBox(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::string text = "debug:";
    const kelto::CMacroValue& lines = kelto::Dereferenced(*args.GetItem(0));
    if (lines.GetType() == kelto::macro_type::kArray && lines.GetArray()) {
        const char* separator = " ";
        // Two lines a and b print as "debug: a | b"; a value that is neither array nor text prints
        // "debug:" alone.
        lines.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& line) {
            text += separator + plat::Utf16ToUtf8(klib::TextOf(line));
            separator = " | ";
        });
    } else if (klib::IsTextValue(lines)) {
        text += " " + plat::Utf16ToUtf8(klib::TextOf(lines));
    }
    std::cout << text << '\n';
}

void StringPixelSize(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // A full-width character counts 12 and any other 6, so one of each measures 18 wide and 12
    // high.
    constexpr int32_t kMenuCell = 12;
    const std::u16string text = ArgumentText(args, 0);
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        const bool pair = code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        // Joins a surrogate pair into one character and skips its second half: D83D DE00 becomes
        // 1F600. An unpaired half is measured as it stands.
        if (pair) code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        width += plat::IsFullWidthCode(code) ? kMenuCell : kMenuCell / 2;
    }
    result.MakeArray();
    result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Width")})
        .SetLong(static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max())));
    result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Height")}).SetLong(kMenuCell);
}

void IsMacroExecuting(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A running file macro counts as one more level, so a run depth of 2 during it gives 3.
    result.SetLong(static_cast<int32_t>(MacroRunDepth()) + (FileMacroRunning() ? 1 : 0));
}

void Exact(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kIgnoringCase = 2;
    std::u16string first = ArgumentText(args, 0);
    std::u16string second = ArgumentText(args, 1);
    const bool ignoringCase =
        args.GetCount() > 2 && kelto::Dereferenced(*args.GetItem(2)).ToLong() == kIgnoringCase;
    if (ignoringCase) {
        // Only A to Z are folded; accented and full-width letters still have to match in case.
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
        std::transform(first.begin(), first.end(), first.begin(), lower);
        std::transform(second.begin(), second.end(), second.begin(), lower);
    }
    result.SetBool(first == second ? 1 : 0);
}

void IsDebuggerPresent(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

void MessageBeeps(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(plat::MessageBeepCount()));
}

void CountWindows(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto windows = klib::GetGlobalObject(u"Windows");
    // Without a Windows object or its Count the result stays empty.
    if (windows) static_cast<void>(klib::GetPropertyByName(*windows, u"Count", result));
}

void ArraySrcOr(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& target = kelto::Dereferenced(*args.GetItem(0));
    const kelto::CMacroValue& source = kelto::Dereferenced(*args.GetItem(1));
    if (target.GetType() != kelto::macro_type::kArray || source.GetType() != kelto::macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    if (target.GetArray() == source.GetArray()) return;  // merged with itself: nothing changes
    MergeInto(*target.GetArray(), *source.GetArray(), 0);
}

void MakeArray(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Building in a local value lets every argument be read before result is cleared. Keys start
    // at 1, and no arguments give an empty array.
    kelto::CMacroValue made;
    made.MakeArray();
    for (uint32_t i = 0; i < args.GetCount(); ++i) {
        made.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(i + 1)}).Copy(kelto::Dereferenced(*args.GetItem(i)));
    }
    result.Clear();
    result.Copy(made);
}

void ItemOf(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& array = kelto::Dereferenced(*args.GetItem(0));
    if (array.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    const kelto::CMacroValue* element = array.GetArray()->Find(kelto::MacroArray::KeyOf(kelto::Dereferenced(*args.GetItem(1))));
    // A missing key raises an error instead of creating the element, and result is cleared only
    // after both checks.
    if (!element) kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    result.Clear();
    result.Copy(*element);
}

void WithItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& array = kelto::Dereferenced(*args.GetItem(0));
    if (array.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    result.Clear();
    result.MakeArray();
    // The store goes into a copy, so the array passed in keeps its own elements.
    result.GetArray()->CopyFrom(*array.GetArray());
    const kelto::CMacroValue& key = kelto::Dereferenced(*args.GetItem(1));
    result.GetArray()->Store(std::span<const kelto::CMacroValue>(&key, 1), *args.GetItem(2));
}

void InitMacrosManage(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void JumpQuickFindString(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void SplitPathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SplitPathParts(ArgumentText(args, 0), result);
}

void DeleteFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::string path = plat::Utf16ToUtf8(ArgumentText(args, 0));
    std::error_code error;
    // The regular-file test comes first because remove would also delete an empty folder; a
    // missing file or a failed removal answers 0.
    const bool removed = !path.empty() && std::filesystem::is_regular_file(path, error) &&
                         std::filesystem::remove(path, error);
    result.SetBool(removed ? -1 : 0);
}

}  // namespace khost

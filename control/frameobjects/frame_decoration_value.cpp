/*
 * Turns a border and an outline into a numbered macro array and reads such an array back, both
 * ways using the same element numbers and the same factor of 100 for the lengths. Decoding lists
 * the integer-keyed elements by position, converts what it needs into local copies, and assigns
 * the caller's border and outline in its last two statements. An error raised on the way therefore
 * leaves both as they were, and anything that can raise has to stay ahead of those assignments.
 */
#include "control/frameobjects/frame_decoration_value.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using kelto::CMacroValue;

// The outline starts right behind border elements 0 to 29, and the points start at 32 + 5 = 37. A
// change in the number of border elements or outline values moves all the numbers after it.
constexpr int32_t kOutlineKindElement = 30;
constexpr int32_t kSecondWordElement = 31;
constexpr int32_t kOutlineValuesElement = 32;
constexpr int32_t kPointsElement = 37;
// Index within the five outline values, so the point count travels as element 32 + 4 = 36.
constexpr size_t kPointCountValue = 4;
constexpr int32_t kOutlineKindSecondWordOnly = 1;
// The border lengths show in millimetres; they are kept in hundredths.
constexpr double kHundredths = 100.0;

// The array's numbered elements in order, whatever number the first one has (0 for the arrays
// made here, 1 for a script's).
class ElementList {
public:
    // The list holds pointers into the array, which must outlive it and stay unchanged meanwhile.
    // Elements with other than integer keys are passed over, and gaps close up: keys 0 and 2
    // become positions 0 and 1.
    explicit ElementList(const kelto::MacroArray& array) {
        array.ForEach([this](const kelto::MacroArray::Key& key, const CMacroValue& element) {
            if (std::holds_alternative<int32_t>(key)) elements_.push_back(&element);
        });
    }
    // The negative test comes before the cast, which would turn a negative index into a huge one.
    const CMacroValue& At(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= elements_.size()) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
        }
        return *elements_[static_cast<size_t>(index)];
    }

private:
    std::vector<const CMacroValue*> elements_;
};

}  // namespace

void EncodeDecoration(const CFrameBorder& border, const CFrameOutline& outline, CMacroValue& result) {
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    const CFrameBorder::Elements elements = GetBorderElements(border);
    for (size_t i = 0; i < elements.size(); ++i) {
        CMacroValue& slot = array.Slot(static_cast<int32_t>(i));
        // A stored length of 250 goes out as 2.5; the remaining border values go out as whole
        // numbers.
        if (i < CFrameBorder::kLengthElements) {
            slot.SetDouble(elements[i] / kHundredths);
        } else {
            slot.SetLong(elements[i]);
        }
    }
    array.Slot(kOutlineKindElement).SetLong(outline.kind);
    array.Slot(kSecondWordElement).SetLong(outline.secondWord);
    for (size_t i = 0; i < outline.values.size(); ++i) {
        array.Slot(kOutlineValuesElement + static_cast<int32_t>(i)).SetLong(outline.values[i]);
    }
    // A count read from a file may lie outside the points held.
    const int32_t count = outline.PointsInUse();
    const int32_t n = count < 0 ? 0 : std::min<int32_t>(count, static_cast<int32_t>(CFrameOutline::kMaxPoints));
    // The y values start n places after the x values, so the clamped count sets both the loop and
    // the offset: with n = 3, x fills elements 37 to 39 and y 40 to 42.
    for (int32_t i = 0; i < n; ++i) {
        array.Slot(kPointsElement + i).SetLong(outline.points[static_cast<size_t>(i)].x);
        array.Slot(kPointsElement + n + i).SetLong(outline.points[static_cast<size_t>(i)].y);
    }
}

void DecodeDecoration(CFrameBorder& border, CFrameOutline& outline, const CMacroValue& argument,
                      DecorationWrite mode) {
    // A script may pass its array by reference, so the type is tested on the value behind the
    // reference.
    const CMacroValue& value = kelto::Dereferenced(argument);
    const kelto::MacroArray* array = value.GetType() == kelto::macro_type::kArray ? value.GetArray() : nullptr;
    if (array == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    const ElementList list(*array);

    CFrameBorder::Elements elements{};
    for (size_t i = 0; i < elements.size(); ++i) {
        const CMacroValue& element = list.At(static_cast<int32_t>(i));
        // The inverse of the encoding: 12.5 becomes 1250.
        elements[i] = i < CFrameBorder::kLengthElements ? plat::TruncateToInt32(element.ToDouble() * kHundredths)
                                                        : element.ToLong();
    }
    // Starts from the present outline, so the parts that the mode does not take over keep their
    // values.
    CFrameOutline read = outline;
    read.kind = list.At(kOutlineKindElement).ToLong();
    const int32_t secondWord = list.At(kSecondWordElement).ToLong();
    std::array<int32_t, 5> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = list.At(kOutlineValuesElement + static_cast<int32_t>(i)).ToLong();
    }
    // The count comes from the script and indexes the fixed points array below, so it is checked
    // before any point is read; 0 and kMaxPoints themselves pass.
    const int32_t n = values[kPointCountValue];
    if (n < 0 || n > static_cast<int32_t>(CFrameOutline::kMaxPoints)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    // Points from n on stay zero, so replacing the outline's points leaves none of the old ones
    // behind.
    std::array<plat::gfx::Point, CFrameOutline::kMaxPoints> points{};
    for (int32_t i = 0; i < n; ++i) {
        points[static_cast<size_t>(i)].x = list.At(kPointsElement + i).ToLong();
        points[static_cast<size_t>(i)].y = list.At(kPointsElement + n + i).ToLong();
    }

    const bool property = mode == DecorationWrite::kProperty;
    // Under kChange the kind just read decides what is taken. The other elements were still read
    // above, so they must be present and convertible even when they are dropped here.
    if (property || read.kind == kOutlineKindSecondWordOnly) read.secondWord = secondWord;
    if (property || read.kind == CFrameOutline::kPolygon) {
        read.values = values;
        read.unstored = {};
        read.points = points;
    }
    CFrameBorder written = border;
    SetBorderElements(written, elements);
    // The array has no background element: the background-present word is kept, so that writing
    // back the value just read leaves the frame's background in place.
    written.word2 = 0;
    // Set after SetBorderElements, so the outline kind stands here whatever the border elements
    // carried.
    written.word3 = static_cast<uint16_t>(read.kind);
    written.fineUnit = 1;
    border = written;
    outline = read;
}

}  // namespace vlk

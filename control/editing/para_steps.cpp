// The arithmetic of the paragraph steps (see para_steps.h).

#include "control/editing/para_steps.h"

#include <algorithm>

#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kMostProportional = 10000;
constexpr int32_t kMostPerMille = 2000;
constexpr int32_t kPerMilleStep = 100;
constexpr int32_t kUnsetPerMille = 1000;

// The spacing in thousandths of a line that a preset type stands for (types 2 to 6).
constexpr int32_t kPresetPerMille[] = {500, 330, 250, 670, 750};

int32_t Clamp(int64_t value, int32_t most) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, most)); }

}  // namespace

// A step may change the type as well as the value: type 0 becomes kProportional, and presets,
// unset and other types become kPerMille.
std::optional<LineSpacing> SteppedLineSpacing(LineSpacing current, bool up) {
    const int32_t v = current.Value;
    if (current.Type == 0 || current.Type == spacing_type::kProportional) {
        // Up: a tenth more of v rounded to tens; down: ten elevenths, the inverse step.
        int64_t q = 0;
        if (up) {
            // 150 gives 15 * 11 = 165; a last digit of 5 or more rounds up, so 155 gives 16 * 11 =
            // 176.
            q = v / 10 + (v % 10 > 4 ? 1 : 0);
            return LineSpacing{spacing_type::kProportional, Clamp(q * 11, kMostProportional)};
        }
        // 165 gives 15 * 10 = 150, which undoes the step up from 150. A remainder of 6 or more
        // rounds up.
        q = v / 11 + ((v % 11) * 10 / 11 > 4 ? 1 : 0);
        return LineSpacing{spacing_type::kProportional, Clamp(q * 10, kMostProportional)};
    }
    if (current.Type == spacing_type::kKept) return std::nullopt;
    int64_t base = v;
    // The presets start at type 2, hence the index: type 3 stepped up gives 330 + 100 = 430.
    if (current.Type >= 2 && current.Type <= 6) base = kPresetPerMille[current.Type - 2];
    if (current.Type == LineSpacing::kUnset) base = kUnsetPerMille;
    return LineSpacing{spacing_type::kPerMille, Clamp(base + (up ? kPerMilleStep : -kPerMilleStep), kMostPerMille)};
}

int32_t StepIndentOffset(int32_t value, int32_t pitch, int32_t room, bool in) {
    if (pitch <= 0) return value;
    if (in) {
        // With pitch 100, 250 goes to 300 and 300 to 400. A room of 270 stops 250 at 270, and a
        // value already past room is pulled back to it.
        const int64_t next = (int64_t{value} / pitch + 1) * pitch;
        return plat::SaturateInt32(std::min<int64_t>(next, std::max(room, 0)));
    }
    if (value <= 0) return 0;
    // Taking 1 off first makes a value on a boundary move a whole pitch: 300 gives 200, as does
    // 250.
    return static_cast<int32_t>((int64_t{value} - 1) / pitch * pitch);
}

int32_t StepIndentPitches(int32_t value, int32_t room, bool in) {
    // A value past room stays as it is here, while StepIndentOffset pulls it back.
    if (in) return value < room ? value + 1 : value;
    return value > 0 ? value - 1 : value;
}

std::optional<int32_t> JumpIndentTarget(int32_t e, std::span<const int32_t> stops, int32_t interval, bool left) {
    // The 1 keeps a left jump from stopping where it stands: at 200 among stops 100, 200 and 300,
    // left gives 100 and right gives 300.
    const int32_t reach = left ? 1 : 0;
    const int32_t last = stops.empty() ? 0 : stops.back();
    if (int64_t{e} < int64_t{last} + reach) {
        int32_t before = 0;
        for (const int32_t stop : stops) {
            if (int64_t{e} < int64_t{stop} + reach) return left ? before : stop;
            before = stop;
        }
    }
    if (interval <= 0) return std::nullopt;
    if (!left) return plat::SaturateInt32((int64_t{e} / interval + 1) * interval);
    const int32_t below = e < 1 ? 0 : plat::SaturateInt32((int64_t{e} - 1) / interval * interval);
    // With the last stop at 300 and an interval of 200, a left jump from 350 computes 200 and is
    // held at 300.
    return std::max(below, last);
}

}  // namespace vlk

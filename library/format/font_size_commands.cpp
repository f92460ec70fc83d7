/*
 * Runs a font or size command as one sequence steered by a table row, which names the page to
 * show, the saved values to read, the repeat record and the applier. MarkedRangesFirst or
 * DialogFirst decides whether to go on; Apply then asks for ranges unless they are settled, reads
 * the saved values and hands them to the applier. The steps share result_, neutral_ and settled_,
 * so a run object serves one command, while the remembered range units outlast it.
 */
#include "library/format/font_size_commands.h"

#include <array>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/font_size_appliers.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Applier = void (*)(const CMacroValue&);

// The page shown and the values applied can differ: kind 2 shows 属性04 but applies the values saved
// under 属性06. cancelElement is the index of the cancel flag among those values and has to match
// the applier.
struct FontSizeKind {
    const char16_t* dialogName;
    const char16_t* dataName;
    const char16_t* repeatName;
    Applier applier;
    int32_t cancelElement;
};

constexpr FontSizeKind kFontSizeKinds[] = {
    {u"属性03", u"属性06", u"JapanFnt", ApplyJapaneseFont, 5},
    {u"属性04", u"属性06", u"RomanFnt", ApplyRomanFont, 5},
    {u"属性06", u"属性06", u"AllFnt", ApplyAllFonts, 5},
    {u"属性07", u"属性07", u"FreeSize", ApplyFreeSize, 4},
    {u"属性08", u"属性08", u"CharRatio", ApplyCharRatio, 4},
};
constexpr int32_t kFreeSizeKind = 4;

// The range unit each kind's range query starts from; 0 until its first query, taken as 1.
std::array<int32_t, std::size(kFontSizeKinds)> g_rememberedRangeUnits{};

const FontSizeKind& FontSizeKindOf(int32_t kind) {
    if (kind < 1 || kind > static_cast<int32_t>(std::size(kFontSizeKinds))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    return kFontSizeKinds[kind - 1];
}

// The free size's page says whether to apply: element 3 of its further values (element 3).
bool FreeSizePageApplies() {
    CMacroValue saved;
    GetDialogData(u"属性07", saved);
    const CMacroValue* further = ArrayElement(saved, 3);
    const CMacroValue* applies = further ? ArrayElement(*further, 3) : nullptr;
    return applies && applies->ToBool();
}

class FontSizeRun {
public:
    // row_ is set before the globals are fetched, so an unknown kind raises before any of them is
    // asked for.
    FontSizeRun(std::u16string_view commandName, int32_t direct, int32_t kind)
        : name_(commandName), direct_(direct), kind_(kind), row_(FontSizeKindOf(kind)),
          window_(RequireGlobal(u"Window")), ranges_(RequireGlobal(u"Ranges")), cursor_(RequireGlobal(u"Cursor")) {}

    void Run() { RunResettingAfterFailure(*window_, *ranges_, neutral_, [&] { Steps(); }); }

private:
    void Steps() {
        // name_ is a view that need not end in a null character, which the bare pointer given to
        // SetWide needs, so a terminated copy is passed.
        const std::u16string held(name_);
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(held.c_str()));
        const int32_t marked = MarkedRangeCount(*ranges_, *cursor_);
        const bool apply = marked > 0 ? MarkedRangesFirst(marked) : DialogFirst();
        if (apply) Apply();
        if (neutral_) SetNeutralMode(*window_, 0);
        CallProcedure(u"HideComHistory", nullptr);
    }

    bool MarkedRangesFirst(int32_t marked) {
        result_ = CheckMarkedRanges(1, kAttributeCommandType);
        if (EmptyRangeMarked() || (marked > 1 && ShowRefusalOverRanges(*ranges_, false) != 0)) {
            EndRangeMode();
            return false;
        }
        // From here on Apply keeps these ranges, with the check's outcome in result_, and skips
        // its own query.
        settled_ = true;
        if (direct_ != 0) return true;
        const int32_t answer = ShowDialog();
        if (answer == kDialogCancelled) EndRangeMode();
        return answer == kDialogConfirmed && ConfirmedDialogApplies();
    }

    bool DialogFirst() {
        if (direct_ != 0) {
            WaitForRangeKeys();
            return true;
        }
        if (ShowDialog() != kDialogConfirmed || !ConfirmedDialogApplies()) return false;
        WaitForRangeKeys();
        return true;
    }

    // The page with the window neutral; a cancelled page clears the repeat record.
    int32_t ShowDialog() {
        SetNeutralMode(*window_, 1);
        neutral_ = true;
        const int32_t answer = OpenDialog(row_.dialogName);
        if (answer == kDialogCancelled) StoreRepeatRecord(name_, nullptr);
        return answer;
    }

    // After a confirmed page: the free size's own check, then the repeat record.
    bool ConfirmedDialogApplies() {
        // Tested before the record is stored, so a free size that is not to be applied leaves the
        // repeat record as it was.
        if (kind_ == kFreeSizeKind && !FreeSizePageApplies()) return false;
        StoreRepeatRecord(name_, row_.repeatName);
        return true;
    }

    void Apply() {
        if (!settled_) {
            // A reference, so the assignment below updates this kind's entry. The first query
            // starts at unit 1; if the unit is 5 when it ends, the next one starts at 5. The unit
            // is kept whatever the query's result.
            int32_t& unit = g_rememberedRangeUnits[kind_ - 1];
            result_ = AskForRanges(unit == 0 ? 1 : unit, {1, 2, 5}, 2, kAttributeCommandType, false);
            unit = CurrentRangeUnit();
        }
        CMacroValue data;
        GetDialogData(row_.dataName, data);
        // Delete becomes an ordinary run: the cancel flag is set in the values just read, and the
        // result is changed so that the test below lets the applier run. Any other result skips
        // the applier but still ends the range mode.
        if (result_ == kEndedByDelete) {
            SetCancelFlag(data, row_.cancelElement);
            result_ = kRangesStand;
        }
        if (result_ == kRangesStand) ApplyGrouped(*window_, *ranges_, false, [&] { row_.applier(data); });
        EndRangeMode();
    }

    // Not owned: the caller's text has to live until Run returns.
    std::u16string_view name_;
    int32_t direct_;
    int32_t kind_;
    const FontSizeKind& row_;
    plat::ComPtr<kelto::CDispatchPart> window_;
    plat::ComPtr<kelto::CDispatchPart> ranges_;
    plat::ComPtr<kelto::CDispatchPart> cursor_;
    int32_t result_ = 0;
    bool neutral_ = false;
    bool settled_ = false;
};

}  // namespace

void FontSize(std::u16string_view commandName, int32_t direct, int32_t kind) {
    FontSizeRun(commandName, direct, kind).Run();
}

void FontSizeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    FontSize(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong(), args.GetItem(2)->ToLong());
}

template <int32_t Kind>
void FontSizeKindProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    FontSize(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong(), Kind);
}

// The template's body is in this .cpp, so each kind that the header's aliases name is instantiated
// here. A sixth kind would need a line here as well as a table row.
template void FontSizeKindProcedure<1>(kelto::CMacroArgs&, CMacroValue&);
template void FontSizeKindProcedure<2>(kelto::CMacroArgs&, CMacroValue&);
template void FontSizeKindProcedure<3>(kelto::CMacroArgs&, CMacroValue&);
template void FontSizeKindProcedure<4>(kelto::CMacroArgs&, CMacroValue&);
template void FontSizeKindProcedure<5>(kelto::CMacroArgs&, CMacroValue&);

}  // namespace klib

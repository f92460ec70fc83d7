/*
 * Turns macro arguments into calls on the hyperlink history and writes the answers back as macro
 * values. Most procedures start from the current window's browse context, while a few take the
 * context as an argument. Forward and back share one routine, which chooses between moving the
 * cursor in the shown document and letting the library navigate. The address pair for the open
 * command is kept here between calls: it is set by one procedure, fetched by another and emptied
 * by ClearHyperlinkAddress.
 */
#include "library/file/hyperlink_procedures.h"

#include <array>
#include <span>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/document_management.h"
#include "library/file/hyperlink_library_calls.h"
#include "library/file/hyperlink_places.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kHyperlinkOpenGrayout = 229;
constexpr int32_t kHyperlinkOpenRefused = 0x1031235;
constexpr int32_t kPlainButtons = 1;

// Never destroyed: cleared at the library object's end, also at exit.
CMacroValue& HyperlinkAddress() {
    static auto* address = new CMacroValue;
    return *address;
}

// An argument beyond the count reads as an empty text, which is what makes trailing text arguments
// optional.
std::u16string HyperlinkTextArgument(kelto::CMacroArgs& args, uint32_t index) {
    return args.GetCount() > index ? TextOf(kelto::Dereferenced(*args.GetItem(index))) : std::u16string();
}

// Unlike the text reader this does not check the count, so the argument has to be present.
int32_t LongArgument(kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToLong();
}

// The out argument's value, made a new empty array.
kelto::MacroArray& NewArrayIn(kelto::CMacroArgs& args, uint32_t index) {
    // Dereferenced so that the array lands in the caller's own variable and not in the argument
    // that refers to it.
    CMacroValue& target = kelto::Dereferenced(*args.GetItemAt(index));
    target.Clear();
    target.MakeArray();
    return *target.GetArray();
}

// Addresses the cell by a two-part key, row first and column second.
void StoreCell(kelto::MacroArray& array, int32_t row, int32_t column, const CMacroValue& value) {
    std::array<CMacroValue, 2> indices;
    indices[0].SetLong(row);
    indices[1].SetLong(column);
    array.Store(indices, value);
}

void StoreText(kelto::MacroArray& array, int32_t row, int32_t column, const std::u16string& text) {
    CMacroValue value;
    SetTextValue(value, text);
    StoreCell(array, row, column, value);
}

// Replaces the whole pair: a goes to slot 1 and b to slot 2. Being an array is also the sign
// HyperGetAddrProcedure uses to tell that an address was set.
void SetHyperlinkAddress(const std::u16string& a, const std::u16string& b) {
    CMacroValue& address = HyperlinkAddress();
    address.Clear();
    address.MakeArray();
    SetTextValue(address.GetArray()->Slot(1), a);
    SetTextValue(address.GetArray()->Slot(2), b);
}

// An empty path or an unnamed document is never the shown one. Otherwise the host's own path
// comparison decides, not equality of the texts.
bool IsShownDocument(const std::u16string& path) {
    const DocumentNameAndTitle current = CurrentDocumentNameAndTitle();
    if (path.empty() || current.name.empty()) return false;
    CMacroValue same;
    RequireMember(CallMethodByName(*GetDocumentUtility(), u"IsSamePath", &same, CMacroArgSpec().SetWide(path.c_str()),
                                   CMacroArgSpec().SetWide(current.name.c_str())));
    return kelto::Dereferenced(same).ToBool();
}

// The step is 1 or -1 and is added to the current position: from position 2, going back looks at
// place 1. When that place lies in the shown document, the jump is made here and the result is
// left as it came in. If the place is missing or in another document, the library navigates and
// its answer is returned.
void Move(int32_t step, CMacroValue& result) {
    const int32_t context = CurrentBrowseContext();
    const int32_t list = HlNavigateListNo(context);
    const auto place = HlData(list, HlCurrentPos(list) + step);
    if (place && IsShownDocument(place->path)) {
        JumpInHistory(context, place->mark, step > 0 ? kJumpForward : kJumpBack);
        return;
    }
    // Stored before navigating, while the place being left is still the current one.
    SavePlace(context);
    const bool moved = HlNavigate(HyperlinkWindowHandle(), step > 0 ? kHyperlinkForward : kHyperlinkBack, context);
    // True is handed to the macro as -1.
    result.SetBool(moved ? -1 : 0);
}

}  // namespace

void HLinkJumpProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(0); }

void HLinkForwardProcedure(kelto::CMacroArgs&, CMacroValue& result) { Move(1, result); }

void HLinkBackProcedure(kelto::CMacroArgs&, CMacroValue& result) { Move(-1, result); }

void HLinkInputUrlListProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::MacroArray& list = NewArrayIn(args, 0);
    int32_t index = 1;
    // Slots count from 1, in the order the library lists the addresses.
    for (const std::u16string& address : HlInputUrls()) SetTextValue(list.Slot(index++), address);
}

void HLinkHistoryListProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Made before the checks, so each early return leaves the caller an empty array and not the
    // variable's former value.
    kelto::MacroArray& history = NewArrayIn(args, 0);
    const int32_t context = CurrentBrowseContext();
    if (context == 0 || !IsCurrentDocumentPlace(context)) return;
    const int32_t list = HlNavigateListNo(context);
    const auto count = HlDataNum(list);
    if (!count) return;
    int32_t row = 1;
    // Walks from the last position down while rows go up: with three places, positions 2, 1 and 0
    // fill rows 1, 2 and 3. The third column keeps the position because the row no longer shows
    // it.
    for (int32_t position = *count - 1; position >= 0; --position, ++row) {
        // A place that cannot be read still takes its row, with empty texts, so the following rows
        // keep their numbers.
        const HyperlinkPlace place = HlData(list, position).value_or(HyperlinkPlace{});
        StoreText(history, row, 1, place.mark.empty() ? place.path : place.path + u"#" + place.mark);
        StoreText(history, row, 2, place.title);
        CMacroValue at;
        at.SetLong(position);
        StoreCell(history, row, 3, at);
    }
}

void HLinkDeleteBrowseContextProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t context = LongArgument(args, 0);
    // A context that is not there gives true without a deletion call; otherwise the deletion's own
    // answer counts.
    result.SetBool(!HlIsBrowseContext(context) || HlDeleteBrowseContext(context) ? -1 : 0);
}

void HLinkIsCurrentProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t context = LongArgument(args, 0);
    const bool current =
        context != 0 && HlIsCurrent(context, HyperlinkTextArgument(args, 1), HyperlinkTextArgument(args, 2), HyperlinkTextArgument(args, 3));
    result.SetBool(current ? -1 : 0);
}

void HLinkCurrentDataProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Without a current place none of the out arguments is touched.
    const auto place = HlCurrentData(HlNavigateListNo(CurrentBrowseContext()));
    if (!place) return;
    // A null entry marks a place without a title, and the third argument then keeps its value.
    // Callers may pass fewer than three arguments, and only those present are filled.
    const std::array<const std::u16string*, 3> texts = {&place->path, &place->mark, place->hasTitle ? &place->title : nullptr};
    for (uint32_t i = 0; i < texts.size() && i < args.GetCount(); ++i) {
        if (texts[i]) SetTextValue(kelto::Dereferenced(*args.GetItemAt(i)), *texts[i]);
    }
}

void HLinkRegistInputUrlProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(HlRegistInputUrl(HyperlinkTextArgument(args, 0)) ? -1 : 0);
}

void HLinkAssistInputUrlProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    std::u16string completion;
    result.SetLong(HlAssistInputUrl(HyperlinkTextArgument(args, 0), completion));
    // Written whatever the library answers, so the second argument is required and becomes empty
    // when there is no completion.
    SetTextValue(kelto::Dereferenced(*args.GetItemAt(1)), completion);
}

void HLinkCurrentPosProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Asks about the context passed in, which need not be the current window's.
    result.SetLong(HlCurrentPos(HlNavigateListNo(LongArgument(args, 0))));
}

void HyperSetAddrProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetHyperlinkAddress(HyperlinkTextArgument(args, 0), HyperlinkTextArgument(args, 1));
}

void HyperlinkOpenEventProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue queued;
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetGrayoutQueue", &queued,
                                   CMacroArgSpec().SetLong(kHyperlinkOpenGrayout)));
    // A refusal returns before the address is set, so an earlier pair stays in force.
    if (kelto::Dereferenced(queued).ToBool()) {
        static_cast<void>(ShowErrorByCode(kHyperlinkOpenRefused, nullptr, kPlainButtons, 0));
        return;
    }
    // Must come before the command is run, since the command fetches the pair from here.
    SetHyperlinkAddress(HyperlinkTextArgument(args, 0), HyperlinkTextArgument(args, 1));
    CallProcedure(u"COMMANDSETRUN", nullptr, CMacroArgSpec().SetWide(u"ﾊｲﾊﾟｰﾘﾝｸを開く"), CMacroArgSpec().SetLong(1));
}

void HyperGetAddrProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // Before any set, and after a clear, the value is no array and the result is left alone.
    if (HyperlinkAddress().GetType() == kelto::macro_type::kArray) result.Copy(HyperlinkAddress());
}

void ClearHyperlinkAddress() { HyperlinkAddress().Clear(); }

}  // namespace klib

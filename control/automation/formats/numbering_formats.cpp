// The numbering formats and their level items (see numbering_formats.h).

#include "control/automation/formats/numbering_formats.h"

#include <new>
#include <string>
#include <vector>

#include "common/dispatch/part_list_enumerator.h"
#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/link_format_support.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/name_record.h"
#include "control/editing/text_pos.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/text_document.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Carries automation calls on the numbering levels to the document's numbering settings. A level
// item first selects the format of the caret's text in those settings and then works on its own
// level; the collection selects a format for its Value put and otherwise meets whichever format is
// current. That selection is state inside the shared settings object, so one call can change what
// a later one sees. The puts of a single setting keep one order: return early when nothing would
// change, open an undo step, store, then apply the settings to the fields.
constexpr int16_t kNoParent = -1;

// Null without a text document. Both classes get their settings through this, and their members
// test for null before use.
CNumberingSettings* NumberingSettingsOf(CVireonControl& control) {
    ITextDocument* document = link_format::TextDocumentOf(control);
    return document != nullptr ? document->GetNumberingSettings(link_format::kMakeSettings) : nullptr;
}

// The stored parent of a ParentNumber value (the level from 1; 0 and -1 for none); false for a
// value that names no level.
bool StoredParent(int32_t value, int16_t& parent) {
    // Levels count from 1 outside and from 0 in the settings: 3 is stored as 2, and 0 becomes -1,
    // no parent. An outside -1 needs its own case, since subtracting would make it -2, which the
    // range test refuses.
    const int32_t stored = value == -1 ? kNoParent : value - 1;
    if (stored < kNoParent || stored >= kNumberingLevels) return false;
    parent = static_cast<int16_t>(stored);
    return true;
}

}  // namespace

// ---- CNumberingFormat ----

CNumberingSettings* CNumberingFormat::CaretSettings() {
    CVireonControl& control = live_.Get();
    CNumberingSettings* settings = NumberingSettingsOf(control);
    if (settings == nullptr) return nullptr;
    CTextPos caret;
    // When the edit root is not a CEditPublic, the caret keeps its default position and the key
    // below is made from that position's text id.
    if (auto* edit = dynamic_cast<CEditPublic*>(control.GetEditRoot())) edit->GetCaret().CopyPos(caret);
    const NumberingAreaKey key = NumberingAreaKey::OfText(caret.TextId);
    // The selection outlasts this call, which is how the level reads and writes that follow reach
    // the caret's format. An answer other than 1 gives null, so that a member does nothing instead
    // of working on a format selected earlier.
    return settings->SelectFormat(key.kind, key.id) == 1 ? settings : nullptr;
}

void CNumberingFormat::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CNumberingFormat::GetParent(CMacroArgs&, CMacroValue& result) { link_format::SetControlParent(live_.Get(), result); }

void CNumberingFormat::GetFormat(CMacroArgs&, CMacroValue& result) {
    CNumberingSettings* settings = CaretSettings();
    std::u16string text;
    if (settings != nullptr && settings->GetFormatText(level_, text) == 1) link_format::SetText(result, text);
}

void CNumberingFormat::PutFormat(CMacroArgs& args, CMacroValue&) {
    const std::u16string text = link_format::TextOf(*args.GetPutValue());
    CNumberingSettings* settings = CaretSettings();
    std::u16string stored;
    // Putting the text already stored ends here, before an undo step or a relayout. A stored text
    // that cannot be read does not count as equal, so the put goes on.
    if (settings == nullptr || (settings->GetFormatText(level_, stored) == 1 && stored == text)) return;
    link_format::OpenUndoStep(live_.Get());
    if (settings->SetFormatText(level_, text) != 1) return;
    link_format::ApplySettings(live_.Get(), field_settings::kNumbering, field_settings::kRelayoutChanged);
}

void CNumberingFormat::GetParentNumber(CMacroArgs&, CMacroValue& result) {
    CNumberingSettings* settings = CaretSettings();
    if (settings == nullptr) return;
    const int16_t parent = settings->GetParent(level_);
    // The reverse of StoredParent: stored 0 reads as 1. Without the test, a level with no parent
    // would read as 0 instead of -1.
    result.SetShort(parent == kNoParent ? -1 : parent + 1);
}

void CNumberingFormat::PutParentNumber(CMacroArgs& args, CMacroValue&) {
    int16_t parent = kNoParent;
    // The value is checked before the settings are fetched, so a number that names no level
    // neither moves the selection nor opens an undo step.
    if (!StoredParent(args.GetPutValue()->ToShort(), parent)) return;
    CNumberingSettings* settings = CaretSettings();
    if (settings == nullptr || settings->GetParent(level_) == parent) return;
    link_format::OpenUndoStep(live_.Get());
    // SetParent is what refuses a parent that would close a circle; the fields are then not
    // applied.
    if (settings->SetParent(level_, parent) != 1) return;
    link_format::ApplySettings(live_.Get(), field_settings::kNumbering, field_settings::kRelayoutChanged);
}

void CNumberingFormat::GetStyleSheetName(CMacroArgs&, CMacroValue& result) {
    if (CNumberingSettings* settings = CaretSettings()) link_format::SetText(result, settings->GetLevelStyleName(level_));
}

void CNumberingFormat::PutStyleSheetName(CMacroArgs& args, CMacroValue&) {
    const std::u16string name = link_format::TextOf(*args.GetPutValue());
    CNumberingSettings* settings = CaretSettings();
    // "Taken" is the wanted answer here: the put needs a name that some style already has.
    if (settings == nullptr || !link_format::IsStyleNameTaken(live_.Get(), name) ||
        settings->GetLevelStyleName(level_) == name) {
        return;
    }
    link_format::OpenUndoStep(live_.Get());
    if (settings->SetLevelStyleName(level_, name) != 1) return;
    // The style puts pass kRelayoutSettled where the format and parent puts pass kRelayoutChanged;
    // keep the difference when one put is modelled on another.
    link_format::ApplySettings(live_.Get(), field_settings::kNumbering, field_settings::kRelayoutSettled);
}

// ---- CNumberingFormats ----

CNumberingSettings* CNumberingFormats::Settings() { return NumberingSettingsOf(live_.Get()); }

void CNumberingFormats::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CNumberingFormats::GetParent(CMacroArgs&, CMacroValue& result) { link_format::SetControlParent(live_.Get(), result); }

void CNumberingFormats::GetCount(CMacroArgs&, CMacroValue& result) {
    if (CNumberingSettings* settings = Settings()) result.SetShort(settings->GetLevelCount());
}

void CNumberingFormats::CallAdd(CMacroArgs&, CMacroValue&) {}
void CNumberingFormats::CallDelete(CMacroArgs&, CMacroValue&) {}

void CNumberingFormats::Item(CMacroArgs& args, CMacroValue& result) {
    const int32_t index = CollectionItemIndex(args);
    CNumberingSettings* settings = Settings();
    // The two upper bounds guard different things: the level count belongs to the current format,
    // while kNumberingLevels is the size of items_ and keeps the subscript below inside it.
    if (settings == nullptr || index < 1 || index > settings->GetLevelCount() || index > kNumberingLevels) return;
    plat::ComPtr<kelto::CDispatchPart>& item = items_[static_cast<size_t>(index - 1)];
    if (item.Get() == nullptr) {
        // The item keeps its level from 0, so Item(1) makes level 0 in slot 0. When no memory is
        // left the slot stays empty and a later Item tries again.
        auto* made = new (std::nothrow) CNumberingFormat(live_.Get(), static_cast<int16_t>(index - 1));
        if (made == nullptr) return;
        item = kelto::AdoptDispatch(made);
    }
    result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

void CNumberingFormats::NewEnum(CMacroArgs&, CMacroValue& result) {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> made;
    for (const plat::ComPtr<kelto::CDispatchPart>& item : items_) {
        // Enumerating makes no items. With levels 1, 2 and 4 asked for so far, the client gets 1
        // and 2, and before the first Item it gets an empty list.
        if (item.Get() == nullptr) break;
        made.push_back(item);
    }
    kelto::CPartListEnumerator::StoreNew(std::move(made), result);
}

void CNumberingFormats::GetReferStyleSheetName(CMacroArgs&, CMacroValue& result) {
    if (CNumberingSettings* settings = Settings()) link_format::SetText(result, settings->GetReferenceStyleName());
}

void CNumberingFormats::PutReferStyleSheetName(CMacroArgs& args, CMacroValue&) {
    const std::u16string name = link_format::TextOf(*args.GetPutValue());
    CNumberingSettings* settings = Settings();
    if (settings == nullptr || !link_format::IsStyleNameTaken(live_.Get(), name) ||
        settings->GetReferenceStyleName() == name) {
        return;
    }
    link_format::OpenUndoStep(live_.Get());
    // The references of the body and of the footnote text show their new style.
    settings->InvalidateReferencesFrom(0, NumberingAreaKey{});
    // Both invalidations come before the new style is stored, so they have also happened when the
    // store below is refused.
    settings->InvalidateReferencesFrom(0, NumberingAreaKey{1, 0});
    if (settings->SetReferenceStyleName(name) != 1) return;
    link_format::ApplySettings(live_.Get(), field_settings::kNumbering, field_settings::kRelayoutSettled);
}

void CNumberingFormats::GetValue(CMacroArgs&, CMacroValue&) {}

void CNumberingFormats::PutValue(CMacroArgs& args, CMacroValue&) {
    const int32_t magic = args.GetItem(0)->ToLong();
    CMacroValue array;
    CNumberingSettings* settings = Settings();
    if (!link_format::PutArray(args, array) || settings == nullptr) return;
    CVireonControl& control = live_.Get();
    link_format::OpenUndoStep(control);
    // Key 0, 0 is the body, so the array goes to the body's levels wherever the caret stands. The
    // body's format stays selected afterwards.
    if (settings->SelectFormat(0, 0) != 1) return;
    const std::vector<const CMacroValue*> levels = link_format::ArrayElements(array);
    for (size_t i = 0; i < levels.size() && i < static_cast<size_t>(kNumberingLevels); ++i) {
        const std::vector<const CMacroValue*> values = link_format::ArrayElements(*levels[i]);
        // A skipped element still uses up its level: with a short second element, the first and
        // third set levels 0 and 2. Levels past the end of the array keep their settings.
        if (values.size() < 3) continue;
        const auto level = static_cast<int16_t>(i);
        // A format that does not parse, or a parent that names no level or would close a circle,
        // keeps the old one.
        static_cast<void>(settings->SetFormatText(level, link_format::TextOf(*values[0])));
        // Levels are stored one after another, so a circle is judged against the new parents of
        // earlier levels and the old parents of later ones.
        if (int16_t parent = kNoParent; StoredParent(values[1]->ToLong(), parent)) {
            static_cast<void>(settings->SetParent(level, parent));
        }
        // An unknown style name falls back to the standard style here, whereas PutStyleSheetName
        // ignores it.
        static_cast<void>(settings->SetLevelStyleName(
            level, link_format::NameOrFallback(control, link_format::TextOf(*values[2]), link_format::kStandardName)));
    }
    // With another MagicNumber the levels are stored, but the fields are not brought up to date by
    // this call.
    if (magic == link_format::kApplyNow) {
        link_format::ApplySettings(control, field_settings::kNumbering, field_settings::kRelayoutChanged);
    }
}

void CNumberingFormats::GetCurrentIndex(CMacroArgs&, CMacroValue& result) { result.SetShort(currentIndex_); }

void CNumberingFormats::PutCurrentIndex(CMacroArgs& args, CMacroValue&) {
    const int16_t index = args.GetPutValue()->ToShort();
    CNumberingSettings* settings = Settings();
    // The bound is the level count of the format current at this moment; the stored index is not
    // checked again when another format is selected.
    if (settings != nullptr && index >= 1 && index <= settings->GetLevelCount()) currentIndex_ = index;
}

void CNumberingFormats::GetInitialized(CMacroArgs&, CMacroValue& result) { result.SetBool(1); }

}  // namespace vlk

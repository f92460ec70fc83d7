// The chart macro libraries' procedures that the system library runs by name: the name of a
// series, and the initial records of the chart defaults (the registry query of "Lib_irg").

#include <string_view>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_macros.h"
#include "host/objects/host_value.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace khost {
namespace {

using kelto::MacroArray;

void PutLong(MacroArray& record, const char16_t* name, int32_t value) {
    record.Slot(MacroArray::Key{std::u16string(name)}).SetLong(value);
}

void PutText(MacroArray& record, const char16_t* name, std::u16string_view value) {
    klib::SetTextValue(record.Slot(MacroArray::Key{std::u16string(name)}), value);
}

// New charts: blanks left as gaps, the first colour set, the alphabet font following the
// kanji font.
void AttributeDefaults(MacroArray& record) {
    PutLong(record, u"DisplayBlanksAs", 1);
    PutLong(record, u"DefaultColor", 1);
    PutLong(record, u"FontReference", 1);
    PutText(record, u"KanjiFont", u"ＭＳ 明朝");
    PutText(record, u"AlphabetFont", u"ＭＳ 明朝");
}

// The bar gallery's first format, no saved chart format, no gallery file of the user's own.
void GalleryDefaults(MacroArray& record) {
    PutText(record, u"ChartFormat", u"");
    PutLong(record, u"Gallery", 1);
    PutLong(record, u"Format", 1);
    PutText(record, u"FullPath", u"");
}

}  // namespace

void GphGetSeriesName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> series = ObjectArgument(args, 0);
    result.Clear();
    if (!klib::GetPropertyByName(*series, u"Name", result)) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
}

void TvlQuerySystemRegData(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string path = ArgumentText(args, 0);
    kelto::CMacroValue record;
    record.MakeArray();
    if (path == u"\\Common\\Chart\\Attribute") {
        AttributeDefaults(*record.GetArray());
    } else if (path == u"\\Common\\Chart\\DefaultGallery") {
        GalleryDefaults(*record.GetArray());
    } else {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    klib::CallProcedure(u"WRITEREGDATABYSPRDATA", nullptr, kelto::CMacroArgSpec().SetWide(path.c_str()),
                        kelto::CMacroArgSpec().SetArray(record.GetArray()));
}

}  // namespace khost

// Two strings from a page or a document (the bytes before and after the first line feed, each
// byte one unit) as a link and its base, through every operation of the URL helper. Splits must
// compose back, results stay bounded, and a download never lands outside its folder.
#include <cstdint>
#include <string>
#include <string_view>

#include "control/html/url_helper.h"
#include "fuzz/common/fuzz_check.h"
#include "platform/convlib/url_parts.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;

constexpr size_t kBound = 4 * plat::kMaxUrlUnits;

bool Bounded(const std::optional<std::u16string>& s) { return !s || s->size() <= kBound; }

std::u16string Widen(std::string_view bytes) {
    std::u16string units;
    for (const char c : bytes) units.push_back(static_cast<unsigned char>(c));
    return units;
}

bool IsPlainName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\\:") == std::u16string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\n');
    const std::u16string target = Widen(bytes.substr(0, cut));
    const std::u16string base = cut == std::string_view::npos ? std::u16string() : Widen(bytes.substr(cut + 1));

    for (const std::u16string* s : {&target, &base}) {
        if (const auto parts = plat::SplitUrl(*s)) Check(plat::ComposeUrl(*parts) == *s);
        std::u16string unescaped = *s;
        CUrlHelper::UnescapeControls(unescaped);
        Check(unescaped.size() <= s->size());
        Check(Bounded(CUrlHelper::ExpandDots(*s)));
        Check(Bounded(CUrlHelper::EscapeControls(*s)));
        Check(Bounded(CUrlHelper::FileUrlToPath(*s)));
        Check(Bounded(CUrlHelper::StripFtpUserInfo(*s)));
        Check(Bounded(CUrlHelper::ExtractHost(*s, true)));
        static_cast<void>(CUrlHelper::GetUrlKind(*s));
        static_cast<void>(CUrlHelper::SplitLastName(*s));
        CUrlHelper helper;
        helper.NoteFigureName(*s);
        Check(helper.NextFigureNumber() >= 1);
    }

    Check(Bounded(CUrlHelper::ResolveReference(target, base, std::nullopt)));
    Check(Bounded(CUrlHelper::ResolveAgainstCodeBase(target, std::u16string_view(base), base, std::nullopt)));
    const auto relative = CUrlHelper::MakeRelative(target, base);
    if (relative) Check(relative->text.size() <= kBound);
    const LinkText link = CUrlHelper::MakeLink(target, base);
    Check(link.ok || link.text == target);
    static_cast<void>(CUrlHelper::SplitLink(target, base));
    Check(Bounded(CUrlHelper::TargetBesideHtml(target, base)));
    Check(Bounded(CUrlHelper::TargetInSaveFolder(target, base, u"files")));
    Check(Bounded(CUrlHelper::TargetInUploadFolder(target, base, u"up")));
    Check(Bounded(CUrlHelper::MakeFigureFileName(base, u"C:\\TEMP\\", 7)));

    // The folder's drive is not mapped, so no name is ever found taken and nothing touches a disk.
    constexpr std::u16string_view kFolder = u"Q:\\dl\\";
    if (const auto name = CUrlHelper::MakeDownloadFileName(u"Q:\\dl", target)) {
        Check(name->starts_with(kFolder));
        const std::u16string_view own = std::u16string_view(*name).substr(kFolder.size());
        Check(IsPlainName(own));
        for (const char16_t c : own) Check(c >= 32);
    }
    return 0;
}

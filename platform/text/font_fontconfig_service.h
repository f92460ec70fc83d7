#pragma once
// The font service over the fonts installed on the machine, as fontconfig lists them. The
// faces are read once, when the service is made; fonts installed later are seen by a new
// service.

#include "platform/text/font_catalog_service.h"

namespace plat {

// A face is a font family; its styles are the family's fonts. Faces that support Japanese
// are Japanese faces (character set Shift-JIS), other faces that support English are Roman
// faces. The Japanese roles prefer the IPA faces (IPAMincho, IPAGothic, IPAPMincho,
// IPAPGothic), then what fontconfig matches for serif or sans-serif in Japanese; the Roman
// roles take what it matches for serif or sans-serif in English. Without fontconfig the
// service knows no face.
class FontconfigFontService : public CatalogFontService {
public:
    FontconfigFontService();
};

}  // namespace plat

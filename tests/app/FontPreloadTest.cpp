#include "FontPreload.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// What fontconfig says of the font it picks for a face: its file, family, style and rendering.
std::string Match(FcConfig* Config, const char* Face) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(Face));
    FcConfigSubstitute(Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(Config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return "no match";
    FcChar8* name = FcPatternFormat(
        font, reinterpret_cast<const FcChar8*>("%{file} %{family[0]} %{style[0]} %{pixelsize} "
                                               "hinting=%{hinting} hintstyle=%{hintstyle} "
                                               "antialias=%{antialias} embolden=%{embolden}"));
    const std::string said = name ? reinterpret_cast<const char*>(name) : "";
    FcStrFree(name);
    FcPatternDestroy(font);
    return said;
}

} // namespace

// The configuration read early, without fontconfig's own set-up, still picks every face the game
// draws in exactly as that set-up would.
TEST(FontPreload, PicksEveryFaceAsFontconfigsOwnSetUpWould) {
    { const TFontPreload fonts; } // its destruction waits for the configuration
    FcConfig* own = FcInitLoadConfigAndFonts();
    ASSERT_NE(own, nullptr);
    for (const char* face : {"Tahoma:size=12:bold", "Georgia:size=30", "Arial:size=10",
                             "MS Sans Serif:size=8", "sans-serif"})
        EXPECT_EQ(Match(nullptr, face), Match(own, face)) << face;
    FcConfigDestroy(own);
}

#include "Device.h"
#include "Faces.h"
#include "GameTexts.h"
#include "Pixels.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <stb_truetype.h>

namespace {

std::string FamilyOf(const TFace& Face) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, Face.Data, stbtt_GetFontOffsetForIndex(Face.Data, 0))) return {};
    // The family's name as the font's own name table gives it (Windows, Unicode, English).
    int length = 0;
    const char* name = stbtt_GetFontNameString(&info, &length, 3, 1, 0x409, 1);
    std::string family;
    for (int i = 1; name && i < length; i += 2) family += name[i];
    return family;
}

class NamedFace : public ::testing::TestWithParam<TFace> {};

// Each built-in face is the font file the table names, whole enough to read.
TEST_P(NamedFace, IsBuiltInAsTheFaceTheTableNames) {
    const TFace& face = GetParam();
    EXPECT_EQ(FamilyOf(face), face.Used) << "from the package " << face.Package;
    const TFace* found = FaceFor(face.Named, face.Bold);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Data, face.Data);
}

INSTANTIATE_TEST_SUITE_P(Canvas, NamedFace, ::testing::ValuesIn(Faces), [](const auto& info) {
    std::string name = info.param.Named;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
});

// The pixels of the Width x Height area at X, Y.
std::vector<TColor> AreaOf(const TBitmap& Bitmap, int X, int Y, int Width, int Height) {
    std::vector<TColor> area;
    for (int y = Y; y < Y + Height; ++y)
        for (int x = X; x < X + Width; ++x) area.push_back(Bitmap.Pixel(x, y));
    return area;
}

// A text is the same wherever it stands, drawn afresh or from the cache, and holds only its ink,
// its box and what was there before.
TEST(Canvas, TextOutIsTheSameWhereverItStands) {
    for (const TTextCase& sample : GameTexts)
        for (TBrushStyle style : {bsClear, bsSolid}) {
            TBitmap canvas(600, 130), fresh(600, 130);
            for (TBitmap* bitmap : {&canvas, &fresh}) {
                bitmap->Canvas().Font = sample.Font;
                bitmap->Canvas().Brush = {clYellow, style};
            }
            canvas.Canvas().TextOut(10, 8, sample.Text);
            canvas.Canvas().TextOut(20, 70, sample.Text); // from the cache
            fresh.Canvas().TextOut(20, 70, sample.Text);
            EXPECT_EQ(AreaOf(canvas, 6, 4, 580, 56), AreaOf(canvas, 16, 66, 580, 56))
                << sample.Text;
            EXPECT_EQ(AreaOf(canvas, 0, 62, 600, 68), AreaOf(fresh, 0, 62, 600, 68)) << sample.Text;
            const std::set<TColor> allowed{clWhite, sample.Font.Color, clYellow};
            for (int y = 0; y < 130; ++y)
                for (int x = 0; x < 600; ++x)
                    ASSERT_TRUE(allowed.count(canvas.Pixel(x, y))) << x << "," << y;
            EXPECT_TRUE(InkOf(canvas, sample.Font.Color, 0, 0, 600, 60).Found()) << sample.Text;
            EXPECT_EQ(InkOf(canvas, clYellow, 0, 0, 600, 60).Found(), style == bsSolid);
        }
}

// The box a solid brush paints is the text's cell: from X, Y as wide as the text advances and as
// high as the face's ascent and descent, 16 pixels for 12 points and more.
TEST(Canvas, SolidBrushPaintsTheTextsCell) {
    TBitmap bitmap(300, 60);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = {"Tahoma", 12, clBlack, fsBold};
    canvas.Brush = {clYellow, bsSolid};
    canvas.TextOut(10, 10, "Level: 12");
    TInk box = InkOf(bitmap, clYellow, 0, 0, 300, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x)
            if (bitmap.Pixel(x, y) == clBlack) box.Add(x, y);
    EXPECT_EQ(box.Left, 10);
    EXPECT_EQ(box.Top, 10);
    EXPECT_GE(box.Height(), 16);
    EXPECT_LE(box.Height(), 21);
    EXPECT_GT(box.Width(), 50);
}

// A face the table does not know, and a character no face has, still draw, and draw nothing
// outside the text's place.
TEST(Canvas, UnknownFacesAndCharactersStillDraw) {
    TBitmap bitmap(200, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = {"No Such Face", 10, clBlue, fsNormal};
    canvas.TextOut(5, 5, "Score \xD0\x9D\xE2\x82\xAC");
    const TInk ink = InkOf(bitmap, clBlue, 0, 0, 200, 40);
    ASSERT_TRUE(ink.Found());
    EXPECT_GE(ink.Left, 5);
    EXPECT_LE(ink.Bottom, 5 + 20);
}

} // namespace

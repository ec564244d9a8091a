#include "Device.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TFaceCase {
    const char* Name;
    TFont Font;
    int PixelsHigh; // the face's em at 96 dots per inch: points * 96 / 72
};

// The four faces the game names, as the frame and the windows ask for them.
const TFaceCase GameFaces[] = {
    {"Tahoma", {"Tahoma", 12, clBlack, fsBold}, 16},
    {"Georgia", {"Georgia", 30, clRed, fsNormal}, 40},
    {"Arial", {"Arial", 10, clBlack, fsNormal}, 13},
    {"MSSansSerif", {"MS Sans Serif", 8, clBlack, fsNormal}, 11},
};

std::string Narrow(const wchar_t* Name) {
    std::string narrow;
    for (const wchar_t* c = Name; *c; ++c) narrow += static_cast<char>(*c);
    return narrow;
}

class Face : public ::testing::TestWithParam<TFaceCase> {};

// The canvas asks GDI for each face by its own name, size and weight, and GDI draws in it.
TEST_P(Face, IsAskedForByItsNameSizeAndWeight) {
    const TFaceCase& face = GetParam();
    TBitmap bitmap(200, 60);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = face.Font;
    canvas.TextOut(0, 0, "Kladus");
    HDC dc = DcOf(bitmap);
    const HFONT font = FontOf(face.Font);
    SelectObject(dc, font);

    const int weight = face.Font.Style == fsBold ? FW_BOLD : FW_NORMAL;

    LOGFONTW asked{};
    ASSERT_TRUE(GetObjectW(font, sizeof(asked), &asked));
    EXPECT_EQ(Narrow(asked.lfFaceName), face.Font.Name);
    EXPECT_EQ(asked.lfHeight, -face.PixelsHigh) << "an em of the size in pixels";
    EXPECT_EQ(asked.lfWeight, weight);

    wchar_t drawn[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, drawn);
    EXPECT_EQ(Narrow(drawn), face.Font.Name) << "the face is missing";
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(metrics.tmWeight, weight);
}

INSTANTIATE_TEST_SUITE_P(Canvas, Face, ::testing::ValuesIn(GameFaces),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

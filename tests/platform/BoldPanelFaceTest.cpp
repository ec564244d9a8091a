// The systems that draw the frame's texts in outline faces: Linux and the browser.
#include "Graphics.h"
#include "Pixels.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The face drawn for the panel's bold Tahoma looks bold at 16 pixels: stems of two pixels or
// more, as most runs of ink are. (Wine's free Tahoma Bold has stems of one.)
TEST(Canvas, PanelFaceLooksBold) {
    TBitmap bitmap(200, 30);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font = {"Tahoma", 12, clBlack, fsBold};
    canvas.Brush.Style = bsClear;
    canvas.TextOut(5, 5, "Score: 999999");
    const TInk ink = InkOf(bitmap, clBlack, 0, 0, 200, 30);
    ASSERT_TRUE(ink.Found());
    std::vector<int> runs;
    for (int row = ink.Top; row <= ink.Bottom; ++row)
        for (int x = ink.Left, run = 0; x <= ink.Right + 1; ++x)
            if (x <= ink.Right && bitmap.Pixel(x, row) == clBlack)
                ++run;
            else if (run)
                runs.push_back(std::exchange(run, 0));
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    EXPECT_GE(runs[runs.size() / 2], 2) << "thin stems";
}

} // namespace

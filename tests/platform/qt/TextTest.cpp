/*
 * Checks that the canvas draws its texts just as Qt's own painter does, in the faces the table
 * names. NamedFace asks Qt which installed font it really picks for each entry. The second test
 * draws each game text twice on a canvas and repeats both drawings with a QPainter on a blank
 * image. It gets its font through FaceFor too, so only NamedFace can tell that a substitute is in
 * use.
 */
#include "Device.h"
#include "Faces.h"
#include "GameTexts.h"
#include "Pixels.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class NamedFace : public ::testing::TestWithParam<TFace> {};

// The face drawn for each named one is the table's, never whatever fontconfig falls back on.
TEST_P(NamedFace, IsDrawnInTheFaceTheTableNames) {
    const TFace& face = GetParam();
    for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
        // QFontInfo reports the font actually matched, while QFont would only repeat the one
        // requested.
        const QFontInfo drawn(QFont(FaceFor(face.Named), 12, weight));
        EXPECT_EQ(drawn.family().toStdString(), face.Used)
            << face.Used << " is missing: install the package " << face.Package;
        EXPECT_EQ(drawn.bold(), weight == QFont::Bold) << face.Used;
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, NamedFace, ::testing::ValuesIn(Faces), [](const auto& info) {
    std::string name = info.param.Named;
    // Test names may not contain spaces.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
});

TEST(Canvas, TextOutGivesWhatThePainterDrawsWhereverItStands) {
    for (const TTextCase& sample : GameTexts)
        for (TBrushStyle style : {bsClear, bsSolid}) {
            TBitmap canvas(560, 60), painted(560, 60);
            TCanvas& surface = canvas.Canvas();
            surface.Font = sample.Font;
            surface.Brush = {clYellow, style};
            surface.TextOut(40, 12, sample.Text);
            surface.TextOut(3, 2, sample.Text); // from the cache

            QImage expected = ImageOf(painted);
            QFont font(FaceFor(sample.Font.Name), sample.Font.Size,
                       sample.Font.Style == fsBold ? QFont::Bold : QFont::Normal);
            // Smoothed edges would mix text and ground colours.
            font.setStyleStrategy(QFont::NoAntialias);
            // Measured for this image, so points become pixels at its resolution.
            const QFontMetrics metrics(font, &expected);
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(0xFF000000u | sample.Font.Color));
            // Same order as on the canvas, since the second box may cover part of the first text.
            for (QPoint at : {QPoint(40, 12), QPoint(3, 2)}) {
                if (style == bsSolid)
                    painter.fillRect(
                        QRect(at, QSize(metrics.horizontalAdvance(sample.Text), metrics.height())),
                        QColor(Qt::yellow));
                // The painter wants the baseline, TextOut the top: an ascent of 15 would put y =
                // 12 at 27.
                painter.drawText(at.x(), at.y() + metrics.ascent(), sample.Text);
            }
            painter.end();
            // Images in different formats do not compare equal.
            EXPECT_EQ(ImageOf(canvas), expected.convertToFormat(QImage::Format_RGB32))
                << sample.Text << ", brush " << style;
        }
}

} // namespace

// The icons as installed into an icon theme: every size a desktop asks for, each sharp.
#include "Colors.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const TColor StandardColours[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                  clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                  clBlue,  clFuchsia, clAqua,   clWhite};

QString Theme() {
    return QString::fromLocal8Bit(qgetenv("KLADUS_ICON_THEME"));
}

QImage Installed(int Size) {
    const QString path =
        QStringLiteral("%1/%2x%2/apps/org.kladus.Kladus.png").arg(Theme()).arg(Size);
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

bool IsStandardColour(QRgb Pixel) {
    if (qAlpha(Pixel) != 255) return false;
    for (TColor colour : StandardColours)
        if ((Pixel & 0xFFFFFF) == colour) return true;
    return false;
}

class InstalledIcon : public ::testing::TestWithParam<int> {};

TEST_P(InstalledIcon, HasItsSizeInOpaqueStandardColours) {
    const int size = GetParam();
    const QImage icon = Installed(size);
    ASSERT_FALSE(icon.isNull()) << "no " << size << " px icon under " << Theme().toStdString();
    EXPECT_EQ(icon.width(), size);
    EXPECT_EQ(icon.height(), size);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            ASSERT_TRUE(IsStandardColour(icon.pixel(x, y)))
                << "a smeared or see-through pixel at " << x << "," << y << " of " << size;
}

INSTANTIATE_TEST_SUITE_P(EverySize, InstalledIcon,
                         ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

class EnlargedIcon : public ::testing::TestWithParam<int> {};

// A whole multiple of the 32-pixel picture: each of its pixels a square block of one colour.
TEST_P(EnlargedIcon, IsThe32PixelPictureInWholeBlocks) {
    const int factor = GetParam() / 32;
    const QImage picture = Installed(32);
    const QImage icon = Installed(GetParam());
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(icon.size(), picture.size() * factor);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            ASSERT_EQ(icon.pixel(x, y), picture.pixel(x / factor, y / factor))
                << "pixel " << x << "," << y << " of " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(WholeMultiples, EnlargedIcon, ::testing::Values(64, 128, 256));

// Drawn one source pixel to a square, a scalable icon is a blob at 16 and garbled at 22.
TEST(InstalledIcons, HaveNoScalableIcon) {
    EXPECT_FALSE(QFileInfo::exists(Theme() + "/scalable/apps/org.kladus.Kladus.svg"));
}

} // namespace

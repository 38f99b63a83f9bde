// The pictures reach the program through Qt resources just by linking
// marvelan_assets: no Q_INIT_RESOURCE anywhere in this test.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <set>
#include <utility>

namespace {

TEST(EmbeddedPictures, BackgroundIsA300SquareWithoutTransparency) {
  QImageReader reader(":/marvelan/background.gif");
  QImage picture = reader.read();
  ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(picture.size(), QSize(300, 300));
  // Qt decodes GIFs to 32-bit pixels; a transparent colour would give an
  // alpha channel. The palette itself is checked from the bytes
  // (asset_file_formats).
  EXPECT_FALSE(picture.hasAlphaChannel());
}

TEST(EmbeddedPictures, IconFileHoldsTheSevenImages) {
  QImageReader reader(":/marvelan/marvelan.ico");
  ASSERT_EQ(reader.imageCount(), 7) << reader.errorString().toStdString();
  std::multiset<int> sizes;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << "image " << i << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.width(), image.height());
    sizes.insert(image.width());
  }
  EXPECT_EQ(sizes, (std::multiset<int>{16, 16, 32, 32, 48, 64, 128}));
}

TEST(EmbeddedPictures, DesktopIconsAtEveryHicolorSize) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QString path = QString(":/marvelan/icons/marvelan-%1.png").arg(size);
    QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_EQ(image.size(), QSize(size, size)) << path.toStdString();
    EXPECT_TRUE(image.hasAlphaChannel()) << path.toStdString();
    // The corners of the rounded square are see-through, its middle is not.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 16) << path.toStdString();
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << path.toStdString();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

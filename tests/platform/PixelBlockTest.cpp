#include "platform/PixelBlock.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>

// The block is taken on huge-page boundaries, kept while what is asked fits
// and grown (never shrunk) when it does not; images are laid over it.
TEST(PixelBlock, GrowsOnlyForLargerPicturesAndLaysImagesOverItself) {
  TPixelBlock block;
  EXPECT_EQ(block.Capacity(), 0u);
  std::uint8_t* first = block.Reserve(3 << 20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % (2 << 20), 0u);
  EXPECT_EQ(block.Capacity(), std::size_t(4) << 20);
  EXPECT_EQ(block.Reserve(1000), first);
  QImage img = block.Image(1024, 1024);  // exactly the block
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.constBits(), first);
  EXPECT_EQ(img.bytesPerLine(), 4096);
  img.fill(qRgb(1, 2, 3));
  EXPECT_EQ(img.constBits(), first) << "painting on the only image over the block stays in it";
  EXPECT_EQ(first[0], 3);
  // A picture that fits is laid over the same memory, as it was left.
  EXPECT_EQ(block.Image(2048, 512).pixel(2047, 511), qRgb(1, 2, 3));
  const QImage grey = block.Image(300, 20, QImage::Format_Grayscale8);
  EXPECT_EQ(grey.bytesPerLine(), 300);
  EXPECT_TRUE(block.Image(0, 5).isNull());
  EXPECT_TRUE(block.Image(3, 5, QImage::Format_RGB888).isNull()) << "rows of 9 bytes are not whole words";
  const QImage larger = block.Image(2000, 2000);
  ASSERT_FALSE(larger.isNull());
  EXPECT_GE(block.Capacity(), std::size_t(2000) * 2000 * 4);
  block.Release();
  EXPECT_EQ(block.Capacity(), 0u);
}

TEST(PixelBlock, ReadsTheRestOfAFileIntoItself) {
  TestEnv env;
  QByteArray bytes(5 << 20, 0);
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i % 251);
  const QString path = env.Path("foto.jpg");
  ASSERT_TRUE(WriteTestFile(path, bytes));
  TPixelBlock block;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  bool ok = false;
  EXPECT_TRUE(block.ReadAll(f, &ok) == bytes);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(f.seek(100));
  const QByteArray rest = block.ReadAll(f, &ok);
  EXPECT_TRUE(rest == bytes.mid(100));
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(rest.constData()), block.Reserve(0));
  QFile closed(path);
  EXPECT_TRUE(block.ReadAll(closed, &ok).isEmpty());
  EXPECT_FALSE(ok);
}

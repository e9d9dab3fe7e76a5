// The colour engine is looked for once per run, so its absence has a test
// program of its own: the library given here lacks an entry point.
#include "LcmsTestKit.h"
#include "render/UColorManagement.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

TEST(ColorEngineAbsent, IncompleteLibraryCountsAsAbsentAndForeignProfilesAreRefused) {
  SetColorEngineLibraryForTesting(QStringLiteral(KELVORA_LCMS_STUB));
  EXPECT_FALSE(ColorEngineAvailable());
  EXPECT_EQ(ColorEngineInfo(), QStringLiteral("liblcms2.so.2 ausente — conversão de perfil indisponível"));
  // The attempt is not repeated with another library.
  SetColorEngineLibraryForTesting(QStringLiteral("liblcms2.so.2"));
  EXPECT_FALSE(ColorEngineAvailable());

  TestEnv env;
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  const QImage before = img.copy();
  QString note, err;
  EXPECT_FALSE(ApplyColorPolicyToSRGB(img, rocket, note, err));
  EXPECT_EQ(err, QStringLiteral("rocket.jpg tem perfil \"Adobe RGB (1998)\" (não sRGB) e requer conversão, mas "
                                "liblcms2.so.2 não está disponível."));
  EXPECT_TRUE(note.isEmpty());
  EXPECT_EQ(img, before);
  EXPECT_FALSE(ConvertBitmapToSRGB(img, SRGBProfileBytes(), err));
  EXPECT_EQ(err, QStringLiteral("motor de cor indisponível"));

  // sRGB and untagged photos need no engine.
  const QString tagged = env.Path("srgb.jpg");
  ASSERT_TRUE(WriteTestFile(tagged, lcmskit::WriteJpeg(4, 4, 3, [](int, int, unsigned char* o) { o[0] = o[1] = o[2] = 9; },
                                                       SRGBProfileBytes())));
  EXPECT_TRUE(ApplyColorPolicyToSRGB(img, tagged, note, err)) << err.toStdString();
  EXPECT_TRUE(note.startsWith(QStringLiteral("ICC sRGB")));
}

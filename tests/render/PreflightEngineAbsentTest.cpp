// Without the colour engine a photo that needs converting blocks the export.
#include "PreflightTestKit.h"
#include "render/UColorManagement.h"

#include <gtest/gtest.h>

// The engine loader is pointed at the stub library, so no colour engine loads. An Adobe RGB photo
// then gives exactly one colour error naming the profile and the library. It is counted as
// conversion unavailable rather than to convert, and export is blocked.
TEST(AlbumPreflightEngineAbsent, ForeignProfileIsAnErrorNamingTheLibrary) {
  SetColorEngineLibraryForTesting(QStringLiteral(KELVORA_LCMS_STUB));
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  PreflightAlbum a;
  a.Project.PhotoFiles().append(rocket);
  a.Sizes[rocket] = {4000, 4000};
  a.AddFrame(0, 0);
  const auto r = a.Run();
  ASSERT_EQ(Messages(*r), QStringList{QStringLiteral("rocket.jpg: perfil \"Adobe RGB (1998)\" (não sRGB) requer conversão "
                                                     "de cor, mas o motor LittleCMS (liblcms2.so.2) não está disponível.")});
  EXPECT_EQ(r->Items[0].Severity, pfError);
  EXPECT_EQ(r->Items[0].Category, pcColor);
  EXPECT_EQ(r->Items[0].PhotoFile, rocket);
  EXPECT_EQ(r->Color.ConversionUnavailable, 1);
  EXPECT_EQ(r->Color.ToConvert, 0);
  EXPECT_FALSE(r->Color.EngineAvailable);
  EXPECT_EQ(r->Color.EngineInfo, ColorEngineInfo());
  EXPECT_FALSE(r->CanExport());
}

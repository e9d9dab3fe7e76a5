#include "PreflightTestKit.h"

#include <gtest/gtest.h>

// A spread's text is named when a frame showing a photo, painted after it,
// lies over some of its letters. The spread is 4000 x 2000 pixels; the title's
// letters, left-aligned in a box over 1200..2800 x 800..1000, reach about
// 1200..1707 x 864..929. On equal Z a frame is painted before a text.
TEST(AlbumPreflight, TextsUnderAPhotoPaintedAfterThemAreNamed) {
  struct Case {
    const char* name;
    double x, y, w, h;
    bool named;
    double turn = 0;
    double textZ = -1;  // below the first frame's 0 unless told
    bool photo = true;
    bool objectBetween = false;  // a gradient away from both, painted after the text and before the frame
    double textX = 0.3;          // where the title's box starts
    const char* cut = nullptr;   // the finding of its cut letters, if any
    double bleedMm = 0;
  };
  const Case cases[] = {
      {"over the whole title", 0.25, 0.35, 0.5, 0.2, true},
      {"over its last letters", 0.4, 0.3, 0.2, 0.4, true},
      {"over the whole title, painted before it", 0.25, 0.35, 0.5, 0.2, false, 0, 0},
      {"over the empty end of its box only", 0.45, 0.35, 0.25, 0.2, false},
      {"a frame without a photo over the whole title", 0.25, 0.35, 0.5, 0.2, false, 0, -1, false},
      {"a flat frame under the title, turned up into its first letters", 0.325, 0.49, 0.15, 0.02, true, 30},
      {"a flat frame turned so that only its bounds reach the letters", 0.4, 0.515, 0.15, 0.02, false, -30},
      {.name = "over the whole title, another object painted between them",
       .x = 0.25, .y = 0.35, .w = 0.5, .h = 0.2, .named = true, .objectBetween = true},
      // A cut text is named for its photo too.
      {.name = "past the spread's left edge", .x = 0.04, .y = 0.35, .w = 0.1, .h = 0.2, .named = true,
       .textX = -0.01, .cut = "letras cortadas pela borda da lâmina."},
      {.name = "in the bleed at the left", .x = 0.06, .y = 0.35, .w = 0.1, .h = 0.2, .named = true, .textX = 0.01,
       .cut = "letras além da linha de corte (serão cortadas no refile).", .bleedMm = 20},
      {.name = "within the default 5 mm safe margin", .x = 0.052, .y = 0.35, .w = 0.1, .h = 0.2, .named = true,
       .textX = 0.002, .cut = "letras fora da área segura."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    a.Project.SetBleedHMm(c.bleedMm);
    a.Project.SetBleedVMm(c.bleedMm);
    const int photo = a.AddPhoto(QStringLiteral("a.png"));
    auto text = std::make_unique<TSpreadObject>();
    text->Kind = sokText;
    SetTitle(*text, c.textX, 0.4, 0.4, 0.1, 0);
    text->TextAlign = 0;
    text->ZOrder = c.textZ;
    a.Project.Spreads()[0]->Objects().push_back(std::move(text));
    if (c.objectBetween) {
      auto gradient = std::make_unique<TSpreadObject>();
      gradient->Kind = sokGradient;
      gradient->X = 0.8, gradient->Y = 0.8, gradient->W = 0.1, gradient->H = 0.1;
      gradient->ZOrder = c.textZ + 0.5;
      a.Project.Spreads()[0]->Objects().push_back(std::move(gradient));
    }
    a.AddFrame(0, c.photo ? photo : -1, c.x, c.y, c.w, c.h).RotationDeg = c.turn;
    const auto r = a.Run();
    const QString head = QStringLiteral("Lâmina 01-02 — texto \"Ana & Pedro\": ");
    QStringList expected;
    if (c.named) expected << head + QStringLiteral("coberto por uma foto.");
    if (c.cut) expected << head + QString::fromUtf8(c.cut);
    // The empty frame has a finding of its own.
    EXPECT_EQ(Messages(*r, pcLayout).filter(QStringLiteral("texto")), expected);
    for (const TPreflightItem& it : r->Items)
      if (it.Category == pcLayout) {
        EXPECT_EQ(it.Severity, pfWarn);
        EXPECT_EQ(it.SpreadIndex, 0);
      }
  }
}

// The cover likewise, for its photos painted after a text (by ZOrder, then
// list order). The board is 2000 x 1000 pixels; the title's letters,
// left-aligned in a box over 600..1200 x 450..550, reach about 600..1107 x
// 464..529.
TEST(AlbumPreflight, CoverTextsUnderAPhotoPaintedAfterThemAreNamed) {
  struct Case {
    const char* name;
    double x;
    int photoZ;
    bool named;
    bool visible = true;
  };
  const Case cases[] = {
      {"over its last letters", 0.5, 1, true},
      {"over its last letters, painted before it", 0.5, -1, false},
      {"over the empty end of its box only", 0.56, 1, false},
      {"over its last letters, hidden by the user", 0.5, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    a.AddPhoto(QStringLiteral("capa.png"));
    TAlbumCover& cover = a.Project.Cover();
    cover.Enabled = true;
    cover.Template().BoardWidthCm = 50.8;
    cover.Template().BoardHeightCm = 25.4;
    auto text = std::make_unique<TCoverObject>();
    text->Kind = cokText;
    SetTitle(*text, 0.3, 0.45, 0.3, 0.1, 0);
    cover.Objects().push_back(std::move(text));
    auto photo = std::make_unique<TCoverObject>();
    photo->Kind = cokPhoto;
    photo->FilePath = a.Project.PhotoFiles()[0];
    photo->X = c.x, photo->Y = 0.4, photo->W = 0.2, photo->H = 0.2;
    photo->ZOrder = c.photoZ;
    photo->Visible = c.visible;
    cover.Objects().push_back(std::move(photo));
    const auto r = a.Run({}, true);
    EXPECT_EQ(Messages(*r, pcLayout),
              c.named ? QStringList{QStringLiteral("CAPA — texto \"Ana & Pedro\": coberto por uma foto.")}
                      : QStringList());
    for (const TPreflightItem& it : r->Items)
      if (it.Category == pcLayout) EXPECT_TRUE(it.IsCover);
  }
}

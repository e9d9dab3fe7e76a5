// Renders the cover designer to PNGs for review (run under a display server or
// offscreen): cover_editor_screenshot OUTDIR
// Writes the window on a sample cover with nothing selected (none.png), a
// text selected (text.png), a gradient selected (gradient.png) and the side
// panel scrolled to its end with the text selected (text-end.png).
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "support/ReviewToolEnv.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const TReviewToolEnv env;
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

  TAlbumProject project;
  TAlbumCover& cover = project.Cover();
  TCoverTemplate& t = cover.Template();
  t.SourceName = QStringLiteral("Capa 30x30 lombada 1,5.psd");
  t.BoardWidthCm = 63.5;
  t.BoardHeightCm = 32.2;
  t.ReferenceDpiX = t.ReferenceDpiY = 300;
  for (int i = 0; i < 6; ++i) t.Guides().push_back(std::make_unique<TCoverGuide>());
  cover.Background().BaseColor = 0x403020;
  cover.Background().ImagePath = QStringLiteral("/fotos/fundo papel.jpg");
  auto text = std::make_unique<TCoverObject>();
  text->Kind = cokText;
  text->Text = QStringLiteral("Ana & João — 12 de outubro");
  text->FontName = QStringLiteral("Playfair Display");
  text->FontColor = 0xFFFFFF;
  text->RotationDeg = 12.24;
  text->Opacity = 128;
  cover.Objects().push_back(std::move(text));
  auto grad = std::make_unique<TCoverObject>();
  grad->Kind = cokGradient;
  grad->GradColor0 = 0x0000FF;
  grad->GradColor1 = 0xFF8000;
  cover.Objects().push_back(std::move(grad));

  bool ok = true;
  TCoverEditorForm f(nullptr, &project);
  f.show();
  const auto shot = [&](const char* name) {
    QApplication::processEvents();
    ok &= f.grab().save(out.filePath(QString::fromLatin1(name)));
  };
  shot("none.png");
  f.SelectObject(0);
  shot("text.png");
  f.RightBox()->verticalScrollBar()->setValue(f.RightBox()->verticalScrollBar()->maximum());
  shot("text-end.png");
  f.SelectObject(1);
  shot("gradient.png");
  return ok ? 0 : 1;
}

// The cover designer's stage shows a text as the project's print lays it out, at
// whatever resolution the project prints.
#include <gtest/gtest.h>

#include <QApplication>

#include "cover/CoverDesignerFixture.h"
#include "render/UExportRendererCover.h"
#include "support/TextInk.h"
#include "ui/UVYXControls.h"

// The print's red ink box is the reference. The stage's red ink, taken inside the board and
// measured from its corner, must follow it once scaled by board width over print width.
TEST_F(CoverDesignerTest, TheStageShowsATextAsTheProjectsPrintLaysItOut) {
  FProject.Cover().Enabled = true;
  FProject.Cover().Background().BaseColor = 0xFFFFFF;
  // Two densities check that the stage follows the print's layout at whatever resolution the
  // project prints.
  for (const int dpi : {300, 240}) {
    SCOPED_TRACE(testing::Message() << "printed at " << dpi << " dpi");
    FProject.SetDpi(dpi);
    // Clearing the objects each round leaves the title as the cover's only object.
    FProject.Cover().Objects().clear();
    TCoverObject& title = Add(cokText, 0.02, 0.3, 0.96, 0.4);
    title.Text = QStringLiteral("Ana & Pedro  12 de outubro de 2026 — Jardim das Flores");
    title.FontName = QStringLiteral("DejaVu Sans");
    title.FontSizePt = 20;
    title.Alignment = ctaCenter;
    title.FontColor = 0x0000FF;  // red
    const TSpreadRender print = RenderCover(&FProject, dpi);
    ASSERT_TRUE(print.Ok) << print.ErrorMsg.toStdString();
    const QRect printInk = InkBoxWhere(print.Bitmap, print.Bitmap.rect(), RedInk);

    // The window is shown so the stage has its real size before it is grabbed.
    Open(true);
    const QImage stage = F().Stage()->grab().toImage();
    const TCoverPxRect b = F().BoardRect();
    const QRect board(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    // The ink box is shifted by the board's top-left so both boxes start at the board's origin.
    ExpectInkFollowsPrint(InkBoxWhere(stage, board, RedInk).translated(-board.topLeft()), printInk,
                          double(board.width()) / print.Bitmap.width());
  }
}

// The face-analysis progress window: counts, the bar, cancel and the close box.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/UFaceAnalysisProgress.h"
#include "ui/UVYXControls.h"

TEST(FaceAnalysisProgress, CountLineAndBarFollowTheBatch) {
  TFaceAnalysisProgressForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Otimização por IA"));
  // Minimum and maximum sizes are equal, so the 520 by 190 window cannot be resized.
  EXPECT_EQ(form.size(), QSize(520, 190));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  // The fill's width is scaled to this 472-pixel track: 3 of 10 gives 141.6, shown as 142, and 12
  // of 10 is held at 472.
  EXPECT_EQ(form.Track()->geometry(), QRect(24, 92, 472, 12));
  EXPECT_EQ(form.CancelButton()->geometry(), QRect(384, 142, 112, 30));

  form.BeginAnalysis(10);
  // Before the first update, the count line leaves out "de risco" and the face count.
  EXPECT_EQ(form.CountLabel()->text(), QStringLiteral("0 de 10 fotos"));
  EXPECT_EQ(form.Fill()->width(), 0);

  struct Step {
    int done, faces, failures;
    QString line;
    int fill;
  } steps[] = {
      {3, 5, 0, QStringLiteral("3 de 10 fotos de risco  •  5 rosto(s)"), 142},
      {10, 7, 2, QStringLiteral("10 de 10 fotos de risco  •  7 rosto(s)  •  2 falha(s)"), 472},
      {12, 7, 1, QStringLiteral("12 de 10 fotos de risco  •  7 rosto(s)  •  1 falha(s)"), 472},
  };
  // Each update replaces the earlier counts, so the failures drop from 2 to 1. The failure segment
  // appears only when the count is not zero.
  for (const Step& s : steps) {
    form.UpdateProgress(s.done, s.faces, s.failures);
    EXPECT_EQ(form.CountLabel()->text(), s.line);
    EXPECT_EQ(form.Fill()->width(), s.fill);
  }

  // A batch of zero photos leaves the fill at zero width.
  form.BeginAnalysis(0);
  form.UpdateProgress(0, 0, 0);
  EXPECT_EQ(form.Fill()->width(), 0);
  EXPECT_EQ(form.CountLabel()->text(), QStringLiteral("0 de 0 fotos de risco  •  0 rosto(s)"));
}

TEST(FaceAnalysisProgress, CancelDisablesTheButtonAndBeginAnalysisResetsIt) {
  TFaceAnalysisProgressForm form;
  form.BeginAnalysis(4);
  form.show();
  form.CancelButton()->PerformClick();
  EXPECT_TRUE(form.Cancelled());
  // The cancel button ends the window with code 2, which is neither Accepted (1) nor Rejected (0).
  EXPECT_EQ(form.result(), 2);
  EXPECT_FALSE(form.CancelButton()->isEnabled());
  EXPECT_EQ(form.CancelButton()->Caption(), QStringLiteral("Cancelando..."));
  EXPECT_EQ(form.TitleLabel()->text(), QStringLiteral("Cancelando análise..."));

  // A new batch clears the cancel and restores the button and title.
  form.BeginAnalysis(6);
  EXPECT_FALSE(form.Cancelled());
  EXPECT_TRUE(form.CancelButton()->isEnabled());
  EXPECT_EQ(form.CancelButton()->Caption(), QStringLiteral("Cancelar"));
  EXPECT_EQ(form.TitleLabel()->text(), QStringLiteral("Otimizando enquadramentos..."));
}

TEST(FaceAnalysisProgress, CloseBoxEndsWithoutCancelled) {
  TFaceAnalysisProgressForm form;
  form.BeginAnalysis(4);
  form.show();
  form.close();
  // The close box ends the window without Accepted and without marking it cancelled, so the cancel
  // captions never appear.
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.Cancelled());
  EXPECT_EQ(form.CancelButton()->Caption(), QStringLiteral("Cancelar"));
  EXPECT_EQ(form.TitleLabel()->text(), QStringLiteral("Otimizando enquadramentos..."));
}

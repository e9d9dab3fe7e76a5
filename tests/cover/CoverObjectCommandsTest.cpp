// The cover designer's object commands through the window: insertion,
// duplicate, delete and restacking, each one undo step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>

#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "model/UProjectFile.h"
#include "platform/InstalledFonts.h"
#include "render/RenderCanvas.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

// Sets both board sides in centimetres; the insert commands center new objects and scale their
// aspect against these sides, so the tests below call it before opening the form.
void SetBoard(TAlbumProject& AProject, double AW, double AH) {
  AProject.Cover().Template().BoardWidthCm = AW;
  AProject.Cover().Template().BoardHeightCm = AH;
}

// A 60 x 30 cm board has an aspect of 2, so a photo 0.38 of the board wide is 2 x 0.38 / asp of it
// high. For a 1.5 aspect that is 0.50667, centered at Y = 0.24667.
TEST(CoverObjectCommands, AnInsertedPhotoIsCentredWithItsAspectAndUndoable) {
  TestEnv env;
  REQUIRE_SHARED_FILE(photo, "photos/rocket.jpg");
  TAlbumProject project;
  SetBoard(project, 60, 30);
  TCoverEditorForm form(nullptr, &project);
  // Counted before the insertion so that exactly one new undo step can be checked.
  const int steps = form.History().Count();
  form.InsertObjectFile(cokPhoto, photo);
  ASSERT_EQ(form.Working().Objects().size(), 1u);
  const TCoverObject& o = *form.Working().Objects()[0];
  const QImage* proxy = form.ResolveObjProxy(photo);
  ASSERT_NE(proxy, nullptr);
  const double asp = double(proxy->width()) / proxy->height();
  EXPECT_NEAR(o.W, 0.38, 1e-9);
  EXPECT_NEAR(o.H, 2.0 * 0.38 / asp, 1e-9);
  EXPECT_NEAR(o.X + o.W / 2, 0.5, 1e-9);
  EXPECT_NEAR(o.Y + o.H / 2, 0.5, 1e-9);
  EXPECT_EQ(o.Id.size(), 36);
  EXPECT_EQ(form.Sel(), 0);
  EXPECT_EQ(form.History().Count(), steps + 1);
  // Undo removes the object. Redo brings it back, and the photo's proxy still resolves afterwards.
  form.UndoClick();
  EXPECT_TRUE(form.Working().Objects().empty());
  form.RedoClick();
  EXPECT_EQ(form.Working().Objects().size(), 1u);
  EXPECT_NE(form.ResolveObjProxy(photo), nullptr);
}

// A fresh project whose board size was never set: each of the three insert commands shows one
// dialog and adds nothing.
TEST(CoverObjectCommands, WithoutABoardNothingIsInsertedAndTheUserIsTold) {
  TestEnv env;
  TAlbumProject project;
  TCoverEditorForm form(nullptr, &project);
  int told = 0;
  // The hook counts every modal dialog and rejects it, so the commands never block waiting for the
  // user.
  VYXSetModalHook([&](QDialog& d) {
    ++told;
    d.reject();
  });
  form.InsertText();
  form.InsertGradient();
  form.InsertObjectFile(cokImage, QStringLiteral("/nada.png"));
  // Clears the hook so later tests see ordinary modal runs.
  VYXSetModalHook({});
  EXPECT_EQ(told, 3);
  EXPECT_TRUE(form.Working().Objects().empty());
}

TEST(CoverObjectCommands, NewTextAndGradientStartFromTheirDefaults) {
  TestEnv env;
  TAlbumProject project;
  SetBoard(project, 42, 30);
  // A background luminance of 100 is below 128, so the new text takes white rather than black.
  project.Cover().Background().BaseColor = 0x646464;  // lum 100
  TCoverEditorForm form(nullptr, &project);
  form.InsertText();
  ASSERT_EQ(form.Working().Objects().size(), 1u);
  const TCoverObject& t = *form.Working().Objects()[0];
  EXPECT_EQ(t.Kind, cokText);
  EXPECT_EQ(t.Text, "Texto");
  EXPECT_EQ(t.FontSizePt, 48);
  EXPECT_EQ(t.Alignment, ctaCenter);
  EXPECT_EQ(t.FontColor, 0xFFFFFF);
  EXPECT_GT(t.W, 0.01);
  EXPECT_NEAR(t.X + t.W / 2, 0.5, 1e-9);
  EXPECT_NEAR(t.Y + t.H / 2, 0.5, 1e-9);
  form.InsertGradient();
  ASSERT_EQ(form.Working().Objects().size(), 2u);
  const TCoverObject& g = *form.Working().Objects()[1];
  EXPECT_EQ(g.Kind, cokGradient);
  // The gradient is placed at fixed fractions rather than computed ones, so an exact comparison
  // holds.
  EXPECT_EQ(g.X, 0.2);
  EXPECT_EQ(g.W, 0.6);
  EXPECT_EQ(g.GradAlpha0, 0);
  EXPECT_EQ(g.GradAlpha1, 255);
  EXPECT_EQ(g.ZOrder, 1);  // in front of the text
  EXPECT_EQ(form.Sel(), 1);
}

// At the most objects a cover keeps, every insertion and the duplicate are
// refused with the limit, without a step.
TEST(CoverObjectCommands, AFullCoverRefusesEveryNewObjectWithTheLimit) {
  TestEnv env;
  TAlbumProject project;
  SetBoard(project, 42, 30);
  // One slot short of the limit: the gradient inserted below fills the last one.
  for (int i = 1; i < kMaxObjectsPerSpread; ++i) project.Cover().Objects().push_back(std::make_unique<TCoverObject>());
  QImage logo(8, 4, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(env.Path(QStringLiteral("logo.png"))));
  // A usable logo is set so that the logo button would insert if it were not for the limit.
  project.SetIdentityLogoFile(env.Path(QStringLiteral("logo.png")));
  TCoverEditorForm form(nullptr, &project);
  form.InsertGradient();  // the last one that fits, selected
  ASSERT_EQ(form.Working().Objects().size(), size_t(kMaxObjectsPerSpread));
  const int steps = form.History().Count();
  QStringList told;
  VYXSetModalHook([&](QDialog& d) {
    // Only message dialogs are recorded. Any other dialog is just rejected.
    if (auto* box = dynamic_cast<TVYXDialogForm*>(&d)) told << box->MessageLabel()->text();
    d.reject();
  });
  form.InsertText();
  form.InsertGradient();
  form.InsertObjectFile(cokImage, QStringLiteral("/nada.png"));
  form.DuplicateSelected();
  form.findChild<TVYXButton*>(QStringLiteral("FBtnInsLogo"))->PerformClick();
  VYXSetModalHook({});
  // One refusal message for each of the five commands: text, gradient, file, duplicate and logo.
  EXPECT_EQ(told, QStringList(5, QStringLiteral("A capa comporta no máximo 500 objetos. Nada foi alterado.")));
  EXPECT_EQ(form.Working().Objects().size(), size_t(kMaxObjectsPerSpread));
  // A refused command leaves the history untouched.
  EXPECT_EQ(form.History().Count(), steps);
}

TEST(CoverObjectCommands, SelectionCommandsEachRecordOneStep) {
  TestEnv env;
  TAlbumProject project;
  SetBoard(project, 42, 30);
  TCoverEditorForm form(nullptr, &project);
  form.InsertGradient();
  // Near the right edge, so the duplicate's offset is seen to carry it past the board.
  form.Working().Objects()[0]->X = 0.99;
  int steps = form.History().Count();
  form.DuplicateSelected();
  ASSERT_EQ(form.Working().Objects().size(), 2u);
  // The copy is shifted 0.02 without clamping: 0.99 + 0.02 = 1.01, off the board.
  EXPECT_NEAR(form.Working().Objects()[1]->X, 1.01, 1e-12);
  EXPECT_EQ(form.Sel(), 1);
  EXPECT_EQ(form.History().Count(), ++steps);
  // "Avançar" on the topmost object moves nothing but is still a step.
  form.ZOrderSelected(1, false);
  EXPECT_EQ(form.Working().Objects()[1]->ZOrder, 1);
  EXPECT_EQ(form.History().Count(), ++steps);
  // Send to back on the copy gives it ZOrder 0 under the gradient.
  form.ZOrderSelected(-1, true);
  EXPECT_EQ(form.Working().Objects()[1]->ZOrder, 0);
  EXPECT_EQ(form.History().Count(), ++steps);
  form.DeleteSelected();
  EXPECT_EQ(form.Working().Objects().size(), 1u);
  // Deleting the selected object leaves no selection, which is what makes the next three commands
  // no-ops.
  EXPECT_EQ(form.Sel(), -1);
  EXPECT_EQ(form.History().Count(), ++steps);
  // Without a selection the commands do nothing.
  form.DeleteSelected();
  form.DuplicateSelected();
  form.ZOrderSelected(1, true);
  EXPECT_EQ(form.Working().Objects().size(), 1u);
  EXPECT_EQ(form.History().Count(), steps);
}

}  // namespace

// On a machine whose only preferred face is DejaVu Sans (an ordinary Linux
// desktop), a new text takes it and the panel reports no missing font.
TEST(CoverObjectCommands, ANewTextOnAMachineWithOnlyDejaVuUsesIt) {
  TestEnv env;
  // If a face that comes earlier in the preference list is installed, the new text would take it
  // instead, so the test cannot run here.
  for (const char* earlier : {"Segoe UI", "Arial", "Tahoma", "Verdana"})
    if (FontInstalled(QString::fromLatin1(earlier))) GTEST_SKIP() << earlier << " is installed here";
  const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // When DejaVu Sans is not installed, the file is registered as an application font. If that
  // fails too, the test is skipped.
  if (!FontInstalled(QStringLiteral("DejaVu Sans")) && QFontDatabase::addApplicationFont(dejavu) < 0)
    GTEST_SKIP() << "DejaVu Sans is neither installed nor at " << dejavu.toStdString();
  TAlbumProject project;
  SetBoard(project, 42, 30);
  TCoverEditorForm form(nullptr, &project);
  form.InsertText();
  ASSERT_EQ(form.Working().Objects().size(), 1u);
  EXPECT_EQ(form.Working().Objects()[0]->FontName, QStringLiteral("DejaVu Sans"));
  for (const QLabel* label : form.findChildren<QLabel*>())
    EXPECT_FALSE(label->text().contains(QStringLiteral("não instalada"))) << label->text().toStdString();
}

// A new 48-point text is drawn whole inside its own box on the stage, at the
// designer's fitted view and zoomed in.
TEST(CoverObjectCommands, ANewTextLiesWholeInsideItsBoxOnTheStage) {
  TestEnv env;
  TAlbumProject project;
  SetBoard(project, 62, 32);
  TCoverEditorForm form(nullptr, &project);
  // A fixed window size gives a known stage and a known fitted view.
  form.resize(1120, 760);
  form.show();
  QApplication::processEvents();
  form.InsertText();
  ASSERT_EQ(form.Working().Objects().size(), 1u);
  const TCoverObject& text = *form.Working().Objects()[0];
  // Clearing the selection keeps its frame out of the grabbed pixels, so only the text ink differs
  // from white.
  form.SelectObject(-1);  // no selection frame over the text
  auto* zoomBar = form.findChild<TVYXSlider*>(QStringLiteral("FZoomBar"));
  ASSERT_NE(zoomBar, nullptr);
  for (const int zoom : {100, 180}) {
    zoomBar->SetPosition(zoom);
    QApplication::processEvents();
    // The slider position is the zoom in percent: 180 gives 1.8.
    ASSERT_DOUBLE_EQ(form.Zoom(), zoom / 100.0);
    const TCoverPxRect r = form.ObjRectPx(text);
    const QRect box(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    // The board around the box is white: whatever differs is the text.
    const QRect around = box.adjusted(-box.height(), -box.height(), box.height(), box.height());
    const QImage shot = form.Stage()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(around);
    // The changed area is found in the cropped shot, then moved back into stage coordinates to
    // compare with the box.
    const QRect ink = ChangedBox(shot, 0xFFFFFFFF).translated(around.topLeft());
    ASSERT_FALSE(ink.isEmpty()) << zoom;
    // The box is shrunk by one pixel on each side, so ink touching the box's border also fails.
    EXPECT_TRUE(box.adjusted(1, 1, -1, -1).contains(ink))
        << zoom << "%: box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << ", text "
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  }
}

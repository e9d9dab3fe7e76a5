// The cover designer's mask brush through the real window: its live buffers,
// dabs and strokes on the stage, one history step per stroke, the wheel, Esc,
// undo and clearing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "canvas/UMaskBrush.h"
#include "cover/CoverDesignerFixture.h"
#include "model/UProjectFile.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"
#include "support/ModalAnswer.h"
#include "ui/UVYXControls.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

QString MaskText(int AW, int AH, std::uint8_t AValue) {
  const Bytes plane(std::size_t(AW) * std::size_t(AH), AValue);
  return VYXEncodeMask(plane.data(), AW, AH);
}

class CoverMaskBrush : public CoverDesignerTest {
 protected:
  CoverMaskBrush() {
    FProject.Cover().Template().ReferenceDpiX = 254;
    QImage red(400, 240, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    FPicture = FEnv.Path(QStringLiteral("foto vermelha.png"));
    EXPECT_TRUE(red.save(FPicture));
    Add(cokPhoto, 0.05, 0.1, 0.5, 0.5).FilePath = FPicture;  // 20 x 10 cm, 2000 print pixels wide
    Add(cokText, 0.6, 0.1, 0.3, 0.2).Text = QStringLiteral("Ana");
    Add(cokGradient, 0.6, 0.6, 0.3, 0.3);
    Add(cokImage, 0.1, 0.7, 0.2, 0.2).FilePath = FEnv.Path(QStringLiteral("sumiu.png"));
  }
  // Selects the object and switches the brush on for it.
  void Brush(int AIndex) {
    F().SelectObject(AIndex);
    F().MaskEditClick();
  }
  Bytes Live() const {
    const std::uint8_t* b = FForm->MaskBuf();
    return b ? Bytes(b, b + std::size_t(FForm->MaskBufW()) * std::size_t(FForm->MaskBufH())) : Bytes();
  }
  // The plane of a mask text and its size.
  static Bytes Decoded(const QString& AText, int& AW, int& AH) {
    const TMaskPlane m = VYXDecodeMask(AText, AW, AH);
    return m ? Bytes(m.get(), m.get() + std::size_t(AW) * std::size_t(AH)) : Bytes();
  }
  QPoint Centre(int i) { return F().ObjCenterPx(Obj(i)); }

  void Mouse(QEvent::Type AType, QPoint P, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
    QMouseEvent e(AType, QPointF(P), F().Stage()->mapToGlobal(QPointF(P)), AButton, AHeld, Qt::NoModifier);
    QApplication::sendEvent(F().Stage(), &e);
  }
  void Drag(QPoint A, QPoint B) {
    Mouse(QEvent::MouseButtonPress, A, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, B, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, B, Qt::LeftButton, Qt::NoButton);
  }
  void Wheel(int ADelta) {
    const QPoint p = Centre(0);
    QWheelEvent e(QPointF(p), F().Stage()->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(F().Stage(), &e);
  }
  QRgb StagePixel(QPoint P) { return F().Stage()->grab().toImage().pixel(P) & 0xFFFFFF; }

  QString FPicture;
};

TEST_F(CoverMaskBrush, TheBrushStartsFromTheStoredMaskOrABlankOneOfTheBoardsProportion) {
  Open(true);
  Brush(0);
  ASSERT_TRUE(F().MaskEdit());
  EXPECT_EQ(F().Mode(), imMask);
  EXPECT_EQ(F().MaskBufW(), 1536);
  EXPECT_EQ(F().MaskBufH(), 768);
  EXPECT_EQ(Live(), Bytes(1536 * 768, 255));
  // The photo's picture layer is the part its frame shows.
  const TCoverPxRect r = F().ObjRectPx(Obj(0));
  const QRect shown = SlotSourceCrop(400, 240, r.Right - r.Left, r.Bottom - r.Top, 1, 0, 0);
  ASSERT_NE(F().MaskRGBA(), nullptr);
  EXPECT_EQ(QSize(F().MaskRGBAW(), F().MaskRGBAH()), shown.size());
  EXPECT_EQ(F().MaskRGBA()[0], qRgba(255, 0, 0, 255));
  EXPECT_EQ(Ctl<TVYXButton>("FMkEditBtn")->Caption(), QStringLiteral("Concluir máscara"));
  for (const char* name : {"FMkModeBtn", "FMkBrush", "FMkHardSl", "FMkInfoLbl"})
    EXPECT_FALSE(Ctl<QWidget>(name)->isHidden()) << name;

  // A second click ends it.
  Ctl<TVYXButton>("FMkEditBtn")->PerformClick();
  EXPECT_FALSE(F().MaskEdit());
  EXPECT_EQ(F().Mode(), imNone);
  EXPECT_EQ(F().MaskBuf(), nullptr);
  EXPECT_EQ(F().MaskRGBA(), nullptr);
  EXPECT_TRUE(Ctl<QWidget>("FMkModeBtn")->isHidden());

  // A stored mask is taken as it is; one that does not decode, or whose
  // picture is larger than masks may be, starts blank.
  QImage huge(9000, 2, QImage::Format_Grayscale8);
  huge.fill(7);
  QByteArray png;
  {
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&buf, "PNG"));
  }
  struct Case {
    QString Text;
    int W, H;
    std::uint8_t Value;
  };
  for (const Case& c : {Case{MaskText(30, 20, 7), 30, 20, 7}, Case{QStringLiteral("não é PNG"), 1536, 768, 255},
                        Case{QString::fromLatin1(png.toBase64()), 1536, 768, 255}}) {
    Obj(0).MaskPng = c.Text;
    Brush(0);
    ASSERT_TRUE(F().MaskEdit()) << c.W;
    EXPECT_EQ(QSize(F().MaskBufW(), F().MaskBufH()), QSize(c.W, c.H));
    EXPECT_EQ(Live(), Bytes(std::size_t(c.W) * std::size_t(c.H), c.Value));
    F().MaskEditClick();
  }

  // Another selection ends the brush; an image whose file is gone is brushed
  // without a picture layer; a text has none; a gradient has no mask.
  Brush(0);
  F().SelectObject(3);
  EXPECT_FALSE(F().MaskEdit());
  Brush(3);
  EXPECT_TRUE(F().MaskEdit());
  EXPECT_EQ(F().MaskRGBA(), nullptr);
  Brush(1);
  EXPECT_TRUE(F().MaskEdit());
  EXPECT_EQ(F().MaskRGBA(), nullptr);
  Brush(2);
  EXPECT_FALSE(F().MaskEdit());
  EXPECT_EQ(F().Mode(), imNone);
}

TEST_F(CoverMaskBrush, DabsAreTheSharedBrushsOnTheSameBuffer) {
  Open(true);
  struct Case {
    int Hardness;
    double Rotation;
  };
  for (const Case c : {Case{0, 0}, {60, 0}, {100, 0}, {60, 30}}) {
    Obj(0).RotationDeg = c.Rotation;
    F().SelectObject(0);
    Ctl<TVYXSpinEdit>("FMkHard")->SetValue(c.Hardness);
    F().MaskEditClick();
    ASSERT_TRUE(F().MaskEdit());
    const int w = F().MaskBufW(), h = F().MaskBufH();
    const TCoverPxRect r = F().ObjRectPx(Obj(0));
    const QPoint p(r.Left + 37, r.Top + 23);
    F().MaskPaintAt(Obj(0), p);
    // The point in the object's own axes, in mask pixels; a 40-px brush on an
    // object 2000 print pixels wide.
    const QPoint c0((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    const QPoint l = std::abs(c.Rotation) > 0.05 ? TCoverEditorForm::RotPt(p, c0, -c.Rotation) : p;
    Bytes want(std::size_t(w) * std::size_t(h), 255);
    MaskDab(want.data(), w, h, w * double(l.x() - r.Left) / (r.Right - r.Left),
            h * double(l.y() - r.Top) / (r.Bottom - r.Top), 40.0 * w / 2000, c.Hardness, true);
    ASSERT_NE(want, Bytes(want.size(), 255)) << c.Hardness;
    const Bytes live = Live();
    ASSERT_EQ(live.size(), want.size());
    EXPECT_EQ(std::mismatch(live.begin(), live.end(), want.begin()).first - live.begin(), std::ptrdiff_t(live.size()))
        << c.Hardness << " " << c.Rotation;
    F().MaskEditClick();
  }
}

TEST_F(CoverMaskBrush, AStrokeIsOneStepStoringAGreyPngOfTheBuffer) {
  Open(true);
  Brush(0);
  FProject.SetModified(false);
  const int steps = Steps();
  const QPoint a = Centre(0), b = a + QPoint(60, 0);
  EXPECT_EQ(StagePixel(a), 0xFF0000u);
  Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  // The stage shows the live mask while the button is still down.
  EXPECT_EQ(StagePixel(a), 0xFFFFFFu);
  Mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(Obj(0).MaskPng.isEmpty());
  Mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_TRUE(FProject.Modified());
  EXPECT_EQ(F().Mode(), imMask);
  int w = 0, h = 0;
  const Bytes stored = Decoded(Obj(0).MaskPng, w, h);
  EXPECT_EQ(QSize(w, h), QSize(1536, 768));
  EXPECT_EQ(stored, Live());
  EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(Obj(0).MaskPng.toLatin1()), "PNG").format(),
            QImage::Format_Grayscale8);
  EXPECT_EQ(stored[std::size_t(384) * 1536 + 768], 0);  // the stroke's start, at the object's centre
  // The whole segment is painted, not just its ends.
  const QPoint mid = (a + b) / 2;
  EXPECT_EQ(StagePixel(mid), 0xFFFFFFu);

  // The brush's ring: the mode's colour at its radius, white just outside.
  const int k = std::max(3, int(std::nearbyint(F().MaskBrushCanvasRadius(&Obj(0)))));
  const QImage shot = F().Stage()->grab().toImage();
  const auto ringAt = [&](QRgb colour) {
    for (int dx = k - 1; dx <= k + 2; ++dx)
      if ((shot.pixel(b.x() + dx, b.y()) & 0xFFFFFF) == colour) return dx;
    return -1;
  };
  EXPECT_EQ(ringAt(0xFF3C3C), k);
  EXPECT_EQ(ringAt(0xFFFFFF), k + 1);
  Ctl<TVYXButton>("FMkModeBtn")->PerformClick();
  EXPECT_EQ(Ctl<TVYXButton>("FMkModeBtn")->Caption(), QStringLiteral("Modo: Restaurar"));
  F().Stage()->repaint();
  EXPECT_EQ((F().Stage()->grab().toImage().pixel(b.x() + k, b.y()) & 0xFFFFFF), 0x64C864u);
  // Restoring shows the picture again.
  Drag(a, a);
  EXPECT_EQ(StagePixel(a), 0xFF0000u);
  EXPECT_EQ(Steps(), steps + 2);
}

// A stroke, a text or a new object that would take the project's masks and
// texts past what its file may hold is refused with the reason and changes
// nothing.
TEST_F(CoverMaskBrush, ContentBeyondTheProjectsBudgetIsRefused) {
  FProject.SetIdentityLogoFile(FPicture);
  Open(true);
  FProject.SetMaxFileBytes(2 * ObjectContentBytes(FProject, &F().Working()));  // no room left
  QStringList warnings;
  ModalAnswer answer([&](QDialog& d) {
    QStringList texts;
    for (const QLabel* label : d.findChildren<QLabel*>()) texts << label->text();
    warnings << texts.join(u'|');
    d.reject();
  });
  const QString refusal = QString::fromUtf8(
      "As máscaras e os textos dos objetos do projeto passariam de 1 MB, o máximo que um projeto pode guardar; a "
      "alteração não foi feita.");

  Brush(0);
  const int steps = Steps();
  Drag(Centre(0), Centre(0) + QPoint(60, 0));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains(refusal)) << warnings[0].toStdString();
  EXPECT_TRUE(Obj(0).MaskPng.isEmpty());
  EXPECT_EQ(Steps(), steps);
  const Bytes live = Live();
  EXPECT_TRUE(std::all_of(live.begin(), live.end(), [](std::uint8_t v) { return v == 255; }));
  F().MaskEditClick();

  F().SelectObject(1);
  TVYXMemo* content = Ctl<TVYXMemo>("FTxtContent");
  content->SetText(QStringLiteral("Ana e João"));
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_TRUE(warnings[1].contains(refusal));
  EXPECT_EQ(Obj(1).Text, QStringLiteral("Ana"));
  EXPECT_EQ(content->Text(), QStringLiteral("Ana"));
  FProject.SetMaxFileBytes(kMaxProjectFileBytes);
  content->SetText(QStringLiteral("Ana e João"));
  EXPECT_EQ(Obj(1).Text, QStringLiteral("Ana e João"));
  EXPECT_EQ(warnings.size(), 2);

  // Every new object (each brings at least its font's name): refused with no
  // room left, without a step; with room it is added.
  warnings.clear();
  F().SelectObject(0);  // the photo; the text's edit closes as its own step
  const struct {
    const char* Name;
    std::function<void()> Command;
  } cases[] = {
      {"duplicate the photo", [&] { F().DuplicateSelected(); }},
      {"insert a picture", [&] { F().InsertObjectFile(cokImage, FPicture); }},
      {"insert a text", [&] { F().InsertText(); }},
      {"insert the studio's logo", [&] { Ctl<TVYXButton>("FBtnInsLogo")->PerformClick(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const size_t objects = F().Working().Objects().size();
    const int steps = Steps();
    FProject.SetMaxFileBytes(2 * ObjectContentBytes(FProject, &F().Working()));  // no room left
    c.Command();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.takeFirst().contains(refusal));
    EXPECT_EQ(F().Working().Objects().size(), objects);
    EXPECT_EQ(Steps(), steps);
    FProject.SetMaxFileBytes(kMaxProjectFileBytes);
    c.Command();
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(F().Working().Objects().size(), objects + 1);
    EXPECT_EQ(Steps(), steps + 1);
  }
}

TEST_F(CoverMaskBrush, EscEndsTheBrushFromAnyControlAndDropsTheStrokeInProgress) {
  Open(true);
  Brush(1);
  ASSERT_TRUE(F().MaskEdit());
  const int steps = Steps();
  Mouse(QEvent::MouseButtonPress, Centre(1), Qt::LeftButton, Qt::LeftButton);
  auto* memo = Ctl<TVYXMemo>("FTxtContent")->InnerMemo();
  memo->setFocus();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(memo, &esc);
  EXPECT_FALSE(F().MaskEdit());
  EXPECT_EQ(F().Mode(), imNone);
  EXPECT_EQ(F().MaskBuf(), nullptr);
  Mouse(QEvent::MouseButtonRelease, Centre(1), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(Obj(1).MaskPng.isEmpty());
  EXPECT_EQ(Ctl<TVYXButton>("FMkEditBtn")->Caption(), QStringLiteral("Editar máscara"));
}

TEST_F(CoverMaskBrush, UndoWithTheBrushOnReloadsTheMaskBeforeTheStroke) {
  Open(true);
  Brush(0);
  const QPoint c = Centre(0);
  Drag(c, c + QPoint(-40, 0));
  const QString first = Obj(0).MaskPng;
  const Bytes afterFirst = Live();
  Drag(c + QPoint(40, 20), c + QPoint(60, 20));
  ASSERT_NE(Live(), afterFirst);
  F().UndoClick();
  EXPECT_TRUE(F().MaskEdit());
  EXPECT_EQ(F().Mode(), imMask);
  EXPECT_EQ(Obj(0).MaskPng, first);
  EXPECT_EQ(Live(), afterFirst);
  EXPECT_NE(F().MaskRGBA(), nullptr);
  F().UndoClick();
  EXPECT_TRUE(F().MaskEdit());
  EXPECT_EQ(Live(), Bytes(1536 * 768, 255));
  F().RedoClick();
  EXPECT_EQ(Live(), afterFirst);
}

TEST_F(CoverMaskBrush, ClearingIsOneStepAndNothingWithoutAMask) {
  FProject.Cover().Objects()[1]->MaskPng = MaskText(40, 10, 0);
  Open(true);
  F().SelectObject(1);
  FProject.SetModified(false);
  int steps = Steps();
  Ctl<TVYXButton>("FMkClearBtn")->PerformClick();
  EXPECT_TRUE(Obj(1).MaskPng.isEmpty());
  EXPECT_EQ(Steps(), ++steps);
  EXPECT_TRUE(FProject.Modified());
  Ctl<TVYXButton>("FMkClearBtn")->PerformClick();
  EXPECT_EQ(Steps(), steps);
  F().UndoClick();
  EXPECT_EQ(Obj(1).MaskPng, MaskText(40, 10, 0));

  // With the brush on, clearing also shows the whole object again.
  Brush(0);
  Drag(Centre(0), Centre(0));
  steps = Steps();
  Ctl<TVYXButton>("FMkClearBtn")->PerformClick();
  EXPECT_TRUE(Obj(0).MaskPng.isEmpty());
  EXPECT_EQ(Live(), Bytes(1536 * 768, 255));
  EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(CoverMaskBrush, TheWheelSetsTheRadiusByWholeNotchesAndTheRowsSetTheBrush) {
  Open(true);
  Brush(0);
  Wheel(120);
  EXPECT_EQ(F().MaskBrushPx(), 47);
  EXPECT_EQ(Ctl<TVYXSpinEdit>("FMkBrush")->Value(), 47);
  EXPECT_EQ(Ctl<TVYXSlider>("FMkBrushSl")->Position(), 47);
  Wheel(-120);
  EXPECT_EQ(F().MaskBrushPx(), 41);
  Ctl<TVYXSpinEdit>("FMkBrush")->SetValue(40);
  EXPECT_EQ(F().MaskBrushPx(), 40);
  // A touchpad's small deltas count once they make a notch.
  for (int i = 0; i < 11; ++i) Wheel(10);
  EXPECT_EQ(F().MaskBrushPx(), 40);
  Wheel(10);
  EXPECT_EQ(F().MaskBrushPx(), 47);
  EXPECT_DOUBLE_EQ(F().Zoom(), 1.0);

  // The rows' sliders set their boxes and the brush; radius and hardness
  // stay from one object to the next.
  Ctl<TVYXSlider>("FMkHardSl")->SetPosition(30);
  EXPECT_EQ(Ctl<TVYXSpinEdit>("FMkHard")->Value(), 30);
  EXPECT_EQ(F().MaskHardPct(), 30);
  Brush(1);
  EXPECT_EQ(F().MaskBrushPx(), 47);
  EXPECT_EQ(Ctl<TVYXSpinEdit>("FMkHard")->Value(), 30);

  // Without the brush the wheel zooms again.
  F().ExitMaskEdit();
  Wheel(120);
  EXPECT_EQ(F().MaskBrushPx(), 47);
  EXPECT_GT(F().Zoom(), 1.0);
}

}  // namespace

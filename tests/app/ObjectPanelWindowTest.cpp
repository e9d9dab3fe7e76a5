// The object panel through the real window: new objects of each kind, the
// rows each kind shows, typed numbers that revert or clamp, the text run as
// one undo step, the order buttons, opacity, removal and a protected spread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "canvas/UCanvasGeometry.h"
#include "canvas/USpreadObjectList.h"
#include "panels/UObjectPanel.h"
#include "platform/InstalledFonts.h"
#include "platform/LocaleFormat.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"

struct TFrmMainTestAccess {
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
};

namespace {

// A window over a 60 x 30 cm album with two spreads, the first holding five frames.
struct TObjectWindow {
  TestEnv env;
  TFrmMain w;
  TObjectPanel* panel = nullptr;
  TObjectWindow() {
    SetDecimalSeparator(u',');
    auto p = NewProject(QStringLiteral("Objetos"), 2);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    for (int k = 0; k < 5; ++k) p->Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
    w.SetProject(std::move(p));
    panel = w.findChild<TObjectPanel*>(QStringLiteral("FGradientPanel"));
  }
  ~TObjectWindow() { SetDecimalSeparator(QChar()); }
  TAlbumSpread& Spread() { return *w.Project()->Spreads()[0]; }
  TSpreadObject& Obj(int index) { return *Spread().Objects()[size_t(index)]; }
  size_t Steps() const { return w.UndoStack().size(); }
  QWidget* Control(const char* name) const { return panel->findChild<QWidget*>(QString::fromLatin1(name)); }
  bool Shown(const char* name) const { return Control(name)->isVisibleTo(panel); }
  QString Label(const char* name) const { return qobject_cast<QLabel*>(Control(name))->text(); }
  // The number edit with that tag.
  TVYXEdit* GradEdit(TObjEditTag tag) const {
    for (TVYXEdit* edit : panel->findChildren<TVYXEdit*>())
      if (edit->property("Tag").toInt() == tag) return edit;
    return nullptr;
  }
  template <class T>
  T* Find(const char* name) const {
    return PanelControl<T>(panel, name);
  }
  // Whether every control the tests drive is there.
  bool Found() const {
    for (TObjEditTag tag : {oetX, oetStartAlpha, oetEndAlpha})
      if (!GradEdit(tag)) return false;
    return Find<TVYXCheckBox>("FObjFlipH") && Find<TVYXCheckBox>("FObjFlipV") && Find<TVYXCheckBox>("FObjBold") &&
           Find<TVYXSpinEdit>("FObjOpacityEdit") && Find<TVYXSpinEdit>("FObjSizeEdit") &&
           Find<TVYXMemo>("FObjTextMemo");
  }
  // Typing a number and leaving the edit.
  void Type(TObjEditTag tag, const QString& text) {
    GradEdit(tag)->SetText(text);
    w.GradEditDone(tag, GradEdit(tag)->Text());
  }
};

}  // namespace

TEST(ObjectPanelWindow, EachKindShowsItsRowsAndFillingRecordsNothing) {
  TObjectWindow album;
  ASSERT_TRUE(album.Found());
  album.w.AddGradientClick();
  ASSERT_EQ(album.Spread().Objects().size(), 1u);
  EXPECT_EQ(album.w.SelectedGradient(), 0);
  EXPECT_EQ(album.Steps(), 1u);
  EXPECT_FALSE(album.panel->isHidden());
  EXPECT_TRUE(album.panel->isEnabled());
  EXPECT_EQ(album.Label("FObjHdrLabel"), QStringLiteral("GRADIENTE LINEAR"));
  EXPECT_TRUE(album.Shown("FGradColor0Btn"));
  EXPECT_FALSE(album.Shown("FObjTextMemo"));
  EXPECT_TRUE(album.Shown("FObjOpacityEdit"));
  EXPECT_EQ(album.Control("FObjOpacityEdit")->y(), 366);
  EXPECT_FALSE(album.Shown("FObjBlendCombo"));
  EXPECT_FALSE(album.Find<TVYXCheckBox>("FObjFlipH")->isEnabled());
  EXPECT_EQ(album.GradEdit(oetX)->Text(), QStringLiteral("12,00"));
  EXPECT_EQ(album.GradEdit(oetStartAlpha)->Text(), QStringLiteral("0"));
  EXPECT_EQ(album.GradEdit(oetEndAlpha)->Text(), QStringLiteral("100"));

  // Refilling the panel over changed values fires none of its handlers (129
  // shows as 51 %, which would store 130).
  album.Obj(0).Opacity = 129;
  album.Obj(0).Alpha1 = 51;
  const QString text = SerializeSpreadObjects(album.Spread());
  album.w.UpdateGradientPanel();
  EXPECT_EQ(album.Find<TVYXSpinEdit>("FObjOpacityEdit")->Value(), 51);
  EXPECT_EQ(SerializeSpreadObjects(album.Spread()), text);
  EXPECT_EQ(album.Steps(), 1u);

  // Images: the name, the blend row moved up, flips enabled.
  album.Obj(0).Kind = sokImage;
  album.w.UpdateGradientPanel();
  EXPECT_EQ(album.Label("FObjImgName"), QStringLiteral("(sem arquivo)"));
  album.Obj(0).FilePath = QStringLiteral("/a/project-logos/logo.png");
  album.w.UpdateGradientPanel();
  EXPECT_EQ(album.Label("FObjImgName"), QStringLiteral("Elemento"));
  EXPECT_TRUE(album.Shown("FObjImgBtn"));
  EXPECT_FALSE(album.Shown("FGradColor0Btn"));
  EXPECT_TRUE(album.Shown("FObjBlendCombo"));
  EXPECT_EQ(album.Control("FObjBlendCombo")->y(), 322);
  EXPECT_TRUE(album.Find<TVYXCheckBox>("FObjFlipH")->isEnabled());

  // Texts: no opacity, no blend.
  album.w.AddTextObjectClick();
  EXPECT_EQ(album.Label("FObjHdrLabel"), QStringLiteral("TEXTO"));
  EXPECT_TRUE(album.Shown("FObjTextMemo"));
  EXPECT_FALSE(album.Shown("FObjOpacityEdit"));
  EXPECT_FALSE(album.Shown("FObjBlendCombo"));
  EXPECT_FALSE(album.Find<TVYXCheckBox>("FObjFlipV")->isEnabled());
  EXPECT_EQ(album.Steps(), 2u);

  // Nothing selected: hidden.
  album.w.SelectGradient(-1);
  EXPECT_TRUE(album.panel->isHidden());
}

TEST(ObjectPanelWindow, TypedNumbersRevertOrClampAndSameValuesRecordNothing) {
  TObjectWindow album;
  ASSERT_TRUE(album.Found());
  album.w.AddGradientClick();
  const size_t base = album.Steps();
  album.Type(oetX, QStringLiteral("abc"));
  EXPECT_EQ(album.GradEdit(oetX)->Text(), QStringLiteral("12,00"));
  album.Type(oetStartAlpha, QStringLiteral("40,5"));
  EXPECT_EQ(album.GradEdit(oetStartAlpha)->Text(), QStringLiteral("0"));
  EXPECT_EQ(album.Steps(), base);

  album.Type(oetX, QStringLiteral("999"));
  EXPECT_DOUBLE_EQ(album.Obj(0).X, 2);
  EXPECT_EQ(album.GradEdit(oetX)->Text(), QStringLiteral("120,00"));
  album.Type(oetEndAlpha, QStringLiteral("50"));
  EXPECT_EQ(album.Obj(0).Alpha1, 128);
  EXPECT_EQ(album.Steps(), base + 2);

  // The opacity box set to the value it shows records nothing; a change is a step.
  album.Find<TVYXSpinEdit>("FObjOpacityEdit")->SetValue(100);
  album.w.ObjOpacityChange(album.Find<TVYXSpinEdit>("FObjOpacityEdit")->Value());
  EXPECT_EQ(album.Steps(), base + 2);
  album.Find<TVYXSpinEdit>("FObjOpacityEdit")->SetValue(30);
  EXPECT_EQ(album.Obj(0).Opacity, 76);
  EXPECT_EQ(album.Steps(), base + 3);
}

TEST(ObjectPanelWindow, ATypedTextIsOneStepClosedByLeavingOrSelectingAnother) {
  TObjectWindow album;
  ASSERT_TRUE(album.Found());
  album.w.AddGradientClick();
  album.w.AddTextObjectClick();
  const size_t base = album.Steps();
  for (const QString& typed : {QStringLiteral("O"), QStringLiteral("Olá"), QStringLiteral("Olá mundo \r\n")})
    album.Find<TVYXMemo>("FObjTextMemo")->SetText(typed);
  EXPECT_TRUE(album.w.Session().ObjectRuns().IsOpen(oerText));
  EXPECT_EQ(album.Obj(1).Text, QStringLiteral("Olá mundo"));
  EXPECT_EQ(album.Steps(), base);
  album.w.ObjTextMemoExit();
  EXPECT_EQ(album.Steps(), base + 1);

  album.Find<TVYXMemo>("FObjTextMemo")->SetText(QStringLiteral("Fim"));
  album.Find<TVYXCheckBox>("FObjBold")->SetChecked(true);
  album.w.ObjTextPropChange(album.panel->TextProps());
  album.w.SelectGradient(0);
  EXPECT_FALSE(album.w.Session().ObjectRuns().IsOpen(oerText));
  ASSERT_EQ(album.Steps(), base + 2);
  album.w.DoUndo();
  EXPECT_EQ(album.Obj(1).Text, QStringLiteral("Olá mundo"));
  EXPECT_FALSE(album.Obj(1).Bold);

  // An undo while a run is open takes the run back, not the step before it.
  album.w.SelectGradient(1);
  album.Find<TVYXMemo>("FObjTextMemo")->SetText(QStringLiteral("Outro"));
  album.w.DoUndo();
  EXPECT_FALSE(album.w.Session().ObjectRuns().IsOpen(oerText));
  EXPECT_EQ(album.Obj(1).Text, QStringLiteral("Olá mundo"));
  EXPECT_EQ(album.Steps(), base + 1);
}

TEST(ObjectPanelWindow, PicturesGetTheirBoxAndMissingFilesInsertNothing) {
  TObjectWindow album;
  ASSERT_TRUE(album.Found());
  album.w.InsertSpreadImageObjectFromFile(album.env.Path(QStringLiteral("nada.png")), QString());
  EXPECT_TRUE(album.Spread().Objects().empty());
  album.w.InsertSpreadImageObjectFromFile(SavePhoto(album.env, QStringLiteral("largo.jpg"), 300, 100), QString());
  ASSERT_EQ(album.Spread().Objects().size(), 1u);
  EXPECT_DOUBLE_EQ(album.Obj(0).W, 0.4);
  EXPECT_NEAR(album.Obj(0).H, 2 * 0.4 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(album.Obj(0).ZOrder, 5);
  EXPECT_EQ(album.Steps(), 1u);
  EXPECT_EQ(album.Label("FObjImgName"), QStringLiteral("largo.jpg"));

  // The cover view takes nothing.
  TFrmMainTestAccess::Edit(album.w).ViewingCover = true;
  album.w.AddGradientClick();
  EXPECT_EQ(album.Spread().Objects().size(), 1u);
}

TEST(ObjectPanelWindow, OrderButtonsAtTheEndsAndRemovalOnAProtectedSpread) {
  TObjectWindow album;
  ASSERT_TRUE(album.Found());
  album.w.AddGradientClick();
  album.w.AddTextObjectClick();
  const size_t base = album.Steps();
  album.w.GradientZOrder(1, false);  // already on top
  EXPECT_EQ(album.Steps(), base);
  album.w.GradientZOrder(-1, false);  // passes the gradient
  EXPECT_DOUBLE_EQ(album.Obj(1).ZOrder, 4.6);
  album.w.GradientZOrder(-1, true);
  EXPECT_DOUBLE_EQ(album.Obj(1).ZOrder, -1);
  EXPECT_EQ(album.Steps(), base + 2);

  album.Spread().Ready = true;
  album.w.SelectGradient(0);
  {
    ModalDriver modals;
    modals.Click(QStringLiteral("OK"));
    album.w.RemoveGradientClick();
    ASSERT_TRUE(modals.Done());
    EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Lâmina protegida")));
  }
  EXPECT_EQ(album.Spread().Objects().size(), 2u);
  EXPECT_FALSE(album.panel->isEnabled());
  album.Spread().Ready = false;

  const QString before = SerializeSpreadObjects(album.Spread());
  album.w.RemoveGradientClick();
  ASSERT_EQ(album.Spread().Objects().size(), 1u);
  EXPECT_EQ(album.Obj(0).Kind, sokText);
  EXPECT_TRUE(album.panel->isHidden());
  album.w.DoUndo();
  EXPECT_EQ(SerializeSpreadObjects(album.Spread()), before);
  EXPECT_EQ(album.Obj(0).Kind, sokGradient);
}

// A new text starts in an installed font on the left page, clear of the fold;
// raising its size to 60 pt grows its box in the same undo step, so the
// canvas shows the whole text.
TEST(ObjectPanelWindow, ATextStartsOnTheLeftPageAndItsBoxGrowsWithItsSize) {
  TObjectWindow album;
  ASSERT_TRUE(album.Found());
  album.w.setWindowState(Qt::WindowNoState);
  album.w.resize(1920, 1080);
  album.w.show();
  QApplication::processEvents();
  album.w.AddTextObjectClick();
  TSpreadObject& text = album.Obj(0);
  EXPECT_TRUE(FontInstalled(text.FontName)) << text.FontName.toStdString();
  EXPECT_GT(text.X, 0);
  EXPECT_LT(text.X + text.W, 0.5);
  text.Text = QStringLiteral("Casamento de Ana e João");
  album.w.UpdateGradientPanel();
  const size_t steps = album.Steps();
  const double centre = text.X + text.W / 2, middle = text.Y + text.H / 2;
  album.Find<TVYXSpinEdit>("FObjSizeEdit")->SetValue(60);
  EXPECT_EQ(text.FontSizePt, 60);
  EXPECT_EQ(album.Steps(), steps + 1);
  double needW = 0, needH = 0;
  ASSERT_TRUE(MeasureTextBlockCm(text.Text, text.FontName, 60, false, false, needW, needH));
  EXPECT_DOUBLE_EQ(text.W, needW / 60);
  EXPECT_DOUBLE_EQ(text.H, std::max(0.12, needH / 30));
  EXPECT_NEAR(text.X + text.W / 2, centre, 1e-12) << "a centred text keeps its centre";
  EXPECT_NEAR(text.Y + text.H / 2, middle, 1e-12);

  album.w.SelectGradient(-1);  // no selection frame over the text
  QApplication::processEvents();
  QWidget* canvas = album.w.findChild<QWidget*>(QStringLiteral("FCanvas"));
  ASSERT_NE(canvas, nullptr);
  const QRect box = GradientCanvasRect(album.w.CanvasPageRect(), text).ToQRect();
  // The text is what differs from the canvas without it.
  const auto shot = [&] { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage with = shot();
  text.Visible = false;
  canvas->update();
  const QImage without = shot();
  QRect ink;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(box.adjusted(1, 1, -1, -1).contains(ink))
      << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << ", text " << ink.x()
      << "," << ink.y() << " " << ink.width() << "x" << ink.height();
}

namespace {

// Where the export of spread 0 at 60 dpi shows the text object: the pixels
// that differ from the same export without it.
QRect ExportedTextInk(TAlbumProject& AProject, TSpreadObject& AText) {
  const TSpreadRender with = RenderSpread(&AProject, 0, 60);
  AText.Visible = false;
  const TSpreadRender without = RenderSpread(&AProject, 0, 60);
  AText.Visible = true;
  EXPECT_TRUE(with.Ok && without.Ok) << with.ErrorMsg.toStdString();
  QRect ink;
  for (int y = 0; y < with.Bitmap.height(); ++y)
    for (int x = 0; x < with.Bitmap.width(); ++x)
      if (with.Bitmap.pixel(x, y) != without.Bitmap.pixel(x, y)) ink |= QRect(x, y, 1, 1);
  return ink;
}

}  // namespace

// A long text moved to the spread's left edge and raised to 60 pt grows to
// the right, inside the spread: the export shows it as wide as it is in the
// middle of the spread, from its first letter on, clear of the edge.
TEST(ObjectPanelWindow, ALongTextAtTheLeftEdgeIsExportedFromItsFirstLetter) {
  TObjectWindow album;
  ASSERT_TRUE(album.Found());
  album.w.AddTextObjectClick();
  TSpreadObject& text = album.Obj(0);
  text.Text = QStringLiteral("Casamento de Ana e João · 2026");
  album.w.UpdateGradientPanel();
  album.Type(oetX, QStringLiteral("0,5"));
  ASSERT_NEAR(text.X, 0.5 / 60, 1e-9);
  album.Find<TVYXSpinEdit>("FObjSizeEdit")->SetValue(60);
  ASSERT_EQ(text.FontSizePt, 60);
  EXPECT_DOUBLE_EQ(text.X, 0) << "grown to the right from the spread's left edge";
  const QRect atEdge = ExportedTextInk(*album.w.Project(), text);
  text.X = 0.3;
  const QRect inMiddle = ExportedTextInk(*album.w.Project(), text);
  ASSERT_FALSE(atEdge.isEmpty());
  EXPECT_GT(atEdge.left(), 0) << "the first letter is clear of the spread's edge";
  EXPECT_EQ(atEdge.width(), inMiddle.width());
}

namespace {

void SendMouse(QWidget* AWidget, QEvent::Type AType, QPoint APt, Qt::MouseButtons AHeld) {
  QMouseEvent e(AType, QPointF(APt), AWidget->mapToGlobal(QPointF(APt)), Qt::LeftButton, AHeld, Qt::NoModifier);
  QApplication::sendEvent(AWidget, &e);
}

void ClickOn(QWidget* ACanvas, QPoint APt) {
  SendMouse(ACanvas, QEvent::MouseButtonPress, APt, Qt::LeftButton);
  SendMouse(ACanvas, QEvent::MouseButtonRelease, APt, Qt::NoButton);
  QApplication::processEvents();
}

// What the right panel's scrolled view shows: the object panel's heading,
// and the photo hint.
struct TShownSelection {
  bool Panel = false;
  bool Hint = false;
};

TShownSelection ShownSelection(TObjectWindow& AAlbum) {
  QApplication::processEvents();
  auto* area = AAlbum.w.findChild<QScrollArea*>(QStringLiteral("FRightScroll"));
  auto* hint = AAlbum.w.findChild<QLabel*>(QStringLiteral("FPhotoInfo"));
  if (!area || !hint) return {};
  QWidget* view = area->viewport();
  const auto inView = [view](QWidget* AWidget, int AHeight) {
    return AWidget->isVisibleTo(view) &&
           view->rect().contains(QRect(AWidget->mapTo(view, QPoint(0, 0)), QSize(AWidget->width(), AHeight)));
  };
  return {inView(AAlbum.panel, 40), inView(hint, hint->height())};
}

}  // namespace

// An inserted text is the selection everywhere: the canvas, the object panel
// (not the photo hint) and the objects tree; a click inside its box but off
// its letters selects it again once something else was selected.
TEST(ObjectPanelWindow, AnInsertedTextIsSelectedEverywhereAndItsWholeBoxTakesAClick) {
  TObjectWindow album;
  album.w.resize(1400, 900);
  album.w.show();
  QApplication::processEvents();
  album.w.InsertObjPopupClick(sokText);
  ASSERT_EQ(album.Spread().Objects().size(), 1u);
  EXPECT_EQ(album.w.SelectedGradient(), 0);
  TShownSelection shown = ShownSelection(album);
  EXPECT_TRUE(shown.Panel);
  EXPECT_FALSE(shown.Hint);

  // A point inside the box, near its corner, far from the centred letters.
  QWidget* canvas = album.w.findChild<QWidget*>(QStringLiteral("FCanvas"));
  ASSERT_NE(canvas, nullptr);
  const TCanvasRect box = GradientCanvasRect(album.w.CanvasPageRect(), album.Obj(0));
  const QPoint offLetters(box.Left + 3, box.Bottom - 3);
  album.w.SelectGradient(-1);
  ASSERT_EQ(album.w.SelectedGradient(), -1);
  ClickOn(canvas, offLetters);
  EXPECT_EQ(album.w.SelectedGradient(), 0);
  shown = ShownSelection(album);
  EXPECT_TRUE(shown.Panel);
  EXPECT_FALSE(shown.Hint);
  // Clicked again while selected, with the view scrolled back to the top, it
  // stays the selection and its panel shows again.
  album.w.findChild<QScrollArea*>(QStringLiteral("FRightScroll"))->verticalScrollBar()->setValue(0);
  ClickOn(canvas, offLetters);
  EXPECT_EQ(album.w.SelectedGradient(), 0);
  EXPECT_TRUE(ShownSelection(album).Panel);
}

// "Duplicar" in the Editar menu is enabled only while it can act: a frame of
// an editable spread is active, no object selected.
TEST(ObjectPanelWindow, DuplicarIsEnabledOnlyForAFrame) {
  TObjectWindow album;
  auto* edit = album.w.findChild<QMenu*>(QStringLiteral("Editar"));
  auto* duplicate = album.w.findChild<QAction*>(QStringLiteral("DuplicateSlotClick"));
  ASSERT_TRUE(edit && duplicate);
  const auto offered = [&] {
    emit edit->aboutToShow();
    return duplicate->isEnabled();
  };
  EXPECT_FALSE(offered()) << "nothing selected";
  ASSERT_TRUE(album.w.Session().SelectSlotAlone(2));
  EXPECT_TRUE(offered()) << "a frame";
  album.w.AddTextObjectClick();
  ASSERT_EQ(album.w.SelectedGradient(), 0);
  EXPECT_FALSE(offered()) << "a text";
  album.w.AddGradientClick();
  EXPECT_FALSE(offered()) << "a gradient";
  ASSERT_TRUE(album.w.Session().SelectSlotAlone(2));
  album.Spread().Ready = true;
  EXPECT_FALSE(offered()) << "a frame of a spread marked ready";
}

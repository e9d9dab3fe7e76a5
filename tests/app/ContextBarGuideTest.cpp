// The context bar and the guide image through the real window: the bar
// follows the project and the selection and stays in the centre area; a guide
// is loaded reduced, and its boxes replace the spread's frames.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ProjectTestKit.h"
#include "canvas/UGuideImage.h"
#include "model/UProjectCaps.h"
#include "panels/UContextBar.h"
#include "panels/USlotInspector.h"
#include "platform/MenuItems.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"

namespace {

struct TBarWindow {
  TestEnv env;
  TFrmMain w;
  TBarWindow() {
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    w.SetProject(NewProject(QStringLiteral("Barra"), 3));
    QCoreApplication::processEvents();
  }
  TContextBar& Bar() const { return *w.ContextBar(); }
  // Whether every item's control and the "more" menu are there.
  bool Found() const {
    for (int i = 0; i < cbiCount; ++i)
      if (!Item(TContextBarItem(i))) return false;
    return PanelControl<TVYXContextMenu>(&Bar(), "FContextMoreMenu") != nullptr;
  }
  // The control of a bar item, and the bar's "more" menu.
  QWidget* Item(TContextBarItem item) const { return PanelControl<QWidget>(&Bar(), qPrintable(ContextBarItemName(item))); }
  TVYXContextMenu& MoreMenu() const { return *PanelControl<TVYXContextMenu>(&Bar(), "FContextMoreMenu"); }
  TAlbumSpread& Spread() const { return *w.Project()->Spreads()[0]; }
  // The spread's rectangle in the bar's parent.
  QRect SpreadRect() const {
    return w.CanvasPageRect().ToQRect().translated(Child(w, "FCanvas")->pos());
  }
  void Click(TContextBarItem item) {
    QWidget* b = Item(item);
    const QPointF c = b->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, c, b->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, c, b->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    QApplication::sendEvent(b, &release);
  }
  QString SaveImage(const QString& name, const QImage& image) const {
    const QString path = env.Path(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }
};

// The entry of "Mais comandos" with this caption, the menu opened by the bar's
// button; null when the menu has none.
TMenuItem* MoreEntry(TBarWindow& t, const QString& caption) {
  t.MoreMenu().Close();
  t.Click(cbiMore);
  TMenuItem& root = t.MoreMenu().Items();
  for (int i = 0; i < root.Count(); ++i)
    if (root.Items(i)->Caption() == caption) return root.Items(i);
  return nullptr;
}

// Chooses the entry: it must be there and enabled.
void ChooseMore(TBarWindow& t, const char* caption) {
  TMenuItem* entry = MoreEntry(t, QString::fromUtf8(caption));
  ASSERT_NE(entry, nullptr) << caption;
  ASSERT_TRUE(entry->Enabled()) << caption;
  entry->Click();
  t.MoreMenu().Close();
}

void ExpectCentredUnderTheSpread(const TBarWindow& t) {
  const QRect r = t.SpreadRect();
  EXPECT_NEAR(t.Bar().x() + t.Bar().width() / 2, r.center().x(), 2);
  EXPECT_EQ(t.Bar().y(), r.top() + r.height() + 15);
}

}  // namespace

TEST(ContextBarWindow, FollowsTheProjectAndTheSelectionAndStaysInTheCentreArea) {
  TBarWindow t;
  ASSERT_TRUE(t.Found());
  ASSERT_TRUE(t.Bar().isVisible());
  ExpectCentredUnderTheSpread(t);
  EXPECT_TRUE(t.Item(cbiFrame)->isVisible());

  // The bar's own buttons reach the frame commands, and the bar follows the selection.
  t.Click(cbiFrame);
  ASSERT_EQ(t.Spread().Slots().size(), 1u);
  EXPECT_TRUE(t.Item(cbiDuplicate)->isVisible());
  EXPECT_FALSE(t.Item(cbiEditPhoto)->isEnabled());
  t.Click(cbiDuplicate);
  EXPECT_EQ(t.Spread().Slots().size(), 2u);
  t.Click(cbiDelete);
  EXPECT_EQ(t.Spread().Slots().size(), 1u);
  EXPECT_TRUE(t.Item(cbiFrame)->isVisible());

  // A bar dragged off to the right comes back inside when the window narrows.
  t.Bar().move(5000, -30);
  t.w.resize(1000, 900);
  QCoreApplication::processEvents();
  QWidget* center = t.Bar().parentWidget();
  // (the area may pass through narrower sizes while the window lays out)
  EXPECT_GE(t.Bar().x(), 0);
  EXPECT_LE(t.Bar().x() + t.Bar().width(), center->width());
  EXPECT_EQ(t.Bar().y(), 0);
  // It keeps its place on later updates ...
  t.w.AddEmptySlotClick();
  EXPECT_EQ(t.Bar().y(), 0);
  // ... until another project is opened.
  t.w.SetProject(NewProject(QStringLiteral("Outro"), 2));
  ExpectCentredUnderTheSpread(t);

  t.w.Project()->SetModified(false);
  t.w.CloseProjectClick();
  EXPECT_FALSE(t.Bar().isVisible());
}

TEST(ContextBarWindow, MoreCommandsMirrorAndRestackTheFrameOrTheObjectOneStepEach) {
  TBarWindow t;
  ASSERT_TRUE(t.Found());
  TFrmMain& w = t.w;
  for (int i = 0; i < 3; ++i) t.Click(cbiFrame);
  auto& frames = t.Spread().Slots();
  ASSERT_EQ(frames.size(), 3u);
  ASSERT_EQ(w.SelectedSlotIndex(), 2);
  for (int i = 0; i < 3; ++i) frames[size_t(i)]->BorderColor = TColor(i + 1);  // names each frame
  const auto steps = [&] { return w.UndoStack().size(); };
  const auto flips = [&] { return std::pair{frames[2]->FlipH, frames[2]->FlipV}; };
  const size_t base = steps();

  // The mirrors turn the frame's own flags over, as the inspector's boxes do.
  ChooseMore(t, "Espelhar horizontalmente");
  EXPECT_EQ(flips(), std::pair(true, false));
  EXPECT_TRUE(RequiredControl<TVYXCheckBox>(w.SlotInspector(), "FSlotFlipH")->Checked());
  ChooseMore(t, "Espelhar verticalmente");
  EXPECT_EQ(flips(), std::pair(true, true));
  ChooseMore(t, "Espelhar horizontalmente");
  EXPECT_EQ(flips(), std::pair(false, true));
  EXPECT_FALSE(RequiredControl<TVYXCheckBox>(w.SlotInspector(), "FSlotFlipH")->Checked());
  EXPECT_EQ(steps(), base + 3);
  w.DoUndo();
  EXPECT_EQ(flips(), std::pair(true, true));
  w.DoUndo();
  EXPECT_EQ(flips(), std::pair(true, false));
  w.DoRedo();
  EXPECT_EQ(flips(), std::pair(true, true));

  // Back and front move the frame to the ends of the spread's order.
  const auto order = [&] {
    std::vector<TColor> names;
    for (const auto& f : frames) names.push_back(f->BorderColor);
    return names;
  };
  const size_t before = steps();
  ChooseMore(t, "Enviar para trás");
  EXPECT_EQ(order(), (std::vector<TColor>{3, 1, 2}));
  EXPECT_EQ(steps(), before + 1);
  ChooseMore(t, "Trazer para frente");
  EXPECT_EQ(order(), (std::vector<TColor>{1, 2, 3}));
  EXPECT_EQ(steps(), before + 2);
  w.DoUndo();
  EXPECT_EQ(order(), (std::vector<TColor>{3, 1, 2}));
  w.DoRedo();
  EXPECT_EQ(order(), (std::vector<TColor>{1, 2, 3}));

  // A spread marked ready offers the four entries disabled.
  t.Spread().Ready = true;
  w.UpdateSelectedSlotProperties();
  for (const char* caption :
       {"Espelhar horizontalmente", "Espelhar verticalmente", "Trazer para frente", "Enviar para trás"}) {
    TMenuItem* entry = MoreEntry(t, QString::fromUtf8(caption));
    ASSERT_NE(entry, nullptr) << caption;
    EXPECT_FALSE(entry->Enabled()) << caption;
  }
  t.MoreMenu().Close();
  t.Spread().Ready = false;

  // An object keeps its own order, among the objects.
  w.AddTextObjectClick();
  w.AddGradientClick();
  auto& objects = t.Spread().Objects();
  ASSERT_EQ(objects.size(), 2u);
  const double textZ = objects[0]->ZOrder, gradientZ = objects[1]->ZOrder;
  ASSERT_GT(gradientZ, textZ);
  EXPECT_EQ(MoreEntry(t, QStringLiteral("Espelhar horizontalmente")), nullptr);
  ChooseMore(t, "Enviar para trás");
  EXPECT_LT(objects[1]->ZOrder, objects[0]->ZOrder);
  EXPECT_EQ(order(), (std::vector<TColor>{1, 2, 3}));
  w.DoUndo();
  EXPECT_EQ(t.Spread().Objects()[1]->ZOrder, gradientZ);
}

TEST(GuideWindow, LoadingReducesTheGuideAndKeepsItWhenAFileIsBad) {
  TBarWindow t;
  QImage big(4000, 3000, QImage::Format_RGB32);
  big.fill(Qt::white);
  ASSERT_TRUE(t.w.LoadGuideFile(t.SaveImage("big.png", big)));
  EXPECT_EQ(t.w.Session().Guide().size(), QSize(1200, 900));
  QImage small(800, 600, QImage::Format_RGB32);
  small.fill(Qt::gray);
  ASSERT_TRUE(t.w.LoadGuideFile(t.SaveImage("small.png", small)));
  EXPECT_EQ(t.w.Session().Guide().size(), QSize(800, 600));

  const QString bad = t.env.Path("bad.png");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\x89PNG\r\n\x1a\n broken");
  f.close();
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  EXPECT_FALSE(t.w.LoadGuideFile(bad));
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Erro: "))) << modals.Seen()[0].toStdString();
  EXPECT_EQ(t.w.Session().Guide().size(), QSize(800, 600));

  t.w.RemoveGuideClick();
  EXPECT_TRUE(t.w.Session().Guide().isNull());
  modals.Click(QStringLiteral("OK"));
  t.w.DetectGuideClick();
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_TRUE(modals.Seen()[1].contains(QStringLiteral("Carregue uma imagem-guia primeiro.")));
  EXPECT_TRUE(t.Spread().Slots().empty());
  EXPECT_TRUE(modals.Done());
}

// A guide page of four black boxes on white.
QImage FourBoxGuide() {
  QImage page(400, 300, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  for (const QRect& r : {QRect(220, 160, 150, 100), QRect(20, 20, 150, 100), QRect(20, 159, 150, 100), QRect(220, 30, 150, 100)})
    p.fillRect(r, Qt::black);
  return page;
}

TEST(GuideWindow, DetectionReplacesTheFramesAfterTheQuestions) {
  TBarWindow t;
  ASSERT_TRUE(t.w.LoadGuideFile(t.SaveImage("guia.png", FourBoxGuide())));
  ModalDriver modals;

  // A spread without frames is not asked about replacing them.
  modals.Click(QStringLiteral("Sim"));
  modals.Click(QStringLiteral("OK"));
  t.w.DetectGuideClick();
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_TRUE(modals.Seen()[1].contains(QStringLiteral("4 quadro(s) detectado(s).")));
  ASSERT_EQ(t.Spread().Slots().size(), 4u);
  const double tops[] = {20 / 300.0, 30 / 300.0, 159 / 300.0, 160 / 300.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(t.Spread().Slots()[i]->Y, tops[i], 1e-12);
    EXPECT_EQ(t.Spread().Slots()[i]->PhotoIndex, -1);
  }

  // The detection is one step; "Não" to the replacement question and Cancel
  // to the first one change nothing.
  EXPECT_EQ(t.w.UndoStack().size(), 1u);
  t.w.AddEmptySlotClick();
  ASSERT_EQ(t.w.UndoStack().size(), 2u);
  modals.Click(QStringLiteral("Sim"));
  modals.Click(QStringLiteral("Não"));
  t.w.DetectGuideClick();
  modals.Click(QStringLiteral("Cancelar"));
  t.w.DetectGuideClick();
  EXPECT_EQ(t.Spread().Slots().size(), 5u);
  EXPECT_EQ(t.w.UndoStack().size(), 2u);
  EXPECT_EQ(t.w.SelectedSlotIndex(), 4);

  // "Sim" replaces them as one undo step after the earlier ones, and drops
  // the selection; undo brings the five frames back.
  modals.Click(QStringLiteral("Sim"));
  modals.Click(QStringLiteral("Sim"));
  modals.Click(QStringLiteral("OK"));
  t.w.DetectGuideClick();
  EXPECT_EQ(t.Spread().Slots().size(), 4u);
  EXPECT_EQ(t.w.UndoStack().size(), 3u);
  EXPECT_EQ(t.w.SelectedSlotIndex(), -1);
  EXPECT_TRUE(t.w.Project()->Modified());
  t.w.DoUndo();
  EXPECT_EQ(t.Spread().Slots().size(), 5u);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
}

// Four boxes where the album has room for no frame more: the detection is
// refused, and the frames and the undo history stay as they were.
TEST(GuideWindow, ADetectionPastTheAlbumsLimitLeavesTheFramesAndTheHistory) {
  TBarWindow t;
  ASSERT_TRUE(t.w.LoadGuideFile(t.SaveImage("guia.png", FourBoxGuide())));
  t.w.AddEmptySlotClick();
  ASSERT_EQ(t.w.UndoStack().size(), 1u);
  TAlbumProject& album = *t.w.Project();
  for (qint64 left = kMaxFramesAndObjects - AlbumFramesAndObjects(album); left > 0;) {
    album.Spreads().push_back(std::make_unique<TAlbumSpread>());
    for (int n = 0; n < kMaxObjectsPerSpread && left > 0; ++n, --left)
      album.Spreads().back()->Objects().push_back(std::make_unique<TSpreadObject>());
  }
  album.SetSpreadCount(int(album.Spreads().size()));

  ModalDriver modals;
  modals.Click(QStringLiteral("Sim"));  // the spaces are black
  modals.Click(QStringLiteral("Sim"));  // replace the frame
  modals.Click(QStringLiteral("OK"));
  t.w.DetectGuideClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(modals.Seen().value(2).contains(QStringLiteral("100.000 quadros e objetos"))) << modals.Seen().join(u'\n').toStdString();
  EXPECT_EQ(t.Spread().Slots().size(), 1u);
  EXPECT_EQ(t.w.UndoStack().size(), 1u);
  EXPECT_EQ(modals.Unexpected(), 0);
}

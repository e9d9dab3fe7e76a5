// The cover card through the real window: a click shows the cover on the
// canvas (and hides the context bar), a double click imports the printer's
// template for an album without a cover and opens the designer on it, the
// preview follows the window's size and the card shows photos upright, and
// edited as they are everywhere, as the export does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>

#include "ProjectTestKit.h"
#include "app/UInitialAssembly.h"
#include "app/UCoverEditor.h"
#include "ui/UCoverGabaritoDialog.h"
#include "panels/UContextBar.h"
#include "panels/UPagesStrip.h"
#include "panels/USpreadCanvas.h"
#include "photos/UPhotoEditor.h"
#include "support/TestEnv.h"
#include "platform/MenuItems.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXPanels.h"

// Puts the window's editing state where a test needs it.
struct TFrmMainTestAccess {
  // Returns the window's live editing state by reference, so a test can set the selection directly
  // without clicking.
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
};

namespace {

// The modals member is declared before the window, so it is built before it and destroyed after
// it. Every test starts on a shown 1400 x 900 window holding a three-spread project.
struct TCoverWindow {
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  TCoverWindow() {
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    w.SetProject(NewProject(QStringLiteral("Capa"), 3));
    QCoreApplication::processEvents();
  }
  // Index -1 picks the strip's cover card rather than a spread's card.
  TPageCard& CoverCard() const { return *w.PagesStrip()->Card(-1); }
  void Press(QWidget& ATarget, QEvent::Type AType) const {
    const QPointF c = ATarget.rect().center();
    // Press and double-click events carry the left button as held; a release carries no held
    // buttons, as a real release does.
    QMouseEvent e(AType, c, ATarget.mapToGlobal(c), Qt::LeftButton,
                  AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ATarget, &e);
  }
  void DoubleClickCover() {
    // Sends press, release, double-click and release in that order, the same sequence a real
    // double click delivers.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
      Press(CoverCard(), type);
  }
  // A 620 x 320 template PNG; with ADotsPerMeter 0 it carries no resolution
  // (no pHYs chunk), so the import asks for the board size.
  // A blue JPEG template of AW x AH pixels whose JFIF header holds no density.
  QString SaveJpegTemplate(const QString& AName, int AW, int AH) const {
    QImage img(AW, AH, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buffer, "JPEG", 90));
    // The identifier "JFIF\0" is five bytes, followed by two version bytes. Offset 7 from its
    // start is therefore the density-units byte.
    const qsizetype jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
    EXPECT_GE(jfif, 0);
    // With units 0 the density fields only give an aspect ratio, so the picture carries no usable
    // resolution.
    if (jfif >= 0) bytes[jfif + 7] = 0;  // density units: none
    const QString path = env.Path(AName);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    return path;
  }
  QString SaveTemplate(const QString& AName, int ADotsPerMeter) const {
    QImage img(620, 320, QImage::Format_RGB32);
    img.fill(Qt::white);
    // With 0 no density is set, and the pHYs chunk is cut out of the saved bytes below.
    if (ADotsPerMeter > 0) {
      img.setDotsPerMeterX(ADotsPerMeter);
      img.setDotsPerMeterY(ADotsPerMeter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buffer, "PNG"));
    // The chunk type is preceded by its 4-byte length field, so the removal starts 4 bytes
    // earlier. The phys >= 4 guard also skips the removal when indexOf finds no chunk and returns
    // -1.
    const qsizetype phys = bytes.indexOf("pHYs");
    if (ADotsPerMeter <= 0 && phys >= 4) bytes.remove(phys - 4, 4 + 4 + 9 + 4);  // length, type, data, CRC
    const QString path = env.Path(AName);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    return path;
  }
};

// Grabs convert to RGB32, so they compare equal to reference images regardless of the widget's own
// pixel format.
QImage Grab(QWidget& AWidget) { return AWidget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Mean absolute difference of the green channel.
int GreenDistance(const QImage& A, const QImage& B) {
  // Images of different sizes return 255, the largest possible mean, so a size change counts as
  // wholly different.
  if (A.size() != B.size()) return 255;
  qint64 sum = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) sum += std::abs(qGreen(A.pixel(x, y)) - qGreen(B.pixel(x, y)));
  // Integer mean of the per-pixel green differences. For example, two images that differ by 30 on
  // half their pixels score 15.
  return int(sum / (A.width() * A.height()));
}

QImage RedPicture() {
  QImage red(120, 80, QImage::Format_RGB32);
  red.fill(QColor(200, 40, 40));
  return red;
}

// A pixel counts as grey when red and blue are each within 8 of green.
bool IsGrey(QRgb c) { return std::abs(qRed(c) - qGreen(c)) < 8 && std::abs(qBlue(c) - qGreen(c)) < 8; }

// Saves a red photo and puts it into AProject: in a frame of the first spread
// and over the whole of an enabled 30 x 20 cm cover. Returns the photo's file.
QString PutRedPhotoOnSpreadAndCover(const TestEnv& AEnv, TAlbumProject& AProject) {
  // The photo is registered as photo index 0, which the spread's slot refers to. The cover object
  // points at the same file directly.
  const QString photo = AEnv.Path(QStringLiteral("foto.png"));
  EXPECT_TRUE(RedPicture().save(photo));
  AProject.PhotoFiles() << photo;
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = slot->Y = 0.1;
  slot->Width = slot->Height = 0.5;
  slot->PhotoIndex = 0;
  AProject.Spreads()[0]->Slots().push_back(std::move(slot));
  TAlbumCover& cover = AProject.Cover();
  cover.Enabled = true;
  cover.Template().BoardWidthCm = 30;
  cover.Template().BoardHeightCm = 20;
  auto o = std::make_unique<TCoverObject>();
  o->Kind = cokPhoto;
  o->FilePath = photo;
  o->X = o->Y = 0;
  o->W = o->H = 1;
  cover.Objects().push_back(std::move(o));
  return photo;
}

}  // namespace

// Clicking the cover card enters the cover view, drops the frame selection and hides the bar.
// Navigating back to a spread restores the bar at the position saved in where.
TEST(CoverCardWindow, AClickShowsTheCoverAndHidesTheContextBarUntilASpreadIsChosen) {
  TCoverWindow t;
  TFrmMain& w = t.w;
  w.NavigateToSpread(1);
  TContextBar& bar = *w.ContextBar();
  ASSERT_TRUE(bar.isVisible());
  const QPoint where = bar.pos();

  t.Press(t.CoverCard(), QEvent::MouseButtonPress);
  EXPECT_TRUE(w.ViewingCover());
  EXPECT_EQ(w.SelectedSlotIndex(), -1);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_TRUE(t.CoverCard().InnerBevel());  // the cover card is the marked one
  // The canvas shows the preview made at its size.
  QWidget* canvas = Child(w, "FCanvas");
  // The preview is rendered at exactly the canvas size, and the canvas grab must match it pixel
  // for pixel.
  ASSERT_EQ(w.CoverPictures().Preview().size(), canvas->size());
  EXPECT_EQ(Grab(*canvas), w.CoverPictures().Preview().convertToFormat(QImage::Format_RGB32));
  QCoreApplication::processEvents();
  EXPECT_TRUE(t.modals.Done());  // a single click opens nothing

  w.NavigateToSpread(1);
  EXPECT_FALSE(w.ViewingCover());
  ASSERT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.pos(), where);
}

// Resizing the window while the cover shows must re-render the preview at the canvas's new size.
TEST(CoverCardWindow, ThePreviewFollowsTheWindowSizeWhileTheCoverShows) {
  TCoverWindow t;
  TFrmMain& w = t.w;
  w.EnterCoverView();
  QWidget* canvas = Child(w, "FCanvas");
  ASSERT_EQ(w.CoverPictures().Preview().size(), canvas->size());
  const QSize before = canvas->size();
  w.resize(1100, 760);
  QCoreApplication::processEvents();
  ASSERT_NE(canvas->size(), before);
  EXPECT_EQ(w.CoverPictures().Preview().size(), canvas->size());
}

TEST(CoverCardWindow, ADoubleClickWithoutACoverImportsTheTemplateAndPlacesTheLogo) {
  TCoverWindow t;
  TFrmMain& w = t.w;
  QImage logo(200, 100, QImage::Format_ARGB32);
  logo.fill(Qt::red);
  const QString logoFile = t.env.Path(QStringLiteral("logo.png"));
  ASSERT_TRUE(logo.save(logoFile));
  w.Project()->SetIdentityLogoFile(logoFile);
  w.Project()->SetModified(false);
  // This thumbnail is the card's hint before any cover exists, kept to prove the import replaced
  // it.
  const QImage hint = w.CoverPictures().Thumbnail();
  ASSERT_FALSE(hint.isNull());

  // 3937 dots per metre is about 100 dpi, so the board comes from the picture itself: 620 px / 100
  // × 2.54 ≈ 15.75 cm, checked below.
  t.modals.ChooseFile(t.SaveTemplate(QStringLiteral("gabarito.png"), 3937));  // 100 dpi: no size prompt
  t.modals.Click(QStringLiteral("Cancelar"));  // the designer opens on it; leaving it keeps the import
  t.DoubleClickCover();
  EXPECT_TRUE(w.ViewingCover());
  // WaitUntil polls until the queued file choice and the Cancel have both been used.
  ASSERT_TRUE(WaitUntil([&] { return t.modals.Done(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(t.modals.Unexpected(), 0);
  ASSERT_TRUE(w.Project()->Cover().Enabled);
  const TAlbumCover& cover = w.Project()->Cover();
  EXPECT_NEAR(cover.Template().BoardWidthCm, 620 / 100.0 * 2.54, 0.01);
  ASSERT_EQ(cover.Objects().size(), 1u);
  // The cover's only object is the identity logo file set above.
  EXPECT_EQ(cover.Objects()[0]->FilePath, logoFile);
  EXPECT_TRUE(w.Project()->Modified());
  EXPECT_EQ(t.CoverCard().findChild<QLabel*>()->text(), QStringLiteral("CAPA"));
  EXPECT_GT(GreenDistance(w.CoverPictures().Thumbnail(), hint), 10);  // the board, no longer the hint
  // The card shows the new picture.
  QWidget* box = t.CoverCard().findChild<TVYXPaintBox*>();
  EXPECT_EQ(Grab(*box), w.CoverPictures().Thumbnail().convertToFormat(QImage::Format_RGB32));
}

TEST(CoverCardWindow, ADoubleClickImportsAJpegTemplateAndOpensTheDesignerWhereAnInsertedPhotoShows) {
  TCoverWindow t;
  TFrmMain& w = t.w;
  // The picture is 1200 x 500, an aspect of 2.4, and its JFIF header gives no density.
  const QString tpl = t.SaveJpegTemplate(QStringLiteral("gabarito 2,4x1.jpg"), 1200, 500);
  QImage red(300, 200, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  const QString photo = t.env.Path(QStringLiteral("foto vermelha.png"));
  ASSERT_TRUE(red.save(photo));

  t.modals.ChooseFile(tpl);
  // The picture has no density: the board is asked for, proposed with its aspect.
  double proposedW = 0, proposedH = 0;
  // Then handlers run on the next modal in queue order, here the board-size prompt that follows
  // the file choice.
  t.modals.Then([&](QWidget& AModal) {
    auto* prompt = dynamic_cast<TCoverBoardSizeDialog*>(&AModal);
    ASSERT_NE(prompt, nullptr) << DescribeWindow(AModal).toStdString();
    proposedW = prompt->WidthEdit()->value();
    proposedH = prompt->HeightEdit()->value();
  });
  t.modals.Click(QStringLiteral("OK"));
  // The designer opens on the template; a photo inserted into it shows.
  TCoverEditorForm* designer = nullptr;
  QRgb templateOnly = 0, withPhoto = 0, corner = 0;
  QString dpiLine;
  // Board centre in the stage's pixel coordinates, read after the designer has laid out.
  auto boardCentre = [&designer] {
    const TCoverPxRect b = designer->BoardRect();
    return QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  };
  t.modals.Then([&](QWidget& AModal) {
    designer = qobject_cast<TCoverEditorForm*>(&AModal);
    ASSERT_NE(designer, nullptr) << DescribeWindow(AModal).toStdString();
    ASSERT_NE(designer->Proxies().GuideImage(), nullptr);
    // The stage colour at the board centre before any photo is inserted.
    templateOnly = Grab(*designer->Stage()).pixel(boardCentre());
    dpiLine = designer->findChild<QLabel*>(QStringLiteral("FLblDpi"))->text();
    // Clicking the insert button opens the next modal, the file choice answered with the red
    // photo.
    designer->findChild<TVYXButton*>(QStringLiteral("FBtnInsPhoto"))->PerformClick();
  });
  t.modals.ChooseFile(photo);
  t.modals.Then([&](QWidget&) {
    ASSERT_EQ(designer->Working().Objects().size(), 1u);
    const QImage stage = Grab(*designer->Stage());
    withPhoto = stage.pixel(boardCentre());
    const TCoverPxRect b = designer->BoardRect();
    // The corner sample lies inside the board, away from the photo, so it shows the template
    // alone.
    corner = stage.pixel(b.Left + 4, b.Top + 4);
  });
  t.modals.Click(QStringLiteral("Concluir"));
  t.DoubleClickCover();
  ASSERT_TRUE(WaitUntil([&] { return t.modals.Done(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(t.modals.Unexpected(), 0);

  // The proposed height follows the picture's aspect: 62 / (1200 / 500) = 62 / 2.4 ≈ 25.83.
  EXPECT_DOUBLE_EQ(proposedW, 62);
  EXPECT_NEAR(proposedH, 62 / 2.4, 0.005);
  EXPECT_EQ(dpiLine, QStringLiteral("DPI: não informado"));
  // The template (blue) shows on the white board, and the red photo through it.
  EXPECT_GT(qBlue(templateOnly), qRed(templateOnly) + 60);
  EXPECT_GT(qBlue(corner), qRed(corner) + 60);
  EXPECT_GT(qRed(withPhoto), qGreen(withPhoto) + 60);
  // The photo lowers the centre's green by more than 60 against the template alone, so the photo
  // shows through the template there.
  EXPECT_GT(qGreen(templateOnly), qGreen(withPhoto) + 60);
  const TAlbumCover& cover = w.Project()->Cover();
  ASSERT_TRUE(cover.Enabled);
  // The accepted prompt value became the board height.
  EXPECT_NEAR(cover.Template().BoardHeightCm, 62 / 2.4, 0.005);
  ASSERT_EQ(cover.Objects().size(), 1u);
  EXPECT_EQ(cover.Objects()[0]->FilePath, photo);
  EXPECT_TRUE(w.ViewingCover());
}

// An edit made on a spread must change the cover card's picture straight away, and the saved album
// must reopen with the same picture.
TEST(CoverCardWindow, APhotoEditedOnASpreadShowsEditedOnTheCardNowAndAfterReopening) {
  TCoverWindow t;
  TFrmMain& w = t.w;
  // A saved album with the photo on its first spread and over its whole cover.
  auto p = NewProject(QStringLiteral("Reabrir"), 2);
  PutRedPhotoOnSpreadAndCover(t.env, *p);
  const QString file = t.env.Path(QStringLiteral("álbum.vyxa"));
  p->SaveToFile(file);
  // Clearing the flag means opening the saved file asks nothing about the window's own album.
  w.Project()->SetModified(false);  // the window's own new album goes without a question
  t.modals.ChooseFile(file);
  w.OpenProjectClick();
  QCoreApplication::processEvents();
  auto cardPixels = [&t] { return Grab(*t.CoverCard().findChild<TVYXPaintBox*>()); };
  const QImage colour = cardPixels();
  // Before any edit the card's centre is clearly red.
  ASSERT_GT(qRed(colour.pixel(colour.rect().center())), 150);

  // "Editar foto..." on the spread: black and white, confirmed.
  w.NavigateToSpread(0);
  TFrmMainTestAccess::Edit(w).SelectedSlots = {0};
  TFrmMainTestAccess::Edit(w).SelectedSlotIndex = 0;
  // Refreshes the panels from the selection set above, so EditPhotoClick acts on slot 0.
  w.UpdateSelectedSlotProperties();
  t.modals.Then([](QWidget& AModal) {
    auto* editor = dynamic_cast<TPhotoEditorForm*>(&AModal);
    ASSERT_NE(editor, nullptr) << DescribeWindow(AModal).toStdString();
    editor->BlackAndWhiteCheck()->SetChecked(true);
    editor->OkButton()->PerformClick();
  });
  w.EditPhotoClick();
  ASSERT_TRUE(t.modals.Done());
  QCoreApplication::processEvents();
  const QImage edited = cardPixels();
  EXPECT_TRUE(IsGrey(edited.pixel(edited.rect().center())));
  // Besides being grey, the card must differ clearly from the colour picture.
  EXPECT_GT(GreenDistance(edited, colour), 10);

  // Saved, closed and opened again: the card shows the same picture.
  w.SaveProjectClick();
  EXPECT_FALSE(w.Project()->Modified());
  w.CloseProjectClick();
  ASSERT_EQ(w.Project(), nullptr);
  t.modals.ChooseFile(file);
  w.OpenProjectClick();
  QCoreApplication::processEvents();
  // The reopened album must render a card identical, pixel for pixel, to the edited one.
  EXPECT_EQ(cardPixels(), edited);
}

TEST(CoverCardWindow, APhotoRetouchedInTheDesignerShowsRetouchedOnItsSpreadAndCardEvenWhenTheDesignerIsCancelled) {
  TCoverWindow t;
  TFrmMain& w = t.w;
  const QString photo = PutRedPhotoOnSpreadAndCover(t.env, *w.Project());
  w.NavigateToSpread(0);
  // The raw red picture is handed in as photo 0's proxy at the current project generation, so the
  // spread has a picture to retouch.
  w.ProxyReady(0, w.Session().Edit().ProjectGeneration, RedPicture());  // the spread's picture of the photo
  ASSERT_NE(w.Session().AdjustedOrRawProxy(0), nullptr);
  w.InvalidateCoverPreview();
  // Pixel (60, 29) of the thumbnail lies on the cover photo and is not yet grey.
  ASSERT_FALSE(IsGrey(w.CoverPictures().Thumbnail().pixel(60, 29)));

  t.modals.Then([](QWidget& AModal) {
    auto* designer = qobject_cast<TCoverEditorForm*>(&AModal);
    ASSERT_NE(designer, nullptr) << DescribeWindow(AModal).toStdString();
    designer->SelectObject(0);
    // The first popup item is "Editar foto...", which opens the photo editor queued next.
    designer->ObjectPopup()->Items().Items(0)->Click();  // "Editar foto..."
  });
  t.modals.Then([](QWidget& AModal) {
    auto* editor = dynamic_cast<TPhotoEditorForm*>(&AModal);
    ASSERT_NE(editor, nullptr) << DescribeWindow(AModal).toStdString();
    editor->BlackAndWhiteCheck()->SetChecked(true);
    editor->OkButton()->PerformClick();
  });
  // Cancelling the designer must still keep the retouch made from inside it.
  t.modals.Click(QStringLiteral("Cancelar"));  // the designer
  w.EditCoverClick();
  ASSERT_TRUE(t.modals.Done());
  EXPECT_EQ(t.modals.Unexpected(), 0);
  // The retouch is stored as an adjustment of the photo file itself, which the spread's proxy and
  // the cover thumbnail both follow.
  ASSERT_NE(w.Project()->AdjustmentOf(photo), nullptr);
  const QImage* proxy = w.Session().AdjustedOrRawProxy(0);
  ASSERT_NE(proxy, nullptr);
  EXPECT_TRUE(IsGrey(proxy->pixel(proxy->width() / 2, proxy->height() / 2)));
  EXPECT_TRUE(IsGrey(w.CoverPictures().Thumbnail().pixel(60, 29)));
}

// Each case imports a template with no resolution. The board-size prompt is cancelled, or the file
// is unreadable, and the album must end with no cover and no unsaved change.
TEST(CoverCardWindow, AFailedOrCancelledImportLeavesTheAlbumWithoutACover) {
  struct TCase {
    const char* name;
    QByteArray bytes;  // empty: a picture without a resolution
    const char* answer;
    QString message;
  };
  const TCase cases[] = {
      {"cancelled prompt", {}, "Cancelar", {}},
      {"unreadable file", "not a picture", "OK", QStringLiteral("Não foi possível ler as dimensões da imagem.")},
  };
  for (const TCase& c : cases) {
    TCoverWindow t;
    TFrmMain& w = t.w;
    w.Project()->SetModified(false);
    // Saving with ADotsPerMeter 0 leaves out the pHYs chunk, so the import asks for the board
    // size. The unreadable case then overwrites the file with plain text.
    QString file = t.SaveTemplate(QStringLiteral("gabarito.png"), 0);
    if (!c.bytes.isEmpty()) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    t.modals.ChooseFile(file);
    t.modals.Click(QString::fromLatin1(c.answer));  // the board-size prompt
    // The unreadable case shows one more modal, the import error, which is answered with OK.
    if (!c.message.isEmpty()) t.modals.Click(QStringLiteral("OK"));
    w.EditCoverClick();
    EXPECT_TRUE(t.modals.Done()) << c.name;
    EXPECT_EQ(t.modals.Unexpected(), 0) << c.name;
    const QStringList seen = t.modals.Seen();
    // Two modals come first, the file choice and the prompt. A failure adds a third, the error,
    // which must name both the import and the cause.
    if (c.message.isEmpty())
      EXPECT_EQ(seen.size(), 2) << c.name;
    else
      EXPECT_TRUE(seen.size() == 3 && seen[2].contains(QStringLiteral("Não foi possível importar o gabarito:")) &&
                  seen[2].contains(c.message))
          << c.name << ": " << seen.join("\n").toStdString();
    EXPECT_FALSE(w.Project()->Cover().Enabled) << c.name;
    EXPECT_FALSE(w.Project()->Modified()) << c.name;
  }
}

TEST(CoverCardWindow, TheCardShowsPhotosUprightInACanonicalProject) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(turned, "photos/astronaut_o6.jpg");  // stored turned, tagged 6
  TCoverWindow t;
  TFrmMain& w = t.w;
  auto thumbnailOf = [&w](const QString& APath, TImageOrientationMode AMode) {
    w.Project()->SetImageOrientationMode(AMode);
    TAlbumCover& cover = w.Project()->Cover();
    cover.Enabled = true;
    cover.Template().BoardWidthCm = 30;
    cover.Template().BoardHeightCm = 30;
    cover.Objects().clear();
    auto o = std::make_unique<TCoverObject>();
    o->Kind = cokPhoto;
    o->FilePath = APath;
    o->X = o->Y = 0;
    o->W = o->H = 1;
    cover.Objects().push_back(std::move(o));
    w.InvalidateCoverPreview();
    return w.CoverPictures().Thumbnail();
  };
  // In canonical mode the tagged, turned file must render close to the upright one. In legacy raw
  // mode its stored pixels show turned, so the thumbnail differs clearly.
  const QImage reference = thumbnailOf(upright, iomExifCanonical);
  EXPECT_LT(GreenDistance(thumbnailOf(turned, iomExifCanonical), reference), 8);
  EXPECT_GT(GreenDistance(thumbnailOf(turned, iomLegacyRaw), reference), 20);
}

TEST(CoverCardWindow, TheCardsHintShowsBelowItWhileThePointerIsOver) {
  TCoverWindow t;
  TPageCard& card = t.CoverCard();
  // Entering at local point (5, 5) shows the hint without moving a real pointer.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card.mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(&card, &enter);
  TVYXHintWindow* hint = VYXHintWindow();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Text(), QStringLiteral("Duplo clique para editar a capa"));
  // At the card's horizontal centre (below it, or above when the screen ends).
  EXPECT_EQ(hint->x(), card.mapToGlobal(QPoint(card.width() / 2, 0)).x());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&card, &leave);
  EXPECT_FALSE(hint->isVisible());
}

// The designer opened by the double click runs while the lightbox dims the window. A gradient
// inserted there and confirmed with Concluir becomes the cover's one object.
TEST(CoverCardWindow, ADoubleClickOnACoverOpensTheDesignerBehindTheLightbox) {
  TCoverWindow t;
  TFrmMain& w = t.w;
  TAlbumCover& cover = w.Project()->Cover();
  cover.Enabled = true;
  cover.Template().BoardWidthCm = 40;
  cover.Template().BoardHeightCm = 20;
  cover.Background().BaseColor = 0;  // the white gradient shows on black
  w.InvalidateCoverPreview();
  const QImage before = w.CoverPictures().Thumbnail();
  // Looks the lightbox up by type among the window's children and requires it to be visible.
  auto lightboxShown = [&w] {
    const auto* lightbox = w.findChild<TChoiceLightboxForm*>();
    return lightbox && lightbox->isVisible();
  };
  bool dimmed = false;
  t.modals.Then([&](QWidget& AModal) {
    // Sampled while the designer is the active modal, so it proves the lightbox stands behind it.
    dimmed = lightboxShown();
    auto* designer = qobject_cast<TCoverEditorForm*>(&AModal);
    ASSERT_NE(designer, nullptr);
    designer->InsertGradient();
  });
  t.modals.Click(QStringLiteral("Concluir"));
  t.DoubleClickCover();
  ASSERT_TRUE(WaitUntil([&] { return t.modals.Done(); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(dimmed);
  EXPECT_EQ(t.modals.Unexpected(), 0);
  EXPECT_EQ(cover.Objects().size(), 1u);
  EXPECT_TRUE(w.ViewingCover());
  EXPECT_GT(GreenDistance(w.CoverPictures().Thumbnail(), before), 0);  // the gradient shows on the card
  // The lightbox must be gone once the designer closes.
  EXPECT_FALSE(lightboxShown());
}

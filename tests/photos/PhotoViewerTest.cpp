/*
 * Tests the photo viewer dialog and the functions that load and show a picture in it. Forms built
 * straight from patterned images check the window's size, position, title and pan offsets against
 * a fixed screen rectangle, while keys, wheel and mouse events move those offsets and grabs of the
 * rendered window are compared pixel by pixel with the picture. ShowPhotoViewer is run under
 * ViewerRuns, whose modal hook answers each warning box and closes each viewer at once, recording
 * what was shown. Crafted files (garbage, a huge PNG header, a cut JPEG, a FIFO, a folder) drive
 * each refusal message, and LoadViewerPicture is checked for orientation, transparency and edits.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QtEndian>
#include <sys/stat.h>

#include "photos/UPhotoViewer.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXTheme.h"

namespace {

// A fixed screen rectangle keeps the expected window sizes and positions the same on any machine.
const QRect kScreen(0, 0, 1920, 1080);

// A picture whose every pixel tells where it lies.
QImage Patterned(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    // Red and green hold x and y modulo 256, and blue counts the 256-pixel block, so (300, 10)
    // becomes (44, 10, 1); the tests compare a grab against Picture() itself, so they need no
    // exact colour values.
    for (int x = 0; x < w; ++x) row[x] = qRgb(x % 256, y % 256, (x / 256 + y / 256 * 8) % 256);
  }
  return img;
}

void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  // A release reports no held buttons; press and move keep the button held, and a move names no
  // changed button, as real drags do.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

void SendWheel(QWidget& w, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The point (400, 400) lies in the picture area, below the title band, for the windows these
  // tests open.
  QWheelEvent e(QPointF(400, 400), QPointF(400, 400), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &e);
}

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= static_cast<quint8>(ch);
    // The standard reflected CRC-32 that PNG chunks carry; 0u - (crc & 1u) is all ones when the
    // low bit is set and zero otherwise, so the polynomial is XORed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
  char be[4];
  // The big-endian length counts only the data, while the CRC covers the type and the data, as the
  // PNG chunk layout requires.
  qToBigEndian(static_cast<quint32>(data.size()), be);
  png.append(be, 4);
  const QByteArray body = QByteArray(type) + data;
  png.append(body);
  qToBigEndian(Crc32(body), be);
  png.append(be, 4);
}

// A PNG whose header claims 20000 x 20000 pixels, with no pixels behind it.
QByteArray HugePngHeader() {
  QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
  AppendChunk(png, "IHDR", QByteArray::fromHex("00004E2000004E200802000000"));  // 8-bit RGB
  // Valid chunks with an empty IDAT let a reader get the declared size from the header before any
  // pixel data is needed.
  AppendChunk(png, "IDAT", QByteArray());
  AppendChunk(png, "IEND", QByteArray());
  return png;
}

class ViewerRuns {
 public:
  ViewerRuns() {
    // Replaces every modal run during the object's life: warning boxes are recorded and answered
    // OK, and viewers record their picture and are closed with Escape, so no test waits for a
    // user.
    VYXSetModalHook([this](QDialog& dialog) {
      if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
        Warnings.append(box->text());
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->done(QMessageBox::Ok);
      } else if (auto* viewer = dynamic_cast<TPhotoViewerForm*>(&dialog)) {
        Shown.append(viewer->Picture().size());
        LastPicture = viewer->Picture();
        QTest::keyClick(viewer, Qt::Key_Escape);
        // Stays true only while every viewer shown has ended rejected.
        Closed = Closed && viewer->result() == QDialog::Rejected;
      }
    });
  }
  // Clearing the hook keeps one test's recording out of the next.
  ~ViewerRuns() { VYXSetModalHook({}); }
  QStringList Warnings;
  QList<QSize> Shown;
  QImage LastPicture;
  bool Closed = true;
};

}  // namespace

TEST(PhotoViewer, SmallPictureOpensTheMinimumWindowCentred) {
  TPhotoViewerForm form(Patterned(200, 150), QStringLiteral("foto.png"), kScreen);
  // For this small picture the window is 320 wide and 32 + 200 high, the 200 being the picture
  // area below the title band.
  EXPECT_EQ(form.size(), QSize(320, 232));
  // Centred on the screen: ((1920 - 320) / 2, (1080 - 232) / 2) = (800, 424).
  EXPECT_EQ(form.pos(), QPoint(800, 424));
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  // Both offsets are capped at zero because the picture fits inside its area.
  EXPECT_EQ(form.MaxOffX(), 0);
  EXPECT_EQ(form.MaxOffY(), 0);
  EXPECT_EQ(form.TitleText(), QStringLiteral("foto.png     200 x 150 px"));

  // Centred in the area below the 32-pixel title band: (60, 32 + 25).
  const QImage shot = form.grab().toImage();
  const QRgb background = ToQColor(VYXTheme.Background).rgb();
  EXPECT_EQ(shot.pixel(60, 57), form.Picture().pixel(0, 0));
  EXPECT_EQ(shot.pixel(259, 206), form.Picture().pixel(199, 149));
  EXPECT_EQ(shot.pixel(59, 57), background);
  EXPECT_EQ(shot.pixel(260, 206), background);
  EXPECT_EQ(shot.pixel(100, 56), background);
  EXPECT_EQ(shot.pixel(100, 207), background);

  // Nothing to pan: a press in the picture starts no drag.
  SendMouse(form, QEvent::MouseButtonPress, QPoint(150, 120));
  EXPECT_FALSE(form.Dragging());
}

TEST(PhotoViewer, LargePictureStartsCentredAndPansWithinItsEdges) {
  TPhotoViewerForm form(Patterned(6000, 4000), QStringLiteral("grande.jpg"), kScreen);
  // The picture area is 1766 x (994 - 32) = 1766 x 962, so the pan limits are the picture's size
  // minus that.
  ASSERT_EQ(form.size(), QSize(1766, 994));
  EXPECT_EQ(form.MaxOffX(), 6000 - 1766);
  EXPECT_EQ(form.MaxOffY(), 4000 - 962);
  // Start offsets are half the limits: 4234 / 2 = 2117 and 3038 / 2 = 1519.
  EXPECT_EQ(form.OffX(), 2117);
  EXPECT_EQ(form.OffY(), 1519);
  EXPECT_EQ(form.TitleText(), QStringLiteral("grande.jpg     6000 x 4000 px     (arraste para percorrer)"));
  const QImage shot = form.grab().toImage();
  EXPECT_EQ(shot.pixel(0, 32), form.Picture().pixel(2117, 1519));
  EXPECT_EQ(shot.pixel(1765, 993), form.Picture().pixel(2117 + 1765, 1519 + 961));

  struct Step {
    std::function<void()> Act;
    int X, Y;
  };
  // Each step runs after the previous one; a key moves 80 pixels, a wheel notch of 120 moves 72
  // (up for a positive delta, sideways with Shift), and runs of 40 to 60 steps push the offsets
  // against 0, 4234 or 3038 to show clamping.
  const Step steps[] = {
      {[&] { QTest::keyClick(&form, Qt::Key_Left); }, 2037, 1519},
      {[&] { QTest::keyClick(&form, Qt::Key_Right); }, 2117, 1519},
      {[&] { QTest::keyClick(&form, Qt::Key_Up); }, 2117, 1439},
      {[&] { QTest::keyClick(&form, Qt::Key_Down); }, 2117, 1519},
      {[&] { SendWheel(form, 120); }, 2117, 1447},
      {[&] { SendWheel(form, -120); }, 2117, 1519},
      {[&] { SendWheel(form, 120, Qt::ShiftModifier); }, 2045, 1519},
      {[&] { SendWheel(form, 20); }, 2045, 1507},  // 12 = 20 x 0.6
      {[&] { for (int i = 0; i < 40; ++i) QTest::keyClick(&form, Qt::Key_Left); }, 0, 1507},
      {[&] { for (int i = 0; i < 60; ++i) SendWheel(form, 120, Qt::ShiftModifier); }, 0, 1507},
      {[&] { for (int i = 0; i < 60; ++i) QTest::keyClick(&form, Qt::Key_Right); }, 4234, 1507},
      {[&] { for (int i = 0; i < 50; ++i) SendWheel(form, -120); }, 4234, 3038},
      {[&] { for (int i = 0; i < 50; ++i) QTest::keyClick(&form, Qt::Key_Up); }, 4234, 0},
  };
  int n = 0;
  for (const Step& s : steps) {
    s.Act();
    EXPECT_EQ(form.OffX(), s.X) << "step " << n;
    EXPECT_EQ(form.OffY(), s.Y) << "step " << n;
    ++n;
  }
  const QImage corner = form.grab().toImage();
  // With OffX at its limit 4234, window column 1765 shows picture column 4234 + 1765 = 5999, the
  // last one.
  EXPECT_EQ(corner.pixel(1765, 32), form.Picture().pixel(5999, 0));
}

TEST(PhotoViewer, MousePansOnlyFromThePictureArea) {
  TPhotoViewerForm form(Patterned(3000, 2000), QStringLiteral("foto.png"), kScreen);
  const int x0 = form.OffX(), y0 = form.OffY();

  // A press inside the 32-pixel title band must not start a pan.
  SendMouse(form, QEvent::MouseButtonPress, QPoint(300, 10));  // title band
  SendMouse(form, QEvent::MouseMove, QPoint(250, 5));
  EXPECT_FALSE(form.Dragging());
  EXPECT_EQ(form.OffX(), x0);
  SendMouse(form, QEvent::MouseButtonRelease, QPoint(250, 5));

  SendMouse(form, QEvent::MouseButtonPress, QPoint(500, 500), Qt::RightButton);
  EXPECT_FALSE(form.Dragging());

  SendMouse(form, QEvent::MouseButtonPress, QPoint(500, 500));
  ASSERT_TRUE(form.Dragging());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
  // The picture follows the mouse, so offsets move against it: x goes 500 to 460 (OffX + 40), y
  // goes 500 to 490 (OffY + 10).
  SendMouse(form, QEvent::MouseMove, QPoint(470, 480));
  SendMouse(form, QEvent::MouseMove, QPoint(460, 490));
  EXPECT_EQ(form.OffX(), x0 + 40);
  EXPECT_EQ(form.OffY(), y0 + 10);
  // A far move clamps both offsets at their limits instead of overshooting.
  SendMouse(form, QEvent::MouseMove, QPoint(-9000, -9000));
  EXPECT_EQ(form.OffX(), form.MaxOffX());
  EXPECT_EQ(form.OffY(), form.MaxOffY());
  SendMouse(form, QEvent::MouseButtonRelease, QPoint(0, 0));
  EXPECT_FALSE(form.Dragging());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The close box lights up under the mouse and closes the window.
  SendMouse(form, QEvent::MouseMove, QPoint(form.width() - 20, 16));
  // The close box sits near the right end of the title band; 20 pixels in from the edge is inside
  // it, 60 is not.
  EXPECT_TRUE(form.CloseHot());
  SendMouse(form, QEvent::MouseMove, QPoint(form.width() - 60, 16));
  EXPECT_FALSE(form.CloseHot());
  form.show();
  // Pressing the close box hides the dialog and rejects it, as Escape does.
  SendMouse(form, QEvent::MouseButtonPress, QPoint(form.width() - 20, 16));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(PhotoViewer, MissingOrUnreadableFilesWarnAndOpenNothing) {
  TestEnv env;
  const QString garbage = env.Path(QStringLiteral("estragada.jpg"));
  const QString huge = env.Path(QStringLiteral("enorme.png"));
  const QString missing = env.Path(QStringLiteral("sumiu.jpg"));
  ASSERT_TRUE(WriteTestFile(garbage, QByteArray("nada de imagem aqui")));
  ASSERT_TRUE(WriteTestFile(huge, HugePngHeader()));
  // A JPEG cut to a tenth with its end marker put back: refused, not shown grey.
  const QString cut = env.Path(QStringLiteral("cortada.jpg"));
  ASSERT_TRUE(Patterned(640, 480).save(cut, "JPEG", 90));
  const QByteArray whole = ReadTestFile(cut);
  ASSERT_TRUE(WriteTestFile(cut, whole.left(whole.size() / 10) + QByteArray("\xFF\xD9", 2)));
  const QString notFound = QStringLiteral("Arquivo da foto não encontrado:\r\n");
  const QString notAPhoto = QStringLiteral("Não é um arquivo de foto:\r\n");
  const QString fifo = env.Path(QStringLiteral("fila.jpg"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString cannot = QStringLiteral("Não foi possível abrir a foto para visualização:\r\n");
  // An empty or missing path is "not found"; a folder, a FIFO and a device are "not a photo";
  // files that exist but fail to decode get the "cannot open" text plus a reason.
  const struct {
    QString Path;
    QString Expected;
  } cases[] = {
      {QString(), notFound},
      {missing, notFound + missing},
      {env.Root(), notAPhoto + env.Root()},
      {fifo, notAPhoto + fifo},
      {QStringLiteral("/dev/null"), notAPhoto + QStringLiteral("/dev/null")},
      {garbage, cannot},
      {huge, cannot + QStringLiteral("imagem grande demais (20000 x 20000 px)")},
      {cut, cannot + QStringLiteral("arquivo JPEG incompleto")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path.toStdString());
    ViewerRuns runs;
    ShowPhotoViewer(c.Path, iomExifCanonical);
    ASSERT_EQ(runs.Warnings.size(), 1);
    if (c.Path == garbage) {  // the reader's reason follows
      EXPECT_TRUE(runs.Warnings[0].startsWith(c.Expected)) << runs.Warnings[0].toStdString();
      // The decoder's own reason is appended and may vary, so only the prefix and a reason of more
      // than a few characters are checked.
      EXPECT_GT(runs.Warnings[0].size(), c.Expected.size() + 5);
    } else {
      EXPECT_EQ(runs.Warnings[0].toStdString(), c.Expected.toStdString());
    }
    EXPECT_TRUE(runs.Shown.isEmpty());
  }
  // No refused file may leave a viewer form among the top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TPhotoViewerForm*>(w), nullptr);

  const QString good = env.Path(QStringLiteral("boa foto.png"));
  ASSERT_TRUE(Patterned(640, 480).save(good));
  ViewerRuns runs;
  // The legacy mode still opens a plain PNG, shown once at its full size and closed rejected.
  ShowPhotoViewer(good, iomLegacyRaw);
  EXPECT_TRUE(runs.Warnings.isEmpty());
  ASSERT_EQ(runs.Shown.size(), 1);
  EXPECT_EQ(runs.Shown[0], QSize(640, 480));
  EXPECT_TRUE(runs.Closed);
}

TEST(PhotoViewer, PictureAsStoredOrUprightByTheOrientationMode) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(turned, "photos/astronaut_o6.jpg");
  QImageReader storedReader(turned);
  // Turning auto-transform off yields the pixels exactly as stored, ignoring the file's
  // orientation tag.
  storedReader.setAutoTransform(false);
  const QImage stored = storedReader.read().convertToFormat(QImage::Format_RGB32);
  QImageReader uprightReader(upright);
  const QImage reference = uprightReader.read().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(stored.isNull());

  QImage canonical, legacy;
  QString err;
  ASSERT_TRUE(LoadViewerPicture(turned, iomExifCanonical, canonical, err)) << err.toStdString();
  ASSERT_TRUE(LoadViewerPicture(turned, iomLegacyRaw, legacy, err)) << err.toStdString();
  // The legacy mode must match the stored pixels exactly.
  EXPECT_EQ(legacy, stored);
  ASSERT_EQ(canonical.size(), reference.size());
  // The canonical picture must be near the upright reference, and the legacy one clearly far from
  // it, so a mix-up of the modes shows in both checks.
  EXPECT_LT(MeanAbsDiff(canonical, reference), 4.0);
  EXPECT_GT(MeanAbsDiff(legacy, reference), 20.0);
}

TEST(PhotoViewer, TransparencyShowsOnBlack) {
  TestEnv env;
  QImage clear(4, 4, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  clear.setPixel(1, 1, qRgba(255, 255, 255, 255));
  const QString path = env.Path(QStringLiteral("clara.png"));
  ASSERT_TRUE(clear.save(path));
  QImage loaded;
  QString err;
  ASSERT_TRUE(LoadViewerPicture(path, iomExifCanonical, loaded, err)) << err.toStdString();
  // Alpha is dropped over black: the fully transparent pixel (0, 0) becomes black and the opaque
  // white one stays white.
  EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
  EXPECT_EQ(loaded.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(loaded.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(PhotoViewer, AnEditedPhotoShowsAsEdited) {
  TestEnv env;
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(QColor(200, 40, 40));
  const QString path = env.Path(QStringLiteral("vermelha.png"));
  ASSERT_TRUE(red.save(path));
  TPhotoAdjustment mono;
  mono.BlackAndWhite = true;
  TPhotoAdjustment off = mono;
  off.Enabled = false;
  auto centre = [](const QImage& AImage) { return AImage.pixel(20, 15); };

  QImage shown;
  QString err;
  // A null adjustment and a disabled one must both leave the pixels untouched.
  const TPhotoAdjustment* unedited[] = {nullptr, &off};
  for (const TPhotoAdjustment* adjustment : unedited) {
    ASSERT_TRUE(LoadViewerPicture(path, iomExifCanonical, shown, err, adjustment)) << err.toStdString();
    EXPECT_EQ(centre(shown), qRgb(200, 40, 40));
  }
  ViewerRuns runs;
  ShowPhotoViewer(path, iomExifCanonical, &mono);
  ASSERT_EQ(runs.Shown.size(), 1);
  // Black and white brings the three channels within 2 of each other, and green above the original
  // 40 shows they were mixed rather than clamped to the lowest.
  const QRgb grey = centre(runs.LastPicture);
  EXPECT_NEAR(qRed(grey), qGreen(grey), 2);
  EXPECT_NEAR(qBlue(grey), qGreen(grey), 2);
  EXPECT_GT(qGreen(grey), 40);
}

// Photo framing through the real window: a double click on a photo frame opens
// the framing window beside it (not on an empty frame, an object's handles or
// a protected spread), the window's slider drags are one undo step each and
// "Concluir" adds none, closing the project or choosing another frame closes
// it, the photo editor's result is the photo's adjustment as one step, and the
// real-size viewer then shows the photo as edited.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <optional>

#include "ProjectTestKit.h"
#include "canvas/UPhotoFraming.h"
#include "panels/UContextBar.h"
#include "panels/UFramingWindow.h"
#include "panels/UPhotoColumn.h"
#include "panels/USlotInspector.h"
#include "photos/UPhotoEditor.h"
#include "photos/UPhotoViewer.h"
#include "photos/UVYXPhotoThumbs.h"
#include "platform/LocaleFormat.h"
#include "platform/MenuItems.h"
#include "platform/Monitors.h"
#include "support/PanelControls.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXScreenFit.h"

struct TFrmMainTestAccess {
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
  static TVYXContextMenu& SlotPopup(TFrmMain& w) { return *w.FSlotPopup; }
};

namespace {

void Send(QWidget* AWidget, QEvent::Type AType, QPoint APt, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
  QMouseEvent e(AType, QPointF(APt), AWidget->mapToGlobal(QPointF(APt)), AButton, AHeld, Qt::NoModifier);
  QApplication::sendEvent(AWidget, &e);
}

// A left double click as the system delivers it: press, release, double click, release.
void DoubleClick(QWidget* AWidget, QPoint APt) {
  Send(AWidget, QEvent::MouseButtonPress, APt, Qt::LeftButton, Qt::LeftButton);
  Send(AWidget, QEvent::MouseButtonRelease, APt, Qt::LeftButton, Qt::NoButton);
  Send(AWidget, QEvent::MouseButtonDblClick, APt, Qt::LeftButton, Qt::LeftButton);
  Send(AWidget, QEvent::MouseButtonRelease, APt, Qt::LeftButton, Qt::NoButton);
}

// The framing window's or the inspector's slider, and a caption.
TVYXSlider* Slider(const QWidget* APanel, const char* AName) { return RequiredControl<TVYXSlider>(APanel, AName); }
QLabel* Caption(const QWidget* APanel, const char* AName) { return RequiredControl<QLabel>(APanel, AName); }

// Drags a slider's thumb from a quarter to three quarters of its width.
void DragSlider(QWidget* ASlider) {
  const int y = ASlider->height() / 2;
  Send(ASlider, QEvent::MouseButtonPress, {ASlider->width() / 4, y}, Qt::LeftButton, Qt::LeftButton);
  Send(ASlider, QEvent::MouseMove, {ASlider->width() / 2, y}, Qt::NoButton, Qt::LeftButton);
  Send(ASlider, QEvent::MouseMove, {ASlider->width() * 3 / 4, y}, Qt::NoButton, Qt::LeftButton);
  Send(ASlider, QEvent::MouseButtonRelease, {ASlider->width() * 3 / 4, y}, Qt::LeftButton, Qt::NoButton);
}

// A shown window over a spread with a photo frame on the left page, an empty
// frame on the right and two photos on disk.
struct TFramingAlbum {
  TestEnv env;
  TFrmMain w;
  QWidget* canvas = nullptr;
  TFramingAlbum() {
    SetDecimalSeparator(u',');
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    auto p = NewProject(QStringLiteral("Enquadramento"), 2);
    p->PhotoFiles() << SavePhoto(env, QStringLiteral("a.jpg")) << SavePhoto(env, QStringLiteral("b.jpg"));
    w.SetProject(std::move(p));
    AddFrame(QRectF(0.05, 0.1, 0.4, 0.8), 0);
    AddFrame(QRectF(0.55, 0.1, 0.4, 0.8), -1);
    canvas = Child(w, "FCanvas");
    canvas->setFixedSize(1000, 700);
    QCoreApplication::processEvents();
  }
  ~TFramingAlbum() { SetDecimalSeparator(QChar()); }
  TAlbumSpread& Spread() { return *w.Project()->Spreads()[0]; }
  TPhotoSlot& Frame(int index) { return *Spread().Slots()[size_t(index)]; }
  void AddFrame(const QRectF& r, int photo) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    slot->PhotoIndex = photo;
    Spread().Slots().push_back(std::move(slot));
  }
  TCanvasRect Rect(int index) { return SlotCanvasRect(w.CanvasPageRect(), Frame(index)); }
  QPoint Centre(int index) {
    const TCanvasRect r = Rect(index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Select(int index) {
    TFrmMainTestAccess::Edit(w).SelectedSlots = {index};
    TFrmMainTestAccess::Edit(w).SelectedSlotIndex = index;
    w.UpdateSelectedSlotProperties();
  }
  bool PhotoEditMode() { return RequiredControl<TVYXCheckBox>(w.SlotInspector(), "FEditPhotoCheck")->Checked(); }
  bool WindowShown() { return w.FramingPopup() && w.FramingPopup()->isVisible(); }
  size_t Steps() const { return w.UndoStack().size(); }
};

}  // namespace

TEST(PhotoFramingWindow, DoubleClickOpensTheWindowOnlyForAnEditablePhotoFrame) {
  TFramingAlbum album;
  album.Select(1);
  // Nothing happens on the empty frame or on the page outside the frames.
  for (const QPoint pt : {album.Centre(1), QPoint(album.Rect(0).Right + 5, album.Centre(0).y())}) {
    album.w.CanvasDblClick(pt);
    EXPECT_FALSE(album.WindowShown());
    EXPECT_EQ(album.w.SelectedSlotIndex(), 1);
  }

  // On the selected object's handle over the photo: not a frame's double click.
  auto object = std::make_unique<TSpreadObject>();
  object->X = 0.2, object->Y = 0.3, object->W = 0.3, object->H = 0.3;
  album.Spread().Objects().push_back(std::move(object));
  TFrmMainTestAccess::Edit(album.w).SelectedGradient = 0;
  const TCanvasRect o = GradientCanvasRect(album.w.CanvasPageRect(), *album.Spread().Objects()[0]);
  const QPoint handle(o.Left, o.Top);
  ASSERT_GE(handle.x(), album.Rect(0).Left + 1);
  album.w.CanvasDblClick(handle);
  EXPECT_FALSE(album.WindowShown());
  album.Spread().Objects()[0]->RotationDeg = 10;  // a turned object shows no handles
  album.w.CanvasDblClick(handle);
  EXPECT_TRUE(album.WindowShown());
  album.w.HideFramingPopup();
  album.Select(1);

  // A photo under an object painted above the frames: the object's double click, not the frame's.
  TSpreadObject& cover = *album.Spread().Objects()[0];
  cover.RotationDeg = 0;
  TFrmMainTestAccess::Edit(album.w).SelectedGradient = -1;
  const QPoint inside((o.Left + o.Right) / 2, (o.Top + o.Bottom) / 2);
  cover.ZOrder = 5;
  album.w.CanvasDblClick(inside);
  EXPECT_FALSE(album.WindowShown());
  cover.ZOrder = -1;  // now the frame is painted above it and takes the double click
  album.w.CanvasDblClick(inside);
  EXPECT_TRUE(album.WindowShown());
  album.w.HideFramingPopup();
  album.Spread().Objects().clear();

  // A protected spread only gets the notice.
  album.Spread().Ready = true;
  {
    ModalDriver modals;
    modals.Click(QStringLiteral("OK"));
    album.w.CanvasDblClick(album.Centre(0));
    ASSERT_TRUE(modals.Done());
    EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Lâmina protegida")));
  }
  EXPECT_FALSE(album.WindowShown());
  album.Spread().Ready = false;

  // Through the canvas widget: the photo frame becomes the only selection in
  // photo-edit mode and the window opens below it, filled from the frame.
  album.Frame(0).PhotoZoom = 5;
  album.Frame(0).PhotoStraightenDeg = -2.5;
  album.Select(1);
  DoubleClick(album.canvas, album.Centre(0));
  ASSERT_TRUE(album.WindowShown());
  EXPECT_EQ(album.w.Session().FramingDrags().Slot(), 0);
  EXPECT_EQ(album.w.SelectedSlots(), TIntArray{0});
  EXPECT_EQ(album.w.SelectedSlotIndex(), 0);
  EXPECT_TRUE(album.PhotoEditMode());
  TFramingWindow* popup = album.w.FramingPopup();
  EXPECT_EQ(Slider(popup, "FFramingZoom")->Position(), 300);
  EXPECT_EQ(Slider(popup, "FFramingStraighten")->Position(), -25);
  EXPECT_EQ(Caption(popup, "FFramingStraightenLabel")->text(), QStringLiteral("Horizonte: -2,5°"));
  const QPoint under = album.canvas->mapToGlobal(QPoint(album.Centre(0).x(), album.Rect(0).Bottom));
  const int top = album.canvas->mapToGlobal(QPoint(0, album.Rect(0).Top)).y();
  // Placed with the frame it will have (a usual title bar until it is known).
  const QRect whole = popup->geometry().marginsAdded(VYXAssumedFrame());
  EXPECT_EQ(whole.topLeft(), FramingWindowPos(under, top, whole.size(), WorkAreaNearest(under)));
  EXPECT_EQ(album.Steps(), 0u) << "opening the window changes nothing";
  EXPECT_FALSE(album.w.Session().Undo().PendingSlotEditOpen());

  // Another active frame closes it and ends photo-edit mode.
  album.Select(1);
  EXPECT_FALSE(album.WindowShown());
  EXPECT_EQ(album.w.Session().FramingDrags().Slot(), -1);
  EXPECT_FALSE(album.PhotoEditMode());
}

// Near the work area's bottom the window opens above the photo frame, its own
// frame included, rather than reaching under the panel, and stays inside the
// area once the window manager reports that frame.
TEST(PhotoFramingWindow, OpensInsideTheWorkAreaWithItsFrame) {
  TFramingAlbum album;
  const QPoint under = album.canvas->mapToGlobal(QPoint(album.Centre(0).x(), album.Rect(0).Bottom));
  const int top = album.canvas->mapToGlobal(QPoint(0, album.Rect(0).Top)).y();
  // Room under the photo frame for the window's client area, not for its title bar.
  const QRect area(0, 0, 1920, under.y() + 8 + 146 + 12);
  std::optional<QMargins> frame;  // not known at the first show
  struct TDesk {
    TDesk(const QRect& AArea, std::optional<QMargins>& AFrame) {
      SetWorkAreaProvider([AArea](const QPoint&) { return AArea; });
      VYXSetFrameProvider([&AFrame](const QWidget&) { return AFrame; });
    }
    ~TDesk() {
      VYXSetFrameProvider({});
      UseTestDesk();
    }
  } desk(area, frame);
  album.w.CanvasDblClick(album.Centre(0));
  ASSERT_TRUE(album.WindowShown());
  TFramingWindow& popup = *album.w.FramingPopup();
  const QRect opened = popup.geometry().marginsAdded(VYXAssumedFrame());
  EXPECT_TRUE(area.contains(opened)) << opened.y() << " + " << opened.height() << " under " << area.bottom();
  EXPECT_LT(opened.bottom(), top) << "above the photo frame";
  frame = QMargins(4, 26, 4, 4);
  QMoveEvent moved(popup.pos(), popup.pos());  // as the window manager's move reports it
  QApplication::sendEvent(&popup, &moved);
  EXPECT_TRUE(area.contains(popup.geometry().marginsAdded(*frame)));
}

TEST(PhotoFramingWindow, WindowSliderDragsAreOneStepEachAndConcluirAddsNone) {
  TFramingAlbum album;
  album.w.CanvasDblClick(album.Centre(0));
  TFramingWindow* popup = album.w.FramingPopup();
  ASSERT_TRUE(album.WindowShown());
  TSlotInspector* si = album.w.SlotInspector();

  DragSlider(Slider(popup, "FFramingZoom"));
  EXPECT_GT(Slider(popup, "FFramingZoom")->Position(), 0);
  EXPECT_EQ(Slider(si, "FZoomTrack")->Position(), Slider(popup, "FFramingZoom")->Position())
      << "the inspector's slider follows";
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, ZoomOfSliderPosition(Slider(popup, "FFramingZoom")->Position()));
  EXPECT_EQ(album.Steps(), 1u);
  EXPECT_FALSE(album.w.Session().Undo().PendingSlotEditOpen());

  DragSlider(Slider(popup, "FFramingStraighten"));
  const int angle = Slider(popup, "FFramingStraighten")->Position();
  EXPECT_NE(angle, 0);
  EXPECT_EQ(Slider(si, "FPhotoStraightenTrack")->Position(), angle);
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, StraightenOfSliderPosition(angle));
  EXPECT_EQ(Caption(popup, "FFramingStraightenLabel")->text(), Caption(si, "FPhotoStraightenLabel")->text());
  EXPECT_EQ(album.Steps(), 2u);

  // The inspector's straighten slider keeps the window's slider and label in step.
  Slider(si, "FPhotoStraightenTrack")->SetPosition(-150);
  EXPECT_EQ(Slider(popup, "FFramingStraighten")->Position(), -150);
  EXPECT_EQ(Caption(popup, "FFramingStraightenLabel")->text(), QStringLiteral("Horizonte: -15,0°"));
  album.w.ResetStraightenClick();
  EXPECT_EQ(Slider(popup, "FFramingStraighten")->Position(), 0);
  EXPECT_EQ(Caption(popup, "FFramingStraightenLabel")->text(), QStringLiteral("Horizonte: 0,0°"));
  EXPECT_EQ(album.Steps(), 4u) << "the keyboard change, then the reset";

  // "Concluir": the window hides, photo-edit mode ends, nothing is recorded.
  auto* done = popup->findChild<TVYXButton*>(QStringLiteral("FFramingDone"));
  ASSERT_NE(done, nullptr);
  done->PerformClick();
  EXPECT_FALSE(album.WindowShown());
  EXPECT_EQ(album.w.Session().FramingDrags().Slot(), -1);
  EXPECT_FALSE(album.PhotoEditMode());
  EXPECT_EQ(album.Steps(), 4u);

  for (int i = 0; i < 4; ++i) album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, 1.0);
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, 0.0);

  // The window is reused; a keyboard change left open is committed when it closes.
  album.w.CanvasDblClick(album.Centre(0));
  EXPECT_EQ(album.w.FramingPopup(), popup);
  Slider(popup, "FFramingZoom")->SetPosition(100);
  EXPECT_TRUE(album.w.Session().Undo().PendingSlotEditOpen());
  popup->close();
  EXPECT_FALSE(album.w.Session().Undo().PendingSlotEditOpen());
  EXPECT_EQ(album.Steps(), 1u);
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, 2.0);
}

// Whatever changes the frame's zoom or angle while the window is shown, its sliders show the new values.
TEST(PhotoFramingWindow, WindowSlidersFollowThePanelTheCropResetAndUndo) {
  TFramingAlbum album;
  album.w.CanvasDblClick(album.Centre(0));
  TFramingWindow* popup = album.w.FramingPopup();
  ASSERT_TRUE(album.WindowShown());
  TSlotInspector* si = album.w.SlotInspector();

  DragSlider(Slider(si, "FZoomTrack"));
  const int zoom = Slider(si, "FZoomTrack")->Position();
  EXPECT_GT(zoom, 0);
  EXPECT_EQ(Slider(popup, "FFramingZoom")->Position(), zoom);
  DragSlider(Slider(si, "FPhotoStraightenTrack"));
  EXPECT_NE(Slider(popup, "FFramingStraighten")->Position(), 0);

  album.w.ResetPhotoCropClick();
  EXPECT_EQ(Slider(popup, "FFramingZoom")->Position(), 0);
  album.w.DoUndo();  // the angle
  EXPECT_EQ(Slider(popup, "FFramingStraighten")->Position(), 0);
  EXPECT_EQ(Caption(popup, "FFramingStraightenLabel")->text(), QStringLiteral("Horizonte: 0,0°"));
  album.w.DoUndo();  // the zoom and the crop reset it joined
  EXPECT_EQ(Slider(popup, "FFramingZoom")->Position(), 0);
  album.w.DoRedo();
  EXPECT_EQ(Slider(popup, "FFramingZoom")->Position(), zoom);
  EXPECT_TRUE(album.WindowShown());
}

TEST(PhotoFramingWindow, ClosingTheProjectClosesTheWindow) {
  TFramingAlbum album;
  album.w.CanvasDblClick(album.Centre(0));
  ASSERT_TRUE(album.WindowShown());
  album.w.Project()->SetModified(false);
  album.w.CloseProjectClick();
  EXPECT_EQ(album.w.Project(), nullptr);
  EXPECT_FALSE(album.WindowShown());
  EXPECT_EQ(album.w.Session().FramingDrags().Slot(), -1);
}

namespace {

// Runs the photo editor from AOpen and answers it with AAnswer.
void RunEditor(const std::function<void()>& AOpen, const std::function<void(TPhotoEditorForm&)>& AAnswer) {
  ModalDriver modals;
  modals.Then([AAnswer](QWidget& modal) {
    auto* editor = dynamic_cast<TPhotoEditorForm*>(&modal);
    ASSERT_NE(editor, nullptr) << DescribeWindow(modal).toStdString();
    AAnswer(*editor);
  });
  AOpen();
  EXPECT_TRUE(modals.Done());
}

QRgb ProxyPixel(TFrmMain& w) {
  const QImage* proxy = w.Session().AdjustedOrRawProxy(0);
  return proxy ? proxy->pixel(proxy->width() / 2, proxy->height() / 2) : 0;
}

}  // namespace

TEST(PhotoFramingWindow, PhotoEditorResultIsTheAdjustmentAsOneStep) {
  TFramingAlbum album;
  const QString file = album.w.Project()->PhotoFiles()[0];
  QImage proxy(40, 30, QImage::Format_RGB32);
  proxy.fill(QColor(110, 110, 110));
  album.w.ProxyReady(0, album.w.Session().Edit().ProjectGeneration, proxy);
  album.Select(0);
  const QRgb plain = ProxyPixel(album.w);

  // Confirmed without a change: a step with equal before and after, no entry.
  RunEditor([&] { album.w.EditPhotoClick(); }, [](TPhotoEditorForm& e) { e.OkButton()->PerformClick(); });
  ASSERT_EQ(album.Steps(), 1u);
  const TUndoStep& same = *album.w.UndoStack().back();
  EXPECT_EQ(same.Kind, uskAdjust);
  EXPECT_EQ(same.AdjPhotoFile, file);
  EXPECT_TRUE(same.AdjBefore->IsNeutral() && same.AdjAfter->IsNeutral());
  EXPECT_EQ(album.w.Project()->AdjustmentOf(file), nullptr);

  // The slot menu's item: a brighter photo everywhere it shows.
  RunEditor(
      [&] {
        TMenuItem& items = TFrmMainTestAccess::SlotPopup(album.w).Items();
        for (int i = 0; i < items.Count(); ++i)
          if (items.Items(i)->Caption() == QStringLiteral("Editar foto...")) items.Items(i)->Click();
      },
      [](TPhotoEditorForm& e) {
        e.Slider(1)->SetPosition(60);
        e.OkButton()->PerformClick();
      });
  ASSERT_EQ(album.Steps(), 2u);
  ASSERT_NE(album.w.Project()->AdjustmentOf(file), nullptr);
  const double exposure = album.w.Project()->AdjustmentOf(file)->Exposure;
  EXPECT_GT(exposure, 0);
  EXPECT_GT(qRed(ProxyPixel(album.w)), qRed(plain)) << "the proxy is rebuilt with the adjustment";
  EXPECT_TRUE(album.w.Project()->Modified());

  // Cancel records nothing.
  RunEditor([&] { album.w.EditPhotoClick(); },
            [](TPhotoEditorForm& e) {
              e.Slider(1)->SetPosition(-80);
              e.CancelButton()->PerformClick();
            });
  EXPECT_EQ(album.Steps(), 2u);
  EXPECT_EQ(album.w.Project()->AdjustmentOf(file)->Exposure, exposure);

  // The context bar's button; a neutral result removes the photo's entry.
  RunEditor([&] { album.w.ContextBar()->OnCommand(cbiEditPhoto); },
            [](TPhotoEditorForm& e) {
              e.Slider(1)->SetPosition(0);
              e.OkButton()->PerformClick();
            });
  EXPECT_EQ(album.Steps(), 3u);
  EXPECT_EQ(album.w.Project()->AdjustmentOf(file), nullptr);
  EXPECT_EQ(ProxyPixel(album.w), plain);

  // Undo brings the adjustment and its picture back, redo removes them again.
  album.w.DoUndo();
  ASSERT_NE(album.w.Project()->AdjustmentOf(file), nullptr);
  EXPECT_EQ(album.w.Project()->AdjustmentOf(file)->Exposure, exposure);
  EXPECT_GT(qRed(ProxyPixel(album.w)), qRed(plain));
  album.w.DoRedo();
  EXPECT_EQ(album.w.Project()->AdjustmentOf(file), nullptr);
  EXPECT_EQ(ProxyPixel(album.w), plain);
}

TEST(PhotoFramingWindow, PhotoEditorIsNotOpenedForAnEmptyFrameOrAProtectedSpread) {
  TFramingAlbum album;
  album.Select(1);
  {
    ModalDriver modals;  // any window would fail the test
    album.w.EditPhotoClick();
    EXPECT_EQ(modals.Unexpected(), 0);
  }
  album.Select(0);
  album.Spread().Ready = true;
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  album.w.EditPhotoClick();
  ASSERT_TRUE(modals.Done());
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Lâmina protegida")));
  EXPECT_TRUE(album.w.UndoStack().empty());
}

TEST(PhotoFramingWindow, TheRealSizeViewerShowsThePhotoAsEditedFromTheFrameAndTheColumn) {
  TFramingAlbum album;
  const QString file = album.w.Project()->PhotoFiles()[0];
  album.Select(0);
  RunEditor([&] { album.w.EditPhotoClick(); },
            [](TPhotoEditorForm& e) {
              e.BlackAndWhiteCheck()->SetChecked(true);
              e.OkButton()->PerformClick();
            });
  ASSERT_NE(album.w.Project()->AdjustmentOf(file), nullptr);
  auto* photos = PanelControl<TVYXPhotoThumbs>(album.w.PhotoColumn(), "FPhotos");
  ASSERT_NE(photos, nullptr);
  photos->SelectByRealIndex(0);
  const std::function<void()> views[] = {[&] { album.w.ViewSlotPhotoRealClick(); },
                                         [&] { album.w.ViewColumnPhotoRealClick(); }};
  for (const auto& view : views) {
    ModalDriver modals;
    QImage shown;
    modals.Then([&shown](QWidget& AModal) {
      auto* viewer = dynamic_cast<TPhotoViewerForm*>(&AModal);
      ASSERT_NE(viewer, nullptr) << DescribeWindow(AModal).toStdString();
      shown = viewer->Picture();
      viewer->reject();
    });
    view();
    ASSERT_TRUE(modals.Done());
    ASSERT_FALSE(shown.isNull());
    // The photo on disk is blue; edited it is grey.
    const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
    EXPECT_NEAR(qRed(centre), qBlue(centre), 3);
    EXPECT_NEAR(qGreen(centre), qBlue(centre), 3);
  }
}

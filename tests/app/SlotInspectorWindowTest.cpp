// The slot inspector through the real window: the fields show the selection in
// centimetres, typed values move, resize and turn the frames as one undo step
// each (or revert), the photo's quarter turns, the order buttons, the border
// scope, a protected spread, the "Editar" menu's rotate items and the photo
// framing sliders and resets.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QRectF>
#include <QTest>
#include <functional>

#include "ProjectTestKit.h"
#include "panels/USlotInspector.h"
#include "platform/LocaleFormat.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

// Sets the selection and reads the turned-proxy cache.
struct TFrmMainTestAccess {
  // Gives the tests the window's edit state by reference, so assignments to its selection fields
  // act on the window itself.
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
  // The keys seen in the tests are photo index * 4 + quarter turns: photo 0 at 180° gives 0 * 4 +
  // 2 = 2, and at 90° gives 1.
  static bool HasTurnedProxy(const TFrmMain& w, int AKey) { return w.FSession.Proxies().RotatedPhotoCache().count(AKey) != 0; }
};

namespace {

// Sets a comma as the decimal separator for its lifetime and clears it on destruction; expected
// field texts such as "6,00" depend on it.
struct TCommaSeparator {
  TCommaSeparator() { SetDecimalSeparator(u','); }
  ~TCommaSeparator() { SetDecimalSeparator(QChar()); }
};

// A window over an album of AWidthCm x 25 cm with two spreads and two photos.
struct TInspectorWindow {
  // As the first member, the comma is in place before the window builds its texts and is cleared
  // only after the window is destroyed.
  TCommaSeparator comma;
  TestEnv env;
  TFrmMain w;
  TSlotInspector* si = nullptr;
  explicit TInspectorWindow(double AWidthCm = 50) {
    auto p = NewProject(QStringLiteral("Inspetor"), 2);
    p->SetSpreadWidthCm(AWidthCm);
    p->SetSpreadHeightCm(25);
    // Two photo paths are listed but no files are written; the thumbnail test supplies an image
    // through ProxyReady instead.
    p->PhotoFiles() << env.Path(QStringLiteral("a.png")) << env.Path(QStringLiteral("b.png"));
    w.SetProject(std::move(p));
    // This pointer belongs to the window and is taken once the project is set.
    si = w.SlotInspector();
  }
  TAlbumSpread& Spread(int index = 0) { return *w.Project()->Spreads()[size_t(index)]; }
  TPhotoSlot& Frame(int index) { return *Spread().Slots()[size_t(index)]; }
  void AddFrame(const QRectF& r, int photo = -1) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    slot->PhotoIndex = photo;
    Spread().Slots().push_back(std::move(slot));
  }
  void Select(const TIntArray& frames, int active) {
    // The selection is written straight into the edit state, then UpdateSelectedSlotProperties is
    // called so the inspector reads the new selection.
    TFrmMainTestAccess::Edit(w).SelectedSlots = frames;
    TFrmMainTestAccess::Edit(w).SelectedSlotIndex = active;
    w.UpdateSelectedSlotProperties();
  }
  // One of the inspector's controls.
  template <class T>
  T* Control(const char* name) const {
    // Looks the control up by object name under the inspector.
    return RequiredControl<T>(si, name);
  }
  void Click(const char* button) const {
    auto* b = Control<TVYXButton>(button);
    // Calls the button's OnClick handler directly instead of simulating a mouse press.
    b->OnClick(*b);
  }
  // The geometry field with that tag.
  TVYXEdit* Edit(int tag) const {
    // The order must match the tags: setX to setRotation index this array directly with no range
    // check, and the protected-spread test loops over the tags in this order.
    static const char* const names[] = {"FGeometryXEdit", "FGeometryYEdit", "FGeometryWidthEdit",
                                        "FGeometryHeightEdit", "FGeometryRotationEdit"};
    return Control<TVYXEdit>(names[tag]);
  }
  // Types a text in a geometry field and finishes editing.
  void Type(int tag, const QString& text) {
    TVYXEdit* edit = Edit(tag);
    // Setting the text alone changes nothing; OnEditingFinished is what applies the value, or puts
    // the old one back when it is refused.
    edit->SetText(text);
    edit->OnEditingFinished(*edit);
  }
  QString Field(int tag) const { return Edit(tag)->Text(); }
  // Returns the number of undo steps recorded so far.
  size_t Steps() const { return w.UndoStack().size(); }
};

}  // namespace

TEST(SlotInspectorWindow, GroupShowsItsBoxInCentimetres) {
  // At 60 x 25 cm, a fraction converts to X * 60 or Y * 25 centimetres.
  TInspectorWindow album(60);
  album.AddFrame(QRectF(0.1, 0.2, 0.2, 0.3));
  album.AddFrame(QRectF(0.5, 0.1, 0.3, 0.5));
  // The group box spans X 0.1 to 0.8 and Y 0.1 to 0.6, giving X 0.1 * 60 = 6, width 0.7 * 60 = 42
  // and height 0.5 * 25 = 12.5 cm, shown with two decimals and a comma.
  album.Select({0, 1}, 1);
  EXPECT_EQ(album.Field(setX), QStringLiteral("6,00"));
  EXPECT_EQ(album.Field(setWidth), QStringLiteral("42,00"));
  EXPECT_EQ(album.Field(setHeight), QStringLiteral("12,50"));
  EXPECT_EQ(album.Control<QLabel>("FGeometryWidthLabel")->text(), QStringLiteral("Largura grupo (cm)"));
  EXPECT_EQ(album.Control<QLabel>("FGeometryHeightLabel")->text(), QStringLiteral("Altura grupo (cm)"));
  // Rotation is off for a group of two, while the align buttons are on.
  EXPECT_FALSE(album.Control<TVYXEdit>("FGeometryRotationEdit")->isEnabled());
  EXPECT_TRUE(album.Control<TVYXButton>("FSlotAlignL")->isEnabled());
}

TEST(SlotInspectorWindow, TypedGeometryIsOneStepOrReverts) {
  TInspectorWindow album(50);
  // At 50 x 25 cm, frame 0 is 10 x 5 cm at X 5 cm; frame 1 spans 0.85 to 0.95.
  album.AddFrame(QRectF(0.1, 0.2, 0.2, 0.2));
  album.AddFrame(QRectF(0.85, 0.2, 0.1, 0.2));
  album.Select({0}, 0);
  // Zero, negative, non-numeric and unit-suffixed widths are all refused: the field goes back to
  // 10,00 and no step is recorded.
  for (const char* refused : {"0", "-5", "abc", "12 cm"}) {
    album.Type(setWidth, QString::fromUtf8(refused));
    EXPECT_EQ(album.Field(setWidth), QStringLiteral("10,00")) << refused;
    EXPECT_EQ(album.Steps(), 0u) << refused;
  }
  album.Type(setX, QStringLiteral("45"));  // the right edge would pass the spread's
  // 45 + 10 = 55 cm passes the 50 cm width, so X stays 0.1 and the field shows 5,00.
  EXPECT_DOUBLE_EQ(album.Frame(0).X, 0.1);
  EXPECT_EQ(album.Field(setX), QStringLiteral("5,00"));

  album.Type(setWidth, QStringLiteral("12.5"));  // "Proporção" is ticked at start
  // 12.5 cm of 50 is 0.25. A dot is accepted here beside the comma. With the 2:1 ratio kept, the
  // height becomes 6.25 cm, 0.25 of 25, and the old centre 0.1 + 0.2 / 2 = 0.2 is kept, so X
  // becomes 0.075.
  EXPECT_NEAR(album.Frame(0).Width, 0.25, 1e-6);
  EXPECT_NEAR(album.Frame(0).Height, 0.25, 1e-6) << "the height follows";
  EXPECT_NEAR(album.Frame(0).X + album.Frame(0).Width / 2, 0.2, 1e-6) << "about the centre";
  EXPECT_EQ(album.Steps(), 1u);
  EXPECT_EQ(album.Field(setHeight), QStringLiteral("6,25"));
  album.Type(setWidth, QStringLiteral("12,50004"));
  EXPECT_EQ(album.Steps(), 1u) << "within 0.0001 of the width";

  // 2.5 cm of 25 is 0.1.
  album.Type(setY, QStringLiteral("2,5"));
  EXPECT_NEAR(album.Frame(0).Y, 0.1, 1e-6);
  EXPECT_EQ(album.Steps(), 2u);
  album.w.DoUndo();
  // Y goes back to where the resize left it: the centre 0.3 minus half of 0.25 gives 0.175, shown
  // as 0.175 * 25 = 4.375 cm.
  EXPECT_NEAR(album.Frame(0).Y, 0.175, 1e-6);
  EXPECT_TRUE(album.Field(setY).startsWith(QStringLiteral("4,3"))) << "undo refreshes the fields";

  // A frame centred at 0.9 of the width may not grow to 1.8 of it.
  album.Select({1}, 1);
  album.Type(setWidth, QStringLiteral("90"));
  EXPECT_DOUBLE_EQ(album.Frame(1).Width, 0.1);

  // Enter applies the field and is swallowed.
  TVYXEdit* rotation = album.Edit(setRotation);
  rotation->SetText(QStringLiteral("400"));
  // The handler takes the key by reference; setting it to 0 is how it reports the Enter as
  // consumed.
  int key = Qt::Key_Return;
  rotation->OnKeyDown(*rotation, key, Qt::NoModifier);
  EXPECT_EQ(key, 0);
  // 400 is applied as 360, and the field shows 360.
  EXPECT_EQ(album.Frame(1).RotationDeg, 360);
  EXPECT_EQ(album.Field(setRotation), QStringLiteral("360"));
  const size_t steps = album.Steps();
  album.Type(setRotation, QStringLiteral("360,00005"));
  EXPECT_EQ(album.Steps(), steps) << "a change within 0.0001 records nothing";
}

TEST(SlotInspectorWindow, QuarterTurnsRebuildTheTurnedProxyAndThumbnail) {
  TInspectorWindow album;
  // Frame 0 shows photo 0; frame 1 has no photo.
  album.AddFrame(QRectF(0, 0, 0.5, 1), 0);
  album.AddFrame(QRectF(0.5, 0, 0.5, 1));
  // The left half is red and the right half blue, so a half turn and a quarter turn give different
  // thumbnails.
  QImage proxy(40, 20, QImage::Format_RGB32);
  proxy.fill(Qt::red);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) proxy.setPixel(x, y, qRgb(0, 0, 255));
  // Handed in as photo 0's proxy, with the edit state's current ProjectGeneration.
  album.w.ProxyReady(0, album.w.Session().Edit().ProjectGeneration, proxy);
  album.Select({0}, 0);
  // Two left quarter turns make 180° and two steps, and the turned proxy is cached under 0 * 4 +
  // 2.
  album.w.RotateSlotPhotoLeftClick();
  album.w.RotateSlotPhotoLeftClick();
  EXPECT_EQ(album.Frame(0).PhotoRotationDeg, 180);
  EXPECT_EQ(album.Steps(), 2u);
  const QImage half = album.w.Session().PageThumbnails().Thumbnail(0);
  ASSERT_FALSE(half.isNull());
  EXPECT_TRUE(TFrmMainTestAccess::HasTurnedProxy(album.w, 0 * 4 + 2));

  // Set directly to 270: one right turn wraps to 0, and the next gives 90, cached under 0 * 4 + 1.
  album.Frame(0).PhotoRotationDeg = 270;
  album.w.RotateSlotPhotoRightClick();
  EXPECT_EQ(album.Frame(0).PhotoRotationDeg, 0);
  album.w.RotateSlotPhotoRightClick();
  EXPECT_TRUE(TFrmMainTestAccess::HasTurnedProxy(album.w, 0 * 4 + 1));
  const QImage quarter = album.w.Session().PageThumbnails().Thumbnail(0);
  ASSERT_FALSE(quarter.isNull());
  EXPECT_NE(quarter, half) << "the page thumbnail follows the turn";

  album.Select({1}, 1);  // no photo: not turned
  const size_t steps = album.Steps();
  album.w.RotateSlotPhotoRightClick();
  EXPECT_EQ(album.Frame(1).PhotoRotationDeg, 0);
  EXPECT_EQ(album.Steps(), steps);
}

TEST(SlotInspectorWindow, OrderButtonsAtTheEndsRecordNothing) {
  TInspectorWindow album;
  // The frames start at X 0, 0.3 and 0.6; frame 2 then moves to 0.77 so its place in the list can
  // be followed by its X.
  for (int k = 0; k < 3; ++k) album.AddFrame(QRectF(0.3 * k, 0, 0.2, 0.2), -1);
  album.Frame(2).X = 0.77;
  album.Select({2}, 2);
  // Frame 2 is already last in the list, so Front and Forward change nothing and record no step.
  album.Click("FSlotZFront");  // "Frente"
  album.Click("FSlotZFwd");  // "Avançar"
  EXPECT_EQ(album.Steps(), 0u);
  // Back moves the frame to index 0, where X is now 0.77, and the active index follows it.
  album.Click("FSlotZBack");  // "Trás"
  EXPECT_DOUBLE_EQ(album.Frame(0).X, 0.77);
  EXPECT_EQ(album.w.SelectedSlotIndex(), 0);
  EXPECT_EQ(album.Steps(), 1u);
  album.Click("FSlotZBwd");  // "Recuar" at the back
  EXPECT_EQ(album.Steps(), 1u);
  // Forward from the back moves the frame one place, to index 1.
  album.Click("FSlotZFwd");
  EXPECT_DOUBLE_EQ(album.Frame(1).X, 0.77);
  EXPECT_EQ(album.Steps(), 2u);
}

TEST(SlotInspectorWindow, BorderScopes) {
  TInspectorWindow album;
  for (int k = 0; k < 3; ++k) album.AddFrame(QRectF(0.3 * k, 0, 0.2, 0.2));
  // No frames are selected, and frame 1 is active.
  album.Select({}, 1);
  TVYXSlider* track = album.Control<TVYXSlider>("FBorderTrack");
  album.Control<TVYXComboBox>("FBorderScope")->SetItemIndex(1);  // "Toda a lâmina"
  // Press, two positions, then release make one step, with the last position, 15, giving 1.5 mm.
  // Every frame of the spread takes it, and the selection ends empty.
  album.w.BorderTrackMouseDown();
  track->SetPosition(10);
  track->SetPosition(15);
  album.w.BorderTrackMouseUp();
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(album.Frame(k).BorderWidthMm, 1.5) << k;
  EXPECT_EQ(album.Steps(), 1u) << "one step from press to release";
  EXPECT_EQ(album.Control<QLabel>("FBorderLabel")->text(), QStringLiteral("Borda: 1,5 mm"));
  EXPECT_TRUE(album.w.SelectedSlots().empty());

  // "Selecionados" with only an active frame: it joins the selection and alone changes.
  album.Control<TVYXComboBox>("FBorderScope")->SetItemIndex(0);
  album.w.BorderTrackMouseDown();
  // Position 30 gives 3.0 mm on frame 1 only.
  track->SetPosition(30);
  album.w.BorderTrackMouseUp();
  EXPECT_DOUBLE_EQ(album.Frame(1).BorderWidthMm, 3.0);
  EXPECT_DOUBLE_EQ(album.Frame(0).BorderWidthMm, 1.5);
  EXPECT_EQ(album.w.SelectedSlots(), (TIntArray{1}));
  EXPECT_EQ(album.Steps(), 2u);
  // Undo puts 1.5 back and sets the slider to 15 again.
  album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Frame(1).BorderWidthMm, 1.5);
  EXPECT_EQ(track->Position(), 15) << "undo refreshes the slider";
}

TEST(SlotInspectorWindow, ProtectedSpreadShowsButChangesNothing) {
  TInspectorWindow album;
  album.AddFrame(QRectF(0.1, 0.2, 0.2, 0.2), 0);
  album.AddFrame(QRectF(0.5, 0.2, 0.2, 0.2));
  // Ticked before the spread's status is set, to show that it is unticked afterwards.
  album.Control<TVYXCheckBox>("FEditPhotoCheck")->SetChecked(true);
  album.w.SetSpreadStatus(0, 1);
  // Frame 0 is selected through the objects tree after the status change.
  album.w.ObjTreeSelect(0, false, 0);
  EXPECT_EQ(album.Field(setX), QStringLiteral("5,00")) << "the values still show";
  // Every geometry field, setX to setRotation, is disabled.
  for (int tag = setX; tag <= setRotation; ++tag) EXPECT_FALSE(album.Edit(tag)->isEnabled()) << tag;
  for (QWidget* control : std::initializer_list<QWidget*>{
           album.Control<TVYXCheckBox>("FGeometryLockCheck"), album.Control<TVYXCheckBox>("FSlotFlipH"),
           album.Control<TVYXButton>("FSlotZBack"), album.Control<TVYXButton>("FSlotAlignL"),
           album.Control<TVYXCheckBox>("FEditPhotoCheck"), album.Control<TVYXSlider>("FZoomTrack"),
           album.Control<TVYXSlider>("FBorderTrack"), album.Control<TVYXButton>("FBorderColorButton")})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(album.Control<TVYXCheckBox>("FEditPhotoCheck")->Checked());

  // Handlers reached anyway change nothing.
  album.Type(setX, QStringLiteral("20"));
  album.w.RotateSlotPhotoRightClick();
  album.w.SlotFlipClick(true, false);
  EXPECT_DOUBLE_EQ(album.Frame(0).X, 0.1);
  EXPECT_EQ(album.Frame(0).PhotoRotationDeg, 0);
  EXPECT_FALSE(album.Frame(0).FlipH);
  // Unlike the other handlers, the z-order one shows a notice, which the queued OK closes.
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  album.w.SlotZOrder(1, true);
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(album.w.UndoStack().empty());
}

TEST(SlotInspectorWindow, EditMenuEnablesRotationForOnePhotoFrameOfAnEditableSpread) {
  TInspectorWindow album;
  album.AddFrame(QRectF(0.1, 0.2, 0.2, 0.2), 0);
  album.AddFrame(QRectF(0.5, 0.2, 0.2, 0.2));
  auto* menu = album.w.findChild<QMenu*>(QStringLiteral("Editar"));
  ASSERT_NE(menu, nullptr);
  QAction* left = album.w.findChild<QAction*>(QStringLiteral("RotateSlotPhotoLeftClick"));
  QAction* right = album.w.findChild<QAction*>(QStringLiteral("RotateSlotPhotoRightClick"));
  ASSERT_TRUE(left && right);
  struct TCase {
    TIntArray Slots;
    int Active;
    bool Ready, Enabled;
  } cases[] = {{{0}, 0, false, true}, {{}, -1, false, false}, {{1}, 1, false, false},
               {{0, 1}, 0, false, false}, {{0}, 0, true, false}};
  for (const TCase& c : cases) {
    album.Spread().Ready = c.Ready;
    album.Select(c.Slots, c.Active);
    // The enabled state is checked after aboutToShow, the signal the menu emits before it opens.
    emit menu->aboutToShow();
    EXPECT_EQ(left->isEnabled(), c.Enabled) << c.Active << " " << c.Ready;
    EXPECT_EQ(right->isEnabled(), c.Enabled) << c.Active << " " << c.Ready;
  }
  album.Spread().Ready = false;
  album.Select({0}, 0);
  emit menu->aboutToShow();
  // Triggering the enabled item turns photo 0 by 90°.
  right->trigger();
  EXPECT_EQ(album.Frame(0).PhotoRotationDeg, 90);
}

TEST(SlotInspectorWindow, BorderColourStartsFromWhiteForTheWholeSpread) {
  TInspectorWindow album;
  for (int k = 0; k < 2; ++k) album.AddFrame(QRectF(0.3 * k, 0, 0.2, 0.2));
  // Frame 0 has its own colour, yet the dialog below opens at white.
  album.Frame(0).BorderColor = 0x123456;
  album.Control<TVYXComboBox>("FBorderScope")->SetItemIndex(1);  // "Toda a lâmina", nothing selected
  ModalDriver modals;
  // Cancel closes the colour dialog without recording a step.
  modals.Click(QStringLiteral("Cancelar"));
  album.w.BorderColorClick();
  EXPECT_EQ(album.Steps(), 0u) << "cancelling records nothing";
  TColor start = 0;
  // Captures the dialog's starting colour before OK closes it.
  modals.Then([&](QWidget& modal) {
    auto* dialog = dynamic_cast<TVYXColorDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    start = dialog->CurColor();
  });
  modals.Click(QStringLiteral("OK"));
  album.w.BorderColorClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(start, TColor(0xFFFFFF));
  // OK with the starting white colours both frames in one step.
  for (int k = 0; k < 2; ++k) EXPECT_EQ(album.Frame(k).BorderColor, TColor(0xFFFFFF)) << k;
  EXPECT_EQ(album.Steps(), 1u);
}

TEST(SlotInspectorWindow, AddingAColumnPhotoShowsItsNewFrame) {
  TInspectorWindow album;
  // Selecting photo 1 and then adding it creates the spread's first frame; the inspector shows
  // that frame without a Select call.
  album.w.PhotoThumbSelect(album.w.Project()->PhotoFiles().at(1));
  album.w.AddSelectedPhotoClick();
  ASSERT_EQ(album.Spread().Slots().size(), 1u);
  // The field equals the frame's X in centimetres, X * 50, as formatted by MeasureText.
  EXPECT_EQ(album.Field(setX), MeasureText(float(album.Frame(0).X) * 50));
  EXPECT_TRUE(album.Control<TVYXEdit>("FGeometryXEdit")->isEnabled());
}

TEST(SlotInspectorWindow, FramingSliderDragIsOneStep) {
  TInspectorWindow album;
  album.AddFrame(QRectF(0.1, 0.1, 0.3, 0.3), 0);
  // Frame 0 is active, with no list selection.
  album.Select({}, 0);
  TVYXSlider* zoom = album.Control<TVYXSlider>("FZoomTrack");
  // Press, positions 50 and 100, then release make one step, and the last position gives zoom 2.0.
  album.w.ZoomTrackMouseDown();
  zoom->SetPosition(50);
  zoom->SetPosition(100);
  album.w.ZoomTrackMouseUp();
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, 2.0);
  EXPECT_EQ(album.Steps(), 1u) << "one step from press to release";

  // Pressing the straighten slider turns photo-edit mode on.
  ASSERT_FALSE(album.Control<TVYXCheckBox>("FEditPhotoCheck")->Checked());
  album.w.StraightenTrackMouseDown();
  EXPECT_TRUE(album.Control<TVYXCheckBox>("FEditPhotoCheck")->Checked());
  // Positions -40 then -150 end at -15.0°, the position divided by 10.
  album.Control<TVYXSlider>("FPhotoStraightenTrack")->SetPosition(-40);
  album.Control<TVYXSlider>("FPhotoStraightenTrack")->SetPosition(-150);
  album.w.StraightenTrackMouseUp();
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, -15.0);
  EXPECT_EQ(album.Control<QLabel>("FPhotoStraightenLabel")->text(), QStringLiteral("Horizonte: -15,0°"));
  EXPECT_EQ(album.Steps(), 2u);

  // Undos run newest first: the straighten goes back to 0 with zoom still 2, then the zoom goes
  // back to 1 and the slider to 0.
  album.w.DoUndo();
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, 0.0);
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, 2.0);
  album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, 1.0);
  EXPECT_EQ(zoom->Position(), 0) << "undo refreshes the slider";
}

TEST(SlotInspectorWindow, FramingKeyboardChangesAndResets) {
  TInspectorWindow album;
  album.AddFrame(QRectF(0.1, 0.1, 0.3, 0.3), 0);
  album.Select({}, 0);
  // The offsets are set directly, outside any step.
  album.Frame(0).PhotoOffsetX = 0.5, album.Frame(0).PhotoOffsetY = -0.25;
  // Keyboard moves without a press fold into one open step; straightening
  // turns photo-edit mode on.
  album.Control<TVYXSlider>("FPhotoStraightenTrack")->SetPosition(2);
  album.Control<TVYXSlider>("FPhotoStraightenTrack")->SetPosition(1);
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, double(0.1f));
  EXPECT_TRUE(album.Control<TVYXCheckBox>("FEditPhotoCheck")->Checked());
  // Position 200 gives zoom 3.0; no step is recorded yet.
  album.Control<TVYXSlider>("FZoomTrack")->SetPosition(200);
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, 3.0);
  EXPECT_EQ(album.Steps(), 0u) << "still open";

  // The crop reset records nothing of its own: it joins the open step.
  album.w.ResetPhotoCropClick();
  EXPECT_DOUBLE_EQ(album.Frame(0).PhotoZoom, 1.0);
  EXPECT_EQ(album.Frame(0).PhotoOffsetX, 0.0);
  EXPECT_EQ(album.Frame(0).PhotoOffsetY, 0.0);
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, double(0.1f)) << "the angle stays";
  EXPECT_EQ(album.Control<TVYXSlider>("FZoomTrack")->Position(), 0);
  EXPECT_EQ(album.Steps(), 0u);

  // The straighten reset commits the open step, then is one step itself.
  album.w.ResetStraightenClick();
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, 0.0);
  EXPECT_EQ(album.Control<TVYXSlider>("FPhotoStraightenTrack")->Position(), 0);
  EXPECT_EQ(album.Control<QLabel>("FPhotoStraightenLabel")->text(), QStringLiteral("Horizonte: 0,0°"));
  // There are two steps: the open one holding the keyboard changes and the crop reset, then the
  // straighten reset itself.
  EXPECT_EQ(album.Steps(), 2u);
  // The first undo gives back 0.1°; the second undoes the whole open step, restoring offset 0.5
  // and angle 0.
  album.w.DoUndo();
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, double(0.1f));
  album.w.DoUndo();
  EXPECT_EQ(album.Frame(0).PhotoOffsetX, 0.5);
  EXPECT_EQ(album.Frame(0).PhotoStraightenDeg, 0.0);
}

TEST(SlotInspectorWindow, AMirrorOrAVerticalBackgroundShiftIsAStepOfItsOwnAsTheSavedFileShows) {
  // Each edit follows a typed move of the frame; Ctrl+Z must take back the
  // edit alone and Ctrl+Y bring it again, byte for byte in the saved file.
  const struct {
    const char* what;
    std::function<void(TInspectorWindow&)> edit;
  } cases[] = {
      {"Espelhar H", [](TInspectorWindow& a) { ClickAt(a.Control<TVYXCheckBox>("FSlotFlipH"), QPoint(6, 10)); }},
      {"Espelhar V", [](TInspectorWindow& a) { ClickAt(a.Control<TVYXCheckBox>("FSlotFlipV"), QPoint(6, 10)); }},
      {"the background's vertical offset alone",
       [](TInspectorWindow& a) {
         a.Control<TVYXSlider>("FBgOffYTrack")->SetPosition(30);
         Release(a.Control<TVYXSlider>("FBgOffYTrack"), QPoint(5, 5));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh window, so one case's steps and file do not carry into the next.
    TInspectorWindow album;
    // An 80 x 40 red image is saved as the spread's background, and BackgroundBitmap must return
    // it.
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString red = album.env.Path(QStringLiteral("fundo.png"));
    ASSERT_TRUE(picture.save(red));
    album.Spread().BackgroundImageFile = red;
    ASSERT_NE(album.w.BackgroundBitmap(red), nullptr);
    album.AddFrame(QRectF(0.1, 0.2, 0.2, 0.2), 0);
    // Shown at a fixed size so the Ctrl+Z and Ctrl+Y key clicks go to a visible window.
    album.w.resize(1400, 900);
    album.w.show();
    album.Select({0}, 0);
    // Refreshes the background framing controls after the selection.
    album.w.UpdateBackgroundFramingUI();
    const QString file = album.env.Path(QStringLiteral("projeto.vyxa"));
    // Naming the file lets SaveProjectInternal write it; saved() returns the bytes of each save.
    album.w.Project()->SetFileName(file);
    const auto saved = [&] {
      EXPECT_TRUE(album.w.SaveProjectInternal(false));
      return FileBytes(file);
    };
    const auto key = [&](Qt::Key k) {
      // The key goes to the focused widget when there is one, and to the window otherwise.
      QTest::keyClick(album.w.focusWidget() ? album.w.focusWidget() : &album.w, k, Qt::ControlModifier);
    };

    // A typed move of frame 0 to 10 cm makes the one step that must remain when the edit is
    // undone.
    album.Type(setX, QStringLiteral("10"));
    ASSERT_EQ(album.Steps(), 1u);
    const QByteArray before = saved();
    c.edit(album);
    const QByteArray after = saved();
    ASSERT_NE(after, before);
    // Ctrl+Z leaves the move's step and a file equal to the one before the edit, so the edit was
    // its own step; Ctrl+Y then restores the edited bytes.
    key(Qt::Key_Z);
    EXPECT_EQ(album.Steps(), 1u);
    EXPECT_EQ(saved(), before);
    key(Qt::Key_Y);
    EXPECT_EQ(saved(), after);
  }
}

// The session's side of the selected object's effects and mask, and of going
// to a spread or a frame from the objects tree, without a window.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <functional>

#include "canvas/UEditSession.h"
#include "canvas/UMaskBrush.h"
#include "canvas/UObjectFxValues.h"
#include "canvas/USpreadObjectEdits.h"
#include "canvas/USpreadObjectList.h"
#include "model/UElementsLibrary.h"
#include "model/UProjectFile.h"
#include "platform/DataDir.h"
#include "support/TestEnv.h"

namespace {

// A session over two spreads; spread 0 holds two frames and an image, a text
// and a gradient object (in that order), spread 1 is empty.
struct TObjectsAlbum {
  // The session under test; it owns the project once the constructor hands it over, so every later
  // read goes through S.Project().
  TEditSession S;
  // The project is filled before SetProject is called, so the session takes it over with its
  // frames and objects already in place; after the move, p is empty.
  TObjectsAlbum() {
    auto p = std::make_unique<TAlbumProject>();
    p->SetSpreadCount(2);
    TAlbumSpread& spread = *p->Spreads()[0];
    for (int i = 0; i < 2; ++i) spread.Slots().push_back(std::make_unique<TPhotoSlot>());
    // NewSpreadObjectDefault builds each kind against spread 0, which puts the image at index 0,
    // the text at 1 and the gradient at 2. The tests index Obj with these numbers.
    for (TSpreadObjectKind kind : {sokImage, sokText, sokGradient})
      spread.Objects().push_back(NewSpreadObjectDefault(kind, spread));
    S.SetProject(std::move(p));
  }
  // No bounds check: callers pass only indices that exist, 0 to 2, or 3 after an insert has added
  // a fourth object.
  TSpreadObject& Obj(int AIndex) { return *S.Project()->Spreads()[0]->Objects()[size_t(AIndex)]; }
  // The serialized list is the snapshot the tests compare: equal strings before and after an
  // action mean the objects did not change.
  QString Objects() const { return SerializeSpreadObjects(*S.Project()->Spreads()[0]); }
  // Each recorded edit adds one entry to the undo stack, so this is the number of steps taken.
  size_t Steps() const { return S.Undo().UndoStack().size(); }
  // Reports false when there is nothing to undo. The refresh the undo asks for is thrown away,
  // because no window is drawn.
  bool Undo() {
    TUndoRestoreRefresh refresh;
    return S.UndoRedo(true, refresh);
  }
};

// Puts a green picture into the elements library as element AId.
bool AddLibraryElement(const QString& AId) {
  // Creates the elements folder first, so the save below can succeed in a fresh data directory.
  QDir().mkpath(ElementsDir());
  QImage image(80, 40, QImage::Format_ARGB32);
  image.fill(Qt::darkGreen);
  // A failed save returns before the reload, and the caller's ASSERT stops the test.
  if (!image.save(ElementFilePath(AId))) return false;
  ReloadElements();
  return true;
}

}  // namespace

// Two spreads exist, so only 0 and 1 can be shown. The cases run in order, and "past the end"
// expects spread 0 only because "back" has just returned there.
TEST(EditSessionObjectFx, GoingToASpreadOrAFrameReplacesTheSelection) {
  TObjectsAlbum a;
  TSpreadEditState& e = a.S.Edit();
  const struct {
    const char* Name;
    int Spread;
    bool Shown;
    int Current;
  } spreads[] = {{"the other spread", 1, true, 1}, {"back", 0, true, 0}, {"past the end", 2, false, 0},
                 {"before the first", -1, false, 0}};
  for (const auto& c : spreads) {
    // Every selection field is set to a non-default value before each case, so the checks can tell
    // a cleared field from one left as it was.
    e.ViewingCover = true;
    e.SelectedSlots = {1};
    e.SelectedSlotIndex = 1;
    e.SwapSourceSlot = 0;
    e.SelectedGradient = 2;
    e.GradDragKind = 3;
    // When the spread is shown, the cover view is left and every selection and drag field is
    // reset. When it is refused, all of them keep the values set above.
    EXPECT_EQ(a.S.ShowSpread(c.Spread), c.Shown) << c.Name;
    EXPECT_EQ(e.CurrentSpread, c.Current) << c.Name;
    EXPECT_EQ(e.ViewingCover, !c.Shown) << c.Name;
    EXPECT_EQ(e.SelectedSlots.empty() && e.SelectedSlotIndex == -1 && e.SwapSourceSlot == -1, c.Shown) << c.Name;
    EXPECT_EQ(e.SelectedGradient == -1 && e.GradDragKind == 0, c.Shown) << c.Name;
  }

  const struct {
    int Slot;
    bool Selected;
  } frames[] = {{1, true}, {0, true}, {2, false}, {-1, false}};
  // Spread 0 has two frames, so slots 0 and 1 are accepted. Slots 2 and -1 are refused and leave
  // the two-frame selection untouched.
  for (const auto& c : frames) {
    e.SelectedSlots = {0, 1};
    e.SelectedSlotIndex = 0;
    e.SwapSourceSlot = 1;
    e.SelectedGradient = 1;
    // The chosen frame becomes the only selection and the current slot. The swap source and the
    // selected object are cleared.
    EXPECT_EQ(a.S.SelectSlotAlone(c.Slot), c.Selected) << c.Slot;
    EXPECT_EQ(e.SelectedSlots, c.Selected ? TIntArray{c.Slot} : TIntArray({0, 1})) << c.Slot;
    EXPECT_EQ(e.SelectedSlotIndex, c.Selected ? c.Slot : 0) << c.Slot;
    EXPECT_EQ(e.SwapSourceSlot, c.Selected ? -1 : 1) << c.Slot;
    EXPECT_EQ(e.SelectedGradient, c.Selected ? -1 : 1) << c.Slot;
  }
}

// SelectedGradient holds the selected object's index here: 0 is the image, 1 the text, 2 the
// gradient and -1 no object.
TEST(EditSessionObjectFx, MaskEditingRunsOnASelectedImageOrTextOverItsLiveBuffer) {
  TObjectsAlbum a;
  const struct {
    const char* Name;
    int Object;
    bool Starts;
  } cases[] = {{"an image", 0, true}, {"a text", 1, true}, {"a gradient", 2, false}, {"nothing", -1, false}};
  for (const auto& c : cases) {
    a.S.Edit().SelectedGradient = c.Object;
    EXPECT_EQ(a.S.SelectedObjectMaskable(), c.Starts) << c.Name;
    // Only an image or a text can start mask editing. Starting also turns on interactive
    // rendering.
    EXPECT_EQ(a.S.StartMaskEdit(), c.Starts) << c.Name;
    EXPECT_EQ(a.S.EditingSelectedMask(), c.Starts) << c.Name;
    EXPECT_EQ(a.S.Edit().InteractiveRendering, c.Starts) << c.Name;
    int w = 0, h = 0;
    // LiveMask returns the buffer being painted and writes its size through w and h. It returns
    // null when no mask is being edited.
    EXPECT_EQ(a.S.LiveMask(w, h) != nullptr, c.Starts) << c.Name;
    if (c.Starts) {
      const TSpreadObject& o = a.Obj(c.Object);
      // The expected buffer size comes from the object's W and H multiplied by the spread's width
      // and height in cm, then passed through NewMaskSize.
      const QSize size = NewMaskSize(o.W * a.S.Project()->SpreadWidthCm(), o.H * a.S.Project()->SpreadHeightCm());
      EXPECT_EQ(QSize(w, h), size) << c.Name;
      // Another object selected: the mask being painted is not its own.
      a.S.Edit().SelectedGradient = 2;
      EXPECT_FALSE(a.S.EditingSelectedMask()) << c.Name;
    }
    // Stopping reports true only when an edit was running. The second stop reports false, and the
    // same cleared state holds for refused cases too.
    EXPECT_EQ(a.S.StopMaskEdit(), c.Starts) << c.Name;
    EXPECT_FALSE(a.S.StopMaskEdit()) << c.Name;
    EXPECT_FALSE(a.S.Mask().Editing()) << c.Name;
    EXPECT_FALSE(a.S.Edit().InteractiveRendering) << c.Name;
    EXPECT_EQ(a.S.LiveMask(w, h), nullptr) << c.Name;
  }
}

TEST(EditSessionObjectFx, AnEffectsRunIsOneObjectsStepThatUndoTakesBack) {
  TObjectsAlbum a;
  // The text object already casts a shadow at 60 degrees. The image's shadow, switched on below,
  // is expected to come out at 60 rather than the box's 135.
  a.Obj(1).ShadowEnabled = true;
  a.Obj(1).ShadowAngleDeg = 60;
  a.S.Edit().SelectedGradient = 0;
  const QString before = a.Objects();
  TFxBoxValues v;
  v.ShadowOn = true;
  v.ShadowAngle = 135;
  v.ShadowOpacityPct = 50;
  v.GlowOn = true;
  v.GlowSize = 12;
  // Two calls within one run, first with distance 20 and then 30. Only the last values stay on the
  // object, and no step is recorded yet.
  for (int distance : {20, 30}) {
    v.ShadowDistance = distance;
    ASSERT_TRUE(a.S.SetObjectFx(v));
    // The box shows the angle the object now has, so the second call sends 60 back instead of 135.
    v.ShadowAngle = int(a.Obj(0).ShadowAngleDeg);  // as the box shows it
  }
  // Shown at once, recorded only when the run closes.
  EXPECT_EQ(a.Steps(), 0u);
  // The project counts as changed even though the undo stack is still empty.
  EXPECT_TRUE(a.S.Project()->Modified());
  EXPECT_DOUBLE_EQ(a.Obj(0).ShadowDistancePx, 30);
  EXPECT_DOUBLE_EQ(a.Obj(0).ShadowAngleDeg, 60) << "a shadow switched on takes the spread's light";
  // The box gives the opacity in percent; the object stores it as a byte made by PercentToByte.
  EXPECT_EQ(a.Obj(0).ShadowOpacity, PercentToByte(50));
  EXPECT_TRUE(a.Obj(0).GlowEnabled);
  EXPECT_DOUBLE_EQ(a.Obj(0).GlowSizePx, 12);
  // Once on, the shadow keeps the light the box shows.
  v.ShadowAngle = 90;
  // With the shadow already on, the box's angle of 90 is taken as it stands.
  ASSERT_TRUE(a.S.SetObjectFx(v));
  EXPECT_DOUBLE_EQ(a.Obj(0).ShadowAngleDeg, 90);
  const QString after = a.Objects();

  // Closing the run records all three SetObjectFx calls as one objects step. The returned refresh
  // names spread 0 and asks for its thumbnail to be rebuilt.
  const TEditRefresh closed = a.S.CloseFxRun();
  EXPECT_EQ(closed.Spread, 0);
  EXPECT_TRUE(closed.RebuildThumbnail);
  ASSERT_EQ(a.Steps(), 1u);
  EXPECT_EQ(a.S.Undo().UndoStack().back()->Kind, uskSpreadObjects);
  // With no run open, closing returns an empty refresh: Spread is -1 and Canvas is false.
  const TEditRefresh again = a.S.CloseFxRun();
  EXPECT_EQ(again.Spread, -1);
  EXPECT_FALSE(again.Canvas);
  EXPECT_EQ(a.Steps(), 1u) << "a closed run records nothing more";
  // A single undo goes back across the whole run, to the list as it was before the first
  // SetObjectFx call.
  ASSERT_TRUE(a.Undo());
  EXPECT_EQ(a.Objects(), before);
  EXPECT_NE(after, before);

  // Nothing changes while the panel is being filled or without a selection.
  const struct {
    const char* Name;
    bool Filling;
    int Selected;
  } refused[] = {{"panel being filled", true, 0}, {"no object", false, -1}, {"past the objects", false, 3}};
  // The cases are a valid selection while the panel is being filled, no selection, and index 3,
  // which is one past the three objects. Each is refused without a change and without opening a
  // run.
  for (const auto& c : refused) {
    a.S.Edit().UpdatingProperties = c.Filling;
    a.S.Edit().SelectedGradient = c.Selected;
    EXPECT_FALSE(a.S.SetObjectFx(v)) << c.Name;
    EXPECT_EQ(a.Objects(), before) << c.Name;
    EXPECT_FALSE(a.S.ObjectRuns().IsOpen(oerFx)) << c.Name;
  }
}

// Masks, texts, names and file paths that would take the project's past what
// its file may hold are refused where they are made, with the reason, and
// change nothing.
TEST(EditSessionObjectFx, ContentBeyondTheProjectsBudgetIsRefused) {
  TestEnv env;
  TObjectsAlbum a;
  // The file ceiling is set to twice the current content plus bytes, which leaves exactly that
  // many bytes of room. For example, with content 1000 and bytes 50 the ceiling is 2100 and the
  // budget is 1050.
  const auto budgetWithRoomFor = [&](qint64 bytes) {  // the budget is half the file's ceiling
    a.S.Project()->SetMaxFileBytes(2 * (ObjectContentBytes(*a.S.Project()) + bytes));
  };
  // The refusal message is compared word for word with what each refused command returns.
  const QString refusal = QString::fromUtf8(
      "As máscaras e os textos dos objetos do projeto passariam de 1 MB, o máximo que um projeto pode guardar; a "
      "alteração não foi feita.");

  a.S.Edit().SelectedGradient = 0;
  a.S.Mask().SetBrush(40, 100);
  const TCanvasRect page{0, 0, 400, 200};
  // The stroke is placed at the centre of the image's mask box on a 400 by 200 canvas page, so it
  // lands on the object.
  const TMaskBoxOnCanvas box = a.S.MaskBoxOnCanvas(page, a.Obj(0));
  const QPoint centre((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  ASSERT_TRUE(a.S.StartMaskEdit());
  // The encoding of the unpainted buffer, used later to check that a refused stroke is rolled
  // back.
  const QString blank = a.S.Mask().Encoded();
  // Press at the centre and drag 10 px to the right. This returns the buffer's encoding, while the
  // object's MaskPng changes only when EndMaskStroke stores it.
  const auto stroke = [&] {
    a.S.BeginMaskStroke(page, centre);
    a.S.MoveMaskBrush(page, centre + QPoint(10, 0), true);
    return a.S.Mask().Encoded();
  };
  const QString painted = stroke();
  // The room is set one less than the painted encoding's length, so ending the stroke is refused.
  budgetWithRoomFor(painted.size() - 1);
  const TEditRefresh refused = a.S.EndMaskStroke();
  EXPECT_EQ(refused.Refusal, refusal);
  EXPECT_EQ(refused.Spread, -1);
  EXPECT_TRUE(a.Obj(0).MaskPng.isEmpty());
  EXPECT_EQ(a.S.Mask().Encoded(), blank);  // the stroke is taken back
  EXPECT_EQ(a.Steps(), 0u);
  // With room for exactly the painted encoding, the same stroke, which encodes the same way, is
  // stored as one step.
  budgetWithRoomFor(painted.size());
  EXPECT_EQ(stroke(), painted);
  const TEditRefresh stored = a.S.EndMaskStroke();
  EXPECT_TRUE(stored.Refusal.isEmpty());
  EXPECT_EQ(a.Obj(0).MaskPng, painted);
  EXPECT_EQ(a.Steps(), 1u);
  // Mask editing stops before the text checks begin.
  a.S.StopMaskEdit();

  a.S.Edit().SelectedGradient = 1;
  const QString text = a.Obj(1).Text;
  // With 27 bytes of room, the calls below expect ten added characters to be refused and nine to
  // be taken.
  budgetWithRoomFor(3 * 9);
  // A refused text edit asks for the object panel again, leaves the text as it was, and leaves no
  // text run open.
  const TEditRefresh tooLong = a.S.SetObjectText(text + QString(10, u'x'), {}, false, false, -1);
  EXPECT_EQ(tooLong.Refusal, refusal);
  EXPECT_TRUE(tooLong.ObjectPanel);
  EXPECT_EQ(a.Obj(1).Text, text);
  EXPECT_FALSE(a.S.ObjectRuns().IsOpen(oerText));
  EXPECT_TRUE(a.S.SetObjectText(text + QString(9, u'x'), {}, false, false, -1).Refusal.isEmpty());
  EXPECT_EQ(a.Obj(1).Text, text + QString(9, u'x'));
  // A text that shrinks is always taken.
  budgetWithRoomFor(-3);
  // The room is negative, so the budget is below the content already held; a shorter text is still
  // accepted.
  EXPECT_TRUE(a.S.SetObjectText(text, {}, false, false, -1).Refusal.isEmpty());
  EXPECT_EQ(a.Obj(1).Text, text);

  // Every command that adds a name, a text or a file path to the objects:
  // refused with no room left, without a step; with room it goes through.
  ASSERT_TRUE(AddLibraryElement(QStringLiteral("flor")));
  // Inserted elements and picture files leave their copies in this folder. Counting the files
  // shows whether a refused command left a copy behind.
  const QString copies = VYXDataDir() + QStringLiteral("project-elements");
  const auto copyCount = [&] { return QDir(copies).entryList(QDir::Files).size(); };
  const QString picture = ElementFilePath(QStringLiteral("flor"));
  using TCommand = std::function<TEditRefresh(TEditSession&)>;
  const struct {
    const char* Name;
    TCommand Command;
  } cases[] = {
      {"add a text", [](TEditSession& S) { return S.AddObject(sokText); }},
      {"add a picture", [&](TEditSession& S) { return S.AddImageObject(picture, QStringLiteral("enfeite")); }},
      {"insert an element", [](TEditSession& S) { return S.InsertElement(QStringLiteral("flor")).Refresh; }},
      {"rename a spread object", [](TEditSession& S) { return S.RenameObject(0, 2, QStringLiteral("Degradê")); }},
      {"rename a cover object", [](TEditSession& S) { return S.RenameObject(-1, 0, QStringLiteral("Título")); }},
      {"another file for a picture",
       [&](TEditSession& S) {
         S.Edit().SelectedGradient = 0;
         return S.SetObjectFile(picture);
       }},
  };
  // Each command gets a fresh fixture, so one command's success does not change the starting point
  // of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TObjectsAlbum b;
    // Adds a cover object, so the cover rename case, which passes -1 as the spread, has an object
    // 0 to rename.
    b.S.Project()->Cover().Objects().push_back(std::make_unique<TCoverObject>());
    // Spread 0's serialization does not include the cover, so the cover object's name is appended
    // to the snapshot.
    const auto objects = [&] { return b.Objects() + b.S.Project()->Cover().Objects()[0]->DisplayName; };
    const QString before = objects();
    const qsizetype copiesBefore = copyCount();
    // A ceiling of twice the current content leaves zero bytes of room.
    b.S.Project()->SetMaxFileBytes(2 * ObjectContentBytes(*b.S.Project()));  // no room left
    const TEditRefresh refused = c.Command(b.S);
    EXPECT_EQ(refused.Refusal, refusal);
    EXPECT_EQ(refused.Spread, -1);
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(b.Steps(), 0u);
    EXPECT_EQ(copyCount(), copiesBefore);  // no copy of an element left behind
    // With the full ceiling restored, the same command must go through and change the snapshot.
    b.S.Project()->SetMaxFileBytes(kMaxProjectFileBytes);
    EXPECT_TRUE(c.Command(b.S).Refusal.isEmpty());
    EXPECT_NE(objects(), before);
  }
}

TEST(EditSessionObjectFx, AMaskStrokeIsOneObjectsStepAndNoneBeginsOnAReadySpread) {
  TObjectsAlbum a;
  a.S.Edit().SelectedGradient = 0;
  a.S.Mask().SetBrush(40, 100);
  const TCanvasRect page{0, 0, 400, 200};
  const TMaskBoxOnCanvas box = a.S.MaskBoxOnCanvas(page, a.Obj(0));
  const QPoint centre((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  // No stroke without mask editing.
  EXPECT_FALSE(a.S.BeginMaskStroke(page, centre).Canvas);
  EXPECT_FALSE(a.S.MoveMaskBrush(page, centre, true));
  ASSERT_TRUE(a.S.StartMaskEdit());
  // As the window does: an objects edit beginning closes the effects run.
  a.S.SetObjectsEditOpening([&a] { a.S.CloseFxRun(); });
  const QString before = a.Objects();

  // A spread marked ready takes no stroke and records nothing.
  a.S.Project()->Spreads()[0]->Ready = true;
  EXPECT_FALSE(a.S.BeginMaskStroke(page, centre).Canvas);
  EXPECT_FALSE(a.S.Mask().Painting());
  EXPECT_FALSE(a.S.EndMaskStroke().Canvas);
  EXPECT_EQ(a.Steps(), 0u);
  a.S.Project()->Spreads()[0]->Ready = false;

  // An effects run open at the press is closed as its own step first.
  TFxBoxValues v;
  v.GlowOn = true;
  ASSERT_TRUE(a.S.SetObjectFx(v));
  const QString afterFx = a.Objects();
  // The press runs the objects-edit-opening handler, which closes the effects run as step 1 before
  // the stroke begins.
  EXPECT_TRUE(a.S.BeginMaskStroke(page, centre).Canvas);
  EXPECT_FALSE(a.S.ObjectRuns().IsOpen(oerFx));
  EXPECT_EQ(a.Steps(), 1u);
  EXPECT_TRUE(a.S.MoveMaskBrush(page, centre + QPoint(10, 0), true));
  // Ending the stroke stores the buffer's encoding in MaskPng as step 2, for spread 0, with a
  // thumbnail rebuild.
  const TEditRefresh stored = a.S.EndMaskStroke();
  EXPECT_EQ(stored.Spread, 0);
  EXPECT_TRUE(stored.RebuildThumbnail);
  EXPECT_FALSE(a.Obj(0).MaskPng.isEmpty());
  EXPECT_EQ(a.Obj(0).MaskPng, a.S.Mask().Encoded());
  ASSERT_EQ(a.Steps(), 2u);
  EXPECT_EQ(a.S.Undo().UndoStack().back()->Kind, uskSpreadObjects);
  // Undo takes back the mask first, then the effects run, in the reverse order of recording.
  ASSERT_TRUE(a.Undo());
  EXPECT_EQ(a.Objects(), afterFx);
  ASSERT_TRUE(a.Undo());
  EXPECT_EQ(a.Objects(), before);
}

TEST(EditSessionObjectFx, AnElementIsInsertedAsOneStepFromAPrivateCopy) {
  TestEnv env;
  ASSERT_TRUE(AddLibraryElement(QStringLiteral("flor")));
  // The element gets the name Flor azul, which the inserted object takes as its DisplayName.
  ASSERT_TRUE(RenameElement(QStringLiteral("flor"), QStringLiteral("Flor azul")));
  TObjectsAlbum a;
  const QString before = a.Objects();
  const struct {
    const char* Name;
    bool Cover, Ready;
    const char* Id;
    bool Info, Error, Protected;
  } refused[] = {{"the cover shown", true, false, "flor", true, false, false},
                 {"an element gone", false, false, "sumiu", false, true, false},
                 {"a ready spread", false, true, "flor", false, false, true}};
  // While the cover is shown, a message goes to Info; an unknown id goes to Error; on a ready
  // spread, the refresh is marked SpreadProtected. None of them changes the list or records a
  // step.
  for (const auto& c : refused) {
    a.S.Edit().ViewingCover = c.Cover;
    a.S.Project()->Spreads()[0]->Ready = c.Ready;
    const TEditSession::TElementInsert r = a.S.InsertElement(QString::fromLatin1(c.Id));
    EXPECT_EQ(!r.Info.isEmpty(), c.Info) << c.Name;
    EXPECT_EQ(!r.Error.isEmpty(), c.Error) << c.Name;
    EXPECT_EQ(r.Refresh.SpreadProtected, c.Protected) << c.Name;
    EXPECT_EQ(a.Objects(), before) << c.Name;
    EXPECT_EQ(a.Steps(), 0u) << c.Name;
  }
  a.S.Edit().ViewingCover = false;
  a.S.Project()->Spreads()[0]->Ready = false;
  // Both refusal conditions are cleared first, so this insert goes through.
  const TEditSession::TElementInsert r = a.S.InsertElement(QStringLiteral("flor"));
  EXPECT_TRUE(r.Info.isEmpty() && r.Error.isEmpty());
  EXPECT_EQ(r.Refresh.Spread, 0);
  // The element is appended as the fourth object, at index 3, and becomes the selected object.
  ASSERT_EQ(a.S.Project()->Spreads()[0]->Objects().size(), 4u);
  const TSpreadObject& o = a.Obj(3);
  EXPECT_EQ(o.Kind, sokImage);
  EXPECT_EQ(o.DisplayName, QStringLiteral("Flor azul"));
  // The object points at a copy of the library file, not at the library file itself, and that copy
  // exists on disk.
  EXPECT_NE(o.FilePath, ElementFilePath(QStringLiteral("flor")));
  EXPECT_TRUE(QFileInfo::exists(o.FilePath));
  EXPECT_EQ(a.S.Edit().SelectedGradient, 3);
  ASSERT_EQ(a.Steps(), 1u);
  ASSERT_TRUE(a.Undo());
  EXPECT_EQ(a.Objects(), before);
}

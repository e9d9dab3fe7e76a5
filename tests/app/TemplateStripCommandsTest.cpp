// The template strip through the real window: centring on the template that
// matches the current spread, applying a template by a click, the protected
// spread, and the face step of a click.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "FaceTestKit.h"
#include "ProjectTestKit.h"
#include "app/UFaceAnalysisProgress.h"
#include "layout/UFaceObserver.h"
#include "panels/UPhotoColumn.h"
#include "panels/UTemplateStrip.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXPanels.h"

namespace {

// A library template with these frames (fractions of the spread).
void AddTemplate(TFrmMain& w, std::initializer_list<QRectF> frames) {
  // Id and Name are both "modelo N", where N is the count before the push. With the library
  // emptied, the k-th added template therefore has index k. Items are pushed directly, so the
  // strip changes only after BuildTemplates or a project refresh.
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = tpl->Name = QStringLiteral("modelo %1").arg(w.Session().Templates().Count());
  for (const QRectF& r : frames) tpl->AddSlot(r.x(), r.y(), r.width(), r.height());
  w.Session().Templates().Items.push_back(std::move(tpl));
}

// Every frame's settings as text, to compare a spread before and after.
QString FramesOf(const TAlbumSpread& spread) {
  // %g prints 0.05 as 0.05 and 1 as 1, and the two flips print as digits side by side, so "f00"
  // means neither flip.
  QStringList out;
  for (const auto& s : spread.Slots())
    out << QString::asprintf("%g,%g,%g,%g p%d z%g o%g,%g b%g r%g f%d%d q%d s%g", s->X, s->Y, s->Width, s->Height,
                             s->PhotoIndex, s->PhotoZoom, s->PhotoOffsetX, s->PhotoOffsetY, s->BorderWidthMm,
                             s->RotationDeg, s->FlipH, s->FlipV, s->PhotoRotationDeg, s->PhotoStraightenDeg);
  return out.join(u';');
}

// A shown window on a 60 x 30 cm project whose first spread holds a frame per
// photo (frame rectangles given), with an emptied library.
struct TTemplateAlbum {
  // Members are built in declaration order, so the test environment and photos exist before the
  // window is constructed.
  TestEnv env;
  QStringList photos;
  TFrmMain w;
  explicit TTemplateAlbum(const QStringList& APhotos, const std::vector<QRectF>& AFrames = {}) : photos(APhotos) {
    // A shown, unmaximised 900 x 600 window gives the strip a fixed width that a long template
    // list can scroll past.
    w.setWindowState(Qt::WindowNoState);
    w.resize(900, 600);
    w.show();
    // The library is emptied so that template indices come only from the test's own AddTemplate
    // calls.
    w.Session().Templates().Items.clear();
    auto p = NewProject(QStringLiteral("Modelos"), 3);
    // With 60 x 30 cm, a frame's width fraction times 60 and its height fraction times 30 give its
    // size in cm.
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    p->PhotoFiles() = photos;
    for (size_t i = 0; i < AFrames.size(); ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = AFrames[i].x(), slot->Y = AFrames[i].y();
      slot->Width = AFrames[i].width(), slot->Height = AFrames[i].height();
      // Frames beyond the number of photos get PhotoIndex -1.
      slot->PhotoIndex = i < size_t(photos.size()) ? int(i) : -1;
      p->Spreads()[0]->Slots().push_back(std::move(slot));
    }
    w.SetProject(std::move(p));
    QCoreApplication::processEvents();  // the workspace takes its size
  }
  TAlbumSpread& Spread() { return *w.Project()->Spreads()[0]; }
  // The strip's scroll area is found by object name and may be null.
  QScrollArea* Box() { return PanelControl<QScrollArea>(w.TemplateStrip(), "FTemplateScroll"); }
  // Part 0 card, 1 preview, 2 name of the card of a template.
  QWidget* Part(int templateIndex, int part) {
    if (!Box()) return nullptr;
    // Cards are the direct children of the scroll area's widget, identified by a "Tag" property
    // equal to the template index. The preview is the card's TVYXPaintBox and the name is its
    // QLabel.
    for (QWidget* card : Box()->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (card->property("Tag").toInt() == templateIndex) {
        if (part == 1) return card->findChild<TVYXPaintBox*>();
        if (part == 2) return card->findChild<QLabel*>();
        return card;
      }
    return nullptr;
  }
  int LogLines(const QString& text) const {
    int n = 0;
    // contains() returns a bool, which adds as 0 or 1, so this counts matching lines.
    for (const QString& line : w.Log().Lines()) n += line.contains(text);
    return n;
  }
  // Clicks a part of a template's card as the user would.
  void Click(int templateIndex, int part = 0) {
    QWidget* target = Part(templateIndex, part);
    ASSERT_NE(target, nullptr);
    // QTest clicks at the centre of the widget.
    QTest::mouseClick(target, Qt::LeftButton);
  }
};

// A one-frame template per position, 0.02 apart (each matches only its own frame).
QRectF StepFrame(int k) { return {0.05 + 0.02 * k, 0.1, 0.3, 0.8}; }

}  // namespace

TEST(TemplateStrip, CentresTheMatchedCardClampedAtBothEnds) {
  TTemplateAlbum album({}, {StepFrame(0)});
  // Fourteen templates make the strip wider than its viewport, so it can scroll.
  for (int k = 0; k < 14; ++k) AddTemplate(album.w, {StepFrame(k)});
  album.w.BuildTemplates();
  ASSERT_NE(album.Box(), nullptr);
  QScrollBar* bar = album.Box()->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const int client = album.Box()->viewport()->width();
  for (const int k : {7, 0, 13, 6}) {
    SCOPED_TRACE(k);
    // The bar starts at the far end from the expected position, so a pass shows that the refresh
    // really moved it.
    bar->setValue(k == 0 ? bar->maximum() : 0);
    album.Spread().Slots()[0]->X = StepFrame(k).x();
    album.w.RefreshTemplateMatch(true);
    ASSERT_EQ(album.w.MatchedTemplate(), k);
    const QWidget* card = album.Part(k, 0);
    // This is the card's centre in viewport coordinates. The first card clamps the bar at 0 and
    // the last at its maximum; the cards between are centred to within 1 px.
    const int middle = card->x() + card->width() / 2 - bar->value();
    if (k == 0) EXPECT_EQ(bar->value(), 0);
    else if (k == 13) EXPECT_EQ(bar->value(), bar->maximum());
    else EXPECT_NEAR(middle, client / 2, 1);
  }
  // Without the argument the strip stays where it is.
  bar->setValue(0);
  // With false, the match is refreshed but the scroll position is left alone.
  album.w.RefreshTemplateMatch(false);
  EXPECT_EQ(bar->value(), 0);
}

TEST(TemplateStrip, TheProjectRefreshCentresTheStripOnTheMatch) {
  TTemplateAlbum album({}, {StepFrame(9)});
  for (int k = 0; k < 14; ++k) AddTemplate(album.w, {StepFrame(k)});
  ASSERT_NE(album.Box(), nullptr);
  album.Box()->horizontalScrollBar()->setValue(0);
  // There is no BuildTemplates call here: RefreshProject is expected both to find template 9 and
  // to scroll the strip to it.
  album.w.RefreshProject();
  EXPECT_EQ(album.w.MatchedTemplate(), 9);
  const QWidget* card = album.Part(9, 0);
  EXPECT_NEAR(card->x() + card->width() / 2 - album.Box()->horizontalScrollBar()->value(),
              album.Box()->viewport()->width() / 2, 1);
}

TEST(TemplateStrip, AClickOnAnyPartOfACardAppliesItsTemplate) {
  const QRectF a{0.05, 0.1, 0.4, 0.8}, b{0.55, 0.1, 0.4, 0.8};
  for (const int part : {0, 1, 2}) {
    SCOPED_TRACE(part);
    TestEnv env;
    const QStringList photos{SavePhoto(env, QStringLiteral("a.jpg"), 60, 40),
                             SavePhoto(env, QStringLiteral("b.jpg"), 60, 40)};
    // These frames match neither template, so nothing is matched before the click. Template 1 is
    // the pair of horizontal bands.
    TTemplateAlbum album(photos, {{0.1, 0.1, 0.3, 0.3}, {0.5, 0.5, 0.3, 0.3}});
    AddTemplate(album.w, {a, b});
    AddTemplate(album.w, {{0.05, 0.05, 0.9, 0.4}, {0.05, 0.55, 0.9, 0.4}});
    album.w.BuildTemplates();
    ASSERT_EQ(album.w.MatchedTemplate(), -1);
    album.Click(1, part);
    EXPECT_EQ(album.w.MatchedTemplate(), 1);
    ASSERT_EQ(album.Spread().Slots().size(), 2u);
    EXPECT_DOUBLE_EQ(album.Spread().Slots()[1]->Y, 0.55);
    EXPECT_EQ(album.Spread().Slots()[1]->PhotoIndex, 1);
  }
}

TEST(TemplateStrip, ApplyingPlacesThePhotosInOrderAndResetsTheFrames) {
  TestEnv env;
  QStringList photos;
  for (int i = 0; i < 4; ++i) photos << SavePhoto(env, QStringLiteral("foto%1.jpg").arg(i), 60, 40);
  // Every frame gets non-default settings, so the test can show which settings the apply resets
  // and which it keeps.
  TTemplateAlbum album(photos, {{0, 0, 0.2, 0.5}, {0.25, 0, 0.2, 0.5}, {0.5, 0, 0.2, 0.5}, {0.75, 0, 0.2, 0.5}});
  for (int i = 0; i < 4; ++i) {
    TPhotoSlot& s = *album.Spread().Slots()[size_t(i)];
    s.PhotoZoom = 1.6;
    s.PhotoOffsetX = 0.4;
    s.PhotoOffsetY = -0.3;
    s.BorderWidthMm = 2;
    s.RotationDeg = 5;
    s.FlipH = s.FlipV = true;
    s.PhotoRotationDeg = 90;
    s.PhotoStraightenDeg = 1.5 + i;
  }
  AddTemplate(album.w, {{0.1, 0.1, 0.35, 0.8}});
  AddTemplate(album.w, {{0.05, 0.1, 0.4, 0.8}, {0.55, 0.1, 0.4, 0.8}});
  album.w.BuildTemplates();
  // An earlier undo step, plus Modified cleared, lets the checks show that the apply adds exactly
  // one step and marks the project modified.
  album.w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  album.w.Project()->SetModified(false);

  // The strip offers four-frame templates only: the click comes from a card
  // made before the photos were counted.
  QWidget sender;
  // A bare widget tagged 1 stands in for a card built before the photos were counted. It applies
  // the two-frame template although the spread has four frames.
  sender.setProperty("Tag", 1);
  album.w.TemplateClick(sender);

  const auto& frames = album.Spread().Slots();
  ASSERT_EQ(frames.size(), 2u);
  // The two template frames take photos 0 and 1 in order. Zoom, offsets, border, rotation, flips
  // and photo rotation return to defaults, while straighten is kept per position: 1.5 and 2.5 from
  // the first two old frames.
  EXPECT_EQ(FramesOf(album.Spread()), QStringLiteral("0.05,0.1,0.4,0.8 p0 z1 o0,0 b0 r0 f00 q0 s1.5;"
                                                     "0.55,0.1,0.4,0.8 p1 z1 o0,0 b0 r0 f00 q0 s2.5"));
  EXPECT_EQ(album.w.UndoStack().size(), 2u) << "one step after the earlier one";
  EXPECT_TRUE(album.w.Project()->Modified());
  EXPECT_EQ(album.w.MatchedTemplate(), 1);
  // Photos 2 and 3 leave the spread, so the unused filter counts 2.
  EXPECT_EQ(album.w.Session().PhotoUsageCount(photos[1]), 1);
  EXPECT_EQ(album.w.Session().PhotoUsageCount(photos[2]), 0);
  const auto* filter = PanelControl<TVYXComboBox>(album.w.PhotoColumn(), "FPhotoFilterCombo");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->Items()[1], QStringLiteral("Não utilizadas (2)"));
}

TEST(TemplateStrip, AProtectedSpreadIsLeftAsItIs) {
  TestEnv env;
  TTemplateAlbum album({SavePhoto(env, QStringLiteral("a.jpg"), 60, 40)}, {{0.1, 0.1, 0.3, 0.3}});
  AddTemplate(album.w, {{0.05, 0.1, 0.4, 0.8}});
  album.w.BuildTemplates();
  // Ready marks the spread as protected. The click shows one message starting "Lâmina protegida",
  // which is answered with OK, and the frames and undo stack stay unchanged.
  album.Spread().Ready = true;
  album.w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  const QString before = FramesOf(album.Spread());
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  album.Click(0);
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Lâmina protegida"))) << modals.Seen()[0].toStdString();
  EXPECT_EQ(FramesOf(album.Spread()), before);
  EXPECT_EQ(album.w.UndoStack().size(), 1u);
}

namespace {

// Narrow: 7.2 x 27 cm, an extreme portrait frame; wide: 18 x 12 cm, the 3:2 of the photos.
constexpr QRectF NarrowFrame{0.4, 0.05, 0.12, 0.9};
// NarrowFrame is 0.12 x 60 = 7.2 by 0.9 x 30 = 27 cm. WideFrame is 0.3 x 60 = 18 by 0.4 x 30 = 12
// cm, which is 3:2, like the 300 x 200 photo.
constexpr QRectF WideFrame{0.1, 0.1, 0.3, 0.4};

// One 3:2 photo in a frame of its own shape, face analysis on, and a
// one-frame template of the given shape.
struct TFaceClick : TTemplateAlbum {
  // The photo is 300 x 200, face analysis is on, and the given frame becomes template 0.
  explicit TFaceClick(const TestEnv& env, const QRectF& templateFrame)
      : TTemplateAlbum({SavePhoto(env, QStringLiteral("rosto.jpg"), 300, 200)}, {WideFrame}) {
    w.Project()->SetEditorialUseFaceAI(true);
    AddTemplate(w, {templateFrame});
    w.BuildTemplates();
  }
};

}  // namespace

TEST(TemplateStripFaces, ALegacyProjectAppliesWithoutFaceAnalysis) {
  TestEnv env;
  TFaceClick album(env, NarrowFrame);
  // In legacy/raw orientation mode, face analysis is skipped with one log line. The template is
  // applied with default framing, and no window appears.
  album.w.Project()->SetImageOrientationMode(iomLegacyRaw);
  ModalDriver modals;  // any window fails the test
  album.Click(0);
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_EQ(
      album.LogLines(QStringLiteral("RX-TPL-FACE | IA facial ignorada na troca de template: projeto legacy/raw")), 1);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-TPL-FACE | template=")), 0);
  EXPECT_EQ(FramesOf(album.Spread()), QStringLiteral("0.4,0.05,0.12,0.9 p0 z1 o0,0 b0 r0 f00 q0 s0"));
}

TEST(TemplateStripFaces, NoPairAtRiskAppliesWithoutAWindow) {
  // A 3:2 photo in a 3:2 frame; a photo whose size cannot be read (its file
  // is gone) counts as square, and a square frame cuts nothing of it.
  const QRectF square{0.55, 0.1, 0.25, 0.5};
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable);
    TestEnv env;
    TFaceClick album(env, unreadable ? square : QRectF{0.55, 0.1, 0.3, 0.4});
    if (unreadable) {
      ASSERT_TRUE(QFile::remove(album.photos[0]));
    }
    ModalDriver modals;
    album.Click(0);
    EXPECT_EQ(modals.Unexpected(), 0);
    EXPECT_EQ(album.LogLines(QStringLiteral(
                  "RX-TPL-FACE | template=0 | pares=1 | nenhum crop de risco; YuNet não carregado")),
              1);
    // No pair is at risk, so no face observer is created and the template is applied directly.
    EXPECT_EQ(album.w.FaceAnalysis().Observer(), nullptr);
    EXPECT_EQ(album.w.MatchedTemplate(), 0);
  }
}

TEST(TemplateStripFaces, CancellingTheAnalysisLeavesTheSpreadAndTheUndoHistory) {
  TestEnv env;
  TFaceClick album(env, NarrowFrame);
  album.w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  album.w.Project()->SetModified(false);
  const QString before = FramesOf(album.Spread());
  ModalDriver modals;
  // Cancelling the "Otimização por IA" window leaves the frames, the undo stack and the unmodified
  // flag as they were. It also frees both the observer and the progress window.
  modals.Then([](QWidget& window) { EXPECT_EQ(window.windowTitle(), QStringLiteral("Otimização por IA")); });
  modals.Click(QStringLiteral("Cancelar"));
  album.Click(0);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-TPL-FACE | template=0 | pares=1 | YuNet=1")), 1);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY análise cancelada pelo usuário")), 1);
  EXPECT_EQ(FramesOf(album.Spread()), before);
  EXPECT_EQ(album.w.UndoStack().size(), 1u);
  EXPECT_FALSE(album.w.Project()->Modified());
  EXPECT_EQ(album.w.FaceAnalysis().Observer(), nullptr);
  EXPECT_EQ(album.w.FaceAnalysis().Progress(), nullptr);
}

TEST(TemplateStripFaces, RealModelKeepsTheFaceInsideANarrowFrame) {
  REQUIRE_SHARED_FILE(astronaut, QStringLiteral("photos/astronaut.jpg"));
  REQUIRE_SHARED_FILE(turned, QStringLiteral("photos/astronaut_o6.jpg"));
  REQUIRE_FACE_MODEL();

  TTemplateAlbum album({astronaut, turned}, {WideFrame, {0.5, 0.1, 0.3, 0.4}});
  album.w.Project()->SetEditorialUseFaceAI(true);
  AddTemplate(album.w, {NarrowFrame, {0.6, 0.05, 0.12, 0.9}});
  album.w.BuildTemplates();
  ModalDriver modals;
  modals.Then([](QWidget& window) {
    // The dialog is given up to 60000 ms to be accepted once the real model has analysed both
    // photos.
    EXPECT_TRUE(WaitUntil([&] { return static_cast<QDialog&>(window).result() == QDialog::Accepted; }, 60000));
  });
  album.Click(0);
  ASSERT_TRUE(modals.Done());
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-TPL-FACE | template=0 | pares=2 | YuNet=2")), 1);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-TPL-FACE | slot=")), 2);

  // The faces of the upright photos, from an observer of the test's own.
  TFaceObserver observer(FaceModelBesideTest(), FaceRuntimeBesideTest());
  int delivered = 0;
  observer.SetOnResult([&](TFaceObserver&, const QString&, std::int32_t, bool, std::int32_t, const QString&) {
    ++delivered;
  });
  observer.Enqueue(astronaut, 0);
  observer.Enqueue(turned, 0);
  ASSERT_TRUE(WaitUntil([&] { return delivered == 2; }, 60000));

  // 0.12 x 60 / (0.9 x 30) = 7.2 / 27, about 0.267: a narrow portrait shape.
  const double slotAspect = NarrowFrame.width() * 60 / (NarrowFrame.height() * 30);
  const auto& frames = album.Spread().Slots();
  ASSERT_EQ(frames.size(), 2u);
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    TPhotoFaceInfo faces;
    ASSERT_TRUE(observer.TryGet(album.photos[i], faces));
    ASSERT_EQ(faces.Faces.size(), 1u);
    // The face lies inside the part the fitted frame shows, but not inside what a default
    // TPhotoSlot would show at the same shape.
    EXPECT_TRUE(Inside(faces.Faces[0], VisiblePart(*frames[size_t(i)], faces.OrientedRatio, slotAspect)));
    // A centred cover fit would cut the face.
    EXPECT_FALSE(Inside(faces.Faces[0], VisiblePart(TPhotoSlot{}, faces.OrientedRatio, slotAspect)));
  }
  // The two frames end with the same zoom and offsets, to within 2e-3.
  EXPECT_NEAR(frames[1]->PhotoZoom, frames[0]->PhotoZoom, 2e-3);
  EXPECT_NEAR(frames[1]->PhotoOffsetX, frames[0]->PhotoOffsetX, 2e-3);
  EXPECT_NEAR(frames[1]->PhotoOffsetY, frames[0]->PhotoOffsetY, 2e-3);
}

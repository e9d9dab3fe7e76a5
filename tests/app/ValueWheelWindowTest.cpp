// The wheel over the value controls of the program's windows: without the
// focus it scrolls what holds them and changes nothing (the right panel over
// a text's size, every window's number fields, sliders and choices); with the
// focus a number field steps from the text as typed (the text's size, the
// new-project dialog's spread count), as Up and its arrows do.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "ProjectTestKit.h"
#include "app/UCoverEditor.h"
#include "app/UExportDialog.h"
#include "app/UIdentitySettings.h"
#include "app/UNewProject.h"
#include "model/UAlbumCover.h"
#include "model/UGlobalTags.h"
#include "panels/UFramingWindow.h"
#include "panels/UObjectPanel.h"
#include "photos/UGlobalTagsDialog.h"
#include "photos/UPhotoEditor.h"
#include "photos/UPhotoOrganizer.h"
#include "support/CoverTitle.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UCoverGabaritoDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UiTestKit.h"

struct TFrmMainTestAccess {
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
};

namespace {

// The value a control holds, when it is a number field, slider, choice, dial
// or font field (themed or native); empty for any other widget.
QString HeldValue(const QWidget* AControl) {
  if (auto* c = qobject_cast<const TVYXSpinEdit*>(AControl)) return QString::number(c->Value());
  if (auto* c = qobject_cast<const TVYXFloatSpinEdit*>(AControl)) return QString::number(c->Value(), 'g', 17);
  if (auto* c = qobject_cast<const TVYXSlider*>(AControl)) return QString::number(c->Position());
  if (auto* c = qobject_cast<const TVYXComboBox*>(AControl)) return QString::number(c->ItemIndex());
  if (auto* c = qobject_cast<const TVYXFontPicker*>(AControl)) return c->FontName();
  if (auto* c = qobject_cast<const TVYXAngleDial*>(AControl)) return QString::number(c->Angle());
  if (auto* c = qobject_cast<const QAbstractSpinBox*>(AControl)) return c->text();
  if (auto* c = qobject_cast<const QComboBox*>(AControl)) return QString::number(c->currentIndex());
  return QString();
}

QString ControlName(const QWidget* AControl) {
  return AControl->objectName().isEmpty() ? QString::fromLatin1(AControl->metaObject()->className())
                                          : AControl->objectName();
}

// Every value the window's value controls hold, by control.
QStringList WindowValues(const QWidget& AWindow) {
  QStringList out;
  for (const QWidget* w : AWindow.findChildren<QWidget*>())
    if (const QString v = HeldValue(w); !v.isNull()) out << ControlName(w) + QStringLiteral("=") + v;
  return out;
}

QScrollArea* HoldingBox(QWidget* AControl) {
  for (QWidget* p = AControl->parentWidget(); p; p = p->parentWidget())
    if (auto* box = qobject_cast<QScrollArea*>(p)) return box;
  return nullptr;
}

// Shows the window active and with no focused widget, turns the wheel one
// notch towards the user and one back over every value control in view
// (scrolled into view first), and lists what went wrong: a value that moved,
// a control that took the focus, a box that did not scroll down although it
// could. ATried counts the controls the wheel was turned over.
QStringList WheelOffenders(QWidget& AWindow, const QString& AName, int& ATried) {
  AWindow.show();
  AWindow.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&AWindow)) << AName.toStdString();
  QApplication::processEvents();
  QStringList out;
  ATried = 0;
  for (QWidget* control : AWindow.findChildren<QWidget*>()) {
    if (HeldValue(control).isNull() || !control->isVisible()) continue;
    QScrollArea* box = HoldingBox(control);
    if (box) box->ensureWidgetVisible(control);
    QWidget* top = control->window();
    QWidget* hit = top->childAt(control->mapTo(top, control->rect().center()));
    if (hit != control && !control->isAncestorOf(hit)) continue;  // covered by another part of the window
    ++ATried;
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    const QString name = AName + QStringLiteral(" | ") + ControlName(control);
    const QStringList before = WindowValues(AWindow);
    const int scrolled = box ? box->verticalScrollBar()->value() : 0;
    UserWheel(control, -120);
    bool changed = WindowValues(AWindow) != before;
    if (box && scrolled < box->verticalScrollBar()->maximum() && box->verticalScrollBar()->value() <= scrolled)
      out << name + QStringLiteral(" does not scroll its box");
    if (box) box->ensureWidgetVisible(control);
    UserWheel(control, 120);
    changed = changed || WindowValues(AWindow) != before;
    if (changed) out << name + QStringLiteral(" changes a value");
    if (QApplication::focusWidget()) out << name + QStringLiteral(" takes the focus");
  }
  AWindow.hide();
  return out;
}

#define EXPECT_WHEEL_CHANGES_NOTHING(window, name)                                    \
  do {                                                                               \
    int tried = 0;                                                                   \
    const QStringList offenders = WheelOffenders(window, name, tried);               \
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();         \
    EXPECT_GT(tried, 0) << QString(name).toStdString() << ": no value control in view"; \
  } while (0)

QString SmallPhoto(const TestEnv& AEnv) {
  const QString path = AEnv.Path(QStringLiteral("foto.jpg"));
  QImage img(64, 48, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  img.save(path, "JPG");
  return path;
}

// A shown 1920 x 1080 window over a two-spread album whose first spread holds
// a frame and a text.
struct TTextWindow {
  TestEnv env;
  TFrmMain w;
  TObjectPanel* panel = nullptr;
  TTextWindow() {
    auto p = NewProject(QStringLiteral("Roda"), 2);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    p->Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
    w.SetProject(std::move(p));
    w.setWindowState(Qt::WindowNoState);
    w.resize(1920, 1080);
    w.show();
    QApplication::processEvents();
    w.AddTextObjectClick();
    Text().FontSizePt = 60;
    w.UpdateGradientPanel();
    panel = w.findChild<TObjectPanel*>(QStringLiteral("FGradientPanel"));
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  TSpreadObject& Text() { return *w.Project()->Spreads()[0]->Objects()[0]; }
  TVYXSpinEdit* Size() const { return RequiredControl<TVYXSpinEdit>(panel, "FObjSizeEdit"); }
  QScrollBar* PanelBar() const { return w.findChild<QScrollArea*>(QStringLiteral("FRightScroll"))->verticalScrollBar(); }
};

}  // namespace

TEST(ValueWheelWindows, TurningTheWheelOverTheTextSizeScrollsTheRightPanelAndKeepsTheSize) {
  TTextWindow album;
  TVYXSpinEdit* size = album.Size();
  ASSERT_TRUE(size->isVisible());
  album.w.findChild<QScrollArea*>(QStringLiteral("FRightScroll"))->ensureWidgetVisible(size);
  album.w.setFocus();
  const QSizeF box(album.Text().W, album.Text().H);
  const size_t steps = album.w.UndoStack().size();
  const int scrolled = album.PanelBar()->value();
  ASSERT_LT(scrolled, album.PanelBar()->maximum());
  UserWheel(size, -120);
  EXPECT_GT(album.PanelBar()->value(), scrolled);
  EXPECT_EQ(album.Text().FontSizePt, 60);
  EXPECT_EQ(size->Value(), 60);
  EXPECT_EQ(QSizeF(album.Text().W, album.Text().H), box);
  EXPECT_EQ(album.w.UndoStack().size(), steps);
}

TEST(ValueWheelWindows, TheFocusedTextSizeStepsFromTheTypedSizeInOneUndoStep) {
  TTextWindow album;
  TVYXSpinEdit* size = album.Size();
  album.w.findChild<QScrollArea*>(QStringLiteral("FRightScroll"))->ensureWidgetVisible(size);
  size->InnerEdit()->setFocus();
  size->InnerEdit()->selectAll();
  QTest::keyClicks(size->InnerEdit(), QStringLiteral("12"));
  const size_t steps = album.w.UndoStack().size();
  const int scrolled = album.PanelBar()->value();
  UserWheel(size, 120);
  EXPECT_EQ(album.Text().FontSizePt, 13);
  EXPECT_EQ(size->InnerEdit()->text(), QStringLiteral("13"));
  EXPECT_EQ(album.w.UndoStack().size(), steps + 1);
  EXPECT_EQ(album.PanelBar()->value(), scrolled);
}

// Up and the arrows step from the typed size as the wheel does, each one step.
TEST(ValueWheelWindows, KeysAndArrowsStepTheTextSizeFromTheTypedSizeInOneUndoStep) {
  TTextWindow album;
  TVYXSpinEdit* size = album.Size();
  album.w.findChild<QScrollArea*>(QStringLiteral("FRightScroll"))->ensureWidgetVisible(size);
  size->InnerEdit()->setFocus();
  const QPoint downArrow(size->width() - 4, size->height() - 5);
  const struct {
    const char* Typed;
    std::function<void()> Step;
    int Want;
  } cases[] = {
      {"12", [&] { QTest::keyClick(size->InnerEdit(), Qt::Key_Up); }, 13},
      {"20", [&] { QTest::mouseClick(size, Qt::LeftButton, {}, downArrow); }, 19},
  };
  for (const auto& c : cases) {
    size->InnerEdit()->selectAll();
    QTest::keyClicks(size->InnerEdit(), QString::fromLatin1(c.Typed));
    const size_t steps = album.w.UndoStack().size();
    c.Step();
    EXPECT_EQ(album.Text().FontSizePt, c.Want) << c.Typed;
    EXPECT_EQ(size->InnerEdit()->text(), QString::number(c.Want)) << c.Typed;
    EXPECT_EQ(album.w.UndoStack().size(), steps + 1) << c.Typed;
  }
}

TEST(ValueWheelWindows, TheNewProjectSpreadCountStepsFromTheTypedCountOnlyWithTheFocus) {
  TestEnv env;
  TFrmNewProject dialog;
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* spreads = RequiredControl<TVYXSpinEdit>(&dialog, "FSpreads");
  dialog.findChild<QScrollArea*>(QStringLiteral("Body"))->ensureWidgetVisible(spreads);
  ASSERT_EQ(spreads->Value(), 10);
  spreads->InnerEdit()->setFocus();
  spreads->InnerEdit()->selectAll();
  QTest::keyClicks(spreads->InnerEdit(), QStringLiteral("12"));
  UserWheel(spreads, -120);
  EXPECT_EQ(spreads->Value(), 11);
  EXPECT_EQ(spreads->InnerEdit()->text(), QStringLiteral("11"));
  spreads->InnerEdit()->clearFocus();
  UserWheel(spreads, -120);
  EXPECT_EQ(spreads->Value(), 11);
}

// Over each window as the program opens it: the right panel with a frame and
// with a text, the framing palette, the cover designer with its text, the
// photo editor, the organizer, the tag library, the new-project, properties,
// identity, export and cover-board dialogs.
TEST(ValueWheelWindows, NoValueControlOfAnyWindowChangesUnderTheWheelWithoutTheFocus) {
  {
    TTextWindow album;
    album.w.SelectGradient(0);
    EXPECT_WHEEL_CHANGES_NOTHING(album.w, QStringLiteral("main window, a text"));
    TFrmMainTestAccess::Edit(album.w).SelectedSlots = {0};
    TFrmMainTestAccess::Edit(album.w).SelectedSlotIndex = 0;
    album.w.SelectGradient(-1);
    album.w.UpdateSelectedSlotProperties();
    EXPECT_WHEEL_CHANGES_NOTHING(album.w, QStringLiteral("main window, a frame"));
  }
  TFramingWindow framing(nullptr);
  EXPECT_WHEEL_CHANGES_NOTHING(framing, QStringLiteral("framing palette"));

  TestEnv env;
  auto project = NewProject(QStringLiteral("Roda"), 4);
  project->PhotoFiles() << SmallPhoto(env);
  AddCoverTitle(project->Cover());
  TCoverEditorForm designer(nullptr, project.get());
  designer.SelectObject(0);
  EXPECT_WHEEL_CHANGES_NOTHING(designer, QStringLiteral("cover designer"));

  TPhotoEditorForm editor;
  ASSERT_TRUE(editor.Setup(*project, project->PhotoFiles()[0]));
  EXPECT_WHEEL_CHANGES_NOTHING(editor, QStringLiteral("photo editor"));

  TPhotoOrganizerForm organizer(nullptr, project.get(), TOrgThumbEvent(), TOrgThumbRequest(), 4);
  EXPECT_WHEEL_CHANGES_NOTHING(organizer, QStringLiteral("organizer"));
  TGlobalTagLibrary lib;
  lib.Add(QStringLiteral("Noivos"));
  TGlobalTagsForm tags(nullptr, &lib, project.get(), TCopyGlobalTagFunc());
  EXPECT_WHEEL_CHANGES_NOTHING(tags, QStringLiteral("tag library"));

  TFrmNewProject created;
  EXPECT_WHEEL_CHANGES_NOTHING(created, QStringLiteral("new project"));
  TFrmNewProject properties;
  properties.PrepareEditMode(*project);
  EXPECT_WHEEL_CHANGES_NOTHING(properties, QStringLiteral("properties"));
  TIdentityForm identity;
  identity.BuildUI();
  EXPECT_WHEEL_CHANGES_NOTHING(identity, QStringLiteral("identity"));

  TExportOptions defaults;
  defaults.Folder = env.Root();
  TExportJpgForm options(nullptr, 4, 1, true, false);
  options.BuildUI(defaults);
  EXPECT_WHEEL_CHANGES_NOTHING(options, QStringLiteral("export options"));
  TCoverBoardSizeDialog board(nullptr, 62, 32);
  EXPECT_WHEEL_CHANGES_NOTHING(board, QStringLiteral("cover board size"));
}

/*
 * Tests the message dialog, the key preview, and the options, text and spacing prompts. It covers
 * which answer each key, click or close box gives, the button layout, sizing and DPI scaling, and
 * how each prompt cleans or rejects input. Tests that go through a wrapper function install a
 * ModalAnswer whose callback is given the modal dialog while it is shown, and drives it with
 * clicks and keys. Tests that build a form directly send events to it without a modal loop.
 * ScaleOverride forces a DPI for one scope.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "UiTestKit.h"
#include "support/ModalAnswer.h"
#include "support/TestEnv.h"
#include "ui/UVYXDialogs.h"

namespace {

struct ScaleOverride {
  // A value of 0 clears the override, which the destructor relies on to restore normal scaling.
  explicit ScaleOverride(int dpi) { VYXSetScaleDpiOverride(dpi); }
  ~ScaleOverride() { VYXSetScaleDpiOverride(0); }
};

enum Action { Enter, KeypadEnter, Esc, CloseBox };

// Builds and shows a Question dialog, then sends the key either to the form or to the button named
// by focused. It checks that the dialog has hidden itself and returns the answer it recorded.
TVYXDlgResult Answer(TVYXDlgButtons buttons, Action action, TVYXDlgResult focused = vyxrNone) {
  TVYXDialogForm form(vyxdkQuestion, buttons, QStringLiteral("Mensagem"), QStringLiteral("Título"));
  form.show();
  // vyxrNone means no button is named, and the key goes to the form itself.
  QWidget* target = focused == vyxrNone ? static_cast<QWidget*>(&form) : form.Button(focused);
  switch (action) {
    case Enter: SendKey(target, Qt::Key_Return); break;
    case KeypadEnter: SendKey(target, Qt::Key_Enter, Qt::KeypadModifier); break;
    case Esc: SendKey(target, Qt::Key_Escape); break;
    case CloseBox: form.close(); break;
  }
  EXPECT_FALSE(form.isVisible());
  return form.Result();
}

}  // namespace

TEST(MessageDialog, AnswersForEnterEscAndTheCloseBox) {
  struct Case {
    TVYXDlgButtons buttons;
    Action action;
    TVYXDlgResult focused, want;
  } cases[] = {
      {vyxdbOK, Enter, vyxrNone, vyxrOK},        {vyxdbOK, Esc, vyxrNone, vyxrOK},
      {vyxdbOK, CloseBox, vyxrNone, vyxrOK},     {vyxdbYesNo, Enter, vyxrNo, vyxrYes},
      {vyxdbYesNo, KeypadEnter, vyxrNo, vyxrYes}, {vyxdbYesNo, Esc, vyxrYes, vyxrNo},
      {vyxdbYesNo, CloseBox, vyxrNone, vyxrNo},  {vyxdbYesNoCancel, Enter, vyxrCancel, vyxrYes},
      {vyxdbYesNoCancel, Esc, vyxrNo, vyxrCancel}, {vyxdbYesNoCancel, CloseBox, vyxrNone, vyxrCancel},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Answer(c.buttons, c.action, c.focused), c.want) << int(c.buttons) << "/" << int(c.action);

  // Clicking a button gives its own answer.
  TVYXDialogForm form(vyxdkQuestion, vyxdbYesNoCancel, QStringLiteral("?"), QStringLiteral("T"));
  form.show();
  ClickAt(form.Button(vyxrNo), QPoint(5, 5));
  EXPECT_EQ(form.Result(), vyxrNo);
}

TEST(MessageDialog, ButtonsAndFocus) {
  TVYXDialogForm yn(vyxdkQuestion, vyxdbYesNoCancel, QStringLiteral("m"), QStringLiteral("t"));
  EXPECT_EQ(yn.Button(vyxrYes)->Caption(), QStringLiteral("Sim"));
  EXPECT_EQ(yn.Button(vyxrNo)->Caption(), QStringLiteral("Não"));
  EXPECT_EQ(yn.Button(vyxrCancel)->Caption(), QStringLiteral("Cancelar"));
  EXPECT_TRUE(yn.Button(vyxrYes)->Default());
  EXPECT_TRUE(yn.Button(vyxrCancel)->Cancel());
  // Buttons are aligned to the right with a 20 px margin; each is 96 px wide with a 10 px gap
  // between them.
  EXPECT_EQ(yn.Button(vyxrCancel)->geometry().right() + 1, yn.width() - 20);
  EXPECT_EQ(yn.Button(vyxrNo)->x(), yn.Button(vyxrCancel)->x() - 96 - 10);
  yn.show();
  // Focus is given after the dialog is shown, so the test waits for it rather than checking at
  // once.
  ASSERT_TRUE(WaitUntil([&] { return yn.focusWidget() != nullptr; }));
  EXPECT_EQ(yn.focusWidget(), yn.Button(vyxrYes));

  TVYXDialogForm ok(vyxdkInfo, vyxdbOK, QStringLiteral("m"), QStringLiteral("t"));
  // With one button, OK is both the default and the cancel button, but its Cancel flag is not set.
  EXPECT_EQ(ok.DefaultButton(), ok.CancelButton());
  EXPECT_FALSE(ok.DefaultButton()->Cancel());
  EXPECT_EQ(ok.windowTitle(), QStringLiteral("t"));
}

TEST(MessageDialog, WidthFixedHeightGrowsWithTheMessage) {
  TVYXDialogForm empty(vyxdkInfo, vyxdbOK, QString(), QStringLiteral("t"));
  TVYXDialogForm shortMsg(vyxdkInfo, vyxdbOK, QStringLiteral("Projeto salvo."), QStringLiteral("t"));
  QString longText;
  for (int i = 0; i < 40; ++i) longText += QStringLiteral("Não foi possível ler a foto selecionada. ");
  TVYXDialogForm longMsg(vyxdkError, vyxdbOK, longText, QStringLiteral("t"));
  for (const TVYXDialogForm* form : {&empty, &shortMsg, &longMsg}) {
    // The width stays at 444, with a 360 px label, whatever the length of the message.
    EXPECT_EQ(form->width(), 444);
    EXPECT_EQ(form->MessageLabel()->width(), 360);
    // The message label fills the room between the title and the buttons and
    // shows all its text, whichever font stands in for the design's.
    const QLabel& label = *form->MessageLabel();
    // The label gets what is left of the height after 44 px above it and 24 + 28 + 16 px below it.
    EXPECT_EQ(label.height(), form->height() - 44 - 24 - 28 - 16);
    // The label must be at least as tall as the height its wrapped text needs at its own width.
    EXPECT_GE(label.height(), label.heightForWidth(label.width())) << label.text().left(20).toStdString();
  }
  // An empty message keeps a 16-pixel line: 44 + 16 + 24 + 28 + 16.
  EXPECT_EQ(empty.height(), 128);
  // A short message takes one line of the font, a long one grows by its lines.
  const int line = QFontMetrics(shortMsg.MessageLabel()->font()).lineSpacing();
  EXPECT_GE(shortMsg.height(), empty.height());
  // A one-line message must stay under two lines of the font, and under 16 px if that is larger.
  EXPECT_LT(shortMsg.MessageLabel()->height(), std::max(16, 2 * line));
  EXPECT_GT(longMsg.height(), shortMsg.height() + 10 * line);
}

TEST(MessageDialog, ScalesAt144Dpi) {
  ScaleOverride at144(144);
  TVYXDialogForm form(vyxdkWarning, vyxdbYesNo, QStringLiteral("m"), QStringLiteral("t"));
  // 144 dpi is 1.5 times 96: 444 becomes 666, the 32 px icon becomes 48, and a 96 x 28 button
  // becomes 144 x 42.
  EXPECT_EQ(form.width(), 666);
  EXPECT_EQ(form.IconBox()->size(), QSize(48, 48));
  EXPECT_EQ(form.DefaultButton()->size(), QSize(144, 42));
}

TEST(MessageDialog, IconColours) {
  struct Case {
    TVYXDlgKind kind;
    QPoint probe;
    // Each probe is a pixel inside the icon's shape; the last one lies outside the warning
    // triangle, where the background shows.
    TColor want;
  } cases[] = {
      {vyxdkInfo, {4, 16}, VYXTheme.Accent},
      {vyxdkQuestion, {4, 16}, VYXTheme.Accent},
      {vyxdkError, {4, 16}, RGBToColor(190, 90, 90)},
      {vyxdkWarning, {5, 28}, RGBToColor(200, 160, 70)},
      {vyxdkWarning, {2, 3}, VYXTheme.Background},  // outside the triangle
  };
  for (const Case& c : cases) {
    TVYXDialogForm form(c.kind, vyxdbOK, QStringLiteral("m"), QStringLiteral("t"));
    EXPECT_EQ(PixelAt(form.IconBox(), c.probe.x(), c.probe.y()), c.want) << int(c.kind);
  }
}

TEST(MessageDialog, WrappersRunThroughTheModalHook) {
  TVYXDlgKind seenKind = vyxdkInfo;
  // The callback runs on each modal dialog the wrappers open, and records its kind on each call.
  ModalAnswer answer([&](QDialog& d) {
    auto& form = static_cast<TVYXDialogForm&>(d);
    seenKind = form.Kind();
    // Escape on the default button still gives the cancel answer, so each wrapper returns its own
    // cancel result: No, Cancel, or OK for the one-button ones.
    SendKey(form.DefaultButton(), Qt::Key_Escape);
  });
  EXPECT_EQ(VYXConfirm(QStringLiteral("Excluir?"), QStringLiteral("Excluir")), vyxrNo);
  EXPECT_EQ(seenKind, vyxdkQuestion);
  EXPECT_EQ(VYXConfirmCancel(QStringLiteral("Salvar?"), QStringLiteral("Salvar")), vyxrCancel);
  EXPECT_EQ(VYXError(QStringLiteral("Falhou"), QStringLiteral("Erro")), vyxrOK);
  EXPECT_EQ(seenKind, vyxdkError);
  EXPECT_EQ(VYXWarning(QStringLiteral("a"), QStringLiteral("b")), vyxrOK);
  EXPECT_EQ(seenKind, vyxdkWarning);
}

TEST(KeyPreview, MarkedButtonsOfAnyWindow) {
  QWidget window;
  auto* ok = new TVYXButton(&window);
  auto* cancel = new TVYXButton(&window);
  auto* field = new TVYXEdit(&window);
  ok->SetDefault(true);
  cancel->SetCancel(true);
  QStringList log;
  ok->OnClick = [&](QWidget&) { log << QStringLiteral("ok"); };
  cancel->OnClick = [&](QWidget&) { log << QStringLiteral("cancel"); };
  // The preview attaches to its parent window: Return in any child clicks the button marked
  // default, Escape clicks the one marked cancel, and other keys reach the edit unchanged.
  new TVYXKeyPreview(&window);
  SendKey(field->InnerEdit(), Qt::Key_Return);
  SendKey(field->InnerEdit(), Qt::Key_Escape);
  SendKey(field->InnerEdit(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  EXPECT_EQ(log, (QStringList{"ok", "cancel"}));
  EXPECT_EQ(field->Text(), QStringLiteral("a"));
  // Keys of another window are not touched.
  QWidget other;
  auto* elsewhere = new TVYXEdit(&other);
  // The edit in the other window is outside the preview's window, so its Return clicks nothing.
  SendKey(elsewhere->InnerEdit(), Qt::Key_Return);
  EXPECT_EQ(log.size(), 2);
}

TEST(OptionsPrompt, DefaultsAndAnswers) {
  QVector<bool> checked;
  {
    ModalAnswer answer([](QDialog& d) {
      auto& form = static_cast<TVYXOptionsForm&>(d);
      EXPECT_EQ(form.Checks().size(), 3);
      EXPECT_TRUE(form.Checks()[0]->Checked());
      EXPECT_FALSE(form.Checks()[1]->Checked());
      // Only two defaults are given for three labels, so the third box starts unchecked.
      EXPECT_FALSE(form.Checks()[2]->Checked());  // more labels than defaults
      ClickAt(form.Checks()[2], QPoint(5, 5));
      // Return confirms, and the result includes the third box that the click has just checked.
      SendKey(form.Checks()[2], Qt::Key_Return);
    });
    EXPECT_TRUE(VYXPickOptions(nullptr, QStringLiteral("Copiar"), QStringLiteral("Aplicar"),
                               {"Fundo", "Bordas", "Espaçamento"}, {true, false}, checked));
    EXPECT_EQ(checked, (QVector<bool>{true, false, true}));
  }
  {
    ModalAnswer cancel([](QDialog& d) {
      auto& form = static_cast<TVYXOptionsForm&>(d);
      ClickAt(form.Checks()[1], QPoint(5, 5));
      SendKey(form.Checks()[1], Qt::Key_Escape);
    });
    EXPECT_FALSE(VYXPickOptions(nullptr, "t", "ok", {"a", "b"}, {true}, checked));
    // After a cancel, checked holds the defaults padded to the label count, and the click on the
    // second box is dropped.
    EXPECT_EQ(checked, (QVector<bool>{true, false}));
  }
  {
    ModalAnswer confirm([](QDialog& d) {
      auto& form = static_cast<TVYXOptionsForm&>(d);
      // With no labels, the confirm button sits 12 px under a 46 px header.
      EXPECT_EQ(form.ConfirmButton()->y(), 46 + 12);
      form.ConfirmButton()->PerformClick();
    });
    EXPECT_TRUE(VYXPickOptions(nullptr, "t", "ok", {}, {true}, checked));
    // checked follows the labels, so it is empty even though one default was given.
    EXPECT_TRUE(checked.isEmpty());
  }
}

TEST(InputPrompt, TrimsAndCancels) {
  struct Case {
    QString typed;
    int key;
    bool wantResult;
    QString wantValue;
  } cases[] = {
      {QStringLiteral("  Casamento  "), Qt::Key_Return, true, QStringLiteral("Casamento")},
      {QStringLiteral("   "), Qt::Key_Enter, true, QString()},
      {QStringLiteral("\t\x01Noiva\x7f\r\n"), Qt::Key_Return, true, QStringLiteral("Noiva\x7f")},
      {QStringLiteral("outro"), Qt::Key_Escape, false, QStringLiteral("inicial")},
  };
  for (const Case& c : cases) {
    ModalAnswer answer([&](QDialog& d) {
      auto& form = static_cast<TVYXInputForm&>(d);
      EXPECT_EQ(form.Edit()->Text(), QStringLiteral("inicial"));
      form.Edit()->SetText(c.typed);
      SendKey(form.Edit()->InnerEdit(), c.key);
    });
    QString value = QStringLiteral("inicial");
    EXPECT_EQ(VYXInputText(nullptr, QStringLiteral("Nova tag"), QStringLiteral("Nome:"), value), c.wantResult);
    EXPECT_EQ(value, c.wantValue);
  }
  // The close box cancels.
  ModalAnswer close([](QDialog& d) {
    // The dialog is shown before close so that the close goes through the window's normal close
    // path, as the close box would.
    d.show();
    d.close();
  });
  QString value = QStringLiteral("x");
  EXPECT_FALSE(VYXInputText(nullptr, "t", "p", value));
}

TEST(InputPrompt, InitialTextIsSelectedWhenShown) {
  TVYXInputForm form(nullptr, QStringLiteral("Nova tag"), QStringLiteral("Nome:"), QStringLiteral("Família"));
  form.show();
  ASSERT_TRUE(WaitUntil([&] { return form.isVisible(); }));
  // The initial text is selected once the dialog is visible, so typing replaces it.
  EXPECT_EQ(form.Edit()->InnerEdit()->selectedText(), QStringLiteral("Família"));
  EXPECT_EQ(form.width(), 400);
}

TEST(SpacingPrompt, ReadsTheGapAndScope) {
  struct Case {
    const char* typed;
    bool hasSlots;
    int pick;  // scope radio to click, -1 none
    bool wantResult;
    double wantGap;
    int wantScope;
  } cases[] = {
      {"2.5", true, -1, true, 2.5, 1},   {"2,5", true, 2, true, 2.5, 2},  {" -1 ", true, 0, true, 0, 0},
      {"250", true, -1, true, 100, 1},   {"abc", true, -1, false, 3, 0}, {"", true, -1, false, 3, 0},
      {"1.234,5", true, -1, false, 3, 0}, {"4", false, 2, true, 4, 0},
  };
  for (const Case& c : cases) {
    ModalAnswer answer([&](QDialog& d) {
      auto& form = static_cast<TVYXSpacingForm&>(d);
      EXPECT_EQ(form.Edit()->Text(), QStringLiteral("3"));
      EXPECT_EQ(form.Scope(1)->isEnabled(), c.hasSlots);
      EXPECT_EQ(form.Scope(2)->isEnabled(), c.hasSlots);
      if (c.pick >= 0) ClickAt(form.Scope(c.pick), QPoint(5, 5));
      form.Edit()->SetText(QString::fromUtf8(c.typed));
      SendKey(form.Edit()->InnerEdit(), Qt::Key_Return);
    });
    double gap = 3;
    int scope = 7;
    // scope starts at 7, a value the prompt never returns, so every case must overwrite it.
    EXPECT_EQ(VYXSpacingPrompt(nullptr, gap, scope, c.hasSlots), c.wantResult) << c.typed;
    EXPECT_DOUBLE_EQ(gap, c.wantGap) << c.typed;
    EXPECT_EQ(scope, c.wantScope) << c.typed;
  }
}

TEST(SpacingPrompt, CancelAndFormatting) {
  TVYXSpacingForm half(nullptr, 2.5, false);
  // The gap is shown with a comma as the decimal point, matching what the prompt reads back.
  EXPECT_EQ(half.Edit()->Text(), QStringLiteral("2,5"));
  EXPECT_TRUE(half.Scope(0)->Checked());
  EXPECT_EQ(half.windowTitle(), QStringLiteral("Espaçar fotos"));
  EXPECT_EQ(half.width(), 420);

  ModalAnswer cancel([](QDialog& d) {
    auto& form = static_cast<TVYXSpacingForm&>(d);
    form.Edit()->SetText(QStringLiteral("9"));
    SendKey(form.Scope(1), Qt::Key_Escape);
  });
  double gap = 1;
  int scope = 5;
  EXPECT_FALSE(VYXSpacingPrompt(nullptr, gap, scope, true));
  EXPECT_EQ(gap, 1);
  // A cancel keeps the gap but still sets the scope to 0.
  EXPECT_EQ(scope, 0);
}

/*
 * Drives the JPG export dialog and the export progress window through their accessors, without a
 * real user. TForm builds an unshown dialog from a spread count, a current spread, the cover flags
 * and the options, then sets widgets directly and reads the options back through ReadResult.
 * Nested modal windows, such as warnings, the spread picker and Execute's own window, are answered
 * by ModalAnswer handlers that run inside each modal loop. The progress tests feed unit events to
 * the window and check its labels, its percentage and the pixels painted in its bar.
 */
#include "app/UExportDialog.h"
#include "support/ModalAnswer.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string_view>

#include "ui/UVYXControls.h"

namespace {

// Baseline options for BuildUI in TForm and for ReadResult in TForm::Result. Its DPI of 300
// matches what invalid DPI texts read back as, and its quality of 85 is the third entry of the
// quality combo.
TExportOptions Defaults() {
  TExportOptions d;
  d.Folder = QStringLiteral("/tmp/álbum");
  d.BaseName = QStringLiteral("Casamento");
  d.Mode = emPages;
  d.Dpi = 300;
  d.Quality = 85;
  d.Profile = QStringLiteral("sRGB");
  d.MakePdf = true;
  return d;
}

// Records the warnings shown while in scope (each answered with OK).
struct Warnings {
  // Each warning's message in the order it appeared; an empty list after OkClick means the click
  // was accepted without a warning.
  QStringList Texts;
  // Runs for every modal dialog opened while this object lives. It checks that the dialog is a
  // warning form titled "Aviso", records the text, then presses OK so the modal loop returns. A
  // failed ASSERT_NE only leaves this lambda, not the test.
  ModalAnswer Answer{[this](QDialog& d) {
    auto* box = qobject_cast<TVYXDialogForm*>(&d);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Aviso"));
    EXPECT_EQ(box->Kind(), vyxdkWarning);
    Texts << box->MessageLabel()->text();
    box->Button(vyxrOK)->PerformClick();
  }};
};

// The dialog is built without a parent and never shown, so tests change its widgets directly
// instead of through events.
struct TForm {
  TExportJpgForm Form;
  TForm(int spreads, int current, bool hasCover, bool viewingCover, const TExportOptions& d = Defaults())
      : Form(nullptr, spreads, current, hasCover, viewingCover) {
    Form.BuildUI(d);
  }
  // Returns r even when ReadResult reports false, so tests can still inspect fields such as
  // IncludeCover; pass ok to see the flag.
  TExportOptions Result(bool* ok = nullptr) {
    TExportOptions r;
    const bool got = Form.ReadResult(Defaults(), r);
    if (ok) *ok = got;
    return r;
  }
};

}  // namespace

// A spread index i is captioned with pages 2i+1 and 2i+2, zero-padded to two digits but not cut at
// three (60 gives 121-122). SortAsc keeps duplicates and negative values.
TEST(ExportDialog, CaptionsAndSortHelpers) {
  EXPECT_EQ(SpreadPagesCaption(0), QStringLiteral("Páginas 01-02"));
  EXPECT_EQ(SpreadPagesCaption(4), QStringLiteral("Páginas 09-10"));
  EXPECT_EQ(SpreadPagesCaption(60), QStringLiteral("Páginas 121-122"));
  TExportDialogIntArray a{5, 2, 9, 2, -1};
  SortAsc(a);
  EXPECT_EQ(a, (TExportDialogIntArray{-1, 2, 2, 5, 9}));
}

TEST(ExportDialog, InitialScopeAndSummary) {
  struct TCase {
    int Spreads;
    bool HasCover, Viewing;
    // Pointer to the accessor of the radio button that should start checked.
    QRadioButton* (TExportJpgForm::*Chosen)() const;
    bool OthersEnabled;
    const char* Info;
  } cases[] = {
      {0, true, false, &TExportJpgForm::ScopeNone, false, "Capa + Nenhuma lâmina."},
      {0, false, false, &TExportJpgForm::ScopeNone, false, "Nenhuma lâmina."},
      {12, true, true, &TExportJpgForm::ScopeNone, true, "Capa + Nenhuma lâmina."},
      {12, false, true, &TExportJpgForm::ScopeAll, true, "Todas as 12 lâminas."},
      {12, true, false, &TExportJpgForm::ScopeAll, true, "Capa + Todas as 12 lâminas."},
  };
  // With no spreads, All and Select are disabled and None is chosen. With spreads, None starts
  // checked only when a cover exists and is being viewed. Whenever a cover exists, the summary is
  // prefixed with "Capa + ".
  for (const TCase& c : cases) {
    TForm f(c.Spreads, 0, c.HasCover, c.Viewing);
    SCOPED_TRACE(c.Info);
    EXPECT_TRUE((f.Form.*c.Chosen)()->isChecked());
    EXPECT_EQ(f.Form.ScopeAll()->isEnabled(), c.OthersEnabled);
    EXPECT_EQ(f.Form.ScopeSelect()->isEnabled(), c.OthersEnabled);
    EXPECT_TRUE(f.Form.ScopeNone()->isEnabled());
    EXPECT_EQ(f.Form.CoverCheck()->isChecked(), c.HasCover);
    // isVisibleTo is used because the dialog is never shown, so isVisible would be false even for
    // the cover check.
    EXPECT_EQ(f.Form.CoverCheck()->isVisibleTo(&f.Form), c.HasCover);
    EXPECT_EQ(f.Form.ScopeInfo()->text(), QString::fromUtf8(c.Info));
    // The select button only becomes enabled under the Select scope (see further down).
    EXPECT_FALSE(f.Form.SelectBtn()->isEnabled());
  }

  // Spread 3 is current, but the cover is being viewed, so the current-spread option names no
  // spread.
  TForm viewing(12, 3, true, true);
  EXPECT_EQ(viewing.Form.ScopeCurrent()->text(), QStringLiteral("Página/lâmina atual (nenhuma)"));
  viewing.Form.ScopeCurrent()->setChecked(true);
  EXPECT_EQ(viewing.Form.ScopeInfo()->text(), QStringLiteral("Capa + Nenhuma lâmina (você está na capa)."));
  TForm editing(12, 3, false, false);
  EXPECT_EQ(editing.Form.ScopeCurrent()->text(), QStringLiteral("Lâmina atual"));
  editing.Form.ScopeCurrent()->setChecked(true);
  // Current spread 3 maps to pages 07-08 (2·3+1 and 2·3+2).
  EXPECT_EQ(editing.Form.ScopeInfo()->text(), QStringLiteral("Lâmina atual: Páginas 07-08."));
  editing.Form.ScopeSelect()->setChecked(true);
  EXPECT_TRUE(editing.Form.SelectBtn()->isEnabled());
  // Nothing has been picked yet, so the summary counts zero.
  EXPECT_EQ(editing.Form.ScopeInfo()->text(), QStringLiteral("0 lâmina(s) selecionada(s)."));
}

TEST(ExportDialog, ReadsTheChosenOptions) {
  TForm f(10, 3, true, false);
  EXPECT_EQ(f.Form.ModeCombo()->currentText(), QStringLiteral("Páginas"));
  EXPECT_EQ(f.Form.QualityCombo()->currentText(), QStringLiteral("Alta (padrão)"));  // whatever the default
  // Leading and trailing spaces and tabs are trimmed from folder and base name; inner spaces stay.
  f.Form.FolderEdit()->setText(QStringLiteral("  /tmp/saída \t"));
  f.Form.BaseEdit()->setText(QStringLiteral(" Ana e Rui "));
  f.Form.PdfCheck()->setChecked(false);
  bool ok = false;
  TExportOptions r = f.Result(&ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r.Folder, QStringLiteral("/tmp/saída"));
  EXPECT_EQ(r.BaseName, QStringLiteral("Ana e Rui"));
  EXPECT_EQ(r.Mode, emPages);
  EXPECT_TRUE(r.IncludeCover);
  EXPECT_FALSE(r.MakePdf);
  EXPECT_EQ(r.Profile, QStringLiteral("sRGB"));
  // The initial All scope for 10 spreads yields every index from 0 to 9.
  EXPECT_EQ(r.Spreads, (TExportDialogIntArray{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  struct TDpi {
    const char* Text;
    int Want;
  } dpis[] = {{"0", 300}, {"-5", 300}, {"abc", 300}, {"", 300}, {" 1200 ", 1200}, {"72", 72}};
  for (const TDpi& d : dpis) {
    f.Form.DpiEdit()->setText(QString::fromLatin1(d.Text));
    EXPECT_EQ(f.Result().Dpi, d.Want) << d.Text;
  }
  // Combo indices 0, 1 and 2 give qualities 100, 95 and 85; with no selection (index -1) the
  // quality reads as 95.
  const int qualities[] = {100, 95, 85};
  for (int i = 0; i < 3; ++i) {
    f.Form.QualityCombo()->setCurrentIndex(i);
    EXPECT_EQ(f.Result().Quality, qualities[i]);
  }
  f.Form.QualityCombo()->setCurrentIndex(-1);
  EXPECT_EQ(f.Result().Quality, 95);
  // Index 0 of the mode combo is spreads; the dialog opened on "Páginas".
  f.Form.ModeCombo()->setCurrentIndex(0);
  EXPECT_EQ(f.Result().Mode, emSpreads);

  f.Form.ScopeCurrent()->setChecked(true);
  EXPECT_EQ(f.Result().Spreads, TExportDialogIntArray{3});
  // Current spread 9 of only 4 spreads reads back as {3}, the last valid index.
  TForm beyond(4, 9, false, false);
  beyond.Form.ScopeCurrent()->setChecked(true);
  EXPECT_EQ(beyond.Result().Spreads, TExportDialogIntArray{3});
  f.Form.ScopeNone()->setChecked(true);
  EXPECT_TRUE(f.Result().Spreads.isEmpty());

  // The current spread while the cover is viewed: none; with the cover
  // unchecked nothing is left to export.
  TForm viewing(10, 3, true, true);
  viewing.Form.ScopeCurrent()->setChecked(true);
  r = viewing.Result(&ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(r.Spreads.isEmpty());
  viewing.Form.CoverCheck()->setChecked(false);
  r = viewing.Result(&ok);
  // With the cover unchecked and no spread chosen, ReadResult reports false but still fills r.
  EXPECT_FALSE(ok);
  EXPECT_FALSE(r.IncludeCover);
}

TEST(ExportDialog, PickedSpreadsComeBackAscending) {
  TForm f(12, 0, false, false);
  f.Form.ScopeSelect()->setChecked(true);
  int runs = 0;
  {
    // One handler answers all three picker openings, branching on how many times it has run.
    ModalAnswer pick([&](QDialog& d) {
      auto* picker = qobject_cast<TPickSpreadsForm*>(&d);
      ASSERT_NE(picker, nullptr);
      ++runs;
      if (runs == 1) {
        // The list has one item per spread, captioned as by SpreadPagesCaption: item 11 is pages
        // 23-24.
        ASSERT_EQ(picker->List()->count(), 12);
        EXPECT_EQ(picker->List()->item(11)->text(), QStringLiteral("Páginas 23-24"));
        // Checked out of order on purpose; the dialog must return them ascending.
        for (int i : {5, 2, 9}) picker->List()->item(i)->setCheckState(Qt::Checked);
        picker->OkButton()->click();
      } else if (runs == 2) {
        // The earlier picks are preselected; the select buttons act in place.
        EXPECT_EQ(picker->Checked(), (TExportDialogIntArray{2, 5, 9}));
        picker->SelectAllButton()->click();
        EXPECT_EQ(picker->Checked().size(), 12);
        picker->ClearButton()->click();
        EXPECT_TRUE(picker->Checked().isEmpty());
        picker->CancelButton()->click();
      } else {
        picker->ClearButton()->click();
        picker->OkButton()->click();
      }
    });
    f.Form.SelectBtn()->click();
    EXPECT_EQ(f.Form.ScopeInfo()->text(), QStringLiteral("3 lâmina(s) selecionada(s)."));
    EXPECT_EQ(f.Result().Spreads, (TExportDialogIntArray{2, 5, 9}));
    f.Form.SelectBtn()->click();  // cancelled: the picks stay
    EXPECT_EQ(f.Form.Picked(), (TExportDialogIntArray{2, 5, 9}));
    EXPECT_EQ(f.Result().Spreads, (TExportDialogIntArray{2, 5, 9}));
    f.Form.SelectBtn()->click();  // OK with nothing checked
  }
  EXPECT_EQ(runs, 3);
  // Confirming an empty pick clears the earlier picks, unlike Cancel, which kept them.
  EXPECT_TRUE(f.Form.Picked().isEmpty());
  EXPECT_EQ(f.Form.ScopeInfo()->text(), QStringLiteral("0 lâmina(s) selecionada(s)."));
}

TEST(ExportDialog, OkClickWarnsAndKeepsTheWindowOpen) {
  using namespace std::string_view_literals;
  // Base is a string_view built with the sv literal so that "a\0b" keeps all three characters; a
  // plain char pointer would stop at the NUL.
  struct TCase {
    int Spreads;
    bool HasCover;
    const char* Folder;
    std::string_view Base;
    QRadioButton* (TExportJpgForm::*Scope)() const;
    bool Cover;
    const char* Warning;  // nullptr: accepted
  } cases[] = {
      {5, false, "  ", "a"sv, &TExportJpgForm::ScopeAll, false, "Escolha a pasta de destino."},
      {5, false, "/x", " \t"sv, &TExportJpgForm::ScopeAll, false, "Informe o nome base."},
      {5, false, "/x", "12/05"sv, &TExportJpgForm::ScopeAll, false, "O nome base não pode conter / ou \\."},
      {5, false, "/x", "a\\b"sv, &TExportJpgForm::ScopeAll, false, "O nome base não pode conter / ou \\."},
      {5, false, "/x", ".."sv, &TExportJpgForm::ScopeAll, false, "O nome base não pode ser formado só de pontos."},
      {5, false, "/x", " ... "sv, &TExportJpgForm::ScopeAll, false, "O nome base não pode ser formado só de pontos."},
      {5, false, "/x", "a\0b"sv, &TExportJpgForm::ScopeAll, false, "O nome base não pode conter caracteres de controle."},
      {5, false, "/x", "   "sv, &TExportJpgForm::ScopeAll, false, "Informe o nome base."},
      {5, false, "/x", ".Festa"sv, &TExportJpgForm::ScopeAll, false, "O nome base não pode começar com ponto."},
      {5, false, "/x", "a"sv, &TExportJpgForm::ScopeSelect, false, "Selecione pelo menos uma lâmina para exportar."},
      {5, true, "/x", "a"sv, &TExportJpgForm::ScopeSelect, false, "Selecione pelo menos uma lâmina para exportar."},
      {5, true, "/x", "a"sv, &TExportJpgForm::ScopeNone, false,
       "Nada selecionado para exportar (marque a capa ou escolha lâminas)."},
      {5, true, "/x", "a"sv, &TExportJpgForm::ScopeSelect, true, nullptr},  // the cover alone
      {0, true, "/x", "a"sv, &TExportJpgForm::ScopeNone, true, nullptr},
      {5, false, "/x", "12.05"sv, &TExportJpgForm::ScopeCurrent, false, nullptr},
  };
  for (const TCase& c : cases) {
    // The explicit length carries the embedded NUL into the QString.
    const QString base = QString::fromUtf8(c.Base.data(), qsizetype(c.Base.size()));
    SCOPED_TRACE(base.toStdString() + " " + (c.Warning ? c.Warning : "accepted"));
    TForm f(c.Spreads, 0, c.HasCover, false);
    f.Form.FolderEdit()->setText(QString::fromUtf8(c.Folder));
    f.Form.BaseEdit()->setText(base);
    (f.Form.*c.Scope)()->setChecked(true);
    f.Form.CoverCheck()->setChecked(c.Cover);
    // Made inside the loop so that each case records only the warnings of its own OkClick.
    Warnings w;
    f.Form.OkClick();
    if (c.Warning) {
      EXPECT_EQ(w.Texts, QStringList{QString::fromUtf8(c.Warning)});
      // A warning keeps the dialog open: result() stays at QDialog's initial Rejected because
      // accept never ran.
      EXPECT_EQ(f.Form.result(), QDialog::Rejected);
    } else {
      EXPECT_TRUE(w.Texts.isEmpty()) << w.Texts.join('|').toStdString();
      EXPECT_EQ(f.Form.result(), QDialog::Accepted);
    }
  }
}

TEST(ExportDialog, ExecuteRunsTheWindowModally) {
  TExportOptions r;
  {
    // Execute runs the dialog modally, so the dialog can only be driven from inside the handler.
    ModalAnswer cancel([](QDialog& d) { static_cast<TExportJpgForm&>(d).CancelClick(); });
    EXPECT_FALSE(TExportJpgForm::Execute(nullptr, Defaults(), 4, 1, false, false, r));
  }
  {
    ModalAnswer ok([](QDialog& d) {
      auto& f = static_cast<TExportJpgForm&>(d);
      f.ScopeCurrent()->setChecked(true);
      f.DpiEdit()->setText(QStringLiteral("600"));
      f.OkClick();
    });
    ASSERT_TRUE(TExportJpgForm::Execute(nullptr, Defaults(), 4, 1, false, false, r));
  }
  // Current spread 1 becomes the only exported spread.
  EXPECT_EQ(r.Spreads, TExportDialogIntArray{1});
  EXPECT_EQ(r.Dpi, 600);
  // Comes back as 95 even though Defaults passes 85; MakePdf keeps its default of true.
  EXPECT_EQ(r.Quality, 95);
  EXPECT_TRUE(r.MakePdf);
}

// ---- progress ----

TEST(ExportProgress, UnitsPercentagesAndLines) {
  std::unique_ptr<TExportProgressForm> p(TExportProgressForm::CreateForExport(nullptr, 4));
  p->show();
  const char* want[] = {"25%", "50%", "75%", "100%"};
  // Four units: each completed spread adds 25%.
  for (int i = 1; i <= 4; ++i) {
    p->CompleteSpread(i);
    EXPECT_EQ(p->PercentLabel()->text(), QString::fromLatin1(want[i - 1]));
  }
  // Out-of-range counts clamp: 9 shows 100% and -1 shows 0%.
  p->CompleteSpread(9);
  EXPECT_EQ(p->Percent(), 100);
  p->CompleteSpread(-1);
  EXPECT_EQ(p->Percent(), 0);
  p->BeginSpread(3, 5, 6);
  EXPECT_EQ(p->SpreadLabel()->text(), QStringLiteral("Lâmina 3 de 4"));
  EXPECT_EQ(p->PagesLabel()->text(), QStringLiteral("Páginas 05-06"));
  // The cover takes unit 1 of the 4 and clears the pages line.
  p->BeginCover();
  EXPECT_EQ(p->SpreadLabel()->text(), QStringLiteral("Capa (1 de 4)"));
  EXPECT_EQ(p->PagesLabel()->text(), QString());
  // After the cover, the spreads are numbered among themselves.
  p->BeginSpread(2, 1, 2);
  EXPECT_EQ(p->SpreadLabel()->text(), QStringLiteral("Lâmina 1 de 3"));
  p->BeginSpread(4, 5, 6);
  // Once the cover is shown, spread 4 is labelled 3 of 3: the spread's number minus one, out of
  // the remaining 3 units.
  EXPECT_EQ(p->SpreadLabel()->text(), QStringLiteral("Lâmina 3 de 3"));
  p->SetStep(QStringLiteral("Gravando JPG..."));
  EXPECT_EQ(p->StepLabel()->text(), QStringLiteral("Gravando JPG..."));

  std::unique_ptr<TExportProgressForm> three(TExportProgressForm::CreateForExport(nullptr, 3));
  three->CompleteSpread(1);
  // 1 of 3 and 2 of 3 round to 33% and 67%.
  EXPECT_EQ(three->PercentLabel()->text(), QStringLiteral("33%"));
  three->CompleteSpread(2);
  EXPECT_EQ(three->PercentLabel()->text(), QStringLiteral("67%"));
  std::unique_ptr<TExportProgressForm> none(TExportProgressForm::CreateForExport(nullptr, 0));
  // With zero units, the cover is still labelled 1 of 1.
  none->BeginCover();
  EXPECT_EQ(none->SpreadLabel()->text(), QStringLiteral("Capa (1 de 1)"));
}

// Spreads rendering side by side count half each as soon as they start, and
// the percentage never falls back when one of them is done.
TEST(ExportProgress, UnitsUnderWayCountHalfAndThePercentageOnlyGrows) {
  std::unique_ptr<TExportProgressForm> p(TExportProgressForm::CreateForExport(nullptr, 4));
  p->show();
  // No spread is done and two are under way, counting half each: 1 of 4 units, 25%.
  p->ShowWorking(0, 2);
  EXPECT_EQ(p->PercentLabel()->text(), QStringLiteral("25%"));
  p->CompleteSpread(1);
  EXPECT_EQ(p->Percent(), 38);  // one done, one still under way: 1.5 of 4
  p->ShowWorking(1, 3);
  // 62 matches 2.5 of 4 units (62.5%); the later 75 matches 3 of 4.
  EXPECT_EQ(p->Percent(), 62);
  p->CompleteSpread(2);
  EXPECT_EQ(p->Percent(), 75);
  p->CompleteSpread(4);
  EXPECT_EQ(p->Percent(), 100);
}

TEST(ExportProgress, BarFillsWithThePercentage) {
  std::unique_ptr<TExportProgressForm> p(TExportProgressForm::CreateForExport(nullptr, 2));
  p->show();
  // Counts the pixels along the bar's middle row painted in the theme accent, which is the width
  // of the filled part.
  auto accentColumns = [&] {
    const QImage img = p->BarBox()->grab().toImage();
    const QColor accent = ToQColor(VYXTheme.Accent);
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, img.height() / 2) == accent) ++n;
    return n;
  };
  EXPECT_EQ(accentColumns(), 0);
  p->CompleteSpread(1);
  const int half = accentColumns();
  // Half the bar's width less 2 pixels is the expected 50% fill, allowing 3 pixels either way.
  EXPECT_NEAR(half, (p->BarBox()->width() - 2) / 2, 3);
  p->CompleteSpread(2);
  EXPECT_NEAR(accentColumns(), p->BarBox()->width() - 2, 3);
}

TEST(ExportProgress, EscapeCancelsOnceAndTheWindowStays) {
  std::unique_ptr<TExportProgressForm> p(TExportProgressForm::CreateForExport(nullptr, 2));
  p->show();
  EXPECT_FALSE(p->CancelRequested());
  // The tip rotation starts as soon as the window is created.
  EXPECT_TRUE(p->TipTimer()->isActive());
  // Escape requests a cancel: the button is disabled, the tips stop, the step line says the cancel
  // waits for the current spread, and the window stays open.
  QTest::keyClick(p.get(), Qt::Key_Escape);
  EXPECT_TRUE(p->CancelRequested());
  EXPECT_FALSE(p->CancelButton()->isEnabled());
  EXPECT_FALSE(p->TipTimer()->isActive());
  EXPECT_EQ(p->StepLabel()->text(), QStringLiteral("Cancelando após a lâmina atual..."));
  EXPECT_TRUE(p->isVisible());
  p->SetStep(QStringLiteral("Gravando..."));
  // The button is already disabled and cancel already requested, so the step text set just before
  // is left alone.
  QTest::keyClick(p->CancelButton(), Qt::Key_Escape);  // the second press does nothing
  EXPECT_EQ(p->StepLabel()->text(), QStringLiteral("Gravando..."));
  EXPECT_TRUE(p->isVisible());

  // The close box asks to cancel and only hides the window.
  std::unique_ptr<TExportProgressForm> q(TExportProgressForm::CreateForExport(nullptr, 2));
  q->show();
  // The close box also requests the cancel and stops the tips, but only hides the window.
  q->close();
  EXPECT_TRUE(q->CancelRequested());
  EXPECT_FALSE(q->TipTimer()->isActive());
  EXPECT_FALSE(q->isVisible());
}

TEST(ExportProgress, TipsWrapAfterSeven) {
  std::unique_ptr<TExportProgressForm> p(TExportProgressForm::CreateForExport(nullptr, 2));
  // A new tip every 5000 ms.
  EXPECT_EQ(p->TipTimer()->interval(), 5000);
  EXPECT_EQ(p->TipIndex(), 0);
  EXPECT_EQ(p->TipLabel()->text(),
            QStringLiteral("Dica: 300 DPI já basta para impressão fotográfica; acima disso o arquivo só cresce."));
  // Six steps from index 0 reach the seventh tip, index 6; one more wraps back to the first.
  for (int i = 1; i < 7; ++i) p->NextTip();
  EXPECT_EQ(p->TipLabel()->text(),
            QStringLiteral("Dica: Cancelar interrompe só após terminar a lâmina atual, sem gerar arquivo parcial."));
  p->NextTip();
  EXPECT_EQ(p->TipIndex(), 0);
  EXPECT_TRUE(p->TipLabel()->text().startsWith(QStringLiteral("Dica: 300 DPI")));
}

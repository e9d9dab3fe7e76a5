/*
 * Tests the preflight dialog by building a result by hand, passing it to TPreflightForm::Build in
 * each dialog mode and reading back the labels, tree rows and buttons. Labels are compared by
 * their position in Labels(), so the order of the summary lines is part of what is checked. The
 * last test goes through ShowPreflightDialog, where ModalAnswer acts on the running dialog, so its
 * return code shows which button or close path ended it.
 */
#include "app/UPreflightDialog.h"
#include "support/ModalAnswer.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals, so the accented words and symbols compare as the expected strings
// intend.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Builds one finding. The rows expected below show spread and slot -1 as empty cells, or as "CAPA"
// when cover is set, and show spread 2, slot 1 as "05-06" and "2".
TPreflightItem Item(TPfSeverity sev, TPfCategory cat, int spread, int slot, const char* msg, bool cover = false) {
  TPreflightItem it;
  it.Severity = sev;
  it.Category = cat;
  it.SpreadIndex = spread;
  it.SlotIndex = slot;
  it.Msg = Q(msg);
  it.IsCover = cover;
  return it;
}

// The three counts are set directly, one per severity, to match Items. Usage's five values appear
// in the usage label in this order: imported, used, unused, repeated, occurrences. Each colour
// field has its own number, so a swapped field shows in the label text.
TPreflightResult Sample() {
  TPreflightResult r;
  r.Items = {Item(pfError, pcIntegrity, -1, -1, "capa", true), Item(pfWarn, pcQuality, 2, 1, "baixa"),
             Item(pfInfo, pcUsage, -1, -1, "sobra")};
  r.ErrorCount = r.WarnCount = r.InfoCount = 1;
  r.SpreadCount = 3;
  r.CoverVerified = true;
  r.Usage = {10, 7, 3, 2, 9};
  r.Color.SRGB = 1;
  r.Color.AssumedSRGB = 2;
  r.Color.ToConvert = 3;
  r.Color.InvalidICC = 4;
  r.Color.ConversionUnavailable = 5;
  r.Color.EngineInfo = Q("motor");
  return r;
}

QStringList Texts(const TPreflightForm& f) {
  QStringList out;
  for (QLabel* l : f.Labels()) out.append(l->text());
  return out;
}

QStringList Row(const QTreeWidgetItem* it) {
  QStringList out;
  // Five columns: severity, category, spread, slot, message.
  for (int c = 0; c < 5; ++c) out.append(it->text(c));
  return out;
}

}  // namespace

TEST(PreflightDialog, BlockedModeShowsSummaryRowsRedSentenceAndOnlyClose) {
  const TPreflightResult r = Sample();
  TPreflightForm f(nullptr);
  f.Build(r, pdExportBlocked);
  EXPECT_EQ(f.windowTitle(), Q("Verificação do Álbum"));
  EXPECT_EQ(f.size(), QSize(820, 520));
  EXPECT_EQ(Texts(f),
            (QStringList{Q("VERIFICAÇÃO DO ÁLBUM"), Q("✓  capa + 3 lâmina(s) verificada(s)"),
                         Q("✓  7 de 10 fotografia(s) utilizada(s)"), Q("✕  1 erro(s)"), Q("⚠  1 aviso(s)"),
                         Q("ℹ  1 informação(ões)"),
                         Q("Uso das fotos:  10 importadas · 7 utilizadas · 3 não utilizadas · 2 repetidas · 9 "
                           "ocorrências nos quadros"),
                         Q("Cor:  motor · saída esperada: sRGB IEC61966-2.1"),
                         Q("      sRGB: 1 · sem perfil (assumidas sRGB): 2 · a converter: 3 · ICC inválido: 4 · sem "
                           "motor de conversão: 5"),
                         Q("O álbum possui erros técnicos que precisam ser corrigidos antes da exportação."),
                         Q("Detalhes (severidade → lâmina → quadro/foto):")}));
  // Label 3 is the error count, bold here because there is one error.
  EXPECT_TRUE(f.Labels()[3]->font().bold());
  // Label 9 is the blocking sentence, shown only when errors exist, and it must sit above the
  // list.
  QLabel* red = f.Labels()[9];
  EXPECT_TRUE(red->font().bold());
  EXPECT_EQ(red->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_LT(red->y(), f.List()->y());

  // Rows keep the order of Items: error, warning, info.
  ASSERT_EQ(f.List()->topLevelItemCount(), 3);
  EXPECT_EQ(Row(f.List()->topLevelItem(0)), (QStringList{Q("✕ ERRO"), Q("Integridade"), Q("CAPA"), {}, Q("capa")}));
  EXPECT_EQ(Row(f.List()->topLevelItem(1)), (QStringList{Q("⚠ AVISO"), Q("Qualidade"), Q("05-06"), Q("2"), Q("baixa")}));
  EXPECT_EQ(Row(f.List()->topLevelItem(2)), (QStringList{Q("ℹ INFO"), Q("Uso das fotos"), {}, {}, Q("sobra")}));

  // Blocked mode offers only Close, as the default button.
  ASSERT_EQ(f.Buttons().size(), 1);
  EXPECT_EQ(f.Buttons()[0]->text(), Q("Fechar"));
  EXPECT_TRUE(f.Buttons()[0]->isDefault());

  // The list follows the window's size; the button keeps to the corner.
  const QRect list = f.List()->geometry();
  f.show();
  f.resize(1020, 620);
  // The list grows by exactly the size increase: 1020 - 820 = 200 wide and 620 - 520 = 100 high.
  EXPECT_EQ(f.List()->geometry(), list.adjusted(0, 0, 200, 100));
  // The button stays 116 from the right edge and 40 from the bottom, at 100×30.
  EXPECT_EQ(f.Buttons()[0]->geometry(), QRect(1020 - 116, 620 - 40, 100, 30));
}

TEST(PreflightDialog, CleanAlbumShowsOneRowAndPlainErrorLine) {
  TPreflightResult r;
  r.SpreadCount = 2;
  TPreflightForm f(nullptr);
  f.Build(r, pdView);
  // With CoverVerified left false the line drops "capa +" and counts only the two spreads.
  EXPECT_EQ(f.Labels()[1]->text(), Q("✓  2 lâmina(s) verificada(s)"));
  EXPECT_EQ(f.Labels()[3]->text(), Q("✓  0 erro(s)"));
  EXPECT_FALSE(f.Labels()[3]->font().bold());
  EXPECT_FALSE(Texts(f).contains(Q("O álbum possui erros técnicos que precisam ser corrigidos antes da exportação.")));
  ASSERT_EQ(f.List()->topLevelItemCount(), 1);
  // A result with no items still gets one row, a placeholder with the check mark and a message.
  EXPECT_EQ(Row(f.List()->topLevelItem(0)), (QStringList{Q("✓"), {}, {}, {}, Q("Nenhum problema encontrado.")}));
  ASSERT_EQ(f.Buttons().size(), 1);
  EXPECT_EQ(f.Buttons()[0]->text(), Q("Fechar"));
}

TEST(PreflightDialog, WarnModeAcceptsOnlyExportAnyway) {
  const TPreflightResult r = Sample();
  struct Case {
    const char* name;
    TPreflightDlgMode mode;
    std::function<void(TPreflightForm&)> act;
    int expected;
  };
  // In warn mode button 0 goes back and button 1 exports. Only button 1 returns Accepted; closing
  // from the title bar counts as Rejected.
  const Case cases[] = {
      {"export anyway", pdExportWarn, [](TPreflightForm& f) { f.Buttons()[1]->click(); }, QDialog::Accepted},
      {"back to the album", pdExportWarn, [](TPreflightForm& f) { f.Buttons()[0]->click(); }, QDialog::Rejected},
      {"title-bar close", pdExportWarn, [](TPreflightForm& f) { f.close(); }, QDialog::Rejected},
      {"close in view mode", pdView, [](TPreflightForm& f) { f.Buttons()[0]->click(); }, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList captions;
    ModalAnswer answer([&](QDialog& d) {
      auto& f = static_cast<TPreflightForm&>(d);
      // A trailing "*" records which button is the default.
      for (QPushButton* b : f.Buttons()) captions.append(b->text() + (b->isDefault() ? Q("*") : QString()));
      c.act(f);
    });
    EXPECT_EQ(ShowPreflightDialog(nullptr, r, c.mode), c.expected);
    // Captions are checked only in warn mode, the one mode with two buttons.
    if (c.mode == pdExportWarn) {
      EXPECT_EQ(captions, (QStringList{Q("Voltar ao álbum"), Q("Exportar mesmo assim*")}));
    }
  }
}

// The pages strip's status line without a window: the short form of every
// message the program writes into it, and where a message goes.
#include <gtest/gtest.h>

#include "canvas/UStatusLine.h"
#include "render/UAlbumExport.h"

namespace {

// Decodes each literal as UTF-8, so the accented letters, dashes and bullets in the expected texts
// compare equal to what the code under test builds.
QString Q(const char* AText) { return QString::fromUtf8(AText); }

}  // namespace

TEST(StatusLine, EachMessageShortensToWhatHappenedAndHowMany) {
  // Forty files written while 12 of 61 units finished: the done message reports Done and the
  // cancelled one reports UnitsDone of Total, which is why the expected texts read 40 arquivos and
  // 12 de 61 itens.
  TAlbumExportOutcome done;
  done.Done = 40;
  done.UnitsDone = 12;
  done.Total = 61;
  TExportOptions options;
  // A folder holding every mark the shortening looks for.
  options.Folder = Q("/home/ana/Álbuns 2026 — Ana (cópia)/12 de 20 fotos prontas.");
  // One file checks the singular, 1 arquivo with no plural ending.
  TAlbumExportOutcome one;
  one.Done = 1;
  // Each full message is paired with its short form: the PÁGINAS bullet prefix, a trailing period,
  // text after a dash or inside trailing parentheses and the count after a dot are cut, capitals
  // in FALHOU and LIGADA are lowered, lâmina(s) becomes lâminas, and messages that are already
  // short, such as progress counts, come back unchanged.
  const struct {
    QString whole, brief;
  } cases[] = {
      {Q("Montagem concluída · 60 de 60 fotos distribuídas"), Q("Montagem concluída · 60 de 60 fotos")},
      {Q("Montagem não aplicada · 31 de 40 fotos teriam destino"), Q("Montagem não aplicada · 31 de 40 fotos")},
      {ExportDoneStatus(done, options), Q("Exportação concluída: 40 arquivos")},
      {ExportDoneStatus(one, options), Q("Exportação concluída: 1 arquivo")},
      {ExportCancelledStatus(done), Q("Exportação cancelada: 12 de 61 itens")},
      {Q("Exportação FALHOU."), Q("Exportação falhou")},
      {Q("Exportando 3 de 20..."), Q("Exportando 3 de 20...")},
      {Q("Montando PDF..."), Q("Montando PDF...")},
      {Q("Montagem Guiada LIGADA — adicionar/remover foto recompõe a lâmina"), Q("Montagem Guiada ligada")},
      {Q("Montagem Guiada desligada"), Q("Montagem Guiada desligada")},
      {Q("PÁGINAS  •  montagem guiada: 16 fotos diagramadas"), Q("Montagem guiada: 16 fotos")},
      {Q("PÁGINAS  •  página direita preenchida (hero)"), Q("Página direita preenchida")},
      {Q("PÁGINAS  •  foto movida da lâmina 1 para a 2"), Q("Foto movida da lâmina 1 para a 2")},
      {Q("PÁGINAS  •  sugestão 2 de 2 (mesmo conjunto de 3 fotos)"), Q("Sugestão 2 de 2")},
      {Q("Editando máscara — pinte sobre o objeto (Esc ou \"Concluir\" para sair)."), Q("Editando máscara")},
      {Q("Selecione um quadro vazio na lâmina para receber a foto (duplo clique)."),
       Q("Selecione um quadro vazio na lâmina para receber a foto")},
      {Q("O quadro selecionado já tem foto — escolha um quadro vazio ou arraste para substituir."),
       Q("O quadro selecionado já tem foto")},
      {Q("Quadros encostados na área segura em 3 lâmina(s)."), Q("Quadros encostados na área segura em 3 lâminas")},
      {Q("Espaço entre fotos definido: 2,5 mm."), Q("Espaço entre fotos definido: 2,5 mm")},
      {Q("Propriedades do projeto atualizadas."), Q("Propriedades do projeto atualizadas")},
  };
  for (const auto& c : cases) {
    // Names the failing message in the output, since the expected texts alone do not show which
    // input produced them.
    SCOPED_TRACE(c.whole.toStdString());
    EXPECT_EQ(ShortStatusText(c.whole), c.brief);
  }
}

// Widths of 7 px a character; a strip of 1366 or 1920 px with its box at 145
// and cards ending where 6 spreads end (x 1111) or far past the strip.
TEST(StatusLine, AMessageGoesToItsCornerBesideTheCardsOrOverTheirEnd) {
  // A fixed 7 px per character keeps every expected rectangle exact without any font.
  const auto width = [](const QString& AText) { return 7 * int(AText.size()); };
  // The corner box is 55 px wide at x 12, enough for the seven letters of PÁGINAS (49 px), so that
  // message stays home unchanged.
  const QRect home(12, 8, 55, 20);
  const QString done = Q("Montagem concluída · 60 de 60 fotos distribuídas");  // 48 characters: 336 px
  const QString brief = Q("Montagem concluída · 60 de 60 fotos");              // 35: 245 px
  struct Case {
    const char* name;
    QString text;
    int strip, cardsRight;
    TStatusLinePlace expected;
  };
  // Beside the cards the box starts 8 px right of the cards' end and stops 12 px before the
  // strip's edge: 1920 - 12 - 1119 = 789. When that room is below the whole text (1400 gives 269 <
  // 336) the short form is shown in the full room; when it is below even the short form's 245 px,
  // the message goes over the cards.
  const Case cases[] = {
      {"the corner holds it", Q("PÁGINAS"), 1366, 1111, {slsHome, home, Q("PÁGINAS")}},
      {"whole beside a few cards", done, 1920, 1111, {slsBesideCards, QRect(1119, 8, 789, 20), done}},
      {"short beside a few cards", done, 1400, 1111, {slsBesideCards, QRect(1119, 8, 269, 20), brief}},
      {"just the whole message's room", done, 1111 + 8 + 336 + 12, 1111,
       {slsBesideCards, QRect(1119, 8, 336, 20), done}},
      {"just the short form's room", done, 1111 + 8 + 245 + 12, 1111,
       {slsBesideCards, QRect(1119, 8, 245, 20), brief}},
      {"one pixel less", done, 1111 + 8 + 244 + 12, 1111, {slsOverCards, QRect(1110, 8, 265, 20), brief}},
      {"over the end of a full strip", done, 1366, 2908, {slsOverCards, QRect(1101, 8, 265, 20), brief}},
      {"no cards", done, 1366, 145, {slsBesideCards, QRect(153, 8, 1201, 20), done}},
      {"a strip narrower than the short form", done, 300, 2908, {slsOverCards, QRect(145, 8, 155, 20), brief}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 145 is the box's left edge: with no cards (cards ending at 145) the text starts 8 px
    // past it at 153, and a strip too narrow for the short form pins the left edge there.
    const TStatusLinePlace got = PlaceStatusLine(c.text, {home, c.strip, 145, c.cardsRight}, width);
    EXPECT_EQ(got.Spot, c.expected.Spot);
    EXPECT_EQ(got.Bounds, c.expected.Bounds);
    EXPECT_EQ(got.Shown, c.expected.Shown);
    // Over the cards the 8 px left and 12 px right padding are counted inside Bounds (245 + 20 =
    // 265 px), placed flush with the strip's right edge: 1375 - 265 = 1110, 1366 - 265 = 1101; a
    // 300-px strip leaves 300 - 145 = 155.
    EXPECT_EQ(got.Padding, c.expected.Spot == slsOverCards ? QMargins(8, 0, 12, 0) : QMargins());
  }
}

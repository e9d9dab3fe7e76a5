/*
 * Builds the fixed table of shortcut rows and shows it in a modal dialog that the user can search.
 * TShortcutsList paints the rows itself, under a header each time the group name changes. It keeps
 * only the rows whose joined group, description and keys text contains the lower-cased filter, and
 * scrolls by a pixel offset. TShortcutsForm owns the search edit, the list and a themed scroll
 * bar. Search edits call SetFilter, bar moves call SetScrollPos, and the list reports each new
 * content height through OnMetricsChanged so the form can size the bar. Recalculate and paintEvent
 * walk the same layout and must stay in step.
 */
#include "ui/UShortcutsSheet.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/PascalText.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXControlsText.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UVYXScreenFit.h"

using namespace ShortcutsPalette;

// Line feeds become blanks because paintEvent draws each description as a single elided line.
void AddShortcut(TShortcutItems& AItems, const QString& AGroup, const QString& ADescription, const QString& AKeys) {
  QString description = ADescription;
  description.replace(u'\n', u' ');
  AItems.push_back({AGroup, description, AKeys});
}

// Rows of one group must stay next to each other: the list starts a new header whenever a row's
// group differs from the previous matching row, so a group split by other rows gets two headers.
TShortcutItems BuildShortcutData() {
  // Group, keys, description, as the sheet shows them.
  static const char* const rows[][3] = {
      {"Geral", "Ctrl + S", "Salvar o projeto"},
      {"Geral", "Ctrl + I", "Incluir fotos no projeto (mesmo que o botão Importar)"},
      {"Editor de Lâminas", "Ctrl + Z / Ctrl + Y", "Desfazer / Refazer"},
      {"Editor de Lâminas", "Ctrl + D", "Duplicar o quadro selecionado"},
      {"Editor de Lâminas", "Ctrl + Shift + G", "Montagem Guiada: nova sugestão de montagem (mesmo conjunto de fotos)"},
      {"Editor de Lâminas", "L / R / T / B", "Alinhar 2+ quadros selecionados: esq. / dir. / topo / base"},
      {"Editor de Lâminas", "Delete", "Excluir o(s) quadro(s) ou o objeto selecionado"},
      {"Editor de Lâminas", "Ctrl + Shift + C", "Copiar configurações da lâmina (layout / fundo)"},
      {"Editor de Lâminas", "Ctrl + Shift + V", "Colar configurações da lâmina na lâmina atual"},
      {"Editor de Lâminas", "Setas", "Mover o quadro (ou a foto, no modo \"Editar foto\")"},
      {"Editor de Lâminas", "Ctrl + Seta", "Mover em passo fino"},
      {"Editor de Lâminas", "Shift + Seta", "Mover em passo maior"},
      {"Editor de Lâminas", "Ctrl + Clique", "Adicionar / remover quadro da seleção"},
      {"Editor de Lâminas", "Clique livre + arraste", "Selecionar por retângulo"},
      {"Editor de Lâminas", "Alt (segurando)", "Suspender o magnetismo durante arraste / resize"},
      {"Editor de Lâminas", "Ctrl (redimensionando)", "Redimensionamento livre do quadro"},
      {"Editor de Lâminas", "Shift (resize de objeto)", "Liberar a proporção nas alças de canto"},
      {"Editor de Lâminas", "Duplo clique na foto", "Ativar mover e zoom da foto no quadro"},
      {"Editor de Lâminas", "Esc (editando máscara)", "Sair do modo de edição da máscara do objeto"},
      {"Editor de Lâminas", "Roda (editando máscara)", "Aumentar / diminuir o raio do pincel"},
      {"Editor de Lâminas", "P / R / U",
       "Lâmina: marcar pronta / em revisão / desmarcar (R = alinhar dir. se houver 2+ quadros selecionados)"},
      {"Editor de Capa", "Ctrl + Z", "Desfazer"},
      {"Editor de Capa", "Ctrl + Shift + Z / Ctrl + Y", "Refazer"},
      {"Editor de Capa", "Ctrl + D", "Duplicar o objeto selecionado"},
      {"Editor de Capa", "Delete", "Excluir o objeto (ou a linha-guia, no modo guias)"},
      {"Editor de Capa", "Shift (redimensionando)", "Canto: proporção livre; centro: simétrico"},
      {"Editor de Capa", "Espaço (segurando) + arraste", "Pan da tela (mover a área visível)"},
      {"Editor de Capa", "Roda do mouse", "Zoom, ancorado na posição do cursor"},
      {"Organizador de Fotos", "1 / 2 / 3", "Pontuar a seleção com uma / duas / três estrelas"},
      {"Organizador de Fotos", "Ctrl + A", "Selecionar todas as fotos"},
      {"Organizador de Fotos", "Shift + Clique", "Selecionar um intervalo"},
      {"Organizador de Fotos", "Ctrl + Clique", "Adicionar / remover da seleção"},
      {"Organizador de Fotos", "Enter", "Concluir"},
      {"Organizador de Fotos", "Esc", "Cancelar (fechar sem aplicar)"},
      {"Editor de Fotos", "Clique no nome do ajuste", "Ativa o controle (fica em destaque) para o ajuste fino a seguir"},
      {"Editor de Fotos", "+ / -", "Ajuste fino (±1) no controle ativo"},
      {"Cliques — Coluna de Fotos", "Clique direito numa foto", "Remover do projeto · Ver tamanho real"},
      {"Cliques — Coluna de Fotos", "Duplo clique numa foto", "Insere no quadro vazio selecionado"},
      {"Cliques — Lâmina (palco)", "Clique direito num quadro", "Editar / trocar / limpar / usar como fundo"},
      {"Cliques — Lâmina (palco)", "Botão \"⋯\" na barra flutuante", "Espelhar · ordem (Z) · trocar posição"},
      {"Cliques — Miniaturas e Templates", "Clique direito numa miniatura", "Marcar pronta / em revisão / desmarcar"},
      {"Cliques — Miniaturas e Templates", "Duplo clique no cartão CAPA", "Abre o Editor de Capa"},
      {"Cliques — Miniaturas e Templates", "Clique direito num template", "Espelhar · Renomear · Atualizar · Excluir"},
      {"Cliques — Meus Elementos", "Clique direito num elemento", "Renomear · mover de grupo · remover"},
      {"Cliques — Meus Elementos", "Clique direito num grupo", "Novo grupo · renomear · excluir"},
      {"Cliques — Meus Elementos", "Duplo clique num elemento", "Insere na lâmina como objeto novo"},
      {"Cliques — Objetos (aba lateral)", "F2 ou duplo clique no nome", "Dá um apelido ao objeto (não altera nada)"},
      {"Cliques — Editor de Capa", "Clique direito num objeto", "Editar · duplicar · excluir · ordem (Z)"},
      {"Cliques — Editor de Capa", "Clique direito no palco", "Linhas guia · imagem-guia de fundo"},
      {"Cliques — Tela Inicial", "Clique direito num recente", "Remove da lista (não apaga o arquivo)"},
  };
  TShortcutItems items;
  items.reserve(std::size(rows));
  for (const auto& row : rows)
    AddShortcut(items, QString::fromUtf8(row[0]), QString::fromUtf8(row[2]), QString::fromUtf8(row[1]));
  return items;
}

// Splits a keys text into caps, for example "Ctrl + Z / Ctrl + Y" into two caps and "F2 ou duplo
// clique no nome" into "F2" and "duplo clique no nome". The separator needs blanks on both sides,
// so a word that merely contains those letters is not split.
QStringList ShortcutKeyCaps(const QString& AKeys) {
  QString keys = AKeys;
  keys.replace(QStringLiteral(" ou "), QStringLiteral("/"), Qt::CaseInsensitive);
  QStringList parts = keys.split(u'/');
  for (QString& part : parts) part = Trim(part);
  return parts;
}

// ---- TShortcutsList --------------------------------------------------------

namespace {

// Layout sizes in 96-DPI units, each passed through S before use: top padding, gap before each
// later group, header band, row band, bottom padding, the height used when nothing matches, the
// wheel step, cap height, the horizontal padding inside a cap and the gap between caps.
constexpr int kTop = 12;
constexpr int kGroupGap = 14;
constexpr int kHeader = 32;
constexpr int kRow = 38;
constexpr int kBottom = 16;
constexpr int kEmptyHeight = 70;
constexpr int kWheelStep = 76;
constexpr int kCapHeight = 21;
constexpr int kCapPad = 14;
constexpr int kCapGap = 5;

}  // namespace

TShortcutsList::TShortcutsList(QWidget* AParent) : QWidget(AParent) {
  // paintEvent fills the whole rectangle itself, so Qt is told not to erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

int TShortcutsList::S(int AValue) const { return VYXScale(this, AValue); }

QFont TShortcutsList::TextFont(int APixelHeight, bool ABold) const {
  QFont f(QStringLiteral("Segoe UI"));
  // At least 1 pixel, so a very small scale never asks for a zero-size font.
  f.setPixelSize(std::max(1, S(APixelHeight)));
  f.setBold(ABold);
  return f;
}

void TShortcutsList::SetItems(const TShortcutItems& AItems) {
  FItems = AItems;
  // Recalculate recomputes the height, re-clamps the scroll position and notifies the form.
  Recalculate();
}

void TShortcutsList::SetFilter(const QString& AFilter) {
  FFilter = LowerCase(Trim(AFilter));
  // Goes back to the top before Recalculate, so a shorter filtered list never leaves the view past
  // its end.
  FScrollPos = 0;
  Recalculate();
}

void TShortcutsList::SetScrollPos(int AValue) {
  // For example, content 900 and height 400 allow 0..500, so 650 becomes 500. Content shorter than
  // the widget allows only 0. An unchanged value skips the repaint.
  const int v = std::clamp(AValue, 0, std::max(0, FContentHeight - height()));
  if (v == FScrollPos) return;
  FScrollPos = v;
  update();
}

bool TShortcutsList::ItemMatches(const TShortcutItem& AItem) const {
  if (FFilter.isEmpty()) return true;
  // The three fields are joined with blanks and searched together, so a filter can match across
  // the end of the description and the start of the keys. An empty filter matches every row.
  return LowerCase(AItem.GroupName + u' ' + AItem.Description + u' ' + AItem.Keys).contains(FFilter);
}

int TShortcutsList::MatchCount() const {
  return int(std::count_if(FItems.begin(), FItems.end(), [this](const TShortcutItem& i) { return ItemMatches(i); }));
}

// Uses the same steps as paintEvent. At scale 1, two matching rows of one group followed by one
// row of another give 12+32+38+38+14+32+38+16 = 220.
void TShortcutsList::Recalculate() {
  int y = S(kTop);
  // Points into FItems and is compared by value, so only a change of name opens a new header.
  const QString* group = nullptr;
  int matches = 0;
  for (const TShortcutItem& item : FItems) {
    if (!ItemMatches(item)) continue;
    if (!group || *group != item.GroupName) {
      if (group) y += S(kGroupGap);
      y += S(kHeader);
      group = &item.GroupName;
    }
    y += S(kRow);
    ++matches;
  }
  // When nothing matches, the fixed height holds the "not found" line instead of the padded sum.
  y = matches == 0 ? S(kEmptyHeight) : y + S(kBottom);
  FContentHeight = y;
  // Clamps the current offset against the new height, for example after the list has become
  // shorter.
  SetScrollPos(FScrollPos);
  if (OnMetricsChanged) OnMetricsChanged(*this);
  update();
}

// The cap text's advance in the 10-pixel cap font, plus the padding on both sides.
int TShortcutsList::KeyWidth(const QString& APart) const {
  return QFontMetrics(TextFont(10, false)).horizontalAdvance(APart) + S(kCapPad);
}

int TShortcutsList::KeysWidth(const QString& AKeys) const {
  const QStringList parts = ShortcutKeyCaps(AKeys);
  int w = 0;
  for (const QString& part : parts) w += KeyWidth(part);
  // n caps have n-1 gaps between them, and none when the text is empty.
  return w + std::max<int>(0, parts.size() - 1) * S(kCapGap);
}

// Caps are right-aligned 16 scaled pixels from the row's edge and placed from the last cap
// backwards. The vector still holds them in left-to-right order. With a 38-pixel row and 21-pixel
// caps, top = row y + 8.
std::vector<QRect> TShortcutsList::KeyCapRects(const QString& AKeys, const QRect& ARow) const {
  const QStringList parts = ShortcutKeyCaps(AKeys);
  std::vector<QRect> caps(size_t(parts.size()));
  int right = ARow.x() + ARow.width() - S(16);
  const int top = ARow.y() + (ARow.height() - S(kCapHeight)) / 2;
  for (qsizetype i = parts.size() - 1; i >= 0; --i) {
    const int w = KeyWidth(parts[i]);
    caps[size_t(i)] = QRect(right - w, top, w, S(kCapHeight));
    right -= w + S(kCapGap);
  }
  return caps;
}

int TShortcutsList::DescriptionRight(const QString& AKeys) const {
  // For example, width 600 with 120-pixel caps gives 600-120-38 = 442. The edge never goes below
  // 180 scaled pixels, however wide the caps are.
  return std::max(S(180), width() - KeysWidth(AKeys) - S(38));
}

void TShortcutsList::DrawKeys(QPainter& p, const QString& AKeys, const QRect& ARow) const {
  // Splits with the same function as KeyCapRects, so parts[i] belongs to caps[i].
  const QStringList parts = ShortcutKeyCaps(AKeys);
  const std::vector<QRect> caps = KeyCapRects(AKeys, ARow);
  p.setFont(TextFont(10, false));
  for (size_t i = 0; i < caps.size(); ++i) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ToQColor(KEY_BD_COLOR), 1));
    p.setBrush(ToQColor(KEY_BG_COLOR));
    // Antialiasing is on only for the rounded border. The half-pixel inset puts the 1-pixel pen on
    // pixel centres so the border stays sharp.
    p.drawRoundedRect(QRectF(caps[i]).adjusted(0.5, 0.5, -0.5, -0.5), S(10) / 2.0, S(10) / 2.0);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(ToQColor(MUTED_COLOR));
    p.drawText(caps[i], Qt::AlignCenter | Qt::TextSingleLine, parts[qsizetype(i)]);
  }
}

void TShortcutsList::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The clamp of the scroll position depends on height(), so a resize must recompute it.
  Recalculate();
}

// One 76-pixel step per wheel notch, whatever the size of the turn.
void TShortcutsList::wheelEvent(QWheelEvent* e) {
  // Accepted even when no notch is complete, so the wheel never passes to the parent.
  e->accept();
  const int notches = FWheel.Notches(*e);
  if (notches == 0) return;
  // A positive notch count scrolls towards the top.
  SetScrollPos(FScrollPos - (notches > 0 ? 1 : -1) * S(kWheelStep));
  // SetScrollPos itself does not notify, so the form is told here to move its bar.
  if (OnMetricsChanged) OnMetricsChanged(*this);
}

void TShortcutsList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(SURFACE_COLOR));
  // y is in content coordinates shifted by the scroll offset, so rows above the view have negative
  // y.
  int y = S(kTop) - FScrollPos;
  const QString* group = nullptr;
  int matches = 0;
  const QFont header = TextFont(11, true);
  const QFont text = TextFont(11, false);
  for (const TShortcutItem& item : FItems) {
    if (!ItemMatches(item)) continue;
    ++matches;
    if (!group || *group != item.GroupName) {
      if (group) y += S(kGroupGap);
      group = &item.GroupName;
      // The header text is drawn only if its 22-pixel band touches the view, but the header height
      // is always added.
      if (y + S(22) >= 0 && y < height()) {
        p.setFont(header);
        p.setPen(ToQColor(TITLE_COLOR));
        p.drawText(S(16), y + S(5) + QFontMetrics(header).ascent(), item.GroupName);
      }
      y += S(kHeader);
    }
    const QRect row(0, y, width(), S(kRow));
    y += S(kRow);
    // y has already moved past this row, so skipping it keeps the layout of the rows below
    // correct.
    if (row.bottom() < 0 || row.top() >= height()) continue;
    const int descRight = DescriptionRight(item.Keys);
    // The description runs from the left margin to one pixel before DescriptionRight and is elided
    // to fit that width.
    const QRect descRect(QPoint(S(16), row.top()), QPoint(descRight - 1, row.bottom()));
    p.setFont(text);
    p.setPen(ToQColor(TEXT_COLOR));
    const QString shown = QFontMetrics(text).elidedText(item.Description, Qt::ElideRight, descRect.width());
    p.drawText(descRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    DrawKeys(p, item.Keys, row);
  }
  // Drawn at a fixed place, matching the fixed height that Recalculate uses when nothing matches.
  if (matches == 0) {
    p.setFont(text);
    p.setPen(ToQColor(MUTED_COLOR));
    p.drawText(S(16), S(24) + QFontMetrics(text).ascent(), QStringLiteral("Nenhum atalho encontrado."));
  }
}

// ---- TShortcutsForm --------------------------------------------------------

TShortcutsForm::TShortcutsForm(QWidget* AOwner) : QDialog(AOwner) { BuildUI(); }

int TShortcutsForm::S(int AValue) const { return VYXScale(this, AValue); }

// Each callback is wired before SetItems, so the first Recalculate already reaches
// ListMetricsChanged and sets the bar.
void TShortcutsForm::BuildUI() {
  setWindowTitle(QStringLiteral("Atalhos de teclado"));
  setSizeGripEnabled(false);
  VYXApplyWindowLook(*this, 10, BG_COLOR);
  const QFont f = font();

  FTitle = new QLabel(QStringLiteral("Atalhos de teclado"), this);
  QFont titleFont(QStringLiteral("Segoe UI"));
  titleFont.setPointSize(15);
  titleFont.setBold(true);
  FTitle->setFont(titleFont);
  FTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ToQColor(TITLE_COLOR).name()));

  FSearch = new TVYXEdit(this);
  FSearch->setFont(f);
  FSearch->InnerEdit()->setFont(f);
  FSearch->InnerEdit()->setPlaceholderText(QStringLiteral("Pesquisar atalhos..."));
  FSearch->UseColors(0xFFFFFF, 0xD0D0D0, 0xA8A8A8, 0x484848);
  // Each change of the search text refilters the list.
  FSearch->OnChange = [this](QWidget&) { SearchChange(); };

  FListHost = new QWidget(this);
  VYXSetBackground(*FListHost, SURFACE_COLOR);
  FScroll = new TVYXScrollBar(FListHost);
  FScroll->SetKind(vyxsbVertical);
  FScroll->UseColors(0xFAFAFA, 0xECECEC, 0xB8B8B8, 0x9C9C9C);
  // A bar move sets the list's offset, and the list repaints.
  FScroll->OnChange = [this](QWidget&) { ScrollChange(); };
  FList = new TShortcutsList(FListHost);
  FList->OnMetricsChanged = [this](TShortcutsList&) { ListMetricsChanged(); };
  FList->SetItems(BuildShortcutData());

  resize(S(760), S(620));
  setMinimumSize(S(620), S(430));
  VYXOpenCentredOnOpener(*this);
}

// Stacks title, search and list host at scaled offsets with 24 pixels of side padding. The host
// runs from 98 down to 20 above the bottom. The bar takes its right 12 pixels, and the list the
// rest minus a 3-pixel gap.
void TShortcutsForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int pad = S(24), scrollW = S(12);
  const int w = width() - 2 * pad;
  FTitle->setGeometry(pad, S(17), w, S(26));
  FSearch->setGeometry(pad, S(54), w, S(30));
  FListHost->setGeometry(pad, S(98), w, std::max(0, height() - S(98) - S(20)));
  const int hostW = FListHost->width(), hostH = FListHost->height();
  FScroll->setGeometry(hostW - scrollW, 0, scrollW, hostH);
  // Resizing the list runs its resizeEvent and Recalculate. ListMetricsChanged then runs again,
  // because the host's width has also changed.
  FList->setGeometry(0, 0, std::max(0, hostW - scrollW - S(3)), hostH);
  ListMetricsChanged();
}

void TShortcutsForm::keyPressEvent(QKeyEvent* e) {
  // Escape closes the sheet as rejected and goes no further. Other keys get the dialog's usual
  // handling.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TShortcutsForm::SearchChange() { FList->SetFilter(FSearch->Text()); }

void TShortcutsForm::ScrollChange() { FList->SetScrollPos(FScroll->Position()); }

void TShortcutsForm::ListMetricsChanged() {
  // Returns early until both controls exist.
  if (!FScroll || !FList) return;
  // For example, content 1200 in a 400-pixel list gives positions 0..800 with a 400-pixel page.
  // When everything fits, the bar is disabled and hidden.
  const int maxPos = std::max(0, FList->ContentHeight() - FList->height());
  FScroll->SetPageSize(std::max(1, FList->height()));
  FScroll->SetMax(maxPos);
  FScroll->setEnabled(maxPos > 0);
  FScroll->setVisible(maxPos > 0);
  // Pulls the list back within the new range first, then moves the bar to the list's position.
  if (FList->ScrollPos() > maxPos) FList->SetScrollPos(maxPos);
  FScroll->SetPosition(FList->ScrollPos());
}

void ShowShortcutsSheet(QWidget* AOwner) {
  // The form lives on the stack and is destroyed when the modal run returns.
  TShortcutsForm form(AOwner);
  VYXExecModal(form);
}

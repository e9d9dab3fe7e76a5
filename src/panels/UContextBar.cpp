/*
 * Builds the floating context bar: one icon button per BarIcons row plus two separator panels, all
 * kept in FItems by item index. Refresh asks ContextBarLayout which controls show and are enabled,
 * then packs the visible ones from the left. ShowFor centres the bar under the spread the first
 * time; after that, Reposition only clamps it. Button clicks go out through OnCommand or OnMore.
 * The "more" menu is rebuilt on each PopUpMore, and the handle drags the bar through the event
 * filter.
 */
#include "panels/UContextBar.h"

#include <QMouseEvent>
#include <QPalette>

#include "platform/MenuItems.h"
#include "platform/ScreenCursors.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXControlsIcons.h"
#include "ui/UVYXTheme.h"

namespace {

// A fixed bar background, not taken from VYXTheme; the constructor sets it as the window colour of
// the palette.
constexpr TColor BarColor = RGBToColor(52, 52, 56);

// One row of the button table. Tag is stored on the button as its "Tag" property and is read back
// by ContextBarAlignEdge.
struct TBarIcon {
  TContextBarItem Item;
  TVYXIconGlyph Glyph;
  const char* Hint;
  int Tag;
};

// Every button, with its glyph, hint and Tag (the align buttons' edge).
const TBarIcon BarIcons[] = {
    {cbiHandle, migHandle, "Arrastar para reposicionar", 0},
    {cbiFrame, migFrame, "Quadro vazio", 0},
    {cbiImage, migImage, "Inserir imagem/PNG", 0},
    {cbiText, migText, "Texto", 0},
    {cbiGradient, migGradient, "Gradiente", 0},
    {cbiSpacer, migSpacer, "Espaçar fotos", 0},
    {cbiEditPhoto, migEditPhoto, "Editar foto", 0},
    {cbiRemovePhoto, migRemovePhoto, "Remover foto", 0},
    {cbiDuplicate, migDuplicate, "Duplicar quadro (Ctrl+D)", 0},
    {cbiRotateLeft, migRotateLeft, "Girar foto à esquerda", 0},
    {cbiRotateRight, migRotateRight, "Girar foto à direita", 0},
    {cbiAlignLeft, migAlignLeft, "Alinhar à esquerda (L)", 0},
    {cbiAlignTop, migAlignTop, "Alinhar ao topo (T)", 2},
    {cbiAlignRight, migAlignRight, "Alinhar à direita (R)", 1},
    {cbiAlignBottom, migAlignBottom, "Alinhar à base (B)", 3},
    {cbiDelete, migDelete, "Excluir", 0},
    {cbiMore, migMore, "Mais comandos", 0},
};

}  // namespace

// The object name comes from the item's number: item 3 gives "FContextBarItem3". The constructor
// names both the buttons and the separators this way.
QString ContextBarItemName(TContextBarItem AItem) { return QStringLiteral("FContextBarItem%1").arg(int(AItem)); }

// A linear search of the table. Items not in it, such as the separators, and the non-align buttons
// give 0, so 0 is also the left edge.
int ContextBarAlignEdge(TContextBarItem AItem) {
  for (const TBarIcon& icon : BarIcons)
    if (icon.Item == AItem) return icon.Tag;
  return 0;
}

// The height is the control height plus 6 scaled pixels, leaving 3 above and below each button
// placed at y 3. The width of 40 holds only until Refresh sizes the bar to its visible controls.
// The bar ends hidden, so nothing shows before a Refresh with a project.
TContextBar::TContextBar(QWidget* ACenter) : QWidget(ACenter) {
  setObjectName(QStringLiteral("FContextBar"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(BarColor));
  setPalette(pal);
  const int side = VYXTheme.ControlHeight;
  resize(VYXScale(this, 40), VYXScale(this, 6) + side);

  for (const TBarIcon& icon : BarIcons) {
    auto* button = new TVYXIconButton(this);
    button->setObjectName(ContextBarItemName(icon.Item));
    button->SetGlyph(icon.Glyph);
    button->SetHintText(QString::fromUtf8(icon.Hint));
    button->setProperty("Tag", icon.Tag);
    button->setGeometry(0, VYXScale(this, 3), side, side);
    button->setCursor(ScreenCursor(crHandPoint));
    const TContextBarItem item = icon.Item;
    // The handle gets no click handler. The bar filters its mouse events to drag itself, and it
    // shows a grab cursor instead of the pointing hand.
    if (item == cbiHandle) {
      button->setCursor(ScreenCursor(HandGrabCursor));
      button->installEventFilter(this);
    } else if (item == cbiMore) {
      button->OnClick = [this](QWidget&) {
        if (OnMore) OnMore();
      };
    } else {
      // item is captured by value, so each button reports its own item, the align buttons
      // included.
      button->OnClick = [this, item](QWidget&) {
        if (OnCommand) OnCommand(item);
      };
    }
    FItems[item] = button;
  }
  // Separators are thin border-coloured panels, 1 scaled pixel wide and inset 6 at top and bottom.
  // They are stored in FItems like buttons, so the layout can show or hide them too.
  for (TContextBarItem item : {cbiSep1, cbiSep2}) {
    QWidget* sep = MakePanel(this, VYXTheme.Border, ContextBarItemName(item));
    sep->setGeometry(0, VYXScale(this, 6), VYXScale(this, 1), side - VYXScale(this, 12));
    FItems[item] = sep;
  }
  FMoreMenu = new TVYXContextMenu(this);
  FMoreMenu->setObjectName(QStringLiteral("FContextMoreMenu"));
  hide();
}

// Visible controls are placed left to right from x 4 with 2 pixels between them. At unit scale,
// two 24-wide buttons end at x 56 and the bar becomes 58 wide. Hidden controls keep their old
// position.
void TContextBar::Refresh(const TContextBarState& AState) {
  setVisible(AState.HasProject);
  if (!AState.HasProject) return;
  const TContextBarLayout layout = ContextBarLayout(AState);
  int x = VYXScale(this, 4);
  for (int i = 0; i < cbiCount; ++i) {
    QWidget* control = FItems[i];
    control->setVisible(layout[i].Visible);
    control->setEnabled(layout[i].Enabled);
    if (!layout[i].Visible) continue;
    control->move(x, control->y());
    x += control->width() + VYXScale(this, 2);
  }
  resize(x + VYXScale(this, 2), height());
}

// Refresh runs first because it decides visibility. Positioning happens only while the bar shows,
// and centring happens once until ForgetPlace clears FPlaced.
void TContextBar::ShowFor(const TContextBarState& AState, const QRect& ASpreadRect) {
  Refresh(AState);
  if (!isVisible()) return;
  raise();
  if (FPlaced)
    Reposition();
  else
    AutoPosition(ASpreadRect);
}

// With no parent there is nothing to centre against and FPlaced stays false, so the next ShowFor
// tries again.
void TContextBar::AutoPosition(const QRect& ASpreadRect) {
  if (!parentWidget()) return;
  move(ContextBarAutoPosition(ASpreadRect, width(), parentWidget()->width(), VYXScale(this, 15)));
  FPlaced = true;
}

// Clamps the current position to the parent's width. It is used after Refresh and after each drag
// step.
void TContextBar::Reposition() {
  if (!parentWidget()) return;
  move(ClampContextBar(pos(), width(), parentWidget()->width()));
}

// The menu is cleared and rebuilt from ContextMoreEntries on every call, so it matches the given
// state.
void TContextBar::PopUpMore(const TContextBarState& AState, bool AHasActiveSlot) {
  TMenuItem& root = FMoreMenu->Items();
  root.Clear();
  for (const TContextMoreEntry& entry : ContextMoreEntries(AState, AHasActiveSlot)) {
    // An entry with an empty caption becomes a separator line.
    if (entry.Caption.isEmpty()) {
      root.Add(QStringLiteral("-"));
      continue;
    }
    TMenuItem* item = root.Add(entry.Caption);
    item->SetEnabled(entry.Enabled);
    item->SetTag(entry.Tag);
    // A submenu entry gets one child per background scope, each reporting its tag to OnBackground;
    // the entry's own click is not wired.
    if (entry.Submenu) {
      for (const TContextMoreEntry& scope : ContextBackgroundEntries()) {
        const int tag = scope.Tag;
        item->Add(scope.Caption, [this, tag](TMenuItem&) {
          if (OnBackground) OnBackground(tag);
        })->SetTag(tag);
      }
    } else {
      const int tag = entry.Tag;
      item->OnClick = [this, tag](TMenuItem&) {
        if (OnMoreItem) OnMoreItem(tag);
      };
    }
  }
  // With no entries the menu is not shown at all.
  if (root.Count() == 0) return;
  QWidget* more = FItems[cbiMore];
  FMoreMenu->SetPopupComponent(more);
  // The menu pops up at the more button's bottom-left corner, in screen coordinates.
  const QPoint at = more->mapToGlobal(QPoint(0, more->height()));
  FMoreMenu->PopUp(at.x(), at.y());
}

// Only the handle's mouse press, move and release are acted on. Every event is still passed to the
// base filter, so the handle button receives them too.
bool TContextBar::eventFilter(QObject* AWatched, QEvent* AEvent) {
  QWidget* handle = FItems[cbiHandle];
  if (AWatched != handle || !parentWidget()) return QWidget::eventFilter(AWatched, AEvent);
  const auto type = AEvent->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(AWatched, AEvent);
  const auto* mouse = static_cast<QMouseEvent*>(AEvent);
  // The pointer is mapped into the parent, so the offset and the bar's position share one
  // coordinate system.
  const QPoint p = handle->mapTo(parentWidget(), mouse->position().toPoint());
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    FDragging = true;
    // The offset from the bar's top-left to the grab point. A press at parent (150,40) with the
    // bar at (100,20) keeps (50,20), so the bar follows the pointer without jumping.
    FDragOffset = p - pos();
    VYXHideHint();
  } else if (type == QEvent::MouseMove && FDragging) {
    move(p - FDragOffset);
    // The raw move can leave the parent; Reposition pulls the bar back inside.
    Reposition();
  } else if (type == QEvent::MouseButtonRelease) {
    // A release of any button ends the drag.
    FDragging = false;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

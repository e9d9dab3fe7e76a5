#include "ui/UVYXBuildKit.h"

#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/FileFilters.h"
#include "ui/UVYXControls.h"

namespace {

void Fill(QWidget* AWidget, TColor AColor) {
  QPalette pal = AWidget->palette();
  pal.setColor(QPalette::Window, ToQColor(AColor));
  AWidget->setPalette(pal);
  AWidget->setAutoFillBackground(true);
}

// Keeps a themed bar along the bottom edge of its parent (bottom alignment).
class TBottomDock : public QObject {
 public:
  TBottomDock(QWidget* AParent, QWidget* ABar) : QObject(ABar), FParent(AParent), FBar(ABar) {
    AParent->installEventFilter(this);
    Place();
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) Place();
    return false;
  }

 private:
  void Place() {
    const int h = VYXTheme.ScrollBarSize;
    FBar->setGeometry(0, FParent->height() - h, FParent->width(), h);
    FBar->raise();
  }
  QWidget* FParent;
  QWidget* FBar;
};

}  // namespace

inline namespace VYXBuild {

QWidget* MakePanel(QWidget* AParent, TColor AColor, const QString& AName) {
  auto* panel = new QWidget(AParent);
  if (!AName.isEmpty()) panel->setObjectName(AName);
  Fill(panel, AColor);
  return panel;
}

TVYXButton* AddButton(QWidget* AParent, const QString& ACaption, int ALeft, int ATop, int AWidth, int AHeight) {
  auto* button = new TVYXButton(AParent);
  button->SetCaption(ACaption);
  button->setGeometry(ALeft, ATop, AWidth, AHeight);
  return button;
}

void SetFontSize(QWidget* AControl, int APointSize, bool ABold) {
  QFont font = AControl->font();
  font.setPointSize(APointSize);
  font.setBold(ABold);
  AControl->setFont(font);
}

QScrollArea* MakeScrollBox(QWidget* AParent, TColor AColor, const QString& AName) {
  auto* box = new QScrollArea(AParent);
  box->setObjectName(AName);
  box->setFrameShape(QFrame::NoFrame);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setWidgetResizable(false);
  auto* content = new QWidget;
  Fill(content, AColor);
  box->setWidget(content);
  Fill(box->viewport(), AColor);
  return box;
}

TVYXScrollBar* MakeHScrollBar(QWidget* AParent, QScrollArea* ABox) {
  auto* bar = new TVYXScrollBar(AParent);
  bar->setObjectName(ABox->objectName() + QStringLiteral("HScroll"));
  bar->SetKind(vyxsbHorizontal);
  bar->SetMinDirect(0);
  bar->SetMax(0);
  bar->SetPageSize(1);
  bar->SetPosition(0);
  bar->OnChange = [ABox, bar](QWidget&) { ABox->horizontalScrollBar()->setValue(bar->Position()); };
  new TBottomDock(AParent, bar);
  return bar;
}

void SyncHScrollBar(QScrollArea* ABox, TVYXScrollBar* ABar) {
  if (!ABox || !ABar) return;
  const QScrollBar* native = ABox->horizontalScrollBar();
  const int max = std::max(0, native->maximum());
  if (ABar->Max() != max) ABar->SetMax(max);
  const int page = std::max(1, ABox->viewport()->width());
  if (ABar->PageSize() != page) ABar->SetPageSize(page);
  if (!ABar->Dragging() && ABar->Position() != native->value()) ABar->SetPosition(native->value());
}

void SetScrollContentWidth(QScrollArea* ABox, int AWidth) {
  // The content is as tall as the visible area (the box less its hidden bar).
  ABox->widget()->resize(std::max(0, AWidth), std::max(0, ABox->height() - 22));
}

void SetupOpenFileDialog(QFileDialog& ADialog, const QString& AFilter) {
  ADialog.setOption(QFileDialog::DontUseNativeDialog);
  ADialog.setAcceptMode(QFileDialog::AcceptOpen);
  ADialog.setFileMode(QFileDialog::ExistingFile);
  ADialog.setNameFilters(QtNameFilters(AFilter));
}

void FreeChildrenLater(QWidget* AParent) {
  for (QWidget* child : AParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
}

TCardMouse::TCardMouse(QWidget* APart, std::function<void(QWidget&)> AOnClick,
                       std::function<void(QWidget&, const QPoint&)> AOnContext)
    : QObject(APart), FOnClick(std::move(AOnClick)), FOnContext(std::move(AOnContext)) {
  APart->installEventFilter(this);
  if (FOnClick) APart->setCursor(Qt::PointingHandCursor);
}

bool TCardMouse::eventFilter(QObject* watched, QEvent* e) {
  auto* part = static_cast<QWidget*>(watched);
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::RightButton && FOnContext) {
      FOnContext(*part, me->globalPosition().toPoint());
      return true;
    }
    FPressed = me->button() == Qt::LeftButton;
    return FOnClick != nullptr;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    const bool click = FPressed && me->button() == Qt::LeftButton && part->rect().contains(me->position().toPoint());
    FPressed = false;
    if (click && FOnClick) FOnClick(*part);
    return FOnClick != nullptr;
  }
  return false;
}

}  // namespace VYXBuild

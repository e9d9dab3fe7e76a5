#pragma once
// Themed text controls: an owner-drawn rounded frame around a native Qt widget
// that does the typing, caret, selection and clipboard. Events fire with the
// frame as sender.

#include <QStyledItemDelegate>
#include <QWidget>

#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsScrollBar.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// A key pressed in a frame's inner native widget; setting Key to 0 consumes it.
using TKeyEvent = std::function<void(QWidget& Sender, int& Key, Qt::KeyboardModifiers Shift)>;

// Paints the rows of the themed lists (list box, combo box popup): Surface,
// SurfaceHover when selected, the text in TextPrimary at x + 8 (scaled),
// vertically centred; optionally each row in the font its text names.
class TVYXItemDelegate : public QStyledItemDelegate {
 public:
  TVYXItemDelegate(QWidget* AView, const QFont& AFont, int AItemHeight, bool APreviewItemFont);
  void SetPreviewItemFont(bool V) { FPreviewItemFont = V; }
  void SetFont(const QFont& V) { FFont = V; }
  void SetItemHeight(int V) { FItemHeight = V; }
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;

 private:
  QWidget* FView;
  QFont FFont;
  int FItemHeight;
  bool FPreviewItemFont;
};

// Gives a native list the look of the themed lists: no frame, no horizontal
// bar, scrolling by whole rows, the font and theme colours, and rows of
// AItemHeight painted by a new TVYXItemDelegate (returned) whose scale follows
// AView.
TVYXItemDelegate* VYXSetupThemedList(QListWidget& AList, QWidget* AView, const QFont& AFont, int AItemHeight,
                                     bool APreviewItemFont);

// One line of text.
class TVYXEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TVYXEdit(QWidget* AParent = nullptr);

  QLineEdit* InnerEdit() const { return FEdit; }
  QString Text() const;
  void SetText(const QString& V);
  bool ReadOnly() const;
  void SetReadOnly(bool V);
  // Custom colours (background, border, focus border, text); kept for the
  // control's life, shown only while enabled and editable.
  void UseColors(TColor ABackground, TColor ABorder, TColor AFocusBorder, TColor AText);
  bool Focused() const { return FFocused; }

  TNotifyEvent OnChange;
  TNotifyEvent OnEditExit;
  // Return/Enter pressed or the field left after a change (the inner edit's
  // editing-finished).
  TNotifyEvent OnEditingFinished;
  TKeyEvent OnKeyDown;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void ApplyInnerStyle();
  void LayoutInner();

  QLineEdit* FEdit;
  bool FFocused = false;
  bool FCustomColors = false;
  TColor FCustomBackground = 0, FCustomBorder = 0, FCustomFocusBorder = 0, FCustomText = 0;
};

// Several lines of text with a themed vertical bar that appears when the text
// overflows. Tab leaves the field.
class TVYXMemo : public QWidget {
  Q_OBJECT
 public:
  explicit TVYXMemo(QWidget* AParent = nullptr);

  QPlainTextEdit* InnerMemo() const { return FMemo; }
  TVYXScrollBar* ScrollBar() const { return FBar; }
  QString Text() const;
  void SetText(const QString& V);
  bool Focused() const { return FFocused; }
  // Display lines (wrapped) of the text, first visible line, lines that fit.
  int LineCount() const;
  int FirstVisibleLine() const;
  int VisibleLines() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnEditExit;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void ApplyInnerStyle();
  void LayoutInner();
  void RecalcLineH();
  void SyncBar();
  void BarChange();
  void ScrollLines(int ADelta);

  QPlainTextEdit* FMemo;
  TVYXScrollBar* FBar;
  bool FFocused = false;
  bool FSyncing = false;
  int FLineH = 16;
  TVYXWheelSteps FWheel;
};

// A list of strings, one selectable row, with a themed vertical bar whose
// position is the top row.
class TVYXListBox : public QWidget {
  Q_OBJECT
 public:
  explicit TVYXListBox(QWidget* AParent = nullptr);

  QListWidget* InnerList() const { return FList; }
  TVYXScrollBar* ScrollBar() const { return FBar; }
  QStringList Items() const;
  // Replaces the rows (the selection is cleared); RefreshView follows.
  void SetItems(const QStringList& V);
  int Count() const;
  int ItemIndex() const;
  // -1 clears the selection; other values outside the rows are ignored. The
  // bar is resynchronised in every case.
  void SetItemIndex(int V);
  int TopIndex() const;
  void SetTopIndex(int V);
  bool PreviewItemFont() const { return FPreviewItemFont; }
  void SetPreviewItemFont(bool V);
  // Row height in pixels, already scaled (VYXScale), at least 1; setting it
  // lays the rows out again and resynchronises the bar.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int V);
  // Resynchronises the bar and repaints; call after changing the rows.
  void RefreshView();

  TNotifyEvent OnSelectionChange;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void LayoutInner();
  void SyncBar();
  void BarChange();

  QListWidget* FList;
  TVYXScrollBar* FBar;
  TVYXItemDelegate* FDelegate;
  bool FSyncing = false;
  bool FPreviewItemFont = false;
  int FItemHeight;
  TVYXWheelSteps FWheel;
};

#pragma once
// The keyboard-shortcuts sheet: a modal, resizable, light reference window that
// lists every shortcut and mouse gesture of the program in groups, filtered as
// the user types. It only documents; it binds no key.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/Colors.h"
#include "ui/UVYXControlsBase.h"

class QLabel;
class QPainter;
class TVYXEdit;
class TVYXScrollBar;

struct TShortcutItem {
  QString GroupName;    // rows of one group are consecutive
  QString Description;  // without line feeds
  QString Keys;         // parts separated by "/" or " ou " become separate key caps
};
using TShortcutItems = std::vector<TShortcutItem>;

// The sheet's light palette ($BBGGRR).
namespace ShortcutsPalette {
constexpr TColor BG_COLOR = 0xF3F3F3;
constexpr TColor SURFACE_COLOR = 0xFAFAFA;
constexpr TColor TITLE_COLOR = 0x202020;
constexpr TColor TEXT_COLOR = 0x484848;
constexpr TColor MUTED_COLOR = 0x707070;
constexpr TColor KEY_BG_COLOR = 0xE8E8E8;
constexpr TColor KEY_BD_COLOR = 0xD0D0D0;
}  // namespace ShortcutsPalette

// Appends one row; line feeds in the description become blanks.
void AddShortcut(TShortcutItems& AItems, const QString& AGroup, const QString& ADescription, const QString& AKeys);
// Every row of the sheet, in display order.
TShortcutItems BuildShortcutData();
// The key caps of a keys text: " ou " (any case) counts as "/", parts trimmed.
QStringList ShortcutKeyCaps(const QString& AKeys);

// The scrolling list of groups and rows, painted by itself.
class TShortcutsList : public QWidget {
  Q_OBJECT
 public:
  explicit TShortcutsList(QWidget* AParent = nullptr);

  void SetItems(const TShortcutItems& AItems);
  // Trimmed and lower-cased (A-Z only); scrolls back to the top.
  void SetFilter(const QString& AFilter);
  const QString& Filter() const { return FFilter; }
  int ScrollPos() const { return FScrollPos; }
  // Clamped to 0 .. max(0, ContentHeight - height()).
  void SetScrollPos(int AValue);
  int ContentHeight() const { return FContentHeight; }
  bool ItemMatches(const TShortcutItem& AItem) const;
  // Rows that pass the filter, in order.
  int MatchCount() const;
  // The total width of a keys text's caps, gaps included.
  int KeysWidth(const QString& AKeys) const;
  int KeyWidth(const QString& APart) const;
  // Where each cap of AKeys lands in a row rectangle (left to right).
  std::vector<QRect> KeyCapRects(const QString& AKeys, const QRect& ARow) const;
  // The description's right edge for a keys text at the current width.
  int DescriptionRight(const QString& AKeys) const;
  void Recalculate();
  // A 96-DPI length in this control's pixels.
  int S(int AValue) const;

  std::function<void(TShortcutsList& Sender)> OnMetricsChanged;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  QFont TextFont(int APixelHeight, bool ABold) const;
  void DrawKeys(QPainter& p, const QString& AKeys, const QRect& ARow) const;

  TShortcutItems FItems;
  QString FFilter;
  int FScrollPos = 0;
  int FContentHeight = 0;
  TVYXWheelSteps FWheel;
};

class TShortcutsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TShortcutsForm(QWidget* AOwner = nullptr);

  TVYXEdit& Search() const { return *FSearch; }
  TShortcutsList& List() const { return *FList; }
  TVYXScrollBar& Scroll() const { return *FScroll; }
  int S(int AValue) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void BuildUI();
  void SearchChange();
  void ScrollChange();
  void ListMetricsChanged();

  QLabel* FTitle = nullptr;
  TVYXEdit* FSearch = nullptr;
  QWidget* FListHost = nullptr;
  TShortcutsList* FList = nullptr;
  TVYXScrollBar* FScroll = nullptr;
};

// Shows the sheet modally over AOwner.
void ShowShortcutsSheet(QWidget* AOwner);

#pragma once
// A tree of menu items built by callers and shown by the themed context menu:
// caption ("-" makes a separator, "&" marks the hot key), visibility, enabled and
// checked flags, a free tag, children (a submenu) and a click event.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMenuItem {
 public:
  explicit TMenuItem(const QString& caption = QString());
  ~TMenuItem();
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& v) { FCaption = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) { FEnabled = v; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool v) { FChecked = v; }
  std::int64_t Tag() const { return FTag; }
  void SetTag(std::int64_t v) { FTag = v; }

  // A caption of exactly "-" is a separator line.
  bool IsLine() const { return FCaption == QLatin1String("-"); }

  TMenuItem* Parent() const { return FParent; }
  int Count() const { return int(FChildren.size()); }
  TMenuItem* Items(int index) const;  // null when out of range
  int IndexOf(const TMenuItem* item) const;  // -1 when not a child

  // Appends or inserts a child (index clamped to 0..Count) and returns it.
  TMenuItem* Add(std::unique_ptr<TMenuItem> item);
  TMenuItem* Add(const QString& caption, std::function<void(TMenuItem&)> onClick = {});
  TMenuItem* Insert(int index, std::unique_ptr<TMenuItem> item);
  // Detaches a child and hands it back (null when it is not a child).
  std::unique_ptr<TMenuItem> Remove(TMenuItem* item);
  void Delete(int index);
  void Clear();

  // Fires OnClick when the item is enabled.
  void Click();
  std::function<void(TMenuItem& sender)> OnClick;

 private:
  QString FCaption;
  bool FVisible = true;
  bool FEnabled = true;
  bool FChecked = false;
  std::int64_t FTag = 0;
  TMenuItem* FParent = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> FChildren;
};

// The caption as shown: single "&" hot-key marks removed, "&&" kept as one "&".
QString StripHotkey(const QString& caption);

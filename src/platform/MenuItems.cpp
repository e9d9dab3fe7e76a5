/*
 * Implements the menu tree: each item owns its children through unique pointers and knows its
 * parent. Adding hands ownership to the parent, and Remove hands it back.
 */
#include "platform/MenuItems.h"

#include <algorithm>


TMenuItem::TMenuItem(const QString& caption) : FCaption(caption) {}

TMenuItem::~TMenuItem() = default;

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FChildren[size_t(index)].get();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  for (int i = 0; i < Count(); ++i)
    if (FChildren[size_t(i)].get() == item) return i;
  return -1;
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) { return Insert(Count(), std::move(item)); }

TMenuItem* TMenuItem::Add(const QString& caption, std::function<void(TMenuItem&)> onClick) {
  auto item = std::make_unique<TMenuItem>(caption);
  item->OnClick = std::move(onClick);
  return Add(std::move(item));
}

// An out-of-range index goes to the nearest end, e.g. -3 inserts first and 99 on an item with two
// children appends. The returned pointer stays valid while the parent owns the child.
TMenuItem* TMenuItem::Insert(int index, std::unique_ptr<TMenuItem> item) {
  if (!item) return nullptr;
  index = std::clamp(index, 0, Count());
  item->FParent = this;
  TMenuItem* raw = item.get();
  FChildren.insert(FChildren.begin() + index, std::move(item));
  return raw;
}

std::unique_ptr<TMenuItem> TMenuItem::Remove(TMenuItem* item) {
  const int i = IndexOf(item);
  if (i < 0) return nullptr;
  std::unique_ptr<TMenuItem> out = std::move(FChildren[size_t(i)]);
  FChildren.erase(FChildren.begin() + i);
  // The detached child keeps its own submenu; only its link to the parent is cleared.
  out->FParent = nullptr;
  return out;
}

// Unlike Remove, this destroys the child and its whole submenu; an out-of-range index does
// nothing.
void TMenuItem::Delete(int index) {
  if (index >= 0 && index < Count()) FChildren.erase(FChildren.begin() + index);
}

void TMenuItem::Clear() { FChildren.clear(); }

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(*this);
}

// A lone '&' at the end is dropped, e.g. "Save &As && Close" gives "Save As & Close".
QString StripHotkey(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

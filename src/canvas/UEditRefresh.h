#pragma once
// What a window shows again after an editing command of the session. The
// command fills it; the window applies it in one place, always in the order
// of the members below.

#include <QString>
#include <optional>

struct TEditRefresh {
  // The command was refused because the spread is marked ready: the window
  // shows the protected-spread notice and nothing else.
  bool SpreadProtected = false;
  // The picture of every image object decoded again first.
  bool ObjectImages = false;
  // The spread the command changed (-1 none): the project is modified and
  // the spread's page thumbnail dropped.
  int Spread = -1;
  // The dropped thumbnail is built again in memory at once.
  bool RebuildThumbnail = false;
  bool Templates = false;      // the template strip rebuilt
  bool TemplateMatch = false;  // the strip's outline follows the spread
  bool Proxies = false;        // the spread's photo proxies queued
  bool Usage = false;          // the photo column's usage marks
  // Every page preview tried again; otherwise the changed spread's alone.
  bool AllPreviews = false;
  bool Canvas = true;
  bool Inspector = false;       // every inspector section and the context bar
  bool GeometryFields = false;  // the geometry, order and align fields alone
  bool BackgroundFraming = false;
  bool ObjectPanel = false;
  // An object just became the selection: its panel is scrolled into view.
  bool RevealObjectPanel = false;

  // -- frames
  // A spread's page thumbnail dropped without marking the project modified (-1 none).
  int DroppedThumbnail = -1;

  // The command, or part of it, was refused with this warning (a limit of the
  // album), shown after the rest; empty: none. A whole refusal (Refused())
  // changes nothing and so shows nothing else.
  QString Refusal;

  // A refusal on a ready spread.
  static TEditRefresh Protected() {
    TEditRefresh r;
    r.SpreadProtected = true;
    r.Canvas = false;
    return r;
  }
  // A refusal with its message.
  static TEditRefresh Refused(const QString& AMessage) {
    TEditRefresh r;
    r.Refusal = AMessage;
    r.Canvas = false;
    return r;
  }
  // Nothing changed: nothing to show again.
  static TEditRefresh None() {
    TEditRefresh r;
    r.Canvas = false;
    return r;
  }
  // Frames added, removed or changed; the template strip and the usage marks when asked.
  static TEditRefresh SlotEdit(int ASpread, bool ATemplates, bool AUsage) {
    TEditRefresh r;
    r.Spread = ASpread;
    r.Templates = ATemplates;
    r.Usage = AUsage;
    r.AllPreviews = true;
    r.Inspector = true;
    return r;
  }
  // A frame's geometry edited in the inspector.
  static TEditRefresh Geometry(int ASpread) {
    TEditRefresh r;
    r.Spread = ASpread;
    r.RebuildThumbnail = true;
    r.TemplateMatch = true;
    r.GeometryFields = true;
    return r;
  }
  // A spread's objects edited.
  static TEditRefresh Objects(int ASpread) {
    TEditRefresh r;
    r.ObjectImages = true;
    r.Spread = ASpread;
    r.RebuildThumbnail = true;
    r.ObjectPanel = true;
    return r;
  }
  // A spread's background edited.
  static TEditRefresh Background(int ASpread) {
    TEditRefresh r;
    r.Spread = ASpread;
    r.AllPreviews = true;
    r.BackgroundFraming = true;
    r.Usage = true;
    return r;
  }
  // A spread recomposed in guided mode (AIsCurrent: the spread on the canvas).
  static TEditRefresh Guided(int ASpread, bool AIsCurrent) {
    TEditRefresh r;
    r.Spread = ASpread;
    r.TemplateMatch = AIsCurrent;
    r.Proxies = AIsCurrent;
    r.Usage = true;
    r.AllPreviews = true;
    r.Inspector = true;
    return r;
  }

  // -- spread objects
  bool ContextBar = false;  // the floating context bar
  // A spread's objects repainted: modified, its thumbnail rebuilt in memory,
  // its page preview and the canvas.
  static TEditRefresh ObjectsRedrawn(int ASpread) {
    TEditRefresh r;
    r.Spread = ASpread;
    r.RebuildThumbnail = true;
    return r;
  }
  // The object panel filled again, nothing else.
  static TEditRefresh ObjectPanelOnly() {
    TEditRefresh r = None();
    r.ObjectPanel = true;
    return r;
  }
  // -- guided mode and pages
  // The spread list changed: the pages strip is built again, then the current
  // spread gets its proxies queued (with PagesProxies) and its thumbnail
  // built when it has none.
  bool Pages = false;
  bool PagesProxies = false;
  // A spread whose status mark on its card is shown again (-1 none).
  int StatusMark = -1;

  // -- photo framing and background
  // A spread whose framing drag ended: its thumbnail built again and its
  // preview repainted, the project not marked modified for it.
  std::optional<int> SettledSpread;
  // The project marked modified with no thumbnail dropped (a framing run).
  bool Modified = false;
  // end of photo framing and background
};

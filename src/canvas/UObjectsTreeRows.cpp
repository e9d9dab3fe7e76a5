/*
 * Flattens a project into the objects tree's rows: the cover and its objects by falling ZOrder,
 * then each spread header followed, when expanded, by its items read backwards from
 * BuildSpreadDrawOrder with group labels between runs. Rows hold list indices, so
 * ObjRowDisplayName and ObjTreeDrop look the item up again and reject rows gone stale;
 * ObjTreeSignature tells the caller when to rebuild.
 */
#include "canvas/UObjectsTreeRows.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/UAlbumProject.h"
#include "platform/PascalText.h"

namespace {

constexpr int SnippetBytes = 22;

// Rows may outlive their spread, so lookups check the index against the project first.
bool ValidSpread(const TAlbumProject* AProject, int ASpread) {
  return AProject && ASpread >= 0 && ASpread < int(AProject->Spreads().size());
}

// The file name without its folder; stored paths may use either separator.
QString FileNameOf(QString APath) { return QFileInfo(APath.replace(u'\\', u'/')).fileName(); }

// An index outside the photo list shows the empty-frame caption instead of being read.
QString SlotCaption(const TAlbumProject& AProject, const TPhotoSlot& ASlot) {
  if (ASlot.PhotoIndex < 0 || ASlot.PhotoIndex >= AProject.PhotoFiles().size()) return QStringLiteral("Quadro vazio");
  return FileNameOf(AProject.PhotoFiles()[ASlot.PhotoIndex]);
}

QString ImageCaption(const QString& AFilePath) {
  return AFilePath.isEmpty() ? QStringLiteral("Imagem") : FileNameOf(AFilePath);
}

// A non-empty DisplayName wins over every kind's default caption.
QString ObjCaption(const TSpreadObject& AObject) {
  if (!AObject.DisplayName.isEmpty()) return AObject.DisplayName;
  switch (AObject.Kind) {
    case sokGradient: return QStringLiteral("Degradê");
    case sokImage: return ImageCaption(AObject.FilePath);
    case sokText: return ObjTreeSnippet(AObject.Text);
  }
  return QStringLiteral("Objeto");
}

QString CoverObjCaption(const TCoverObject& AObject) {
  if (!AObject.DisplayName.isEmpty()) return AObject.DisplayName;
  switch (AObject.Kind) {
    case cokPhoto:
    case cokImage: return ImageCaption(AObject.FilePath);
    case cokText: return ObjTreeSnippet(AObject.Text);
    case cokGradient: return QStringLiteral("Degradê");
  }
  return QStringLiteral("Objeto");
}

int CoverObjIcon(TCoverObjectKind AKind) {
  switch (AKind) {
    case cokText: return oiText;
    case cokGradient: return oiGradient;
    default: return oiImage;
  }
}

int SpreadObjIcon(TSpreadObjectKind AKind) {
  switch (AKind) {
    case sokGradient: return oiGradient;
    case sokText: return oiText;
    default: return oiImage;
  }
}

// Sorting indices, not objects, lets each row keep the object's position in Objects as ItemIndex;
// cover rows are never draggable.
void AddCoverObjects(const TAlbumProject& AProject, TObjRows& ARows) {
  const auto& objects = AProject.Cover().Objects();
  std::vector<int> order(objects.size());
  std::iota(order.begin(), order.end(), 0);
  // Highest ZOrder first; equal ZOrder keeps the list order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return objects[size_t(a)]->ZOrder > objects[size_t(b)]->ZOrder; });
  for (const int i : order) {
    const TCoverObject& o = *objects[size_t(i)];
    ARows.push_back({rkItem, -1, i, true, CoverObjCaption(o), CoverObjIcon(o.Kind), 0, false});
  }
}

// Example: draw order frame 0, frame 1, object 2 gives a group row, object 2, a group row, frame
// 1, frame 0.
void AddSpreadItems(const TAlbumProject& AProject, int ASpread, bool ACurrent, TObjRows& ARows) {
  const TAlbumSpread& spread = *AProject.Spreads()[size_t(ASpread)];
  const TSpreadDrawOrder order = BuildSpreadDrawOrder(&spread);
  if (order.empty()) {
    ARows.push_back({rkNote, ASpread, 0, false, QStringLiteral("(vazia)"), oiNone, 0, false});
    return;
  }
  // Topmost first; a group row before every run of objects or of frames.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // std::prev on a reverse iterator is the item visited just before, so a label opens the list
    // and marks every change of kind.
    if (it == order.rbegin() || it->IsObject != std::prev(it)->IsObject)
      ARows.push_back({rkGroup, ASpread, 0, it->IsObject,
                       it->IsObject ? QStringLiteral("Objetos") : QStringLiteral("Quadros"), oiNone, 0, false});
    if (it->IsObject) {
      const TSpreadObject& o = *spread.Objects()[size_t(it->Index)];
      ARows.push_back({rkItem, ASpread, it->Index, true, ObjCaption(o), SpreadObjIcon(o.Kind), it->Z, ACurrent});
    } else {
      const TPhotoSlot& s = *spread.Slots()[size_t(it->Index)];
      ARows.push_back({rkItem, ASpread, it->Index, false, SlotCaption(AProject, s), oiSlot, it->Z, ACurrent});
    }
  }
}

// The nearest item row of ASpread other than ASkip from AFrom on in steps of
// AStep, or -1.
int NearestItemRow(const TObjRows& ARows, int ASpread, int ASkip, int AFrom, int AStep) {
  for (int r = AFrom; r >= 0 && r < int(ARows.size()); r += AStep)
    if (r != ASkip && ARows[size_t(r)].Kind == rkItem && ARows[size_t(r)].Spread == ASpread) return r;
  return -1;
}

}  // namespace

TObjRows BuildObjectTreeRows(const TAlbumProject* AProject, int ACurrentSpread, std::vector<bool>& AExpanded,
                             bool ACoverExpanded) {
  TObjRows rows;
  if (!AProject) return rows;
  rows.push_back({rkCover, -1, -1, false, QStringLiteral("Capa"), oiCover, 0, false});
  if (ACoverExpanded) AddCoverObjects(*AProject, rows);
  const int count = int(AProject->Spreads().size());
  // Any change in spread count collapses every spread, as the old flags no longer line up.
  if (int(AExpanded.size()) != count) AExpanded.assign(size_t(count), false);
  // Keeping the current spread open lets ObjTreeSelectedRow find its selected row.
  if (ACurrentSpread >= 0 && ACurrentSpread < count) AExpanded[size_t(ACurrentSpread)] = true;
  for (int sp = 0; sp < count; ++sp) {
    // One-based, at least two digits: spread 0 shows 01, spread 99 shows 100.
    rows.push_back({rkSpreadHdr, sp, -1, false, QStringLiteral("Lâmina %1").arg(sp + 1, 2, 10, QLatin1Char('0')),
                    oiSpread, 0, false});
    if (AExpanded[size_t(sp)]) AddSpreadItems(*AProject, sp, sp == ACurrentSpread, rows);
  }
  return rows;
}

QString ObjTreeSnippet(const QString& AText) {
  // Only the start can show: SnippetBytes + 2 code units make more than the
  // SnippetBytes + 1 bytes the cut looks at, so a long text's rest is
  // neither copied nor encoded. The line breaks and tabs made spaces are
  // trimmed as they are.
  QString s = Trim(QStringView(AText)).left(SnippetBytes + 2).toString();
  for (QChar& c : s)
    if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
  if (s.isEmpty()) return QStringLiteral("\"Texto\"");
  const QByteArray bytes = s.toUtf8();
  // Example: 21 ASCII letters and a two-byte character make 23 bytes; byte 22 continues that
  // character, so the cut backs off to 21 and the caption is the letters plus the ellipsis.
  if (bytes.size() > SnippetBytes) {
    // Back off to the start of the character that crosses the budget.
    int cut = SnippetBytes;
    while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80) --cut;
    s = QString::fromUtf8(bytes.left(cut)) + QStringLiteral("…");
  }
  return u'"' + s + u'"';
}

// An out-of-range row, a non-object row or an index past the current object list gives an empty
// name.
QString ObjRowDisplayName(const TAlbumProject* AProject, const TObjRows& ARows, int ARow) {
  if (!AProject || ARow < 0 || ARow >= int(ARows.size())) return {};
  const TObjRow& row = ARows[size_t(ARow)];
  if (row.Kind != rkItem || !row.IsObject || row.ItemIndex < 0) return {};
  if (row.Spread == -1) {
    const auto& objects = AProject->Cover().Objects();
    return row.ItemIndex < int(objects.size()) ? objects[size_t(row.ItemIndex)]->DisplayName : QString();
  }
  if (!ValidSpread(AProject, row.Spread)) return {};
  const auto& objects = AProject->Spreads()[size_t(row.Spread)]->Objects();
  return row.ItemIndex < int(objects.size()) ? objects[size_t(row.ItemIndex)]->DisplayName : QString();
}

QString ObjTreeContextKey(const TAlbumProject* AProject, int ACurrentSpread) {
  if (!AProject) return QStringLiteral("ctx");
  return QString::number(AProject->Spreads().size()) + u'/' + QString::number(ACurrentSpread);
}

// Per object it records kind, ZOrder, the UTF-8 length of text plus file path, and DisplayName.
QString ObjTreeSignature(const TAlbumProject* AProject, int ACurrentSpread) {
  QString sig = ObjTreeContextKey(AProject, ACurrentSpread);
  if (!AProject) return sig;
  if (ValidSpread(AProject, ACurrentSpread)) {
    const TAlbumSpread& spread = *AProject->Spreads()[size_t(ACurrentSpread)];
    sig += QStringLiteral(" s") + QString::number(spread.Slots().size());
    for (const auto& slot : spread.Slots()) sig += u':' + QString::number(slot->PhotoIndex);
    sig += QStringLiteral(" o") + QString::number(spread.Objects().size());
    // ZOrder enters as rounded hundredths, so 1.234 and 1.2349 both give 123.
    for (const auto& o : spread.Objects())
      sig += u':' + QString::number(int(o->Kind)) + u',' + QString::number(std::llround(o->ZOrder * 100)) + u',' +
             QString::number(Utf8Size(o->Text) + Utf8Size(o->FilePath)) + u',' + o->DisplayName;
  }
  const auto& cover = AProject->Cover().Objects();
  sig += QStringLiteral(" c") + QString::number(cover.size());
  // Cover ZOrder uses QString's default number formatting instead of hundredths.
  for (const auto& o : cover)
    sig += u':' + QString::number(int(o->Kind)) + u',' + QString::number(o->ZOrder) + u',' + o->DisplayName;
  return sig;
}

int ObjTreeSelectedRow(const TObjRows& ARows, int ACurrentSpread, bool AViewingCover, int ASlotSel, int AObjSel) {
  if (AViewingCover) return -1;
  int found = -1;
  for (int r = 0; r < int(ARows.size()); ++r) {
    const TObjRow& row = ARows[size_t(r)];
    if (row.Kind != rkItem || row.Spread != ACurrentSpread) continue;
    // While an object is selected, frame rows never match, whatever ASlotSel holds.
    if (AObjSel >= 0 ? row.IsObject && row.ItemIndex == AObjSel
                     : ASlotSel >= 0 && !row.IsObject && row.ItemIndex == ASlotSel)
      found = r;
  }
  return found;
}

int ObjTreeDropGap(int ATop, int AY, int ARowH, int ARowCount) {
  // A row height of zero or less would divide by zero.
  if (ARowH <= 0) return 0;
  // Example: ATop 5, row height 20: AY 29 gives 39 / 20 = 1 and gap 6, AY 31 gives 41 / 20 = 2 and
  // gap 7, so the gap flips half way down a row.
  return std::clamp(ATop + (AY + ARowH / 2) / ARowH, 0, ARowCount);
}

TObjDrop ObjTreeDrop(const TAlbumProject* AProject, const TObjRows& ARows, int ASrc, int AGap) {
  if (ASrc < 0 || ASrc >= int(ARows.size()) || AGap < 0) return {};
  const TObjRow& src = ARows[size_t(ASrc)];
  // Cover rows have Spread -1 and fail ValidSpread, so cover objects never move here.
  if (src.Kind != rkItem || !ValidSpread(AProject, src.Spread)) return {};
  const TAlbumSpread& spread = *AProject->Spreads()[size_t(src.Spread)];
  // Upward from just above the gap (the last row when the gap is past the end), downward from the
  // gap's row; either may hit a frame row, whose Z then bounds the new ZOrder.
  const int above = NearestItemRow(ARows, src.Spread, ASrc, std::min(AGap, int(ARows.size())) - 1, -1);
  const int below = NearestItemRow(ARows, src.Spread, ASrc, AGap, 1);
  if (src.IsObject) {
    const auto& objects = spread.Objects();
    if (src.ItemIndex < 0 || src.ItemIndex >= int(objects.size())) return {};
    // Fallback bounds span the frame count, 0 and every other object's ZOrder, so a drop at an end
    // clears them all by one.
    double zHi = double(spread.Slots().size());
    double zLo = 0;
    for (int i = 0; i < int(objects.size()); ++i) {
      if (i == src.ItemIndex) continue;
      zHi = std::max(zHi, objects[size_t(i)]->ZOrder);
      zLo = std::min(zLo, objects[size_t(i)]->ZOrder);
    }
    // Example: nothing above, 3 frames, highest other ZOrder 2.5, an item of Z 2.5 below: zHi 4,
    // zLo 2.5, NewZ 3.25.
    zHi = above >= 0 ? ARows[size_t(above)].Z : zHi + 1;
    zLo = below >= 0 ? ARows[size_t(below)].Z : zLo - 1;
    return {odObject, src.Spread, src.ItemIndex, (zHi + zLo) * 0.5, -1};
  }
  const int n = int(spread.Slots().size());
  if (src.ItemIndex < 0 || src.ItemIndex >= n) return {};
  // Frame rows run from the last list entry to the first.
  int k = 0;
  // k counts this spread's frame rows above the gap, the dragged one excluded.
  for (int r = 0; r < std::min(AGap, int(ARows.size())); ++r) {
    const TObjRow& row = ARows[size_t(r)];
    if (r != ASrc && row.Kind == rkItem && row.Spread == src.Spread && !row.IsObject) ++k;
  }
  // Frames show last-first, so k above means index n - 1 - k. Example: frames shown 3, 2, 1, 0;
  // frame 0 dropped under frame 3's row gives k 1, target 2.
  const int target = std::clamp(n - 1 - k, 0, n - 1);
  if (target == src.ItemIndex) return {};
  return {odSlot, src.Spread, src.ItemIndex, 0, target};
}

/*
 * Builds the copy buffer from a spread, the Portuguese status and confirmation texts, and the
 * paste itself as one undo step. A layout paste rebuilds the target's frames from the copied
 * geometries and refills them in order with the photos the target already held. A background paste
 * writes the copied background state.
 */
#include "canvas/ULaminaSettings.h"

#include "model/UProjectCaps.h"

// Both parts are snapshotted whatever was chosen; Layout and Bg decide what a paste applies.
TLaminaCopy TakeLaminaCopy(const TAlbumSpread& ASpread, bool ALayout, bool ABg) {
  TLaminaCopy copy;
  copy.Layout = ALayout;
  copy.Bg = ABg;
  copy.Valid = ALayout || ABg;
  copy.Slots = SnapshotAllSlots(ASpread);
  copy.BgState = SnapshotSpreadBg(ASpread);
  return copy;
}

QString LaminaCopyStatus(bool ALayout, bool ABg) {
  if (ALayout && ABg) return QStringLiteral("Layout e fundo da lâmina copiados.");
  if (ALayout) return QStringLiteral("Layout dos quadros copiado.");
  if (ABg) return QStringLiteral("Fundo da lâmina copiado.");
  return QStringLiteral("Nada selecionado para copiar.");
}

QString LaminaPasteQuestion(bool ALayout, bool ABg) {
  QString text = QStringLiteral("Colar nesta lâmina:\r\n");
  if (ALayout) text += QStringLiteral("\r\n   •  Layout dos quadros");
  if (ABg) text += QStringLiteral("\r\n   •  Fundo da lâmina");
  return text + QStringLiteral("\r\n\r\nAs fotografias não são coladas. Aplicar nesta lâmina?");
}

TIntArray GatherSpreadPhotos(const TAlbumSpread& ASpread) {
  TIntArray photos;
  for (const auto& slot : ASpread.Slots())
    if (slot->PhotoIndex >= 0) photos.push_back(slot->PhotoIndex);
  return photos;
}

void ApplyLayoutToSpread(TAlbumProject* AProject, const TSlotGeomArray& AGeoms, int AIndex,
                         std::span<const int> APhotos) {
  if (!AProject || AIndex < 0 || AIndex >= int(AProject->Spreads().size())) return;
  TFrameList frames;
  frames.reserve(AGeoms.size());
  for (size_t i = 0; i < AGeoms.size(); ++i) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = AGeoms[i].X;
    slot->Y = AGeoms[i].Y;
    slot->Width = AGeoms[i].Width;
    slot->Height = AGeoms[i].Height;
    slot->RotationDeg = AGeoms[i].RotationDeg;
    // Frames past the end of the photos keep a new frame's photo index.
    if (i < APhotos.size()) slot->PhotoIndex = APhotos[i];
    frames.push_back(std::move(slot));
  }
  ReplaceSpreadFrames(*AProject->Spreads()[size_t(AIndex)], std::move(frames));
}

QString LaminaPasteRefusal(const TAlbumProject& AProject, int AIndex, const TLaminaCopy& ACopy) {
  // A background-only paste adds no frames, so it is never refused.
  if (!ACopy.Layout) return {};
  return SpreadContentRefusal(AProject, AIndex, int(ACopy.Slots.size()),
                              int(AProject.Spreads()[size_t(AIndex)]->Objects().size()));
}

std::unique_ptr<TUndoStep> PasteLaminaCopy(TAlbumProject& AProject, int AIndex, const TLaminaCopy& ACopy) {
  TAlbumSpread& spread = *AProject.Spreads()[size_t(AIndex)];
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskPasteLamina;
  step->SpreadIndex = AIndex;
  step->PasteLayout = ACopy.Layout;
  step->PasteBg = ACopy.Bg;
  step->Before = SnapshotAllSlots(spread);
  step->ZBefore = ObjectZOrders(spread);
  step->BgBefore = SnapshotSpreadBg(spread);
  // Set for every paste, background-only ones included.
  step->UsageChanged = true;
  // Photos are gathered before the frames are replaced, so photos 5 and 7 in old frames 0 and 2 go
  // to new frames 0 and 1; photos beyond the copied frame count get no frame.
  if (ACopy.Layout) ApplyLayoutToSpread(&AProject, ACopy.Slots, AIndex, GatherSpreadPhotos(spread));
  if (ACopy.Bg) WriteSpreadBg(spread, ACopy.BgState);
  step->After = SnapshotAllSlots(spread);
  NoteObjectZAfter(spread, step->ZBefore, step->ZAfter);
  step->BgAfter = SnapshotSpreadBg(spread);
  return step;
}

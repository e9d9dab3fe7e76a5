// The template strip's commands: the cards offered for the current spread,
// the template that matches the spread's frames, and a click that replaces the
// spread's frames by a template's, with face-safe framing of the photos whose
// covering crop would cut much away when the project uses face analysis.
#include <QScopeGuard>
#include <algorithm>

#include "app/UMain.h"
#include "canvas/UFaceCropRisk.h"
#include "canvas/UTemplateApply.h"
#include "layout/UEditorialSequence.h"
#include "layout/UFaceAssign.h"
#include "layout/UGeometryMatch.h"
#include "panels/UTemplateStrip.h"
#include "ui/UVYXPanels.h"

namespace {

// The face step of a template click. Pair i is photo APhotos[i] in frame i of
// the template (ACrops holds one entry per pair). The photos of the pairs whose
// covering crop would cut too much are analysed for faces behind the progress
// window, and those pairs get a face-safe framing. False when the user
// cancelled the analysis.
bool FaceSafeTemplateCrops(TFrmMain& W, int ATemplateIndex, const TIntArray& APhotos, std::vector<TPairCrop>& ACrops) {
  const TAlbumProject& project = *W.Project();
  const int pairCount = int(ACrops.size());
  if (!project.EditorialUseFaceAI()) return true;
  if (project.ImageOrientationMode() != iomExifCanonical) {
    W.DiagnosticLog(QStringLiteral("RX-TPL-FACE | IA facial ignorada na troca de template: projeto legacy/raw"));
    return true;
  }
  if (pairCount == 0) return true;

  const TAlbumTemplate& tpl = *W.Session().Templates().Items[size_t(ATemplateIndex)];
  const TEditorialSequence seq = BuildEditorialSequence(&project, umTrailingChronological);
  const auto seqIndexForPhoto = [&](int APhotoIndex) {
    for (size_t k = 0; k < seq.size(); ++k)
      if (seq[k].PhotoIndex == APhotoIndex) return int(k);
    return -1;
  };
  const auto slotAspect = [&](int i) {
    const TTemplateSlot& slot = *tpl.Slots[size_t(i)];
    return SlotAspectRatio(slot.Width, slot.Height, project.SpreadWidthCm(), project.SpreadHeightCm());
  };

  std::vector<bool> pairRisk(size_t(pairCount), false);
  TIntArray riskSeq;
  for (int i = 0; i < pairCount; ++i) {
    const int photo = APhotos[size_t(i)];
    if (photo < 0 || photo >= int(project.PhotoFiles().size())) continue;
    double photoAspect = 1;  // a size that cannot be read counts as square
    int w = 0, h = 0;
    if (W.Session().ReadImageEffectiveDimensions(project.PhotoFiles()[photo], w, h) && h > 0)
      photoAspect = double(w) / h;
    if (!CropPairAtRisk(photoAspect, slotAspect(i))) continue;
    pairRisk[size_t(i)] = true;
    const int seqIdx = seqIndexForPhoto(photo);
    if (seqIdx >= 0 && !IntArrayHas(riskSeq, seqIdx)) riskSeq.push_back(seqIdx);
  }
  if (riskSeq.empty()) {
    W.DiagnosticLog(QString::asprintf(
        "RX-TPL-FACE | template=%d | pares=%d | nenhum crop de risco; YuNet não carregado", ATemplateIndex, pairCount));
    return true;
  }
  W.DiagnosticLog(QString::asprintf("RX-TPL-FACE | template=%d | pares=%d | YuNet=%d", ATemplateIndex, pairCount,
                                    int(riskSeq.size())));
  TPhotoFaceInfo none;
  none.OrientedRatio = 1.0;
  none.ExifOrient = 1;
  TPhotoFaceInfoArray faces(seq.size(), none);
  {
    // The observer and its window go whatever the analysis does.
    const auto stop = qScopeGuard([&W] { W.FaceAnalysis().Stop(); });
    if (!W.AnalyzeFacesForIndices(seq, riskSeq, faces)) return false;
  }

  const TFaceAssignConfig config = DefaultFaceAssignConfig();
  for (int i = 0; i < pairCount; ++i) {
    const int seqIdx = seqIndexForPhoto(APhotos[size_t(i)]);
    if (seqIdx < 0 || seqIdx >= int(faces.size()) || faces[size_t(seqIdx)].Faces.empty() || !pairRisk[size_t(i)])
      continue;
    TPairCrop& crop = ACrops[size_t(i)];
    QString explanation;
    if (!FaceSafeSlotFraming(faces[size_t(seqIdx)], slotAspect(i), config, crop.Zoom, crop.OffsetX, crop.OffsetY,
                             explanation))
      continue;  // the pair keeps a new frame's framing
    crop.Set = true;
    W.DiagnosticLog(QString::asprintf("RX-TPL-FACE | slot=%d | foto=%d | zoom=%.3f off=(%.3f,%.3f) | %s", i,
                                      APhotos[size_t(i)], crop.Zoom, crop.OffsetX, crop.OffsetY,
                                      qUtf8Printable(explanation)));
  }
  return true;
}

}  // namespace

TTemplateStrip* TFrmMain::TemplateStrip() const { return FTemplateStrip; }

void TFrmMain::BuildTemplates() {
  int filterCount = 0;
  if (FSession.Edit().HasCurrentSpread(FSession.Project()))
    for (const auto& slot : FSession.Project()->Spreads()[FSession.Edit().CurrentSpread]->Slots())
      if (slot->PhotoIndex >= 0) ++filterCount;
  FTemplateStrip->Rebuild(FSession.Templates(), filterCount);
  RefreshTemplateMatch(false);
}

// Outlines the template matching the current spread; AScroll centres the
// strip on it.
void TFrmMain::RefreshTemplateMatch(bool AScroll) {
  FTemplateStrip->SetMatchedTemplate(FSession.CurrentSpreadTemplateMatch(), AScroll);
}

// The library index of the template outlined in the strip, or -1.
int TFrmMain::MatchedTemplate() const { return FTemplateStrip ? FTemplateStrip->MatchedTemplate() : -1; }

// True when template ATemplateIndex (a valid one) may replace the frames of
// spread ASpreadIndex; else the album's limit is shown and false.
bool TFrmMain::WarnTemplatePastLimits(int ATemplateIndex, int ASpreadIndex) {
  const QString refusal =
      TemplateApplyRefusal(*FSession.Project(), *FSession.Templates().Items[size_t(ATemplateIndex)], ASpreadIndex);
  if (refusal.isEmpty()) return true;
  ApplyRefresh(TEditRefresh::Refused(refusal));
  return false;
}

// A click on a card (or its preview or name): the template (the clicked
// control's "Tag") replaces the current spread's frames and takes its photos
// in order, as one undo step.
void TFrmMain::TemplateClick(QWidget& ASender) {
  if (!FSession.Project() || Busy()) return;
  bool tagged = false;
  const int templateIndex = ASender.property("Tag").toInt(&tagged);
  if (!tagged || templateIndex < 0 || templateIndex >= FSession.Templates().Count()) return;
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  if (!FSession.CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }

  if (!WarnTemplatePastLimits(templateIndex, FSession.Edit().CurrentSpread)) return;

  TIntArray photos;
  std::vector<double> straightens;
  FSession.CurrentSpreadPhotos(photos, straightens);
  std::vector<TPairCrop> crops(
      std::min(photos.size(), FSession.Templates().Items[size_t(templateIndex)]->Slots.size()));
  if (!FaceSafeTemplateCrops(*this, templateIndex, photos, crops)) return;  // cancelled: nothing changes

  ApplyRefresh(FSession.ApplyTemplateKeepingPhotos(templateIndex, photos, straightens, crops));
  InvalidateGuidedAltSession();
}

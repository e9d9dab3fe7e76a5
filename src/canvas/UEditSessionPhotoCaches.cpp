// The session's photo look-ups: image sizes in the project's orientation
// mode, photo usage, the template matching a spread and the photo proxies.
#include "canvas/UEditSession.h"
#include "canvas/UTemplateApply.h"
#include "canvas/UWorkPhotoFiles.h"
#include "model/UImageHeader.h"

bool TEditSession::ReadImageDimensions(const QString& AFileName, int& W, int& H) {
  return ::ReadImageDimensions(AFileName, W, H);
}

bool TEditSession::ReadImageEffectiveDimensions(const QString& AFileName, int& W, int& H) const {
  return ::ReadImageEffectiveDimensions(FProject.get(), AFileName, W, H);
}

void TEditSession::ApplyProjectOrientationToPhotoBitmap(int APhotoIndex, QImage& ABitmap) const {
  ::ApplyProjectOrientationToPhotoBitmap(FProject.get(), APhotoIndex, ABitmap);
}

void TEditSession::RebuildPhotoScoreIndex() {
  if (FProject)
    FPhotoScoreIndex.Build(*FProject);
  else
    FPhotoScoreIndex.Clear();
}

int TEditSession::PhotoUsageCount(const QString& AFileName) const {
  return FProject ? FPhotoScoreIndex.UsageOf(AFileName) : 0;
}

int TEditSession::PhotoScoreOf(const QString& AFileName) const { return FPhotoScoreIndex.ScoreOf(AFileName); }

bool TEditSession::PhotoIsUsed(int APhotoIndex) const { return FProject && ::PhotoIsUsed(*FProject, APhotoIndex); }

int TEditSession::TemplateIndexForSlots(const std::vector<std::unique_ptr<TPhotoSlot>>* ASlots) const {
  return ::TemplateIndexForSlots(ASlots, FTemplates);
}

int TEditSession::CurrentSpreadTemplateMatch() const {
  if (!FEdit.HasCurrentSpread(FProject.get())) return -1;
  return TemplateIndexForSlots(&FProject->Spreads()[size_t(FEdit.CurrentSpread)]->Slots());
}

QString TEditSession::WorkPhotoFile(int AIndex) const { return ::WorkPhotoFile(FProject.get(), AIndex); }

QString TEditSession::CachedPhotoFile(int AIndex) const { return ::CachedPhotoFile(FProject.get(), AIndex); }

void TEditSession::EnsureAdjustedProxy(int AIndex) { FProxies.EnsureAdjustedProxy(FProject.get(), AIndex); }

const QImage* TEditSession::AdjustedOrRawProxy(int AIndex) const {
  return FProxies.AdjustedOrRawProxy(FProject.get(), AIndex);
}

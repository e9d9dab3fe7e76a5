// The preflight findings' labels and their order in the report.
#include "render/UAlbumPreflight.h"

#include "platform/PascalText.h"
#include "render/UExportRenderer.h"

namespace {

// Cover findings rank first (0), then findings on a spread (1), then all the rest (2).
int PlaceRank(const TPreflightItem& I) {
  if (I.IsCover) return 0;
  return I.SpreadIndex >= 0 ? 1 : 2;
}

}  // namespace

QString PfCategoryLabel(TPfCategory ACategory) {
  switch (ACategory) {
    case pcUsage: return QStringLiteral("Uso das fotos");
    case pcQuality: return QStringLiteral("Qualidade");
    case pcRepetition: return QStringLiteral("Repetições");
    case pcIntegrity: return QStringLiteral("Integridade");
    case pcColor: return QStringLiteral("Cor");
    default: return QStringLiteral("Layout / área segura");
  }
}

QString SpreadLabel(int ASpreadIndex) {
  int first = 0, last = 0;
  SpreadPageNumbers(ASpreadIndex, first, last);
  return TwoDigits(first) + u'-' + TwoDigits(last);
}

// Higher severity sorts first, then place rank. Spread index breaks ties only among spread
// findings, then slot index does, and finally the message compared as UTF-8 bytes.
bool ItemLess(const TPreflightItem& A, const TPreflightItem& B) {
  if (A.Severity != B.Severity) return A.Severity > B.Severity;
  const int ra = PlaceRank(A), rb = PlaceRank(B);
  if (ra != rb) return ra < rb;
  if (ra == 1 && A.SpreadIndex != B.SpreadIndex) return A.SpreadIndex < B.SpreadIndex;
  if (A.SlotIndex != B.SlotIndex) return A.SlotIndex < B.SlotIndex;
  return A.Msg.toUtf8() < B.Msg.toUtf8();
}

// An insertion sort that swaps only on a strict ItemLess, so findings that compare equal keep
// their incoming order.
void StableSortItems(std::vector<TPreflightItem>& AItems) {
  for (size_t i = 1; i < AItems.size(); ++i)
    for (size_t j = i; j > 0 && ItemLess(AItems[j], AItems[j - 1]); --j) std::swap(AItems[j], AItems[j - 1]);
}

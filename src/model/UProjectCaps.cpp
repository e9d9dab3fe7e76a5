/*
 * Turns the file ceilings on spreads, frames, objects and cover objects into refusal messages for
 * edits and saves, and words the notices about files that were read only in part. Each edit check
 * compares a count before and after the change through Passes, so a count already past its limit
 * may stay there or fall but not grow. Object additions pass the count checks first and then the
 * byte budget of ObjectContentRefusal. A save is refused on the album's state as it stands. Every
 * number is shown in Brazilian form.
 */
#include "model/UProjectCaps.h"

#include <QLocale>
#include <QStringList>

#include "platform/FileIdentity.h"
#include "platform/PascalText.h"

namespace {

// The leading space lets the text be appended straight after a limit sentence.
const QString kNothingChanged = QStringLiteral(" Nada foi alterado.");

// Counts in the Brazilian form ("100.000"), whatever the system's locale.
QString Count(qint64 AValue) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(AValue); }

QString FramesLimit() {
  return QStringLiteral("Uma lâmina comporta no máximo %1 quadros.").arg(Count(kMaxSlotsPerSpread));
}
QString ObjectsLimit() {
  return QStringLiteral("Uma lâmina comporta no máximo %1 objetos.").arg(Count(kMaxObjectsPerSpread));
}
QString SpreadsLimit() { return QStringLiteral("Um álbum comporta no máximo %1 lâminas.").arg(Count(kMaxSpreads)); }
QString AlbumLimit() {
  return QStringLiteral("Um álbum comporta no máximo %1 quadros e objetos, somadas todas as lâminas.")
      .arg(Count(kMaxFramesAndObjects));
}
QString CoverLimit() {
  return QStringLiteral("A capa comporta no máximo %1 objetos.").arg(Count(kMaxObjectsPerSpread));
}

// A count that grows past its limit.
bool Passes(qint64 ABefore, qint64 AAfter, qint64 ALimit) { return AAfter > ALimit && AAfter > ABefore; }

// Joins the limit sentence and the note that nothing changed into one refusal text.
QString Refused(const QString& ALimit) { return ALimit + kNothingChanged; }

// The limit the album's spreads pass as they stand; empty when none.
QString AlbumLimitPassed(const TAlbumProject& AProject) {
  // Limits are tried in a fixed order: spread count, then each spread's frames and objects, then
  // the album total. Only the first limit passed is named.
  if (AProject.Spreads().size() > size_t(kMaxSpreads)) return SpreadsLimit();
  for (const auto& spread : AProject.Spreads()) {
    if (spread->Slots().size() > size_t(kMaxSlotsPerSpread)) return FramesLimit();
    if (spread->Objects().size() > size_t(kMaxObjectsPerSpread)) return ObjectsLimit();
  }
  // The album-wide total is tried only after every single spread is within its own caps.
  if (AlbumFramesAndObjects(AProject) > kMaxFramesAndObjects) return AlbumLimit();
  return {};
}

QString Amount(int ACount, const char* AOne, const char* AMany) {
  // Example: Amount(1, "lâmina", "lâminas") gives "1 lâmina" and 3 gives "3 lâminas"; 1500 is
  // written "1.500".
  return Count(ACount) + u' ' + QString::fromUtf8(ACount == 1 ? AOne : AMany);
}

QString UnreadList(const TUnreadContent& AUnread) {
  QStringList parts;
  // Only kinds with something left out are listed. The spread entry also names the spread ceiling
  // it went past.
  if (AUnread.Spreads > 0)
    parts << Amount(AUnread.Spreads, "lâmina", "lâminas") + QStringLiteral(" além das %1").arg(Count(kMaxSpreads));
  if (AUnread.Frames > 0) parts << Amount(AUnread.Frames, "quadro", "quadros");
  if (AUnread.Objects > 0) parts << Amount(AUnread.Objects, "objeto de lâmina", "objetos de lâmina");
  if (AUnread.CoverObjects > 0) parts << Amount(AUnread.CoverObjects, "objeto da capa", "objetos da capa");
  // Empty when every count is zero.
  return parts.join(QStringLiteral(", "));
}

}  // namespace

qint64 AlbumFramesAndObjects(const TAlbumProject& AProject) {
  qint64 total = 0;
  // Cover objects are left out, so the cover has its own cap instead.
  for (const auto& spread : AProject.Spreads()) total += qint64(spread->Slots().size() + spread->Objects().size());
  return total;
}

QString SpreadContentRefusal(const TAlbumProject& AProject, int ASpread, int AFrames, int AObjects) {
  // An index outside the album is not refused, and the caller gets an empty message.
  if (ASpread < 0 || ASpread >= int(AProject.Spreads().size())) return {};
  const TAlbumSpread& spread = *AProject.Spreads()[size_t(ASpread)];
  const qint64 frames = qint64(spread.Slots().size()), objects = qint64(spread.Objects().size());
  if (Passes(frames, AFrames, kMaxSlotsPerSpread)) return Refused(FramesLimit());
  if (Passes(objects, AObjects, kMaxObjectsPerSpread)) return Refused(ObjectsLimit());
  const qint64 before = AlbumFramesAndObjects(AProject);
  // The spread's old contribution is swapped for the new one. Example: album total 1000, spread
  // holding 10 frames and 5 objects, new 12 and 5, gives 1002.
  const qint64 after = before - frames - objects + AFrames + AObjects;
  // Refused only when the total both passes the ceiling and rises, so moving content between
  // spreads at the ceiling passes.
  if (Passes(before, after, kMaxFramesAndObjects)) return Refused(AlbumLimit());
  return {};
}

QString SpreadGrowthRefusal(const TAlbumProject& AProject, int ASpread, int AFrames, int AObjects) {
  if (ASpread < 0 || ASpread >= int(AProject.Spreads().size())) return {};
  const TAlbumSpread& spread = *AProject.Spreads()[size_t(ASpread)];
  // The gain is turned into absolute counts, and the checks are left to SpreadContentRefusal.
  return SpreadContentRefusal(AProject, ASpread, int(spread.Slots().size()) + AFrames,
                              int(spread.Objects().size()) + AObjects);
}

QString NewSpreadsRefusal(const TAlbumProject& AProject, int ACount, qint64 AFramesAndObjects) {
  const qint64 spreads = qint64(AProject.Spreads().size());
  // A zero or negative ACount never refuses, because the count does not grow.
  if (Passes(spreads, spreads + ACount, kMaxSpreads)) return Refused(SpreadsLimit());
  const qint64 before = AlbumFramesAndObjects(AProject);
  if (Passes(before, before + AFramesAndObjects, kMaxFramesAndObjects)) return Refused(AlbumLimit());
  return {};
}

QString AlbumContentRefusal(const TAlbumProject& AProject) {
  const QString limit = AlbumLimitPassed(AProject);
  return limit.isEmpty() ? QString() : Refused(limit);
}

QString ProjectSaveRefusal(const TAlbumProject& AProject) {
  QString limit = AlbumLimitPassed(AProject);
  // The cover is checked only when the spreads are within their limits, so a spread limit is named
  // first.
  if (limit.isEmpty() && AProject.Cover().Objects().size() > size_t(kMaxObjectsPerSpread)) limit = CoverLimit();
  if (limit.isEmpty()) return {};
  // Unlike the edit refusals, this message reports that the file was left untouched.
  return limit + QStringLiteral(" O projeto não foi salvo e o arquivo não foi alterado.");
}

QString CoverGrowthRefusal(const TAlbumCover& ACover, int AAdded) {
  const qint64 objects = qint64(ACover.Objects().size());
  // AAdded of 0 or less never refuses.
  return Passes(objects, objects + AAdded, kMaxObjectsPerSpread) ? Refused(CoverLimit()) : QString();
}

QString NewSpreadObjectRefusal(const TAlbumProject& AProject, int ASpread, const TSpreadObject& AObject) {
  if (QString refusal = SpreadGrowthRefusal(AProject, ASpread, 0, 1); !refusal.isEmpty()) return refusal;
  // Passing before = 0 makes the object's whole content count as growth against the budget.
  return ObjectContentRefusal(AProject, 0, ObjectContentBytes(AObject));
}

QString NewCoverObjectRefusal(const TAlbumProject& AProject, const TAlbumCover& ACover, const TCoverObject& AObject) {
  if (QString refusal = CoverGrowthRefusal(ACover, 1); !refusal.isEmpty()) return refusal;
  // The cover given is used for the byte total, so a copy being designed is measured in place of
  // the project's cover.
  return ObjectContentRefusal(AProject, 0, ObjectContentBytes(AObject), &ACover);
}

QString UnreadContentMessage(const TUnreadContent& AUnread) {
  // Nothing left out gives no message at all.
  if (!AUnread.Any()) return {};
  return QStringLiteral("Este arquivo guarda mais do que um projeto comporta (no máximo %1 lâminas, %2 quadros e "
                        "%3 objetos por lâmina, %4 objetos na capa e %5 quadros e objetos no álbum).\r\n\r\n"
                        "Não foram lidos: %6.\r\n\r\n"
                        "O arquivo continua guardando tudo; antes de salvar por cima dele, o programa pergunta.")
      .arg(Count(kMaxSpreads), Count(kMaxSlotsPerSpread), Count(kMaxObjectsPerSpread), Count(kMaxObjectsPerSpread),
           Count(kMaxFramesAndObjects), UnreadList(AUnread));
}

bool SavingOverPartlyReadFile(const TAlbumProject& AProject, const QString& AFileName) {
  // A project that was read whole has an empty mark and never matches.
  return !AProject.PartlyReadFile().isEmpty() && SamePath(AProject.PartlyReadFile(), AFileName);
}

QString PartlyReadSaveQuestion(const TUnreadContent& AUnread) {
  return QStringLiteral("Este arquivo guarda conteúdo que não foi lido ao abrir (%1). Salvar por cima dele apaga "
                        "esse conteúdo para sempre.\r\n\r\n"
                        "Salvar como…: gravar num novo arquivo\r\n"
                        "Substituir: substituir este arquivo mesmo assim\r\n"
                        "Cancelar: não salvar")
      .arg(UnreadList(AUnread));
}

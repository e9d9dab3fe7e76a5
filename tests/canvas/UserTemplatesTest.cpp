// The user's own templates without a window: learning the spreads of a saved
// project, the mirrored application, and the template menu's edits with their
// files, including writes the file system refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRectF>

#include "canvas/UTemplateApply.h"
#include "canvas/UUserTemplates.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

namespace {

// Builds a native template with the given id, names it "Nativo " plus the id, and gives it one
// slot per rectangle in the order given. It appends the template to the library and returns the
// stored template. The reference points at the heap object owned by the unique_ptr, so it stays
// valid if Items later reallocates, as long as the item is not removed or replaced.
TAlbumTemplate& AddNative(TTemplateLibrary& library, const QString& id, std::initializer_list<QRectF> rects) {
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = id;
  tpl->Name = QStringLiteral("Nativo ") + id;
  for (const QRectF& r : rects) tpl->AddSlot(r.x(), r.y(), r.width(), r.height());
  library.Items.push_back(std::move(tpl));
  return *library.Items.back();
}

// Appends a frame to the spread. A photo index of -1 leaves the frame empty, and the rotation
// defaults to 0. Learning and matching treat empty frames like filled ones.
void AddFrame(TAlbumSpread& spread, const QRectF& r, int photo = -1, double rotation = 0) {
  auto frame = std::make_unique<TPhotoSlot>();
  frame->X = r.x(), frame->Y = r.y(), frame->Width = r.width(), frame->Height = r.height();
  frame->PhotoIndex = photo;
  frame->RotationDeg = rotation;
  spread.Slots().push_back(std::move(frame));
}

// Turns each slot into "x,y,w,h" with %g (0.05 prints as "0.05"). Comparing two such lists checks
// both the geometry and the slot order.
QStringList Rects(const TAlbumTemplate& tpl) {
  QStringList out;
  for (const auto& s : tpl.Slots) out << QString::asprintf("%g,%g,%g,%g", s->X, s->Y, s->Width, s->Height);
  return out;
}

// Uses the same format as the template overload, so a template's slots and a spread's frames can
// be compared directly.
QStringList Rects(const TAlbumSpread& spread) {
  QStringList out;
  for (const auto& s : spread.Slots()) out << QString::asprintf("%g,%g,%g,%g", s->X, s->Y, s->Width, s->Height);
  return out;
}

// Gives the path where a user template with this id is saved: "<id>.json" in the base folder's
// user template folder.
QString UserFile(const QString& base, const QString& id) {
  return QDir(UserTemplatesFolder(base)).filePath(id + QStringLiteral(".json"));
}

// kRight is kLeft mirrored: kLeft ends at 0.05 + 0.4 = 0.45, and 1 - 0.45 = 0.55 is kRight's x.
// kWide is centred, so mirroring leaves it unchanged.
const QRectF kLeft(0.05, 0.1, 0.4, 0.8), kRight(0.55, 0.1, 0.4, 0.8), kWide(0.1, 0.2, 0.8, 0.6);

// A per-user folder and a library of two natives: one frame "wide" and two
// frames left and right.
struct TLibraryFixture {
  TestEnv env;
  // This is declared after env, so env is already built when Path is called. If the two members
  // were swapped, base would be computed from an unconstructed environment.
  QString base = env.Path(QStringLiteral("dados"));
  TTemplateLibrary library;
  TAlbumProject project;
  // The natives take indices 0 and 1, so the first template added by any test lands at index 2.
  TLibraryFixture() {
    AddNative(library, QStringLiteral("template_0000"), {kWide});
    AddNative(library, QStringLiteral("template_0001"), {kLeft, kRight});
  }
  // The date and separator are fixed, so learned names are predictable, for example "Aprendido - 1
  // fotos (07/03/2026)".
  TLearnResult Learn() { return LearnNovelTemplates(project, library, base, QDate(2026, 3, 7), u'/'); }
};

}  // namespace

// The date is written day, month, year, each zero-padded, joined by the separator passed in.
TEST(UserTemplates, LearnedNameCarriesTheCountAndTheDayMonthYear) {
  EXPECT_EQ(LearnedTemplateName(3, QDate(2026, 3, 7), u'/'), QStringLiteral("Aprendido - 3 fotos (07/03/2026)"));
  EXPECT_EQ(LearnedTemplateName(12, QDate(2025, 12, 31), u'.'), QStringLiteral("Aprendido - 12 fotos (31.12.2025)"));
}

TEST(UserTemplates, ASpreadBecomesATemplateOfAllItsFramesInOrder) {
  TAlbumSpread spread;
  AddFrame(spread, kRight, 4);
  AddFrame(spread, kLeft);  // an empty frame counts too
  const auto tpl = NewUserTemplateFromSpread(spread, QStringLiteral("Meu"));
  EXPECT_TRUE(tpl->UserOrigin);
  EXPECT_TRUE(tpl->ReplacesId.isEmpty());
  EXPECT_EQ(tpl->Name, QStringLiteral("Meu"));
  // The new id is "u_" followed by 36 more characters (38 in total), and it passes
  // IsSafeTemplateId.
  EXPECT_TRUE(tpl->Id.startsWith(QStringLiteral("u_")) && IsSafeTemplateId(tpl->Id) && tpl->Id.size() == 38);
  EXPECT_EQ(Rects(*tpl), Rects(spread));
}

// The five spreads cover five cases. Spread 0 is a native's frames in another order, so it is
// known. Spreads 1 and 2 share one new geometry, so they give one template. Spread 3 is a native's
// frame rotated, so it is known. Spread 4 has no frames. Only one template is expected.
TEST(UserTemplates, LearningAddsOneTemplatePerNewGeometryOnce) {
  TLibraryFixture f;
  f.project.SetSpreadCount(5);
  auto& spreads = f.project.Spreads();
  AddFrame(*spreads[0], kLeft, 0);  // a native's frames in another order: known
  AddFrame(*spreads[0], kRight, 1);
  AddFrame(*spreads[1], kLeft, 2);  // new: one frame
  AddFrame(*spreads[2], kLeft);     // the same new geometry again
  AddFrame(*spreads[3], kWide, 3, 5.0);  // a native's frame, rotated
  // spreads[4] has no frame

  const TLearnResult first = f.Learn();
  EXPECT_TRUE(first.Error.isEmpty());
  // Only spreads 1 and 2 hold a geometry the library lacks, and since they hold the same one, a
  // single template is added.
  ASSERT_EQ(first.Added, 1);
  ASSERT_EQ(f.library.Count(), 3);
  const TAlbumTemplate& learned = *f.library.Items[2];
  // The count in the name is the number of frames in the learned spread: here 1.
  EXPECT_EQ(learned.Name, QStringLiteral("Aprendido - 1 fotos (07/03/2026)"));
  EXPECT_EQ(Rects(learned), Rects(*spreads[1]));
  EXPECT_TRUE(learned.UserOrigin);
  // Learning also writes the template's file, which is what the later reload and file-count checks
  // depend on.
  EXPECT_TRUE(QFileInfo::exists(UserFile(f.base, learned.Id)));
  // The rotated spread matches no template in the strip, yet learning reads
  // its rectangles only: the native already holds them, so nothing is added.
  EXPECT_EQ(TemplateIndexForSlots(&spreads[3]->Slots(), f.library), -1);
  // Geometry matching ignores rotation: spread 3's kWide frame finds native 0 even though the slot
  // matcher above returned -1.
  EXPECT_EQ(TemplateIndexForFrameGeometry(spreads[3]->Slots(), f.library), 0);

  // A second save with nothing changed learns nothing.
  EXPECT_EQ(f.Learn().Added, 0);
  // The second Learn finds the learned template already in the library, so neither the library nor
  // the folder grows. There is exactly one .json file.
  EXPECT_EQ(f.library.Count(), 3);
  EXPECT_EQ(QDir(UserTemplatesFolder(f.base)).entryList({QStringLiteral("*.json")}).size(), 1);
}

// The rotation does not stop the first save from learning the frame. The second save then finds
// that geometry already in the library.
TEST(UserTemplates, ARotatedNewGeometryIsLearnedAtTheFirstSaveOnly) {
  TLibraryFixture f;
  f.project.SetSpreadCount(1);
  AddFrame(*f.project.Spreads()[0], QRectF(0.2, 0.2, 0.3, 0.3), 0, 5.0);
  EXPECT_EQ(f.Learn().Added, 1);
  EXPECT_EQ(f.Learn().Added, 0);
  EXPECT_EQ(f.library.Count(), 3);
}

// The two spreads differ in x (0.2 vs 0.3), so without the size limit they would give two
// templates.
TEST(UserTemplates, ARefusedWriteStopsLearningAndKeepsTheLibraryAsOnDisk) {
  TLibraryFixture f;
  f.project.SetSpreadCount(2);
  AddFrame(*f.project.Spreads()[0], QRectF(0.2, 0.2, 0.3, 0.3));
  AddFrame(*f.project.Spreads()[1], QRectF(0.3, 0.2, 0.3, 0.3));
  TLearnResult result;
  {
    // The limit is scoped to this block, so writes are refused only while it lives.
    FileSizeLimit full(16);  // every template file is longer
    ASSERT_TRUE(full.Active());
    // Every write fails under the limit.
    result = f.Learn();
  }
  // Nothing is added to memory, an error is reported, and no .json file, full or partial, is left
  // in the folder.
  EXPECT_EQ(result.Added, 0);
  EXPECT_FALSE(result.Error.isEmpty());
  EXPECT_EQ(f.library.Count(), 2);
  EXPECT_TRUE(QDir(UserTemplatesFolder(f.base)).entryList({QStringLiteral("*.json")}).isEmpty());
  // The failed attempt marked neither geometry as known: once the limit is gone, both are learned.
  EXPECT_EQ(f.Learn().Added, 2);  // room again: both are learned
}

// The expected x of each frame is the slot's x mirrored, for example 1 - (0.05 + 0.25) = 0.7. Y,
// width and height stay the same.
TEST(UserTemplates, MirroredApplicationFlipsEveryFrameAndKeepsThePhotoOrder) {
  TAlbumTemplate tpl;
  tpl.AddSlot(0.05, 0.1, 0.25, 0.8);
  tpl.AddSlot(0.4, 0.2, 0.5, 0.3);
  tpl.AddSlot(0.4, 0.6, 0.5, 0.3);
  TAlbumSpread spread;
  AddFrame(spread, kLeft, 7, 12);
  AddFrame(spread, kWide);  // empty: gives no photo
  AddFrame(spread, kRight, 3);
  spread.Slots()[0]->PhotoZoom = 2;

  ApplyTemplateMirrored(spread, tpl);
  ASSERT_EQ(spread.Slots().size(), 3u);
  // The photos of the old frames are handed out in frame order, and the empty frame gives none: 7
  // and 3 fill the first two slots and the third stays -1.
  const std::vector<int> photos{7, 3, -1};
  // A default-constructed frame supplies the expected zoom and rotation. Frame 0's zoom of 2 and
  // rotation of 12 must not survive the application.
  const TPhotoSlot fresh;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TPhotoSlot& frame = *spread.Slots()[i];
    const TTemplateSlot& slot = *tpl.Slots[i];
    EXPECT_DOUBLE_EQ(frame.X, 1 - (slot.X + slot.Width));
    // Zeroing x on both sides compares only y, width and height, and compares them exactly.
    EXPECT_EQ(QRectF(0, frame.Y, frame.Width, frame.Height), QRectF(0, slot.Y, slot.Width, slot.Height));
    EXPECT_EQ(frame.PhotoIndex, photos[i]);
    EXPECT_EQ(frame.PhotoZoom, fresh.PhotoZoom);
    EXPECT_EQ(frame.RotationDeg, fresh.RotationDeg);
  }
}

TEST(UserTemplates, ANativeMadeEditableIsReplacedInPlaceByItsUserCopy) {
  TLibraryFixture f;
  TAlbumTemplate* native = f.library.Items[1].get();
  // Making native 1 editable puts a new object in the same library slot. The library keeps its two
  // items and its order.
  TAlbumTemplate* copy = EnsureUserEditableTemplate(f.library, 1, f.base, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, native);
  EXPECT_EQ(f.library.Items[1].get(), copy);
  EXPECT_EQ(f.library.Count(), 2);
  EXPECT_TRUE(copy->UserOrigin);
  // The copy records the native's id it replaces, keeps the native's name and slots, and is saved
  // to its own file.
  EXPECT_EQ(copy->ReplacesId, QStringLiteral("template_0001"));
  EXPECT_EQ(copy->Name, QStringLiteral("Nativo template_0001"));
  EXPECT_EQ(Rects(*copy), QStringList({QStringLiteral("0.05,0.1,0.4,0.8"), QStringLiteral("0.55,0.1,0.4,0.8")}));
  EXPECT_TRUE(QFileInfo::exists(UserFile(f.base, copy->Id)));
  // A user template is returned as it is; outside the library there is none.
  EXPECT_EQ(EnsureUserEditableTemplate(f.library, 1, f.base, nullptr), copy);
  // Index 2 is past the end of a two-item library and -1 is before the start. Both give nullptr.
  EXPECT_EQ(EnsureUserEditableTemplate(f.library, 2, f.base, nullptr), nullptr);
  EXPECT_EQ(EnsureUserEditableTemplate(f.library, -1, f.base, nullptr), nullptr);
}

TEST(UserTemplates, RefusedWritesLeaveTheTemplatesAsTheyWere) {
  TLibraryFixture f;
  TAlbumSpread spread;
  AddFrame(spread, kWide);
  // The user copy is made before the limit, so a file exists to compare against afterwards.
  TAlbumTemplate* user = EnsureUserEditableTemplate(f.library, 1, f.base, nullptr);
  ASSERT_NE(user, nullptr);
  // Holds the file's bytes before the refused writes. The lambda returns an empty array if the
  // file cannot be opened.
  const QByteArray fileBefore = [&] {
    QFile file(UserFile(f.base, user->Id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  TAlbumTemplate* native = f.library.Items[0].get();
  QString renameError, redrawError, copyError;
  {
    // Every write inside this block is refused: the rename and redraw of the user copy, and making
    // native 0 editable.
    FileSizeLimit full(16);
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(RenameUserTemplate(f.library, *user, QStringLiteral("Outro"), f.base, &renameError));
    EXPECT_FALSE(RedrawUserTemplate(f.library, *user, spread, f.base, &redrawError));
    EXPECT_EQ(EnsureUserEditableTemplate(f.library, 0, f.base, &copyError), nullptr);
  }
  // Each refused call reports its own error through its out parameter.
  EXPECT_FALSE(renameError.isEmpty());
  EXPECT_FALSE(redrawError.isEmpty());
  EXPECT_FALSE(copyError.isEmpty());
  // The in-memory template keeps its old name and its two slots, and native 0 is still the same
  // object at index 0.
  EXPECT_EQ(user->Name, QStringLiteral("Nativo template_0001"));
  EXPECT_EQ(user->PhotoCount(), 2);
  EXPECT_EQ(f.library.Items[0].get(), native);
  QFile file(UserFile(f.base, user->Id));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file on disk is byte for byte what it was before the refused writes.
  EXPECT_EQ(file.readAll(), fileBefore);
}

TEST(UserTemplates, RenameAndRedrawRewriteTheFile) {
  TLibraryFixture f;
  TAlbumSpread empty;
  // Native 0 becomes a user copy, which is then renamed and redrawn from a spread with no frames.
  TAlbumTemplate* user = EnsureUserEditableTemplate(f.library, 0, f.base, nullptr);
  ASSERT_NE(user, nullptr);
  ASSERT_TRUE(RenameUserTemplate(f.library, *user, QStringLiteral("Panorama"), f.base, nullptr));
  ASSERT_TRUE(RedrawUserTemplate(f.library, *user, empty, f.base, nullptr));
  // Redrawing from an empty spread leaves a template with no slots.
  EXPECT_EQ(user->PhotoCount(), 0);

  // A fresh library loaded from the user folder alone shows what was written. The only file there
  // is this copy's, and it holds the new name, the replaced native's id and no slots.
  TTemplateLibrary reloaded;
  reloaded.LoadJsonFolderInto(UserTemplatesFolder(f.base), true);
  ASSERT_EQ(reloaded.Count(), 1);
  EXPECT_EQ(reloaded.Items[0]->Name, QStringLiteral("Panorama"));
  EXPECT_EQ(reloaded.Items[0]->ReplacesId, QStringLiteral("template_0000"));
  EXPECT_EQ(reloaded.Items[0]->PhotoCount(), 0);
}

TEST(UserTemplates, DeletingRemovesAUserFileOrHidesANative) {
  TLibraryFixture f;
  TAlbumSpread spread;
  AddFrame(spread, kWide);
  // The user template is appended after the two natives, at index 2, and its file is written.
  ASSERT_TRUE(AddUserTemplate(f.library, NewUserTemplateFromSpread(spread, QStringLiteral("Meu")), f.base, nullptr));
  const QString userFile = UserFile(f.base, f.library.Items[2]->Id);
  ASSERT_TRUE(QFileInfo::exists(userFile));

  // Deleting a user template removes its file.
  ASSERT_TRUE(DeleteLibraryTemplate(f.library, 2, f.base, nullptr));
  EXPECT_FALSE(QFileInfo::exists(userFile));
  // Deleting native 0 removes it from the library without any user file.
  ASSERT_TRUE(DeleteLibraryTemplate(f.library, 0, f.base, nullptr));
  ASSERT_EQ(f.library.Count(), 1);
  EXPECT_EQ(f.library.Items[0]->Id, QStringLiteral("template_0001"));

  // The hidden native stays hidden when the library is loaded again.
  QDir().mkpath(NativeTemplatesFolder(f.base));
  // Two natives are written with empty ids into the native folder under the same base. Loading the
  // whole base then yields only template_0001, so the hidden state of template_0000 was kept under
  // base.
  TTemplateLibrary natives;
  AddNative(natives, QString(), {kWide});
  AddNative(natives, QString(), {kLeft, kRight});
  ASSERT_TRUE(natives.SaveJsonFolder(NativeTemplatesFolder(f.base)));
  TTemplateLibrary reloaded;
  reloaded.LoadFromFolder(f.base);
  ASSERT_EQ(reloaded.Count(), 1);
  EXPECT_EQ(reloaded.Items[0]->Id, QStringLiteral("template_0001"));
}

TEST(UserTemplates, AUserFileThatCannotBeDeletedKeepsItsTemplate) {
  TLibraryFixture f;
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = QStringLiteral("u_preso");
  tpl->UserOrigin = true;
  f.library.Items.push_back(std::move(tpl));
  // A folder in the file's place cannot be removed as a file.
  ASSERT_TRUE(QDir().mkpath(UserFile(f.base, QStringLiteral("u_preso")) + QStringLiteral("/dentro")));
  // mkpath creates "u_preso.json" as a folder with "dentro" inside it, so the template's file path
  // exists but is a non-empty folder.
  QString error;
  EXPECT_FALSE(DeleteLibraryTemplate(f.library, 2, f.base, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("u_preso.json"))) << error.toStdString();
  // After the failed delete the error names the file, and the template stays in the library, which
  // still has 3 items.
  EXPECT_EQ(f.library.Count(), 3);
}

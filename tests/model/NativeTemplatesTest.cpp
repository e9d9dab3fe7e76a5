// The native templates shipped with the program, and the first-start copy of
// them into the per-user folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>

#include "model/UTemplateLibrary.h"
#include "platform/DataDir.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// The shipped set as it is kept in the repository (the same layout as the
// program's folder: Templates/ and native-ids.txt).
const QString kShipped = QStringLiteral(KELVORA_NATIVE_TEMPLATES);

// The album rules the set is drawn for: a spread of two square pages, an empty
// band of 4 % of the page width around every page and 1.5 % between frames.
constexpr double kSpreadW = 60, kSpreadH = 30;
constexpr double kMarginX = 0.02, kMarginY = 0.04, kGutterX = 0.0075, kGutterY = 0.015;
constexpr double kEps = 1e-5;  // the files keep six decimals
// The template name contains this text exactly when one of its frames crosses the fold (see
// CrossesFold).
const QString kCrossesFold = QStringLiteral("atravessa a dobra");

// Tpl stays null when the file did not load as exactly one template.
struct TShippedTemplate {
  QString File;
  QByteArray Bytes;
  std::unique_ptr<TAlbumTemplate> Tpl;
};

std::vector<TShippedTemplate> LoadShipped() {
  std::vector<TShippedTemplate> out;
  const QString folder = NativeTemplatesFolder(kShipped);
  for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    // Each file alone, so that one that does not load is named.
    QTemporaryDir single;
    QFile::copy(file.filePath(), single.filePath(file.fileName()));
    TTemplateLibrary one;
    one.LoadJsonFolderInto(single.path(), false);
    TShippedTemplate t{file.fileName(), ReadTestFile(file.filePath()), nullptr};
    if (one.Count() == 1) t.Tpl = std::move(one.Items[0]);
    out.push_back(std::move(t));
  }
  return out;
}

// The fold is at x = 0.5. A frame crosses it only when it extends more than kEps past it on both
// sides, so a frame that just touches the fold does not count.
bool CrossesFold(const TTemplateSlot& s) { return s.X < 0.5 - kEps && s.X + s.Width > 0.5 + kEps; }

// Orientation on the 60 x 30 cm spread: 1 landscape, -1 portrait, 0 square.
int Orientation(const TTemplateSlot& s) {
  // The ratio is measured in centimetres. For example, width 0.2 and height 0.4 give 12 cm by 12
  // cm, a ratio of 1, which counts as square. |ln ratio| ≤ 0.12 allows about 12.7 % either way.
  const double ratio = s.Width * kSpreadW / (s.Height * kSpreadH);
  if (std::abs(std::log(ratio)) <= 0.12) return 0;
  return ratio > 1 ? 1 : -1;
}

bool KeepGutter(const TTemplateSlot& a, const TTemplateSlot& b) {
  // A gap is positive when the frames are apart on that axis and negative when their ranges
  // overlap. Overlapping frames are negative on both axes and so fail.
  const double gapX = std::max(b.X - (a.X + a.Width), a.X - (b.X + b.Width));
  const double gapY = std::max(b.Y - (a.Y + a.Height), a.Y - (b.Y + b.Height));
  return gapX >= kGutterX - kEps || gapY >= kGutterY - kEps;
}

// The frames of a template as sorted text, optionally mirrored about the fold.
QStringList FrameKey(const TAlbumTemplate& t, bool mirrored) {
  QStringList key;
  for (const auto& s : t.Slots) {
    // Mirroring about the fold maps x to 1 - x - width. Sorting the strings makes the order of the
    // slots irrelevant.
    const double x = mirrored ? 1 - s->X - s->Width : s->X;
    key << QString::asprintf("%.5f %.5f %.5f %.5f", x, s->Y, s->Width, s->Height);
  }
  key.sort();
  return key;
}

QStringList ManifestIds(const QString& folder) {
  QStringList ids = QString::fromUtf8(ReadTestFile(folder + QStringLiteral("/native-ids.txt"))).split(u'\n');
  // This drops the empty string that a trailing newline leaves.
  ids.removeAll(QString());
  return ids;
}

QStringList Ids(const TTemplateLibrary& lib) {
  QStringList ids;
  for (const auto& t : lib.Items) ids << t->Id;
  return ids;
}

QStringList Entries(const QString& folder) {
  // Hidden entries are listed too, so that a leftover marker or temporary folder would show.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Every failure is collected into broken and reported at once, instead of stopping at the first
// one.
TEST(NativeTemplates, EveryShippedFileKeepsTheAlbumRules) {
  const std::vector<TShippedTemplate> set = LoadShipped();
  ASSERT_GE(set.size(), 56u);

  using Check = std::function<bool(const TShippedTemplate&)>;
  // everyFrame turns a rule for one slot into a check for a whole template.
  auto everyFrame = [](std::function<bool(const TTemplateSlot&)> rule) {
    return [rule](const TShippedTemplate& t) {
      return std::all_of(t.Tpl->Slots.begin(), t.Tpl->Slots.end(), [&](const auto& s) { return rule(*s); });
    };
  };
  const std::pair<const char*, Check> checks[] = {
      {"written as the library writes it",
       [](const TShippedTemplate& t) { return TTemplateLibrary::TemplateToJson(*t.Tpl).toUtf8() == t.Bytes; }},
      {"id native_NNNN naming its file",
       [](const TShippedTemplate& t) {
         return QRegularExpression(QStringLiteral("^native_[0-9]{4}$")).match(t.Tpl->Id).hasMatch() &&
                t.File == t.Tpl->Id + QStringLiteral(".json");
       }},
      {"name starts with its photo count",
       [](const TShippedTemplate& t) {
         const int n = t.Tpl->PhotoCount();
         return t.Tpl->Name.startsWith(n == 1 ? QStringLiteral("1 foto · ") : QStringLiteral("%1 fotos · ").arg(n));
       }},
      {"1 to 12 photos", [](const TShippedTemplate& t) { return t.Tpl->PhotoCount() >= 1 && t.Tpl->PhotoCount() <= 12; }},
      {"frames inside the spread", everyFrame([](const TTemplateSlot& s) {
         return s.X >= 0 && s.Y >= 0 && s.X + s.Width <= 1 + kEps && s.Y + s.Height <= 1 + kEps;
       })},
      {"frames at least 8 % of the spread height", everyFrame([](const TTemplateSlot& s) { return s.Height >= 0.08; })},
      {"outer margin kept", everyFrame([](const TTemplateSlot& s) {
         return s.X >= kMarginX - kEps && s.X + s.Width <= 1 - kMarginX + kEps && s.Y >= kMarginY - kEps &&
                s.Y + s.Height <= 1 - kMarginY + kEps;
       })},
      {"margin at the fold unless the frame crosses it", everyFrame([](const TTemplateSlot& s) {
         // A frame that does not cross the fold must stay kMarginX away from it on its own page.
         return CrossesFold(s) || s.X + s.Width <= 0.5 - kMarginX + kEps || s.X >= 0.5 + kMarginX - kEps;
       })},
      {"frames cross the fold exactly when the name says so",
       [](const TShippedTemplate& t) {
         const bool crosses =
             std::any_of(t.Tpl->Slots.begin(), t.Tpl->Slots.end(), [](const auto& s) { return CrossesFold(*s); });
         return crosses == t.Tpl->Name.contains(kCrossesFold);
       }},
      {"gutter between frames, no overlap",
       [](const TShippedTemplate& t) {
         for (size_t i = 0; i < t.Tpl->Slots.size(); ++i)
           for (size_t j = i + 1; j < t.Tpl->Slots.size(); ++j)
             if (!KeepGutter(*t.Tpl->Slots[i], *t.Tpl->Slots[j])) return false;
         return true;
       }},
  };

  QStringList broken;
  for (const TShippedTemplate& t : set) {
    // A template that did not load is reported and skipped, because the checks dereference Tpl.
    if (!t.Tpl) {
      broken << t.File + QStringLiteral(": does not load");
      continue;
    }
    for (const auto& [rule, check] : checks)
      if (!check(t)) broken << t.File + QStringLiteral(": ") + QString::fromUtf8(rule);
  }

  // Rules over the whole set.
  std::map<int, std::vector<const TShippedTemplate*>> byCount;
  for (const TShippedTemplate& t : set)
    if (t.Tpl) byCount[t.Tpl->PhotoCount()].push_back(&t);
  for (int n = 1; n <= 12; ++n) {
    const auto& group = byCount[n];
    // Counts 1 to 8 need at least 6 layouts, and counts 9 to 12 need 2.
    const size_t wanted = n <= 8 ? 6 : 2;
    if (group.size() < wanted) broken << QStringLiteral("%1 photos: only %2 layouts").arg(n).arg(group.size());
    // Square frames count as neither landscape nor portrait. The mixed-layout rule is waived for 1
    // photo, since a single frame cannot mix.
    bool landscape = false, portrait = false, mix = n == 1;
    for (const TShippedTemplate* t : group) {
      int h = 0, v = 0;
      for (const auto& s : t->Tpl->Slots) {
        h += Orientation(*s) > 0;
        v += Orientation(*s) < 0;
      }
      landscape |= h > v;
      portrait |= v > h;
      mix |= h > 0 && v > 0;
    }
    if (!landscape || !portrait || !mix)
      broken << QStringLiteral("%1 photos: no layout for landscape photos, portrait photos or a mix").arg(n);
    for (size_t i = 0; i < group.size(); ++i)
      for (size_t j = i + 1; j < group.size(); ++j)
        if (FrameKey(*group[i]->Tpl, false) == FrameKey(*group[j]->Tpl, false) ||
            FrameKey(*group[i]->Tpl, false) == FrameKey(*group[j]->Tpl, true))
          broken << group[i]->File + QStringLiteral(": same frames as ") + group[j]->File + QStringLiteral(" (or mirrored)");
  }
  QStringList fileIds;
  for (const TShippedTemplate& t : set) fileIds << QFileInfo(t.File).completeBaseName();
  // The manifest must list the file names without extension, in the same name order.
  if (ManifestIds(kShipped) != fileIds) broken << QStringLiteral("native-ids.txt: does not list exactly the files");

  EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
}

TEST(NativeTemplates, FirstStartSeedsTheShippedSetOnce) {
  TestEnv env;
  const QString base = VYXDataDir();
  // A native id the user hid before the first start.
  ASSERT_TRUE(WriteTestFile(HiddenListFile(base), "native_0101\r\n"));
  const QByteArray hidden = ReadTestFile(HiddenListFile(base));

  QString line;
  // The first seed returns nsrSeeded with no message and leaves the hidden list unchanged. It also
  // leaves no Templates.seed marker behind.
  EXPECT_EQ(SeedNativeTemplates(base, kShipped, &line), nsrSeeded);
  EXPECT_TRUE(line.isEmpty());
  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  QStringList expected = ManifestIds(kShipped);
  expected.removeOne(QStringLiteral("native_0101"));  // the user's hidden native stays hidden
  EXPECT_EQ(Ids(lib), expected);
  EXPECT_EQ(ReadTestFile(HiddenListFile(base)), hidden);
  EXPECT_FALSE(QFileInfo::exists(base + "Templates.seed"));

  // A later start copies nothing, even when the user removed native files.
  ASSERT_TRUE(QFile::remove(NativeTemplatesFolder(base) + "/native_0102.json"));
  EXPECT_EQ(SeedNativeTemplates(base, kShipped), nsrNotNeeded);
  EXPECT_FALSE(QFileInfo::exists(NativeTemplatesFolder(base) + "/native_0102.json"));
}

TEST(NativeTemplates, NoSeedOverTemplatesOrAnOlderLibrary) {
  const struct {
    const char* name;
    const char* file;
    QByteArray bytes;
  } cases[] = {
      {"own native template", "Templates/mine.json", R"({"id":"mine","slots":[{}]})"},
      {"older library to import", "templates.ini", "[Library]\r\nCount=0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnv env;
    const QString base = VYXDataDir();
    ASSERT_TRUE(WriteTestFile(base + c.file, c.bytes));
    const QStringList before = Entries(NativeTemplatesFolder(base));
    EXPECT_EQ(SeedNativeTemplates(base, kShipped), nsrNotNeeded);
    EXPECT_EQ(Entries(NativeTemplatesFolder(base)), before);
  }
}

TEST(NativeTemplates, MissingProgramSetOrUnwritableFolderLeaveTheLibraryEmpty) {
  TestEnv env;
  QString line;
  // With no program set the result is nsrNoSource with a message, and no per-user folder is
  // created.
  EXPECT_EQ(SeedNativeTemplates(VYXDataDir(), env.Path("programa"), &line), nsrNoSource);
  EXPECT_TRUE(line.contains(QStringLiteral("nenhum template instalado"))) << line.toStdString();
  EXPECT_FALSE(QFileInfo::exists(NativeTemplatesFolder(VYXDataDir())));

  // A per-user folder that cannot be created (a file stands in its way).
  ASSERT_TRUE(WriteTestFile(env.Path("arquivo"), "x"));
  const QString blocked = env.Path("arquivo/dados");
  line.clear();
  // A per-user path under a plain file cannot be created, so the result is nsrFailed and the
  // library loads nothing.
  EXPECT_EQ(SeedNativeTemplates(blocked, kShipped, &line), nsrFailed);
  EXPECT_TRUE(line.contains(QStringLiteral("não foi possível copiar"))) << line.toStdString();
  TTemplateLibrary lib;
  lib.LoadFromFolder(blocked);
  EXPECT_EQ(lib.Count(), 0);
}

TEST(NativeTemplates, SeedCutShortByAFullDiskLeavesNoHalfFolder) {
  TestEnv env;
  const QString base = VYXDataDir();
  ASSERT_TRUE(QDir().mkpath(base));
  {
    FileSizeLimit diskFull(100);  // every shipped file is larger
    ASSERT_TRUE(diskFull.Active());
    // A seed that fails part-way must leave base empty: no Templates folder and no marker.
    EXPECT_EQ(SeedNativeTemplates(base, kShipped), nsrFailed);
  }
  EXPECT_EQ(Entries(base), QStringList());

  // Once the limit's scope has ended, a new seed copies every file named in the manifest.
  EXPECT_EQ(SeedNativeTemplates(base, kShipped), nsrSeeded);
  EXPECT_EQ(Entries(NativeTemplatesFolder(base)).size(), ManifestIds(kShipped).size());
}

namespace {

// In a child process: seeds with writes limited so that the file-size signal
// kills the process part-way, as a kill or a crash at that moment would.
[[noreturn]] void SeedUnderFileSizeSignal(const QString& base) {
  // With the default action, going over RLIMIT_FSIZE kills the process with SIGXFSZ instead of
  // failing the write.
  std::signal(SIGXFSZ, SIG_DFL);
  rlimit size{};
  getrlimit(RLIMIT_FSIZE, &size);
  size.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &size);
  SeedNativeTemplates(base, kShipped);
  // If the seed finishes without being killed, a normal exit makes EXPECT_EXIT fail, because it
  // expects death by SIGXFSZ.
  std::_Exit(0);
}

}  // namespace

TEST(NativeTemplates, SeedKilledPartWayIsCleanedAndRedone) {
  TestEnv env;
  const QString base = VYXDataDir();
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(SeedUnderFileSizeSignal(base), ::testing::KilledBySignal(SIGXFSZ), "");
  // A marker without a Templates folder shows that the child died inside the seed. The next seed
  // must clear the marker and copy the whole set, leaving only Templates in base.
  ASSERT_TRUE(QFileInfo::exists(base + "Templates.seed"));  // the child died inside the seed
  ASSERT_FALSE(QFileInfo::exists(NativeTemplatesFolder(base)));

  EXPECT_EQ(SeedNativeTemplates(base, kShipped), nsrSeeded);
  EXPECT_EQ(Entries(base), QStringList{"Templates"});
  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  EXPECT_EQ(Ids(lib), ManifestIds(kShipped));
}

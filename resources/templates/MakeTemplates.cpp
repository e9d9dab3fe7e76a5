// Writes the native layout templates from their compact description
// (layouts.txt beside this file); the outputs are kept in the repository:
// Templates/<id>.json, one file per template, and native-ids.txt.
//
//   make_templates <resources/templates folder>
//
// The description holds the geometry settings and one line per layout:
//
//   margin 0.04         empty band around every page, fraction of the page width
//   gutter 0.015        space between frames, fraction of the page width
//   family 0 2          each layout is drawn for a spread this much wider than
//   family 5000 3 | x   high, once per family line; a family adds its number to
//                       the layout's and its text (when given) to the name
//   0301 | 3 fotos · ... | <layout>
//
// The number plus the family's gives the id ("native_0301", "native_5301") and
// never changes once shipped. A layout divides the spread's area inside the
// margins:
//
//   F(a, b)        the two pages: a on the left, b on the right
//   R(a, b, ...)   rows from top to bottom; C(...) columns from left to right;
//                  an item may carry a weight ("2*P"), the default being 1
//   P              one frame filling its area;  _  nothing
//   J(3:2 2:3 / 3:2 3:2)
//                  justified rows: frames of the given shapes (width:height),
//                  one height per row, every row as wide as the group; the
//                  group is as large as its area allows and centred in it
//   K(...)         the same in columns: one width per column, every column as
//                  tall as the group
//   3:2            one frame of that shape, as large as fits, centred
//
// Shapes and spacing are physical: they hold on a spread of the family's shape.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "model/UTemplateLibrary.h"

namespace {

// A rectangle in design units: the spread is as wide as the family's aspect and 1 high.
struct TBox {
  double X, Y, W, H;
};

struct TSettings {
  double Aspect = 2;
  double Margin = 0.04;
  double Gutter = 0.015;
  double PageWidth() const { return Aspect / 2; }
  double MarginUnits() const { return Margin * PageWidth(); }
  double GutterUnits() const { return Gutter * PageWidth(); }
};

class TLayoutParser {
 public:
  TLayoutParser(const QString& text, const TSettings& settings) : FText(text), FSet(settings) {}

  std::vector<TBox> Frames() {
    const double m = FSet.MarginUnits();
    Region({m, m, FSet.Aspect - 2 * m, 1 - 2 * m});
    SkipBlanks();
    if (FPos != FText.size()) Fail("texto a mais");
    return FFrames;
  }

 private:
  QString FText;
  qsizetype FPos = 0;
  TSettings FSet;
  std::vector<TBox> FFrames;

  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(QStringLiteral("%1 na posição %2 de \"%3\"").arg(what).arg(FPos).arg(FText).toStdString());
  }
  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos].isSpace()) ++FPos;
  }
  QChar Peek() {
    SkipBlanks();
    return FPos < FText.size() ? FText[FPos] : QChar();
  }
  void Expect(QChar c) {
    if (Peek() != c) Fail(qPrintable(QStringLiteral("esperado '%1'").arg(c)));
    ++FPos;
  }
  double Number() {
    SkipBlanks();
    const qsizetype start = FPos;
    while (FPos < FText.size() && (FText[FPos].isDigit() || FText[FPos] == u'.')) ++FPos;
    bool ok = false;
    const double v = FText.mid(start, FPos - start).toDouble(&ok);
    if (!ok || v <= 0) Fail("número inválido");
    return v;
  }
  double Shape() {
    const double w = Number();
    Expect(u':');
    return w / Number();
  }

  void Add(const TBox& b) {
    if (b.W <= 0 || b.H <= 0) Fail("quadro sem área");
    FFrames.push_back(b);
  }

  static TBox Centred(const TBox& area, double w, double h) {
    return {area.X + (area.W - w) / 2, area.Y + (area.H - h) / 2, w, h};
  }

  void Region(const TBox& area) {
    const QChar c = Peek();
    if (c == u'P') {
      ++FPos;
      Add(area);
    } else if (c == u'_') {
      ++FPos;
    } else if (c.isDigit()) {
      Justified({{Shape()}}, area, false);
    } else if (c == u'F') {
      ++FPos;
      Expect(u'(');
      const double m = FSet.MarginUnits();
      const double fold = FSet.Aspect / 2;
      Region({area.X, area.Y, fold - m - area.X, area.H});
      Expect(u',');
      Region({fold + m, area.Y, area.X + area.W - fold - m, area.H});
      Expect(u')');
    } else if (c == u'R' || c == u'C') {
      ++FPos;
      Split(area, c == u'R');
    } else if (c == u'J' || c == u'K') {
      ++FPos;
      Expect(u'(');
      std::vector<std::vector<double>> lines(1);
      while (Peek() != u')') {
        if (Peek() == u'/') {
          ++FPos;
          lines.emplace_back();
        } else {
          lines.back().push_back(Shape());
        }
      }
      ++FPos;
      Justified(lines, area, c == u'K');
    } else {
      Fail("esperado um quadro ou uma divisão");
    }
  }

  // Weighted rows or columns with a gutter between neighbours.
  void Split(const TBox& area, bool rows) {
    Expect(u'(');
    // The weights come first in the text, the areas follow from their sum:
    // read the items' weights ahead, then lay them out.
    const qsizetype start = FPos;
    std::vector<double> weights;
    for (int depth = 0;;) {
      weights.push_back(ItemWeight());
      for (; FPos < FText.size(); ++FPos) {
        const QChar ch = FText[FPos];
        if (ch == u'(') ++depth;
        if (ch == u')' && depth-- == 0) break;
        if (ch == u',' && depth == 0) break;
      }
      if (FPos >= FText.size()) Fail("falta ')'");
      if (FText[FPos++] == u')') break;
    }
    FPos = start;
    double total = 0;
    for (double w : weights) total += w;
    const double g = FSet.GutterUnits();
    const double length = (rows ? area.H : area.W) - g * double(weights.size() - 1);
    double at = rows ? area.Y : area.X;
    for (size_t i = 0; i < weights.size(); ++i) {
      ItemWeight();
      const double size = length * weights[i] / total;
      Region(rows ? TBox{area.X, at, area.W, size} : TBox{at, area.Y, size, area.H});
      at += size + g;
      Expect(i + 1 < weights.size() ? u',' : u')');
    }
  }

  // Reads an item's optional "w*" and returns the weight.
  double ItemWeight() {
    const qsizetype start = FPos;
    SkipBlanks();
    static const QRegularExpression weight(QStringLiteral("\\G([0-9.]+)\\s*\\*"));
    const QRegularExpressionMatch match = weight.match(FText, FPos);
    if (match.hasMatch()) {
      FPos = match.capturedEnd();
      return match.captured(1).toDouble();
    }
    FPos = start;
    return 1;
  }

  // Justified lines of shapes; `columns` turns rows into columns.
  void Justified(const std::vector<std::vector<double>>& lines, const TBox& area, bool columns) {
    const double g = FSet.GutterUnits();
    // Rows: a row of total shape S at group width W is (W - (n-1)g) / S high.
    // Columns are the same with width and height exchanged (shapes inverted).
    const double across = columns ? area.H : area.W;
    const double along = columns ? area.W : area.H;
    double inverse = 0, fixed = g * double(lines.size() - 1);
    std::vector<double> sums;
    for (const auto& line : lines) {
      if (line.empty()) Fail("linha vazia");
      double s = 0;
      for (double shape : line) s += columns ? 1 / shape : shape;
      sums.push_back(s);
      inverse += 1 / s;
      fixed -= g * double(line.size() - 1) / s;
    }
    // Length along the lines for a group `across` wide; shrink when too long.
    double width = across;
    if (width * inverse + fixed > along) width = (along - fixed) / inverse;
    const double length = width * inverse + fixed;
    double at = (columns ? area.X : area.Y) + (along - length) / 2;
    const double start = (columns ? area.Y : area.X) + (across - width) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
      const double thick = (width - g * double(lines[i].size() - 1)) / sums[i];
      double pos = start;
      for (double shape : lines[i]) {
        const double size = columns ? thick / shape : thick * shape;
        Add(columns ? TBox{at, pos, thick, size} : TBox{pos, at, size, thick});
        pos += size + g;
      }
      at += thick + g;
    }
  }
};

double Rounded(double v) { return std::nearbyint(v * 1e6) / 1e6; }

bool WriteText(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct TFamily {
  int Offset = 0;
  double Aspect = 2;
  QString Suffix;
};

// Writes one layout line (number | name | layout) once per family.
bool WriteLayout(const QStringList& parts, const TSettings& base, const std::vector<TFamily>& families,
                 const QDir& out, QStringList& ids) {
  for (const TFamily& family : families) {
    TSettings set = base;
    set.Aspect = family.Aspect;
    TAlbumTemplate tpl;
    tpl.Id = QStringLiteral("native_%1").arg(parts[0].trimmed().toInt() + family.Offset, 4, 10, QChar(u'0'));
    tpl.Name = parts[1].trimmed();
    if (!family.Suffix.isEmpty()) tpl.Name += QStringLiteral(" · ") + family.Suffix;
    for (const TBox& b : TLayoutParser(parts[2].trimmed(), set).Frames())
      tpl.AddSlot(Rounded(b.X / set.Aspect), Rounded(b.Y), Rounded(b.W / set.Aspect), Rounded(b.H));
    if (!WriteText(out.filePath(tpl.Id + QStringLiteral(".json")), TTemplateLibrary::TemplateToJson(tpl).toUtf8()))
      return false;
    ids << tpl.Id;
    std::printf("%s  %d  %s\n", qPrintable(tpl.Id), tpl.PhotoCount(), qPrintable(tpl.Name));
  }
  return true;
}

int Run(const QString& folder) {
  QFile description(folder + QStringLiteral("/layouts.txt"));
  if (!description.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(description.fileName()));
    return 1;
  }
  TSettings set;
  std::vector<TFamily> families;
  QDir out(folder + QStringLiteral("/Templates"));
  if (!out.exists() && !QDir().mkpath(out.path())) return 1;
  for (const QString& old : out.entryList({QStringLiteral("*.json")}, QDir::Files)) out.remove(old);

  QStringList ids;
  int lineNo = 0;
  for (const QString& raw : QString::fromUtf8(description.readAll()).split(u'\n')) {
    ++lineNo;
    const QString line = raw.section(u'#', 0, 0).trimmed();
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(u'|');
    const QStringList words = parts[0].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    bool ok = true;
    try {
      if (words.size() == 2 && words[0] == QLatin1String("margin")) {
        set.Margin = words[1].toDouble();
      } else if (words.size() == 2 && words[0] == QLatin1String("gutter")) {
        set.Gutter = words[1].toDouble();
      } else if (words.size() == 3 && words[0] == QLatin1String("family") && parts.size() <= 2) {
        families.push_back({words[1].toInt(), words[2].toDouble(), parts.size() == 2 ? parts[1].trimmed() : QString()});
      } else if (parts.size() == 3 && !families.empty()) {
        ok = WriteLayout(parts, set, families, out, ids);
      } else {
        throw std::runtime_error("expected a setting, a family or \"number | name | layout\" after the families");
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "line %d: %s\n", lineNo, e.what());
      return 1;
    }
    if (!ok) return 1;
  }
  ids.sort();  // the order in which the library lists the files
  return WriteText(folder + QStringLiteral("/native-ids.txt"), (ids.join(u'\n') + u'\n').toUtf8()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_templates <resources/templates folder>\n");
    return 2;
  }
  return Run(QString::fromLocal8Bit(argv[1]));
}

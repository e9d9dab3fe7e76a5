#include "platform/IniFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/NumberText.h"
#include "platform/PascalText.h"
#include "platform/RegularFile.h"


namespace {

char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// FNV-1a over the code units folded A-Z.
size_t FoldHash(QStringView s) {
  size_t h = 1469598103934665603ull;
  for (QChar c : s) {
    h ^= FoldAscii(c.unicode());
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

// One line of a section: "Key=Value" held as one text (the key trimmed), or a
// comment, blank or other line kept whole. A line read from a file is written
// back as it was read: its break, and its bytes when the text would not give
// them back (blanks around the key, bytes that are not UTF-8).
struct TMemIniFile::TLine {
  QString Text;
  std::unique_ptr<QByteArray> Raw;  // the bytes as read, where Text differs from them
  int KeyLength = 0;                // 0 for a line that is not a key
  TLineBreak Break = lbCrLf;

  bool IsKey() const { return KeyLength > 0; }
  QStringView Key() const { return QStringView(Text).left(KeyLength); }
  QStringView Value() const { return QStringView(Text).mid(KeyLength + 1); }
  static TLine KeyLine(QStringView key, QStringView value) {
    TLine line;
    line.Text.reserve(key.size() + 1 + value.size());
    line.Text.append(key).append(u'=').append(value);
    line.KeyLength = int(key.size());
    return line;
  }
};

struct TMemIniFile::TSection {
  QString Name;
  std::vector<TLine> Lines;
  // A section read from a file keeps its header line as read and the blank
  // lines that stood before it; a new one is written "[Name]" after one empty line.
  bool FromFile = false;
  TLine Head;     // Raw and Break of the header line
  QByteArray Lead;  // the blank lines before the header, as read

  // The first line of the key, or null.
  const TLine* Find(QStringView key) const {
    const int i = IndexOf(key);
    return i < 0 ? nullptr : &Lines[size_t(i)];
  }
  // Sets the value of the key's first line, or appends the key.
  void Write(const QString& key, const QString& value) {
    const int i = IndexOf(key);
    if (i >= 0) {
      TLine& line = Lines[size_t(i)];
      if (line.Value() == value) return;  // unchanged: the line stays as read
      const TLineBreak lineBreak = line.Break;
      line = TLine::KeyLine(line.Key(), value);  // the key keeps its spelling, the line its break
      line.Break = lineBreak;
      return;
    }
    Lines.push_back(TLine::KeyLine(key, value));
    if (FIndexed) Insert(int(Lines.size()) - 1);
  }
  void DropIndex() {
    FSlots.clear();
    FIndexed = false;
  }

 private:
  // The key index: open addressing over line numbers (-1 = free), at most
  // half full, built on the first look-up; it holds each key's first line.
  int IndexOf(QStringView key) const {
    if (!FIndexed) BuildIndex();
    const size_t mask = FSlots.size() - 1;
    for (size_t slot = FoldHash(key) & mask;; slot = (slot + 1) & mask) {
      const int line = FSlots[slot];
      if (line < 0) return -1;
      if (SameText(Lines[size_t(line)].Key(), key)) return line;
    }
  }
  void BuildIndex() const {
    size_t size = 16;
    while (size < 2 * Lines.size() + 2) size *= 2;
    FSlots.assign(size, -1);
    FKeys = 0;
    FIndexed = true;
    for (int i = 0; i < int(Lines.size()); ++i)
      if (Lines[size_t(i)].IsKey()) Insert(i);
  }
  // Adds line i unless its key is there already (the first line wins).
  void Insert(int i) const {
    if (2 * (FKeys + 1) > FSlots.size()) {
      BuildIndex();  // grown: every key placed again, this line with them
      return;
    }
    const QStringView key = Lines[size_t(i)].Key();
    const size_t mask = FSlots.size() - 1;
    for (size_t slot = FoldHash(key) & mask;; slot = (slot + 1) & mask) {
      const int line = FSlots[slot];
      if (line < 0) {
        FSlots[slot] = i;
        ++FKeys;
        return;
      }
      if (SameText(Lines[size_t(line)].Key(), key)) return;
    }
  }

  mutable std::vector<int> FSlots;
  mutable size_t FKeys = 0;
  mutable bool FIndexed = false;
};

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// A value is one line of text: CRLF, CR, LF and NUL (no text file holds one)
// become one space each.
QString OneLine(const QString& v) {
  if (!v.contains(u'\r') && !v.contains(u'\n') && !v.contains(QChar(0))) return v;
  QString r = v;
  r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  r.replace(u'\r', u' ');
  r.replace(u'\n', u' ');
  r.replace(QChar(0), u' ');
  return r;
}

}  // namespace

size_t TMemIniFile::TFoldHash::operator()(const QString& s) const noexcept { return FoldHash(s); }

bool TMemIniFile::TFoldEqual::operator()(const QString& a, const QString& b) const noexcept {
  return SameText(a, b);
}

TMemIniFile::TMemIniFile() = default;

TMemIniFile::TMemIniFile(const QString& fileName) { Open(fileName); }

TMemIniFile::~TMemIniFile() = default;
TMemIniFile::TMemIniFile(TMemIniFile&&) noexcept = default;
TMemIniFile& TMemIniFile::operator=(TMemIniFile&&) noexcept = default;

void TMemIniFile::Clear() {
  FHasBom = false;
  FHeader.clear();
  FTail.clear();
  FSections.clear();
  FSectionIndex.clear();
  FLastFound = nullptr;
  FErased = 0;
  FRepeatedNames = false;
}

bool TMemIniFile::Open(const QString& fileName, QString* error) {
  FFileName = fileName;
  Clear();
  QFile f;
  QString why;
  switch (OpenRegularFile(fileName, f, &why)) {
    case ofrMissing: return true;
    case ofrOk: break;
    default:
      if (error) *error = FileReadError(fileName, why);
      return false;
  }
  errno = 0;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = FileReadError(fileName, InterruptedReadCause(errno));
    return false;
  }
  SetBytes(bytes);
  return true;
}

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Bytes [b, e) without blanks (code units <= U+0020: UTF-8 encodes those as
// themselves and nothing else below 0x21) at either end.
void TrimBytes(const char*& b, const char*& e) {
  while (b < e && Blank(*b)) ++b;
  while (e > b && Blank(e[-1])) --e;
}

// The bytes as text. A mark EF BB BF at their start is text too (U+FEFF):
// QString::fromUtf8 would drop it.
QString Utf8(const char* b, const char* e) {
  if (e - b >= 3 && std::memcmp(b, "\xEF\xBB\xBF", 3) == 0)
    return QChar(0xFEFF) + QString::fromUtf8(b + 3, qsizetype(e - b - 3));
  return QString::fromUtf8(b, qsizetype(e - b));
}

// True when `text`, decoded from the bytes [b, e), gives them back: always for
// ASCII, and for UTF-8 that had nothing to replace.
bool Reencodes(const QString& text, const char* b, const char* e) {
  if (text.size() == e - b) {  // one unit per byte: ASCII, or replaced bytes
    bool ascii = true;
    for (const char* p = b; p < e && ascii; ++p) ascii = static_cast<unsigned char>(*p) < 0x80;
    if (ascii) return true;
  }
  if (!text.contains(QChar(QChar::ReplacementCharacter))) return true;
  return text.toUtf8() == QByteArray::fromRawData(b, qsizetype(e - b));
}

}  // namespace

void TMemIniFile::SetBytes(const QByteArray& bytes) {
  Clear();
  // Only a mark at the very start of the file is one; further on the bytes
  // EF BB BF are text of their line.
  FHasBom = bytes.startsWith(kBom);
  // One pass over the bytes: each line is decoded once, into its section.
  // "Key=Value" needs a key that is not blank; comments, blank and other lines
  // are kept whole. Blank lines right before a section header, and those at the
  // end, are kept raw with the header and the document.
  const char* const start = bytes.constData() + (FHasBom ? kBom.size() : 0);
  const char* const end = bytes.constData() + bytes.size();
  const char* pos = start;
  const char* blankRun = nullptr;  // start of the blank lines that close the current section
  size_t blankLines = 0;
  TSection* current = nullptr;
  // Takes the blank lines that close the current section out of it.
  const auto takeBlankRun = [&](const char* upTo) {
    QByteArray run;
    if (blankRun) run = QByteArray(blankRun, qsizetype(upTo - blankRun));
    if (current) current->Lines.resize(current->Lines.size() - blankLines);
    blankRun = nullptr;
    blankLines = 0;
    return run;
  };
  while (pos < end) {
    const char* lineEnd = pos;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
    const char* const lineStart = pos;
    pos = lineEnd;
    TLineBreak lineBreak = lbNone;
    if (pos < end && *pos == '\r') {
      ++pos;
      lineBreak = lbCr;
    }
    if (pos < end && *pos == '\n') {
      ++pos;
      lineBreak = lineBreak == lbCr ? lbCrLf : lbLf;
    }

    const char *tb = lineStart, *te = lineEnd;
    TrimBytes(tb, te);
    if (te - tb >= 2 && *tb == '[' && te[-1] == ']') {
      const char *nb = tb + 1, *ne = te - 1;
      TrimBytes(nb, ne);
      auto section = std::make_unique<TSection>();
      section->Name = Utf8(nb, ne);
      section->FromFile = true;
      section->Head.Break = lineBreak;
      if (tb != lineStart || te != lineEnd || nb != tb + 1 || ne != te - 1 || !Reencodes(section->Name, nb, ne))
        section->Head.Raw = std::make_unique<QByteArray>(lineStart, qsizetype(lineEnd - lineStart));
      if (current)
        section->Lead = takeBlankRun(lineStart);
      else
        FHeader = QByteArray(start, qsizetype(lineStart - start));
      current = section.get();
      FSections.push_back(std::move(section));
      continue;
    }
    if (!current) continue;  // before the first section: kept raw as the header
    TLine line;
    line.Break = lineBreak;
    if (tb == te) {
      if (!blankRun) blankRun = lineStart;
      ++blankLines;
    } else {
      blankRun = nullptr;
      blankLines = 0;
    }
    const char* eq = (tb == te || *tb == ';')
                         ? nullptr
                         : static_cast<const char*>(std::memchr(lineStart, '=', size_t(lineEnd - lineStart)));
    const char *kb = lineStart, *ke = eq ? eq : lineStart;
    TrimBytes(kb, ke);
    if (eq && kb < ke && (kb != lineStart || ke != eq)) {
      // Blanks around the key: the key is looked up trimmed, the line written as read.
      line.Text = Utf8(kb, ke);
      line.KeyLength = int(line.Text.size());
      line.Text.append(u'=').append(Utf8(eq + 1, lineEnd));
      line.Raw = std::make_unique<QByteArray>(lineStart, qsizetype(lineEnd - lineStart));
    } else {
      line.Text = Utf8(lineStart, lineEnd);
      if (eq && kb < ke) line.KeyLength = int(line.Text.indexOf(u'='));
      if (!Reencodes(line.Text, lineStart, lineEnd))
        line.Raw = std::make_unique<QByteArray>(lineStart, qsizetype(lineEnd - lineStart));
    }
    current->Lines.push_back(std::move(line));
  }
  if (current)
    FTail = takeBlankRun(end);
  else
    FHeader = QByteArray(start, qsizetype(end - start));
  RebuildSectionIndex();
}

namespace {

const char* BreakBytes(TMemIniFile::TLineBreak lineBreak) {
  switch (lineBreak) {
    case TMemIniFile::lbCrLf: return "\r\n";
    case TMemIniFile::lbLf: return "\n";
    case TMemIniFile::lbCr: return "\r";
    default: return "";
  }
}

// The document's bytes, put together from texts and from lines kept raw.
class TDocumentBytes {
 public:
  explicit TDocumentBytes(qsizetype length) { FText.reserve(length); }
  // A line: its raw bytes when given, else its text; then its break.
  void Line(const QString& text, const QByteArray* raw, TMemIniFile::TLineBreak lineBreak) {
    CloseOpenLine();
    if (raw) {
      Flush();
      FBytes.append(*raw);
    } else {
      FText.append(text);
    }
    FText.append(QLatin1StringView(BreakBytes(lineBreak)));
    FOpenLine = lineBreak == TMemIniFile::lbNone;
  }
  void Raw(const QByteArray& raw) {
    if (raw.isEmpty()) return;
    CloseOpenLine();
    Flush();
    FBytes.append(raw);
    FOpenLine = !raw.endsWith('\r') && !raw.endsWith('\n');
  }
  QByteArray Take() {
    if (FBytes.isEmpty()) return FText.toUtf8();
    Flush();
    return std::move(FBytes);
  }

 private:
  // A last line read without a break gets one when more follows.
  void CloseOpenLine() {
    if (FOpenLine) FText.append(QLatin1StringView("\r\n"));
    FOpenLine = false;
  }
  void Flush() {
    if (FText.isEmpty()) return;
    FBytes.append(FText.toUtf8());
    FText.clear();
  }
  QString FText;
  QByteArray FBytes;
  bool FOpenLine = false;
};

}  // namespace

QByteArray TMemIniFile::ToBytes() const {
  // The text is measured first and built in one block: growing it line by
  // line copies the whole document again and again.
  qsizetype length = FHeader.size() + FTail.size();
  for (const auto& s : FSections) {
    if (!s) continue;
    length += s->Name.size() + 6 + s->Lead.size();
    for (const TLine& l : s->Lines) length += l.Text.size() + 2;
  }
  TDocumentBytes out(length);
  out.Raw(FHeader);
  bool first = FHeader.isEmpty();
  for (const auto& s : FSections) {
    if (!s) continue;
    if (s->FromFile) {
      if (!first) out.Raw(s->Lead);
    } else if (!first) {
      out.Line(QString(), nullptr, lbCrLf);  // one empty line between sections
    }
    first = false;
    out.Line(QStringLiteral("[") + s->Name + QStringLiteral("]"), s->Head.Raw.get(), s->Head.Break);
    for (const TLine& l : s->Lines) out.Line(l.Text, l.Raw.get(), l.Break);
  }
  out.Raw(FTail);
  QByteArray bytes = out.Take();
  if (FHasBom) bytes.prepend(kBom);
  return bytes;
}

bool TMemIniFile::UpdateFile(QString* error) const {
  return WriteFileAtomically(FFileName, ToBytes(), error);
}

void TMemIniFile::RebuildSectionIndex() {
  FSectionIndex.clear();
  FLastFound = nullptr;
  FRepeatedNames = false;
  for (int i = 0; i < int(FSections.size()); ++i)
    if (FSections[size_t(i)] && !FSectionIndex.emplace(FSections[size_t(i)]->Name, i).second) FRepeatedNames = true;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& section) const {
  // Readers and writers go through one section's keys in a row.
  if (FLastFound && FLastFound->Name == section) return FLastFound;
  const auto it = FSectionIndex.find(section);
  if (it == FSectionIndex.end()) return nullptr;
  FLastFound = FSections[size_t(it->second)].get();
  return FLastFound;
}

TMemIniFile::TSection& TMemIniFile::SectionForWrite(const QString& section) {
  if (TSection* s = FindSection(section)) return *s;
  auto created = std::make_unique<TSection>();
  created->Name = section;
  FSectionIndex.emplace(section, int(FSections.size()));
  FSections.push_back(std::move(created));
  return *FSections.back();
}

const TMemIniFile::TLine* TMemIniFile::FindLine(const QString& section, QStringView key) const {
  const TSection* s = FindSection(section);
  return s ? s->Find(key) : nullptr;
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const TLine* l = FindLine(section, key);
  return l ? l->Value().toString() : def;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const TLine* l = FindLine(section, key);
  return l ? StrToIntDef(l->Value(), def) : def;
}

double TMemIniFile::ReadFloat(const QString& section, const QString& key, double def) const {
  const TLine* l = FindLine(section, key);
  return l ? StrToFloatDef(l->Value(), def) : def;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const TLine* l = FindLine(section, key);
  return l ? StrToBoolDef(l->Value(), def) : def;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  SectionForWrite(section).Write(key, OneLine(value));
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteFloat(const QString& section, const QString& key, double value) {
  WriteString(section, key, FloatToStr(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, BoolToStr(value));
}

bool TMemIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindLine(section, key) != nullptr;
}

void TMemIniFile::EraseSection(const QString& section) {
  // The index holds every name there is: a name it lacks has nothing to erase.
  const auto it = FSectionIndex.find(section);
  if (it == FSectionIndex.end()) return;
  FLastFound = nullptr;
  if (FRepeatedNames) {
    for (auto& s : FSections)
      if (s && SameText(s->Name, section)) {
        s.reset();
        ++FErased;
      }
  } else {
    FSections[size_t(it->second)].reset();
    ++FErased;
  }
  FSectionIndex.erase(it);
  // The places left empty go once they are half the list: erasing section
  // after section of a large document costs little each.
  if (2 * FErased > FSections.size()) {
    std::erase(FSections, nullptr);
    FErased = 0;
    RebuildSectionIndex();
  }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key) {
  TSection* s = FindSection(section);
  if (!s || !s->Find(key)) return;
  std::erase_if(s->Lines, [&](const TLine& l) { return l.IsKey() && SameText(l.Key(), key); });
  s->DropIndex();
}

QStringList TMemIniFile::ReadSections() const {
  QStringList names;
  for (const auto& s : FSections)
    if (s) names.append(s->Name);
  return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  ForEachKey(section, [&keys](QStringView key) { keys.append(key.toString()); });
  return keys;
}

void TMemIniFile::ForEachKey(const QString& section, const std::function<void(QStringView)>& AVisit) const {
  if (const TSection* s = FindSection(section))
    for (const TLine& l : s->Lines)
      if (l.IsKey()) AVisit(l.Key());
}

void TMemIniFile::ForEachSection(const std::function<void(QStringView)>& AVisit) const {
  for (const auto& s : FSections)
    if (s) AVisit(s->Name);
}

namespace {

// The number of `name` when it reads prefix + number + suffix, else -1.
int NumberInName(QStringView name, QStringView prefix, QStringView suffix, int minDigits) {
  const qsizetype digits = name.size() - prefix.size() - suffix.size();
  if (digits < minDigits || digits > 9) return -1;
  if (!SameText(name.left(prefix.size()), prefix) || !SameText(name.right(suffix.size()), suffix)) return -1;
  const QStringView middle = name.mid(prefix.size(), digits);
  int n = 0;
  for (QChar c : middle) {
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c.unicode() - u'0');
  }
  if (digits > minDigits && middle[0] == u'0') return -1;  // "%.4d" never pads beyond its width
  return n;
}

std::vector<int> SortedUnique(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace

std::vector<int> NumberedKeys(const TMemIniFile& ini, const QString& section, const QString& prefix,
                              const QString& suffix, int minDigits, int count) {
  std::vector<int> numbers;
  ini.ForEachKey(section, [&](QStringView key) {
    const int n = NumberInName(key, prefix, suffix, minDigits);
    if (n >= 0 && n < count) numbers.push_back(n);
  });
  return SortedUnique(std::move(numbers));
}

std::vector<int> NumberedSections(const TMemIniFile& ini, const QString& prefix, int minDigits, int count) {
  std::vector<int> numbers;
  ini.ForEachSection([&](QStringView name) {
    const int n = NumberInName(name, prefix, QStringView(), minDigits);
    if (n >= 0 && n < count) numbers.push_back(n);
  });
  return SortedUnique(std::move(numbers));
}

#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/NumberText.h"
#include "platform/PascalText.h"


struct TMemIniFile::TLine {
  bool IsKey = false;
  QString Key;    // as written
  QString Value;  // the value, or the whole raw line when !IsKey
};

struct TMemIniFile::TSection {
  QString Name;

  // A section read from a file keeps its text and makes its lines on first
  // use: one that is erased unread (a save rewrites most of the file it read)
  // never is.
  void SetSource(const QString& text, qsizetype begin, qsizetype end) {
    FSource = text;
    FBegin = begin;
    FEnd = end;
  }
  std::vector<TLine>& Lines() const {
    if (!FSource.isNull()) ParseSource();
    return FLines;
  }

  // The first line of each key, built on the first look-up.
  const TFoldIndex& Index() const {
    if (!FIndexed) {
      const std::vector<TLine>& lines = Lines();
      FIndex.reserve(lines.size());
      for (int i = 0; i < int(lines.size()); ++i)
        if (lines[size_t(i)].IsKey) FIndex.emplace(lines[size_t(i)].Key, i);  // keeps the first
      FIndexed = true;
    }
    return FIndex;
  }
  void DropIndex() {
    FIndex.clear();
    FIndexed = false;
  }
  const TLine* Find(const QString& key) const {
    const auto it = Index().find(key);
    return it == FIndex.end() ? nullptr : &FLines[size_t(it->second)];
  }
  // Sets the value of the key's first line, or appends the key.
  void Write(const QString& key, QString value) {
    Index();
    const auto [it, added] = FIndex.try_emplace(key, int(FLines.size()));
    if (!added) {
      FLines[size_t(it->second)].Value = std::move(value);
      return;
    }
    TLine line;
    line.IsKey = true;
    line.Key = key;
    line.Value = std::move(value);
    FLines.push_back(std::move(line));
  }

 private:
  // Lines without text are dropped; "Key=Value" needs a key that is not blank;
  // comments and other lines are kept whole.
  void ParseSource() const {
    const QStringView text(FSource);
    qsizetype pos = FBegin;
    while (pos < FEnd) {
      qsizetype end = pos;
      while (end < FEnd && text[end] != u'\r' && text[end] != u'\n') ++end;
      const QStringView line = text.mid(pos, end - pos);
      pos = end;
      if (pos < FEnd && text[pos] == u'\r') ++pos;
      if (pos < FEnd && text[pos] == u'\n') ++pos;
      const QStringView trimmed = Trim(line);
      if (trimmed.isEmpty()) continue;
      TLine entry;
      const qsizetype eq = line.indexOf(u'=');
      const QStringView key = eq > 0 ? Trim(line.left(eq)) : QStringView();
      if (!trimmed.startsWith(u';') && !key.isEmpty()) {
        entry.IsKey = true;
        entry.Key = key.toString();
        entry.Value = line.mid(eq + 1).toString();
      } else {
        entry.Value = line.toString();
      }
      FLines.push_back(std::move(entry));
    }
    FSource = QString();
  }

  mutable std::vector<TLine> FLines;
  mutable QString FSource;  // the document's text while the lines are not made
  qsizetype FBegin = 0, FEnd = 0;
  mutable TFoldIndex FIndex;
  mutable bool FIndexed = false;
};

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// A value is one line: CRLF, CR and LF become one space each.
QString OneLine(const QString& v) {
  if (!v.contains(u'\r') && !v.contains(u'\n')) return v;
  QString r = v;
  r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  r.replace(u'\r', u' ');
  r.replace(u'\n', u' ');
  return r;
}

char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

}  // namespace

size_t TMemIniFile::TFoldHash::operator()(const QString& s) const noexcept {
  size_t h = 1469598103934665603ull;  // FNV-1a over the folded code units
  for (QChar c : s) {
    h ^= FoldAscii(c.unicode());
    h *= 1099511628211ull;
  }
  return h;
}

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
  FSections.clear();
  FSectionIndex.clear();
  FLastFound = nullptr;
}

bool TMemIniFile::Open(const QString& fileName, QString* error) {
  FFileName = fileName;
  Clear();
  if (!QFileInfo::exists(fileName)) return true;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(fileName, f.errorString());
    return false;
  }
  SetBytes(f.readAll());
  return true;
}

void TMemIniFile::SetBytes(const QByteArray& bytes) {
  Clear();
  FHasBom = bytes.startsWith(kBom);
  const QString text = QString::fromUtf8(FHasBom ? bytes.mid(kBom.size()) : bytes);

  // Only section headers are looked at here; each section's lines are made
  // when it is first used.
  TSection* current = nullptr;
  qsizetype pos = 0, body = 0;
  const qsizetype n = text.size();
  while (pos < n) {
    const qsizetype start = pos;
    qsizetype end = pos;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QStringView line = QStringView(text).mid(pos, end - pos);
    pos = end;
    if (pos < n && text[pos] == u'\r') ++pos;
    if (pos < n && text[pos] == u'\n') ++pos;

    const QStringView trimmed = Trim(line);
    if (trimmed.isEmpty()) continue;
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
      if (current) current->SetSource(text, body, start);
      auto section = std::make_unique<TSection>();
      section->Name = Trim(trimmed.mid(1, trimmed.size() - 2)).toString();
      body = pos;
      current = section.get();
      FSections.push_back(std::move(section));
      continue;
    }
    if (!current) FHeader.append(line.toString());
  }
  if (current) current->SetSource(text, body, n);
  RebuildSectionIndex();
}

QByteArray TMemIniFile::ToBytes() const {
  // The text is measured first and built in one block: growing it line by
  // line copies the whole document again and again.
  qsizetype length = 0;
  for (const QString& line : FHeader) length += line.size() + 2;
  for (const auto& s : FSections) {
    length += s->Name.size() + 6;
    for (const TLine& l : s->Lines()) length += (l.IsKey ? l.Key.size() + 1 : 0) + l.Value.size() + 2;
  }
  QString text;
  text.reserve(length);
  const QLatin1StringView crlf("\r\n");
  for (const QString& line : FHeader) text.append(line).append(crlf);
  bool first = FHeader.isEmpty();
  for (const auto& s : FSections) {
    if (!first) text.append(crlf);
    first = false;
    text.append(u'[').append(s->Name).append(u']').append(crlf);
    for (const TLine& l : s->Lines()) {
      if (l.IsKey) text.append(l.Key).append(u'=');
      text.append(l.Value).append(crlf);
    }
  }
  QByteArray bytes = text.toUtf8();
  if (FHasBom) bytes.prepend(kBom);
  return bytes;
}

bool TMemIniFile::UpdateFile(QString* error) const {
  return WriteFileAtomically(FFileName, ToBytes(), error);
}

void TMemIniFile::RebuildSectionIndex() {
  FSectionIndex.clear();
  FLastFound = nullptr;
  for (int i = 0; i < int(FSections.size()); ++i) FSectionIndex.emplace(FSections[size_t(i)]->Name, i);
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

const QString* TMemIniFile::FindValue(const QString& section, const QString& key) const {
  const TSection* s = FindSection(section);
  if (!s) return nullptr;
  const TLine* l = s->Find(key);
  return l ? &l->Value : nullptr;
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const QString* v = FindValue(section, key);
  return v ? *v : def;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString* v = FindValue(section, key);
  return v ? StrToIntDef(*v, def) : def;
}

double TMemIniFile::ReadFloat(const QString& section, const QString& key, double def) const {
  const QString* v = FindValue(section, key);
  return v ? StrToFloatDef(*v, def) : def;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const QString* v = FindValue(section, key);
  return v ? StrToBoolDef(*v, def) : def;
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
  return FindValue(section, key) != nullptr;
}

void TMemIniFile::EraseSection(const QString& section) {
  const qsizetype before = qsizetype(FSections.size());
  std::erase_if(FSections, [&](const std::unique_ptr<TSection>& s) { return SameText(s->Name, section); });
  if (qsizetype(FSections.size()) != before) RebuildSectionIndex();
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key) {
  TSection* s = FindSection(section);
  if (!s || !s->Find(key)) return;
  std::erase_if(s->Lines(), [&](const TLine& l) { return l.IsKey && SameText(l.Key, key); });
  s->DropIndex();
}

QStringList TMemIniFile::ReadSections() const {
  QStringList names;
  for (const auto& s : FSections) names.append(s->Name);
  return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  if (const TSection* s = FindSection(section))
    for (const TLine& l : s->Lines())
      if (l.IsKey) keys.append(l.Key);
  return keys;
}

namespace {

// The number of `name` when it reads prefix + number + suffix, else -1.
int NumberInName(const QString& name, const QString& prefix, const QString& suffix, int minDigits) {
  const qsizetype digits = name.size() - prefix.size() - suffix.size();
  if (digits < minDigits || digits > 9) return -1;
  if (!SameText(name.left(prefix.size()), prefix) || !SameText(name.right(suffix.size()), suffix)) return -1;
  const QString middle = name.mid(prefix.size(), digits);
  for (QChar c : middle)
    if (c < u'0' || c > u'9') return -1;
  if (digits > minDigits && middle[0] == u'0') return -1;  // "%.4d" never pads beyond its width
  return middle.toInt();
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
  for (const QString& key : ini.ReadSection(section)) {
    const int n = NumberInName(key, prefix, suffix, minDigits);
    if (n >= 0 && n < count) numbers.push_back(n);
  }
  return SortedUnique(std::move(numbers));
}

std::vector<int> NumberedSections(const TMemIniFile& ini, const QString& prefix, int minDigits, int count) {
  std::vector<int> numbers;
  for (const QString& name : ini.ReadSections()) {
    const int n = NumberInName(name, prefix, QString(), minDigits);
    if (n >= 0 && n < count) numbers.push_back(n);
  }
  return SortedUnique(std::move(numbers));
}

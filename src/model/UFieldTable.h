#pragma once
// Field tables of the records kept in the project file. One table lists, for
// each stored field of a record, its INI key, its key in the one-line object
// text, the member, the default taken on reading and how a read value is
// limited. The INI writer and reader below and the one-line codec all walk the
// same table, so a field is added or removed in one place.
//
//   using F = TFieldOf<TPhotoSlot>;
//   static const TFieldTable<TPhotoSlot> kFields = {
//       F::Member<&TPhotoSlot::X>("X", "X", 0.1),
//       F::Member<&TPhotoSlot::Opacity>("Opacity", "OP", 255).Clamp(0, 255),
//   };
//   WriteFields(kFields, slot, ini, section, "Slot0");

#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

#include "platform/IniFile.h"

enum TFieldKind : std::uint8_t { fkNumber = 0, fkInteger = 1, fkBool = 2, fkText = 3 };

// How a text is held in the INI value: unchanged, or one line with "\n" for
// each line break (read back as LF or as CRLF).
enum TFieldTextForm : std::uint8_t { tfPlain = 0, tfEscapedLF = 1, tfEscapedCRLF = 2 };

// The default taken on reading: a number (integers and booleans included) or a text.
struct TFieldDefault {
  TFieldDefault(int n) : Number(n) {}                                 // NOLINT: implicit by design
  TFieldDefault(double n) : Number(n) {}                              // NOLINT
  TFieldDefault(const char* text) : Text(QString::fromUtf8(text)) {}  // NOLINT
  TFieldDefault(QString text) : Text(std::move(text)) {}              // NOLINT
  double Number = 0;
  QString Text;
};

template <class R>
struct TRecordField {
  QString Key;                     // INI key, after the record's key prefix
  const char* LineKey = nullptr;   // key in the one-line object text
  TFieldKind Kind = fkNumber;
  TFieldDefault Default = 0.0;
  int Lo = INT_MIN, Hi = INT_MAX;  // integers read are clamped to Lo..Hi
  double NumberLo = -HUGE_VAL, NumberHi = HUGE_VAL;  // numbers read are clamped to this range
  bool LowByte = false;            // integers read keep their low 8 bits
  bool Turn = false;               // values read beyond a full turn either way are reduced modulo 360
  TFieldTextForm TextForm = tfPlain;
  bool HexInLine = true;           // texts of the one-line form are hexadecimal
  bool OnlyWhenNotEmpty = false;   // a text written only when not empty
  bool (*WrittenWhen)(const R&) = nullptr;  // null: always written

  double (*GetNumber)(const R&) = nullptr;
  void (*SetNumber)(R&, double) = nullptr;
  int (*GetInteger)(const R&) = nullptr;  // integers and booleans
  void (*SetInteger)(R&, int) = nullptr;
  QString (*GetText)(const R&) = nullptr;
  void (*SetText)(R&, const QString&) = nullptr;

  TRecordField Clamp(int lo, int hi) const {
    TRecordField f = *this;
    f.Lo = lo;
    f.Hi = hi;
    return f;
  }
  TRecordField ClampNumber(double lo, double hi) const {
    TRecordField f = *this;
    f.NumberLo = lo;
    f.NumberHi = hi;
    return f;
  }
  // Fractions, zooms and the like: clamped to -limit..limit.
  TRecordField Within(double limit) const { return ClampNumber(-limit, limit); }
  TRecordField ReduceTurn() const {
    TRecordField f = *this;
    f.Turn = true;
    return f;
  }
  TRecordField KeepLowByte() const {
    TRecordField f = *this;
    f.LowByte = true;
    return f;
  }
  TRecordField Escaped(TFieldTextForm form) const {
    TRecordField f = *this;
    f.TextForm = form;
    return f;
  }
  TRecordField PlainInLine() const {
    TRecordField f = *this;
    f.HexInLine = false;
    return f;
  }
  TRecordField WhenNotEmpty() const {
    TRecordField f = *this;
    f.OnlyWhenNotEmpty = true;
    return f;
  }
  TRecordField When(bool (*written)(const R&)) const {
    TRecordField f = *this;
    f.WrittenWhen = written;
    return f;
  }
  // An integer as read from a file, limited as the field says.
  int Limited(int v) const {
    if (LowByte) return v & 0xFF;
    if (Turn && (v > 360 || v < -360)) v %= 360;
    return std::clamp(v, Lo, Hi);
  }
  // A number as read from a file, limited as the field says.
  double Limited(double v) const {
    if (Turn && std::fabs(v) > 360) v = std::fmod(v, 360.0);
    return std::clamp(v, NumberLo, NumberHi);
  }
  bool IsWritten(const R& r) const {
    if (WrittenWhen && !WrittenWhen(r)) return false;
    return !(OnlyWhenNotEmpty && GetText(r).isEmpty());
  }
};

template <class R>
using TFieldTable = std::vector<TRecordField<R>>;

// Builds the rows of R's table; the kind follows the member's type (double,
// bool, QString, any other integer or enumeration).
template <class R>
struct TFieldOf {
  template <auto M>
  static TRecordField<R> Member(const char* key, const char* lineKey, TFieldDefault def) {
    using T = std::remove_cvref_t<decltype(std::declval<R&>().*M)>;
    TRecordField<R> f;
    f.Key = QString::fromLatin1(key);
    f.LineKey = lineKey;
    f.Default = std::move(def);
    if constexpr (std::is_same_v<T, double>) {
      f.Kind = fkNumber;
      f.GetNumber = [](const R& r) { return r.*M; };
      f.SetNumber = [](R& r, double v) { r.*M = v; };
    } else if constexpr (std::is_same_v<T, QString>) {
      f.Kind = fkText;
      f.GetText = [](const R& r) { return r.*M; };
      f.SetText = [](R& r, const QString& v) { r.*M = v; };
    } else {
      f.Kind = std::is_same_v<T, bool> ? fkBool : fkInteger;
      f.GetInteger = [](const R& r) { return int(r.*M); };
      f.SetInteger = [](R& r, int v) { r.*M = T(v); };
    }
    return f;
  }
};

// Concatenates parts of a table (a record whose two forms order fields apart).
template <class R>
TFieldTable<R> JoinFields(std::initializer_list<TFieldTable<R>> parts) {
  TFieldTable<R> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Exact equality of stored numbers, NaN equal to NaN.
inline bool SameStoredNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Whether two records hold the same value in every field of the table:
// numbers exactly (NaN equal to NaN), texts character by character.
template <class R>
bool SameFields(const TFieldTable<R>& fields, const std::type_identity_t<R>& a, const std::type_identity_t<R>& b) {
  for (const TRecordField<R>& f : fields) {
    switch (f.Kind) {
      case fkNumber:
        if (!SameStoredNumber(f.GetNumber(a), f.GetNumber(b))) return false;
        break;
      case fkInteger:
      case fkBool:
        if (f.GetInteger(a) != f.GetInteger(b)) return false;
        break;
      case fkText:
        if (f.GetText(a) != f.GetText(b)) return false;
        break;
    }
  }
  return true;
}

// Records numbered inside one section (Slot0X, Slot1X, ...; Guide0000.Kind):
// one more than the highest number n among keys made of prefix, n and at least
// one more character (A-Z ignoring case, up to 9 digits); 0 when there is none.
// Readers create records only up to it, whatever count the file claims.
int NumberedRecordsPresent(const TMemIniFile& ini, const QString& section, const QString& prefix);

// The INI text of a field's value and back (line breaks of escaped texts).
QString EscapedFieldText(const QString& text, TFieldTextForm form);
QString UnescapedFieldText(const QString& text, TFieldTextForm form);

// Writes the record's fields under prefix + key, in table order.
template <class R>
void WriteFields(const TFieldTable<R>& fields, const std::type_identity_t<R>& r, TMemIniFile& ini, const QString& section,
                 const QString& prefix) {
  for (const TRecordField<R>& f : fields) {
    if (!f.IsWritten(r)) continue;
    const QString key = prefix + f.Key;
    switch (f.Kind) {
      case fkNumber: ini.WriteFloat(section, key, f.GetNumber(r)); break;
      case fkInteger: ini.WriteInteger(section, key, f.GetInteger(r)); break;
      case fkBool: ini.WriteBool(section, key, f.GetInteger(r) != 0); break;
      case fkText: ini.WriteString(section, key, EscapedFieldText(f.GetText(r), f.TextForm)); break;
    }
  }
}

// Sets every field of the record from prefix + key; a missing or malformed
// value takes the field's default.
template <class R>
void ReadFields(const TFieldTable<R>& fields, std::type_identity_t<R>& r, const TMemIniFile& ini, const QString& section,
                const QString& prefix) {
  QString key = prefix;  // one text for every key of the record
  for (const TRecordField<R>& f : fields) {
    key.truncate(prefix.size());
    key.append(f.Key);
    switch (f.Kind) {
      case fkNumber: f.SetNumber(r, f.Limited(ini.ReadFloat(section, key, f.Default.Number))); break;
      case fkInteger: f.SetInteger(r, f.Limited(ini.ReadInteger(section, key, int(f.Default.Number)))); break;
      case fkBool: f.SetInteger(r, ini.ReadBool(section, key, f.Default.Number != 0)); break;
      case fkText:
        f.SetText(r, UnescapedFieldText(ini.ReadString(section, key, f.Default.Text), f.TextForm));
        break;
    }
  }
}


#pragma once
// TMemIniFile: an INI document held in memory and written back in one piece.
//
//   TMemIniFile ini;
//   QString error;
//   if (!ini.Open(path, &error)) ...            // missing file = empty document
//   ini.WriteFloat("Format", "SpreadWidthCm", 60);
//   double w = ini.ReadFloat("Format", "SpreadWidthCm", 60);
//   if (!ini.UpdateFile(&error)) ...            // atomic: old file kept on failure
//
// File form: UTF-8 (a byte-order mark is written back only when the file had one;
// only one at the very start of the file is a mark), CRLF line breaks,
// "[Section]" lines, "Key=Value" lines without blanks, one empty line between
// sections. Lines starting with ";" are comments and are kept where they were,
// as are other lines without "=". Reading accepts CRLF, LF or CR. Every line
// read that is not written to is written back byte for byte as it was read
// (its break, blanks and blank lines included); lines written by the program
// are written in the form above.
//
// Look-up of sections and keys folds A-Z only ("Ação" and "AÇÃO" differ); with
// duplicates the first match wins. A section's keys are indexed on its first
// look-up, so one document is not read from several threads at once. Writing a key updates it in place or appends it
// to its section; a new section is appended at the end of the document, so an
// erased section that is written again comes back at the end. Text values are
// kept verbatim (no trimming, no quoting); a CR, LF or NUL inside a value
// written by the program is stored as a space (a CRLF as one), so a value always
// stays on its line and the file stays text.
//
// Numbers use the text forms of NumberText.h (user's decimal separator), booleans
// "1"/"0"; a missing key, an empty value or a value that does not parse gives the
// default.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>


class TMemIniFile {
 public:
  TMemIniFile();
  // Opens the file (see Open); a read error leaves the document empty.
  explicit TMemIniFile(const QString& fileName);
  ~TMemIniFile();
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;
  TMemIniFile(TMemIniFile&&) noexcept;
  TMemIniFile& operator=(TMemIniFile&&) noexcept;

  // Sets the file name and loads the file when it exists. A missing file gives
  // an empty document and true; a file that exists but cannot be read gives false,
  // an empty document and a Portuguese error text.
  bool Open(const QString& fileName, QString* error = nullptr);
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& fileName) { FFileName = fileName; }

  // Replaces the document with the parsed bytes (UTF-8, optional BOM).
  void SetBytes(const QByteArray& bytes);
  // The document as the file is written.
  QByteArray ToBytes() const;
  void Clear();

  // Writes the whole document over FileName() through a temporary file that
  // replaces it only when complete; the folder is created when missing. On
  // failure the previous file is untouched and a Portuguese error is given.
  bool UpdateFile(QString* error = nullptr) const;

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  double ReadFloat(const QString& section, const QString& key, double def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteFloat(const QString& section, const QString& key, double value);
  void WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // Removes every section of that name, with its keys and comments.
  void EraseSection(const QString& section);
  // Removes every line of that key from the section.
  void DeleteKey(const QString& section, const QString& key);
  // Section names in document order; keys of a section in order (first section
  // of that name).
  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;
  // The same without copies: each key of the section (first section of that
  // name), and each section name, in document order.
  void ForEachKey(const QString& section, const std::function<void(QStringView)>& AVisit) const;
  void ForEachSection(const std::function<void(QStringView)>& AVisit) const;

  // How a line read from a file ended (the last one may have no break).
  enum TLineBreak : std::uint8_t { lbCrLf = 0, lbLf = 1, lbCr = 2, lbNone = 3 };

 private:
  struct TLine;
  struct TSection;

  TSection* FindSection(const QString& section) const;
  TSection& SectionForWrite(const QString& section);
  const TLine* FindLine(const QString& section, QStringView key) const;
  void RebuildSectionIndex();

  QString FFileName;
  bool FHasBom = false;
  QByteArray FHeader;  // the bytes before the first section, as read
  QByteArray FTail;    // the blank lines after the last section read, as read
  std::vector<std::unique_ptr<TSection>> FSections;  // null where a section was erased
  size_t FErased = 0;                                 // how many are null
  bool FRepeatedNames = false;                        // two sections share a name
  struct TFoldHash {
    size_t operator()(const QString& s) const noexcept;
  };
  struct TFoldEqual {
    bool operator()(const QString& a, const QString& b) const noexcept;
  };
  // Name -> position, A-Z folded without building folded copies.
  using TFoldIndex = std::unordered_map<QString, int, TFoldHash, TFoldEqual>;

  TFoldIndex FSectionIndex;  // first section of each name
  mutable TSection* FLastFound = nullptr;  // the section FindSection gave last
};

// Numbered entries that exist, for readers that must not loop over a count
// taken from the file. Keys of `section` formed as prefix + number + suffix,
// the number written with at least `minDigits` digits ("%.4d": Photo0000,
// Photo12345), A-Z ignoring case; only numbers 0 <= n < count; ascending, each
// number once.
std::vector<int> NumberedKeys(const TMemIniFile& ini, const QString& section, const QString& prefix,
                              const QString& suffix, int minDigits, int count);
// The same for section names formed as prefix + number (CoverObject0000).
std::vector<int> NumberedSections(const TMemIniFile& ini, const QString& prefix, int minDigits, int count);

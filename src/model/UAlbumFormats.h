#pragma once
// The user's album format models: named trim sizes, bleeds, safe margin and
// resolution, optionally with the printer's cover template, kept in
// "album-formats.ini" in the per-user data folder (one section per model, the
// name matched ignoring the case of A-Z). A model's cover template image is
// copied into the "models" folder beside it, so the model keeps working when
// the source file moves.

#include <QString>
#include <QStringList>

class TCoverTemplate;

// The values of one model.
struct TFmtRec {
  double TrimW = 60;  // trim width of the spread, cm
  double TrimH = 20;  // cm
  double BleedH = 3;  // mm
  double BleedV = 3;  // mm
  double Safe = 5;    // mm
  int Dpi = 300;
};

QString ModelsRoot();  // the per-user data folder
QString FormatsIni();  // ModelsRoot() + "album-formats.ini"
QString ModelsDir();   // ModelsRoot() + "models/"

// The file-name form of a model name: every byte of its UTF-8 text that is not
// a space, "-", ".", "_", an ASCII letter or a digit becomes "_" (an accented
// letter gives two); outer spaces removed; "modelo" when nothing is left.
QString Slug(const QString& name);

// The section names of the file in file order; empty without a file.
QStringList LoadUserModelNames();

// Reads the model into `rec` (missing keys give the defaults above) and, when
// it has a cover and `coverTmpl` is given, into the template: board size,
// resolution and guides (kind unknown, no label), the guide image only when
// its copy still exists. False, with `rec` and the template untouched, when
// the model is not there.
bool ReadUserModel(const QString& name, TFmtRec& rec, TCoverTemplate* coverTmpl, bool& hasCover);

// Replaces the model. With a cover, the template's guide image is copied into
// the models folder (a name already used by another model's copy gets a
// number) and the model's previous copy goes. A name the file cannot carry as
// a section, or a file that cannot be read or written, gives false and a
// Portuguese reason; the file is then unchanged.
bool WriteUserModel(const QString& name, const TFmtRec& rec, const TCoverTemplate* coverTmpl, bool hasCover,
                    QString* error = nullptr);

// Removes the model and its cover copy.
bool DeleteUserModel(const QString& name, QString* error = nullptr);

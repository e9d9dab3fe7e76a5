#pragma once
// Open-dialog filters written as "description|patterns" pairs
// ("Imagem (*.jpg;*.png)|*.jpg;*.png|Todos os arquivos|*.*") in the form Qt's
// file dialogs take: one "description (patterns)" entry per pair, the patterns
// separated by spaces. A description that already ends with its patterns in
// parentheses keeps them once.
#include <QString>
#include <QStringList>

QStringList QtNameFilters(const QString& filter);

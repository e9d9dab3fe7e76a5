/*
 * Checks that a "description|patterns|…" filter string becomes Qt name-filter entries, with each
 * pattern list set in parentheses and spaces in place of semicolons.
 */
#include <gtest/gtest.h>

#include "platform/FileFilters.h"

TEST(FileFilters, PairsBecomeQtEntriesWithTheirPatternsOnce) {
  const QStringList filters = QtNameFilters(QStringLiteral(
      "Gabarito da capa (PSD, JPG, PNG)|*.psd;*.jpg;*.jpeg;*.png|Photoshop (*.psd)|*.psd|"
      "Imagem (*.jpg;*.jpeg;*.png)|*.jpg;*.jpeg;*.png|Todos os arquivos|*.*"));
  // The first entry gains its patterns; the next two already name theirs, so only ';' becomes a
  // space and nothing is repeated.
  const QStringList expected = {
      QStringLiteral("Gabarito da capa (PSD, JPG, PNG) (*.psd *.jpg *.jpeg *.png)"),
      QStringLiteral("Photoshop (*.psd)"),
      QStringLiteral("Imagem (*.jpg *.jpeg *.png)"),
      QStringLiteral("Todos os arquivos (*.*)"),
  };
  EXPECT_EQ(filters, expected);
  EXPECT_EQ(QtNameFilters(QStringLiteral("Imagem PNG (*.png)|*.png")), QStringList{QStringLiteral("Imagem PNG (*.png)")});
  // A description without its patterns half is left out.
  EXPECT_TRUE(QtNameFilters(QStringLiteral("Só a descrição")).isEmpty());
}

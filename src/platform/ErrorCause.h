#pragma once
// The cause of a failed file operation in Portuguese, from the system's error
// code, for the end of a message ("Falha ao gravar <arquivo>: <causa>").

#include <QString>

// A write's cause, for the codes the user can act on: "disco cheio", "sem
// permissão de escrita", "somente leitura", "caminho inexistente", "arquivo
// grande demais para este disco", "nome de arquivo longo demais", "é uma
// pasta", "ciclo de atalhos"; empty for any other code and for 0.
QString WriteErrorCause(int code);

// A read's cause: "sem permissão de leitura", "arquivo não encontrado",
// otherwise as a write's.
QString ReadErrorCause(int code);

// The cause of a failed step of a write (`step`: "a pasta não pôde ser
// criada", ...): the code's own words where it has them, else the step's
// words with the system's code after them, "a pasta não pôde ser criada (erro
// do sistema 17)", or alone without a code.
QString WriteStepCause(const QString& step, int code);

// The same for a step of a read, with the read's words (ReadErrorCause).
QString ReadStepCause(const QString& step, int code);

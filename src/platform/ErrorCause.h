#pragma once
// The cause of a failed file operation in Portuguese, from the system's error
// code, for the end of a message ("Falha ao gravar <arquivo>: <causa>").

#include <QString>

// A write's cause: "disco cheio", "sem permissão de escrita", "somente
// leitura", "caminho inexistente", "arquivo grande demais para este disco",
// "nome de arquivo longo demais", "é uma pasta", and "erro do sistema N" for
// any other code; empty for 0 (no error the system named).
QString WriteErrorCause(int code);

// A read's cause: "sem permissão de leitura", "arquivo não encontrado",
// otherwise as a write's.
QString ReadErrorCause(int code);

/*
 * Loads the ONNX Runtime shared library at most once per file name for the whole process, counts
 * how many TOrtLib bindings hold it, and fills each binding's typed function pointers from the
 * runtime's C function table. Load resolves OrtGetApiBase, asks for the version-20 table, copies
 * entries by one-based ordinal through Bind, and requires five core entries to be present. Any
 * failure after the library is acquired stores a message and releases the library through
 * FailUnload. CheckStatus and MakeSessionOptions turn runtime status objects into error texts,
 * empty on success.
 */
#include "layout/UOnnxRuntime.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace {

// Libraries loaded by the bindings of this process, one per file name, each
// with the number of bindings holding it. Two QLibrary objects of one file do
// not share their load count, so unloading one would free the code under the
// other: every binding goes through this list instead, and the library is
// unloaded only when its last binding lets go.
struct TSharedLibrary {
  // The exact string given to QLibrary, either the default name or an absolute path, so one file
  // reached under two spellings gets two entries.
  QString Name;
  std::unique_ptr<QLibrary> Library;
  // AcquireLibrary calls not yet matched by ReleaseLibrary; the entry is erased when this reaches
  // zero.
  int Users = 0;
};

struct TSharedLibraries {
  QMutex Lock;
  std::vector<TSharedLibrary> Entries;
};

// Never destroyed: bindings that outlive main() still find it.
TSharedLibraries& SharedLibraries() {
  // A function-local static is initialised once even when threads race on the first call, so every
  // caller gets the same list.
  static auto* libraries = new TSharedLibraries;
  return *libraries;
}

// The loaded library of `name`, held once more; null when it does not load.
QLibrary* AcquireLibrary(const QString& name) {
  TSharedLibraries& shared = SharedLibraries();
  // The lock covers both the search and the push_back, so two threads loading one name at once
  // make a single entry and a single QLibrary.
  const QMutexLocker locker(&shared.Lock);
  for (TSharedLibrary& e : shared.Entries)
    if (e.Name == name) {
      ++e.Users;
      return e.Library.get();
    }
  auto library = std::make_unique<QLibrary>(name);
  // On failure the unique_ptr frees the QLibrary and no entry is added, so the next call for this
  // name tries to load it again.
  if (!library->load()) return nullptr;
  shared.Entries.push_back(TSharedLibrary{name, std::move(library), 1});
  // The QLibrary lives on the heap behind a unique_ptr, so growing the vector moves only the
  // pointer and handles given out earlier stay valid.
  return shared.Entries.back().Library.get();
}

// Lets go of a library from AcquireLibrary; the last holder unloads it.
void ReleaseLibrary(QLibrary* library) {
  TSharedLibraries& shared = SharedLibraries();
  const QMutexLocker locker(&shared.Lock);
  for (auto it = shared.Entries.begin(); it != shared.Entries.end(); ++it)
    if (it->Library.get() == library) {
      if (--it->Users == 0) {
        it->Library->unload();
        shared.Entries.erase(it);
      }
      return;
    }
}

// Copies table entry `ordinal` (one-based) into a typed function pointer.
template <typename F>
void Bind(const OrtApi* api, int ordinal, F& field) {
  // Reads the OrtApi record as an array of function pointers: ORD_Run = 10 reads table[9].
  // Whatever is stored there, null included, is copied.
  const auto* table = reinterpret_cast<void* const*>(api);
  field = reinterpret_cast<F>(table[ordinal - 1]);
}

}  // namespace

QString DefaultOrtLibraryName() { return QStringLiteral("libonnxruntime.so.1"); }

TOrtLib::TOrtLib() = default;

TOrtLib::~TOrtLib() { Unload(); }

// FHandle is nulled after release, so a second call does not lower the shared count again. The
// bound pointers are left as they are; only FLoaded tells whether they may be used.
void TOrtLib::Unload() {
  FLoaded = false;
  FApi = nullptr;
  if (FHandle) {
    ReleaseLibrary(FHandle);
    FHandle = nullptr;
  }
}

void TOrtLib::FailUnload(const QString& error) {
  FLastError = error;
  Unload();
}

bool TOrtLib::Load(const QString& runtimePath) {
  FLastError.clear();
  FVersionString.clear();
  // Drops any library this binding already held, so loading another path never leaves the old one
  // counted.
  Unload();

  QString name = DefaultOrtLibraryName();
  if (!runtimePath.isEmpty()) {
    const QFileInfo fi(runtimePath);
    if (!fi.isFile()) {
      FLastError = QStringLiteral("Biblioteca ONNX Runtime não encontrada: ") + runtimePath;
      return false;
    }
    // An absolute path keeps the loader from searching anywhere else.
    name = fi.absoluteFilePath();
  }

  FHandle = AcquireLibrary(name);
  if (!FHandle) {
    FLastError = QStringLiteral("Falha ao carregar a biblioteca ONNX Runtime: ") + name + QStringLiteral(". ") +
                 QStringLiteral("Verifique arquitetura compatível e dependências nativas da plataforma.");
    return false;
  }

  // OrtGetApiBase is the only symbol looked up by name; every other function is reached through
  // the table it yields.
  const auto getApiBase = reinterpret_cast<TOrtGetApiBase>(FHandle->resolve("OrtGetApiBase"));
  if (!getApiBase) {
    FailUnload(QStringLiteral("OrtGetApiBase não exportado — biblioteca não é o ONNX Runtime esperado."));
    return false;
  }
  const TOrtApiBase* base = getApiBase();
  if (!base) {
    FailUnload(QStringLiteral("OrtGetApiBase() devolveu nulo."));
    return false;
  }
  // Read before GetApi so that the incompatibility message below can report the library's version.
  if (base->GetVersionString) {
    if (const char* v = base->GetVersionString()) FVersionString = QString::fromUtf8(v);
  }
  if (!base->GetApi) {
    FailUnload(QStringLiteral("OrtApiBase.GetApi ausente."));
    return false;
  }
  // A runtime that does not support version 20 returns null here.
  const OrtApi* api = base->GetApi(ORT_API_VERSION_C14);
  if (!api) {
    FailUnload(QStringLiteral("GetApi(%1) devolveu nulo — versão do ONNX Runtime incompatível (esperado >= %2). "
                              "Versão da biblioteca: %3")
                   .arg(ORT_API_VERSION_C14)
                   .arg(ORT_API_VERSION_C14)
                   .arg(FVersionString));
    return false;
  }

  // FLoaded stays false until the required entries have been checked below.
  FApi = api;
  Bind(api, ORD_GetErrorCode, GetErrorCode);
  Bind(api, ORD_GetErrorMessage, GetErrorMessage);
  Bind(api, ORD_ReleaseStatus, ReleaseStatus);
  Bind(api, ORD_CreateEnv, CreateEnv);
  Bind(api, ORD_ReleaseEnv, ReleaseEnv);
  Bind(api, ORD_CreateSessionOptions, CreateSessionOptions);
  Bind(api, ORD_ReleaseSessionOptions, ReleaseSessionOptions);
  Bind(api, ORD_SetIntraOpNumThreads, SetIntraOpNumThreads);
  Bind(api, ORD_SetSessionGraphOptimizationLevel, SetGraphOptLevel);
  Bind(api, ORD_CreateSessionFromArray, CreateSessionFromArray);
  Bind(api, ORD_ReleaseSession, ReleaseSession);
  Bind(api, ORD_SessionGetInputCount, SessionGetInputCount);
  Bind(api, ORD_SessionGetOutputCount, SessionGetOutputCount);
  Bind(api, ORD_SessionGetInputName, SessionGetInputName);
  Bind(api, ORD_SessionGetOutputName, SessionGetOutputName);
  Bind(api, ORD_GetAllocatorWithDefaultOptions, GetAllocatorWithDefaultOptions);
  Bind(api, ORD_AllocatorFree, AllocatorFree);
  Bind(api, ORD_CreateCpuMemoryInfo, CreateCpuMemoryInfo);
  Bind(api, ORD_ReleaseMemoryInfo, ReleaseMemoryInfo);
  Bind(api, ORD_CreateTensorWithDataAsOrtValue, CreateTensorWithData);
  Bind(api, ORD_GetTensorMutableData, GetTensorMutableData);
  Bind(api, ORD_ReleaseValue, ReleaseValue);
  Bind(api, ORD_SessionGetInputTypeInfo, SessionGetInputTypeInfo);
  Bind(api, ORD_CastTypeInfoToTensorInfo, CastTypeInfoToTensorInfo);
  Bind(api, ORD_ReleaseTypeInfo, ReleaseTypeInfo);
  Bind(api, ORD_GetTensorTypeAndShape, GetTensorTypeAndShape);
  Bind(api, ORD_GetDimensionsCount, GetDimensionsCount);
  Bind(api, ORD_GetDimensions, GetDimensions);
  Bind(api, ORD_GetTensorShapeElementCount, GetTensorShapeElementCount);
  Bind(api, ORD_ReleaseTensorTypeAndShapeInfo, ReleaseShapeInfo);
  Bind(api, ORD_Run, Run);

  // Only these five entries are required; the others may be null, and callers such as CheckStatus
  // and MakeSessionOptions test them before each call.
  if (!CreateEnv || !CreateSessionFromArray || !Run || !CreateTensorWithData || !GetTensorMutableData) {
    FailUnload(QStringLiteral("Tabela OrtApi incompleta — versão do runtime fora do esperado."));
    return false;
  }
  FLoaded = true;
  return true;
}

// The message text belongs to the status, so it is copied into a QString before ReleaseStatus
// frees it.
QString TOrtLib::CheckStatus(OrtStatus* status) {
  if (!status) return QString();
  QString message;
  if (GetErrorMessage) {
    if (const char* m = GetErrorMessage(status)) message = QString::fromUtf8(m);
  }
  if (message.isEmpty()) message = QStringLiteral("ONNX Runtime: erro não especificado");
  if (ReleaseStatus) ReleaseStatus(status);
  return message;
}

QString TOrtLib::MakeSessionOptions(std::int32_t AIntraOpThreads, OrtSessionOptions*& AOptions) {
  // Entries that may be missing from the table are tested before each call.
  const auto failed = [this](const char* step, OrtStatus* status) {
    return QString::fromLatin1(step) + QStringLiteral(": ") + CheckStatus(status);
  };
  if (!CreateSessionOptions) return QStringLiteral("CreateSessionOptions: função ausente no ONNX Runtime");
  // On failure AOptions is returned as CreateSessionOptions left it; the later steps run only once
  // the options exist.
  if (OrtStatus* s = CreateSessionOptions(&AOptions)) return failed("CreateSessionOptions", s);
  // When an entry is missing, its setting is skipped and the runtime's default is kept, with no
  // error.
  if (SetIntraOpNumThreads)
    if (OrtStatus* s = SetIntraOpNumThreads(AOptions, AIntraOpThreads)) return failed("SetIntraOpNumThreads", s);
  if (SetGraphOptLevel)
    if (OrtStatus* s = SetGraphOptLevel(AOptions, ORT_ENABLE_ALL)) return failed("SetGraphOptLevel", s);
  return QString();
}

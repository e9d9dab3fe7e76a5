#pragma once
// Run-time binding of the ONNX Runtime C API (version 20): loads the library,
// takes the function table from OrtGetApiBase and turns status objects into
// error texts. Only the few entries the face detector uses are declared here.

#include <QLibrary>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

// Opaque runtime objects.
struct OrtEnv;
struct OrtStatus;
struct OrtSession;
struct OrtSessionOptions;
struct OrtMemoryInfo;
struct OrtAllocator;
struct OrtValue;
struct OrtRunOptions;
struct OrtTypeInfo;
struct OrtTensorTypeAndShapeInfo;
struct OrtApi;  // the function table, read as an array of entries

constexpr std::uint32_t ORT_API_VERSION_C14 = 20;
constexpr int ORT_LOGGING_LEVEL_WARNING = 2;
constexpr int ORT_ENABLE_ALL = 99;
constexpr int ORT_DEVICE_ALLOCATOR = 0;
constexpr int ORT_MEMTYPE_DEFAULT = 0;
constexpr int ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT = 1;

// Entry point of the library and its base record.
using TOrtBaseGetApi = const OrtApi* (*)(std::uint32_t version);
using TOrtBaseGetVersion = const char* (*)();
struct TOrtApiBase {
  TOrtBaseGetApi GetApi;
  TOrtBaseGetVersion GetVersionString;
};
using TOrtGetApiBase = const TOrtApiBase* (*)();

// Signatures of the bound table entries (C enums passed as int).
using TOrtGetErrorCode = int (*)(const OrtStatus*);
using TOrtGetErrorMessage = const char* (*)(const OrtStatus*);
using TOrtReleaseStatus = void (*)(OrtStatus*);
using TOrtCreateEnv = OrtStatus* (*)(int logLevel, const char* logId, OrtEnv** out);
using TOrtReleaseEnv = void (*)(OrtEnv*);
using TOrtCreateSessionOptions = OrtStatus* (*)(OrtSessionOptions** out);
using TOrtReleaseSessionOptions = void (*)(OrtSessionOptions*);
using TOrtSetIntraOpNumThreads = OrtStatus* (*)(OrtSessionOptions*, int threads);
using TOrtSetGraphOptLevel = OrtStatus* (*)(OrtSessionOptions*, int level);
using TOrtCreateSessionFromArray = OrtStatus* (*)(const OrtEnv*, const void* data, std::size_t length,
                                                  const OrtSessionOptions*, OrtSession** out);
using TOrtReleaseSession = void (*)(OrtSession*);
using TOrtSessionGetCount = OrtStatus* (*)(const OrtSession*, std::size_t* out);
using TOrtSessionGetName = OrtStatus* (*)(const OrtSession*, std::size_t index, OrtAllocator*, char** out);
using TOrtGetAllocatorWithDefaultOptions = OrtStatus* (*)(OrtAllocator** out);
using TOrtAllocatorFree = OrtStatus* (*)(OrtAllocator*, void* p);
using TOrtCreateCpuMemoryInfo = OrtStatus* (*)(int allocatorType, int memType, OrtMemoryInfo** out);
using TOrtReleaseMemoryInfo = void (*)(OrtMemoryInfo*);
using TOrtCreateTensorWithData = OrtStatus* (*)(const OrtMemoryInfo*, void* data, std::size_t dataBytes,
                                                const std::int64_t* shape, std::size_t shapeLen, int elementType,
                                                OrtValue** out);
using TOrtGetTensorMutableData = OrtStatus* (*)(OrtValue*, void** out);
using TOrtReleaseValue = void (*)(OrtValue*);
using TOrtSessionGetInputTypeInfo = OrtStatus* (*)(const OrtSession*, std::size_t index, OrtTypeInfo** out);
using TOrtCastTypeInfoToTensorInfo = OrtStatus* (*)(const OrtTypeInfo*, const OrtTensorTypeAndShapeInfo** out);
using TOrtReleaseTypeInfo = void (*)(OrtTypeInfo*);
using TOrtGetTensorTypeAndShape = OrtStatus* (*)(const OrtValue*, OrtTensorTypeAndShapeInfo** out);
using TOrtGetDimensionsCount = OrtStatus* (*)(const OrtTensorTypeAndShapeInfo*, std::size_t* out);
using TOrtGetDimensions = OrtStatus* (*)(const OrtTensorTypeAndShapeInfo*, std::int64_t* values, std::size_t count);
using TOrtGetTensorShapeElementCount = OrtStatus* (*)(const OrtTensorTypeAndShapeInfo*, std::size_t* out);
using TOrtReleaseShapeInfo = void (*)(OrtTensorTypeAndShapeInfo*);
using TOrtRun = OrtStatus* (*)(OrtSession*, const OrtRunOptions*, const char* const* inputNames,
                               const OrtValue* const* inputs, std::size_t inputCount, const char* const* outputNames,
                               std::size_t outputCount, OrtValue** outputs);

// One-based ordinals of the bound entries in the version-20 table.
constexpr int ORD_GetErrorCode = 2;
constexpr int ORD_GetErrorMessage = 3;
constexpr int ORD_CreateEnv = 4;
constexpr int ORD_CreateSessionFromArray = 9;
constexpr int ORD_Run = 10;
constexpr int ORD_CreateSessionOptions = 11;
constexpr int ORD_SetSessionGraphOptimizationLevel = 24;
constexpr int ORD_SetIntraOpNumThreads = 25;
constexpr int ORD_SessionGetInputCount = 31;
constexpr int ORD_SessionGetOutputCount = 32;
constexpr int ORD_SessionGetInputTypeInfo = 34;
constexpr int ORD_SessionGetInputName = 37;
constexpr int ORD_SessionGetOutputName = 38;
constexpr int ORD_CreateTensorWithDataAsOrtValue = 50;
constexpr int ORD_GetTensorMutableData = 52;
constexpr int ORD_CastTypeInfoToTensorInfo = 56;
constexpr int ORD_GetDimensionsCount = 62;
constexpr int ORD_GetDimensions = 63;
constexpr int ORD_GetTensorShapeElementCount = 65;
constexpr int ORD_GetTensorTypeAndShape = 66;
constexpr int ORD_CreateCpuMemoryInfo = 70;
constexpr int ORD_AllocatorFree = 77;
constexpr int ORD_GetAllocatorWithDefaultOptions = 79;
constexpr int ORD_ReleaseEnv = 93;
constexpr int ORD_ReleaseStatus = 94;
constexpr int ORD_ReleaseMemoryInfo = 95;
constexpr int ORD_ReleaseSession = 96;
constexpr int ORD_ReleaseValue = 97;
constexpr int ORD_ReleaseTypeInfo = 99;
constexpr int ORD_ReleaseTensorTypeAndShapeInfo = 100;
constexpr int ORD_ReleaseSessionOptions = 101;

// The library's file name for the system search.
QString DefaultOrtLibraryName();

class TOrtLib {
 public:
  TOrtLib();
  ~TOrtLib();
  TOrtLib(const TOrtLib&) = delete;
  TOrtLib& operator=(const TOrtLib&) = delete;

  // Loads the library at runtimePath (which must exist), or by the system
  // search when it is empty. False with LastError on any failure; the binding
  // is then unloaded. The library is held once per process and file name:
  // every binding of the same file shares one handle, counted.
  bool Load(const QString& runtimePath);
  // Lets go of the library; it is freed when no other binding holds it.
  void Unload();

  bool Loaded() const { return FLoaded; }
  const QString& LastError() const { return FLastError; }
  const QString& VersionString() const { return FVersionString; }

  // '' for a null status (success); otherwise its message, and the status is
  // released.
  QString CheckStatus(OrtStatus* status);

  // New session options as the program runs its sessions: AIntraOpThreads
  // threads within an operator (0: the runtime's choice, a thread per core)
  // and every graph optimisation. '' on success; otherwise the failing step
  // and its message. The options made before a failure are left in AOptions
  // for the caller to release.
  QString MakeSessionOptions(std::int32_t AIntraOpThreads, OrtSessionOptions*& AOptions);

 private:
  void FailUnload(const QString& error);

  QLibrary* FHandle = nullptr;  // the process's shared handle while held
  const OrtApi* FApi = nullptr;
  bool FLoaded = false;
  QString FLastError;
  QString FVersionString;

 public:
  // Bound entries; valid only while Loaded().
  TOrtGetErrorCode GetErrorCode = nullptr;
  TOrtGetErrorMessage GetErrorMessage = nullptr;
  TOrtReleaseStatus ReleaseStatus = nullptr;
  TOrtCreateEnv CreateEnv = nullptr;
  TOrtReleaseEnv ReleaseEnv = nullptr;
  TOrtCreateSessionOptions CreateSessionOptions = nullptr;
  TOrtReleaseSessionOptions ReleaseSessionOptions = nullptr;
  TOrtSetIntraOpNumThreads SetIntraOpNumThreads = nullptr;
  TOrtSetGraphOptLevel SetGraphOptLevel = nullptr;
  TOrtCreateSessionFromArray CreateSessionFromArray = nullptr;
  TOrtReleaseSession ReleaseSession = nullptr;
  TOrtSessionGetCount SessionGetInputCount = nullptr;
  TOrtSessionGetCount SessionGetOutputCount = nullptr;
  TOrtSessionGetName SessionGetInputName = nullptr;
  TOrtSessionGetName SessionGetOutputName = nullptr;
  TOrtGetAllocatorWithDefaultOptions GetAllocatorWithDefaultOptions = nullptr;
  TOrtAllocatorFree AllocatorFree = nullptr;
  TOrtCreateCpuMemoryInfo CreateCpuMemoryInfo = nullptr;
  TOrtReleaseMemoryInfo ReleaseMemoryInfo = nullptr;
  TOrtCreateTensorWithData CreateTensorWithData = nullptr;
  TOrtGetTensorMutableData GetTensorMutableData = nullptr;
  TOrtReleaseValue ReleaseValue = nullptr;
  TOrtSessionGetInputTypeInfo SessionGetInputTypeInfo = nullptr;
  TOrtCastTypeInfoToTensorInfo CastTypeInfoToTensorInfo = nullptr;
  TOrtReleaseTypeInfo ReleaseTypeInfo = nullptr;
  TOrtGetTensorTypeAndShape GetTensorTypeAndShape = nullptr;
  TOrtGetDimensionsCount GetDimensionsCount = nullptr;
  TOrtGetDimensions GetDimensions = nullptr;
  TOrtGetTensorShapeElementCount GetTensorShapeElementCount = nullptr;
  TOrtReleaseShapeInfo ReleaseShapeInfo = nullptr;
  TOrtRun Run = nullptr;
};

// Stand-ins for the ONNX Runtime library, built three ways:
//   ORT_STUB_OLD         GetApi(20) answers null; the library reports 1.14.0
//   ORT_STUB_INCOMPLETE  a table without Run
//   ORT_STUB_STATUS      a table with every required entry; statuses carry
//                        their own message and their releases are counted;
//                        session options record the thread count they are set
#include <cstdint>

namespace {

int gReleased = 0;
int gIntraOpThreads = -1;

#if defined(ORT_STUB_OLD)
const void* GetApi(std::uint32_t) { return nullptr; }
#else
struct StubStatus {
  const char* Message;
};

const char* StubMessage(const void* status) { return static_cast<const StubStatus*>(status)->Message; }
void StubRelease(void*) { ++gReleased; }
void* StubFails() { return nullptr; }
void* StubCreateOptions(void** options) {
  static int made;
  *options = &made;
  return nullptr;
}
void* StubSetThreads(void*, int threads) {
  gIntraOpThreads = threads;
  return nullptr;
}

void* gTable[400];

const void* GetApi(std::uint32_t version) {
  if (version > 20) return nullptr;
  gTable[2] = reinterpret_cast<void*>(&StubMessage);   // GetErrorMessage
  gTable[93] = reinterpret_cast<void*>(&StubRelease);  // ReleaseStatus
  gTable[3] = reinterpret_cast<void*>(&StubFails);     // CreateEnv
  gTable[8] = reinterpret_cast<void*>(&StubFails);     // CreateSessionFromArray
  gTable[49] = reinterpret_cast<void*>(&StubFails);    // CreateTensorWithDataAsOrtValue
  gTable[51] = reinterpret_cast<void*>(&StubFails);    // GetTensorMutableData
  gTable[10] = reinterpret_cast<void*>(&StubCreateOptions);  // CreateSessionOptions
  gTable[24] = reinterpret_cast<void*>(&StubSetThreads);     // SetIntraOpNumThreads
#if !defined(ORT_STUB_INCOMPLETE)
  gTable[9] = reinterpret_cast<void*>(&StubFails);  // Run
#endif
  return gTable;
}
#endif

const char* Version() { return "1.14.0"; }

struct ApiBase {
  const void* (*GetApi)(std::uint32_t);
  const char* (*GetVersionString)();
};
const ApiBase gBase{&GetApi, &Version};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) const ApiBase* OrtGetApiBase() { return &gBase; }
__attribute__((visibility("default"))) int OrtStubReleasedCount() { return gReleased; }
__attribute__((visibility("default"))) int OrtStubIntraOpThreads() { return gIntraOpThreads; }
}

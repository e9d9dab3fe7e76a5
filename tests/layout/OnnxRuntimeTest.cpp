/*
 * Tests TOrtLib, which binds the ONNX Runtime C API from a shared library at run time. Each way
 * Load can fail leaves Loaded false and a specific LastError, which names the path, the missing
 * entry point or the library's version. CheckStatus turns an OrtStatus into text and releases it,
 * and MakeSessionOptions passes the thread count through. Several bindings of one library share it
 * until the last unloads or is destroyed. Test stub libraries export the entry points along with
 * counters that StubCount looks up; the real runtime is used only where REQUIRE_ORT_RUNTIME finds
 * one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <dlfcn.h>
#include <memory>

#include "layout/UOnnxRuntime.h"
#include "FaceTestPaths.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// The stub library's status record.
struct StubStatus {
  // The status stub reads an OrtStatus pointer as this record, so tests build statuses on the
  // stack and cast them; a null Message exercises the fallback text.
  const char* Message;
};

// A counter the status stub exports, looked up without holding the library.
using TStubCount = int (*)();
TStubCount StubCount(const char* AName) {
  // RTLD_NOLOAD gives a handle only if a binding already loaded the stub, and never loads it;
  // dlclose then drops just this extra reference, so the returned pointer stays valid while a
  // TOrtLib holds the library. Null comes back when the stub is not loaded or lacks the symbol.
  void* stub = dlopen(KELVORA_ORT_STUB_STATUS, RTLD_NOW | RTLD_NOLOAD);
  if (!stub) return nullptr;
  const auto count = reinterpret_cast<TStubCount>(dlsym(stub, AName));
  dlclose(stub);
  return count;
}

}  // namespace

TEST(OnnxRuntime, MissingPathFailsWithoutSearching) {
  TestEnv env;
  TOrtLib ort;
  const QString missing = env.Path("runtime/libonnxruntime.so.1");
  // An explicit path that does not exist fails at once, with the path in the message, and the
  // system search is not tried.
  EXPECT_FALSE(ort.Load(missing));
  EXPECT_FALSE(ort.Loaded());
  EXPECT_EQ(ort.LastError(), QStringLiteral("Biblioteca ONNX Runtime não encontrada: ") + missing);
}

TEST(OnnxRuntime, EmptyPathUsesTheSystemSearch) {
  TOrtLib ort;
  // An empty path asks the dynamic loader for the platform's file name; the test accepts either
  // outcome, since the machine may or may not have the runtime installed.
  if (ort.Load(QString())) {
    EXPECT_TRUE(ort.Loaded());
    EXPECT_FALSE(ort.VersionString().isEmpty());
  } else {
    // Not installed system-wide: the message names the platform's file.
    EXPECT_EQ(ort.LastError(), QStringLiteral("Falha ao carregar a biblioteca ONNX Runtime: libonnxruntime.so.1. "
                                              "Verifique arquitetura compatível e dependências nativas da plataforma."));
  }
}

TEST(OnnxRuntime, LibrariesThatAreNotTheRuntimeAreRefused) {
  TestEnv env;
  TOrtLib ort;
  // Something that is not a library at all.
  const QString junk = env.Path("libonnxruntime.so.1");
  ASSERT_TRUE(WriteTestFile(junk, "not an ELF file"));
  EXPECT_FALSE(ort.Load(junk));
  EXPECT_TRUE(ort.LastError().startsWith(QStringLiteral("Falha ao carregar a biblioteca ONNX Runtime: ") +
                                         junk + QStringLiteral(". Verifique arquitetura")))
      << ort.LastError().toStdString();

  // A real library without the entry point.
  EXPECT_FALSE(ort.Load(QStringLiteral(KELVORA_TEST_ZLIB)));
  EXPECT_EQ(ort.LastError(),
            QStringLiteral("OrtGetApiBase não exportado — biblioteca não é o ONNX Runtime esperado."));
  EXPECT_FALSE(ort.Loaded());
}

TEST(OnnxRuntime, OlderOrIncompleteTablesAreRefused) {
  TOrtLib ort;
  EXPECT_FALSE(ort.Load(QStringLiteral(KELVORA_ORT_STUB_OLD)));
  EXPECT_EQ(ort.LastError(), QStringLiteral("GetApi(20) devolveu nulo — versão do ONNX Runtime incompatível "
                                            "(esperado >= 20). Versão da biblioteca: 1.14.0"));
  // The version is read through the API base before GetApi(20) fails, so it is still reported
  // after the refusal.
  EXPECT_EQ(ort.VersionString(), QStringLiteral("1.14.0"));
  EXPECT_FALSE(ort.Loaded());

  EXPECT_FALSE(ort.Load(QStringLiteral(KELVORA_ORT_STUB_INCOMPLETE)));
  EXPECT_EQ(ort.LastError(), QStringLiteral("Tabela OrtApi incompleta — versão do runtime fora do esperado."));
  EXPECT_FALSE(ort.Loaded());
}

TEST(OnnxRuntime, StatusTextsReleaseEachFailureOnce) {
  TOrtLib ort;
  ASSERT_TRUE(ort.Load(QStringLiteral(KELVORA_ORT_STUB_STATUS))) << ort.LastError().toStdString();
  EXPECT_TRUE(ort.LastError().isEmpty());
  const TStubCount released = StubCount("OrtStubReleasedCount");
  ASSERT_NE(released, nullptr);
  const int before = released();

  // A null status means success: empty text and nothing released.
  EXPECT_EQ(ort.CheckStatus(nullptr), QString());
  EXPECT_EQ(released(), before);

  StubStatus failing{"Falha do teste: ação"};
  EXPECT_EQ(ort.CheckStatus(reinterpret_cast<OrtStatus*>(&failing)), QStringLiteral("Falha do teste: ação"));
  // Each non-null status is released exactly once, including the one without a message, which gets
  // the fallback text.
  EXPECT_EQ(released(), before + 1);

  StubStatus silent{nullptr};
  EXPECT_EQ(ort.CheckStatus(reinterpret_cast<OrtStatus*>(&silent)),
            QStringLiteral("ONNX Runtime: erro não especificado"));
  EXPECT_EQ(released(), before + 2);
}

// The thread count asked for reaches the runtime: left at its default, every
// session would start a pool of threads per core.
TEST(OnnxRuntime, SessionOptionsCarryTheThreadCountAskedFor) {
  TOrtLib ort;
  ASSERT_TRUE(ort.Load(QStringLiteral(KELVORA_ORT_STUB_STATUS))) << ort.LastError().toStdString();
  const TStubCount threads = StubCount("OrtStubIntraOpThreads");
  ASSERT_NE(threads, nullptr);
  for (const int count : {1, 3}) {
    OrtSessionOptions* options = nullptr;
    // The stub records the intra-op thread count it last received; success is reported as an empty
    // string.
    EXPECT_EQ(ort.MakeSessionOptions(count, options), QString());
    EXPECT_NE(options, nullptr);
    EXPECT_EQ(threads(), count);
  }
}

TEST(OnnxRuntime, BindingsOfOneLibraryShareItUntilTheLastLetsGo) {
  const char* path = KELVORA_ORT_STUB_STATUS;
  // Probes with RTLD_NOLOAD and closes at once, so the probe itself never keeps the library
  // loaded.
  const auto held = [path] {
    void* h = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  };
  ASSERT_FALSE(held());
  auto first = std::make_unique<TOrtLib>();
  TOrtLib second;
  ASSERT_TRUE(first->Load(QString::fromUtf8(path))) << first->LastError().toStdString();
  ASSERT_TRUE(second.Load(QString::fromUtf8(path))) << second.LastError().toStdString();

  // Destroying one binding leaves the code of the other in place.
  first.reset();
  EXPECT_TRUE(held());
  StubStatus failing{"ainda carregada"};
  EXPECT_EQ(second.CheckStatus(reinterpret_cast<OrtStatus*>(&failing)), QStringLiteral("ainda carregada"));

  // Reloading one binding and then the last holder letting go frees it.
  ASSERT_TRUE(second.Load(QString::fromUtf8(path)));
  EXPECT_TRUE(held());
  second.Unload();
  EXPECT_FALSE(held());
}

TEST(OnnxRuntime, RealRuntimeLoadsUnloadsAndReloads) {
  REQUIRE_ORT_RUNTIME(runtime);
  TOrtLib ort;
  ASSERT_TRUE(ort.Load(runtime)) << ort.LastError().toStdString();
  // The version the test environment provides; the pointers checked are a sample of the bound
  // table.
  EXPECT_EQ(ort.VersionString(), QStringLiteral("1.20.1"));
  for (auto* fn : {reinterpret_cast<void*>(ort.GetErrorMessage), reinterpret_cast<void*>(ort.ReleaseStatus),
                   reinterpret_cast<void*>(ort.CreateEnv), reinterpret_cast<void*>(ort.Run),
                   reinterpret_cast<void*>(ort.ReleaseSessionOptions), reinterpret_cast<void*>(ort.GetDimensions)})
    EXPECT_NE(fn, nullptr);
  ort.Unload();
  EXPECT_FALSE(ort.Loaded());
  ASSERT_TRUE(ort.Load(runtime)) << ort.LastError().toStdString();

  // A real failure comes back as the runtime's text. The session runs on one
  // thread as the program's do: a pool of threads per core would outlive the
  // runtime's unloading.
  OrtEnv* env = nullptr;
  ASSERT_EQ(ort.CheckStatus(ort.CreateEnv(ORT_LOGGING_LEVEL_WARNING, "vyx_face", &env)), QString());
  OrtSessionOptions* options = nullptr;
  ASSERT_EQ(ort.MakeSessionOptions(1, options), QString());
  OrtSession* session = nullptr;
  const char garbage[] = "not a model";
  // Invalid model bytes must come back as the runtime's own error text, with no session created.
  const QString error = ort.CheckStatus(ort.CreateSessionFromArray(env, garbage, sizeof garbage, options, &session));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(session, nullptr);
  ort.ReleaseSessionOptions(options);
  ort.ReleaseEnv(env);
}

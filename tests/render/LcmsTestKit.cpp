/*
 * Loads the LittleCMS shared library at run time through QLibrary, binds every entry point it
 * needs into one table built on first use, and builds ICC profiles in memory with it. Each builder
 * creates a profile, writes a description tag and hands it to Save, which serializes and closes
 * it. The builders call the bound pointers without checking them, so they rely on Available()
 * having returned true. WriteJpeg encodes pixels from a callback with libjpeg into memory and
 * embeds a profile as numbered APP2 segments.
 */
#include "LcmsTestKit.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace lcmskit {
namespace {

using H = void*;
struct TCIExyY {
  double x, y, Y;
};

// Ok turns true only once the library has loaded, and stays true only if every Bind below resolves
// its symbol. If the load fails, Ok stays false and every pointer stays null.
struct TApi {
  QLibrary Lib{QStringLiteral("liblcms2.so.2")};
  bool Ok = false;
  H (*Create_sRGBProfile)() = nullptr;
  void (*SetProfileVersion)(H, double) = nullptr;
  int (*SaveProfileToMem)(H, void*, unsigned*) = nullptr;
  int (*CloseProfile)(H) = nullptr;
  H (*MLUalloc)(H, unsigned) = nullptr;
  int (*MLUsetASCII)(H, const char*, const char*, const char*) = nullptr;
  void (*MLUfree)(H) = nullptr;
  int (*WriteTag)(H, unsigned, const void*) = nullptr;
  H (*BuildGamma)(H, double) = nullptr;
  void (*FreeToneCurve)(H) = nullptr;
  H (*CreateGrayProfile)(const TCIExyY*, H) = nullptr;
  H (*CreateProfilePlaceholder)(H) = nullptr;
  void (*SetDeviceClass)(H, unsigned) = nullptr;
  void (*SetColorSpace)(H, unsigned) = nullptr;
  void (*SetPCS)(H, unsigned) = nullptr;
  H (*PipelineAlloc)(H, unsigned, unsigned) = nullptr;
  void (*PipelineFree)(H) = nullptr;
  int (*PipelineInsertStage)(H, int, H) = nullptr;
  H (*StageAllocCLut16bit)(H, unsigned, unsigned, unsigned, const unsigned short*) = nullptr;
  int (*StageSampleCLut16bit)(H, int (*)(const unsigned short*, unsigned short*, void*), void*, unsigned) = nullptr;
  H (*CreateLab4Profile)(const void*) = nullptr;
  H (*CreateTransform)(H, unsigned, H, unsigned, unsigned, unsigned) = nullptr;
  void (*DoTransform)(H, const void*, void*, unsigned) = nullptr;
  void (*DeleteTransform)(H) = nullptr;

  TApi() {
    if (!Lib.load()) return;
    Ok = true;
    Bind("cmsCreate_sRGBProfile", Create_sRGBProfile);
    Bind("cmsSetProfileVersion", SetProfileVersion);
    Bind("cmsSaveProfileToMem", SaveProfileToMem);
    Bind("cmsCloseProfile", CloseProfile);
    Bind("cmsMLUalloc", MLUalloc);
    Bind("cmsMLUsetASCII", MLUsetASCII);
    Bind("cmsMLUfree", MLUfree);
    Bind("cmsWriteTag", WriteTag);
    Bind("cmsBuildGamma", BuildGamma);
    Bind("cmsFreeToneCurve", FreeToneCurve);
    Bind("cmsCreateGrayProfile", CreateGrayProfile);
    Bind("cmsCreateProfilePlaceholder", CreateProfilePlaceholder);
    Bind("cmsSetDeviceClass", SetDeviceClass);
    Bind("cmsSetColorSpace", SetColorSpace);
    Bind("cmsSetPCS", SetPCS);
    Bind("cmsPipelineAlloc", PipelineAlloc);
    Bind("cmsPipelineFree", PipelineFree);
    Bind("cmsPipelineInsertStage", PipelineInsertStage);
    Bind("cmsStageAllocCLut16bit", StageAllocCLut16bit);
    Bind("cmsStageSampleCLut16bit", StageSampleCLut16bit);
    Bind("cmsCreateLab4Profile", CreateLab4Profile);
    Bind("cmsCreateTransform", CreateTransform);
    Bind("cmsDoTransform", DoTransform);
    Bind("cmsDeleteTransform", DeleteTransform);
  }
  // Any unresolved name leaves fn null and turns Ok false for good, because Ok is only ANDed after
  // the load sets it.
  template <typename F>
  void Bind(const char* name, F& fn) {
    fn = reinterpret_cast<F>(Lib.resolve(name));
    Ok = Ok && fn != nullptr;
  }
};

TApi& Api() {
  static TApi api;
  return api;
}

constexpr unsigned SigDescription = 0x64657363, SigAToB0 = 0x41324230;

// Asks for the size first with a null buffer, then fills a buffer of exactly that size. Closing
// the profile here consumes the handle passed in, so callers must not use it afterwards.
QByteArray Save(H profile) {
  unsigned n = 0;
  Api().SaveProfileToMem(profile, nullptr, &n);
  QByteArray out(qsizetype(n), 0);
  Api().SaveProfileToMem(profile, out.data(), &n);
  Api().CloseProfile(profile);
  return out;
}

void Describe(H profile, const QString& text) {
  H mlu = Api().MLUalloc(nullptr, 1);
  Api().MLUsetASCII(mlu, "en", "US", text.toLatin1().constData());
  Api().WriteTag(profile, SigDescription, mlu);
  Api().MLUfree(mlu);
}

// CLUT sampler: CMYK (0 = no ink) → plain RGB with red and blue exchanged → Lab.
int SampleCmyk(const unsigned short* in, unsigned short* out, void* cargo) {
  // Fraction of light left after black ink: K of 0 gives 1.0 and K of 65535 gives 0.0. Each RGB
  // channel is its inverted ink times k. Example: C=0, M=0, Y=65535, K=0 gives plain RGB (65535,
  // 65535, 0), stored swapped as (0, 65535, 65535).
  const double k = 1.0 - in[3] / 65535.0;
  const unsigned short rgb[3] = {
      (unsigned short)std::lround((1.0 - in[2] / 65535.0) * k * 65535.0),  // blue's value as red
      (unsigned short)std::lround((1.0 - in[1] / 65535.0) * k * 65535.0),
      (unsigned short)std::lround((1.0 - in[0] / 65535.0) * k * 65535.0)};
  // cargo is the sRGB-to-Lab transform built in SwappedCmykProfile, so each grid node receives the
  // Lab value of the swapped colour. Returning 1 lets the sampling continue.
  Api().DoTransform(cargo, rgb, out, 1);
  return 1;
}

}  // namespace

bool Available() { return Api().Ok; }

QByteArray RgbProfile(double version, const QString& description) {
  H p = Api().Create_sRGBProfile();
  Describe(p, description);
  Api().SetProfileVersion(p, version);
  return Save(p);
}

QByteArray LinearGrayProfile() {
  const TCIExyY d50{0.3457, 0.3585, 1.0};
  H curve = Api().BuildGamma(nullptr, 1.0);
  H p = Api().CreateGrayProfile(&d50, curve);
  Api().FreeToneCurve(curve);
  Describe(p, QStringLiteral("Cinza linear"));
  Api().SetProfileVersion(p, 2.1);
  return Save(p);
}

QByteArray SwappedCmykProfile() {
  TApi& a = Api();
  H srgb = a.Create_sRGBProfile(), lab = a.CreateLab4Profile(nullptr);
  constexpr unsigned TypeRgb16 = 262170, TypeLab16 = 655386;
  // SampleCmyk uses this transform for every node, so it must stay alive until
  // StageSampleCLut16bit returns. That is why it is deleted only near the end.
  H toLab = a.CreateTransform(srgb, TypeRgb16, lab, TypeLab16, 1, 0);
  H p = a.CreateProfilePlaceholder(nullptr);
  a.SetDeviceClass(p, 0x73636E72);  // input
  a.SetColorSpace(p, 0x434D594B);   // CMYK
  a.SetPCS(p, 0x4C616220);          // Lab
  H lut = a.PipelineAlloc(nullptr, 4, 3);
  // 9 grid points along each of the 4 inputs gives 9^4 = 6561 nodes, each with 3 outputs, all
  // filled by SampleCmyk.
  H clut = a.StageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
  a.StageSampleCLut16bit(clut, SampleCmyk, toLab, 0);
  a.PipelineInsertStage(lut, 1, clut);  // at the end
  a.WriteTag(p, SigAToB0, lut);
  a.PipelineFree(lut);
  Describe(p, QStringLiteral("CMYK de teste"));
  a.DeleteTransform(toLab);
  a.CloseProfile(srgb);
  a.CloseProfile(lab);
  return Save(p);
}

QByteArray WriteJpeg(int w, int h, int components, const std::function<void(int, int, unsigned char*)>& pixel,
                     const QByteArray& icc, int chunkBytes, int quality, bool progressive) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // With jpeg_std_error and no handler of its own, a libjpeg error ends the process instead of
  // returning here.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  if (components == 4) jpeg_set_colorspace(&cinfo, JCS_CMYK);  // with the Adobe marker
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Ceiling division: 3000 profile bytes in 1000-byte chunks give 3 chunks and 3001 give 4. An
  // empty profile gives 0 chunks and no APP2 segment.
  const int chunks = int((icc.size() + chunkBytes - 1) / chunkBytes);
  for (int k = 0; k < chunks; ++k) {
    const QByteArray part = icc.mid(qsizetype(k) * chunkBytes, chunkBytes);
    // Each segment holds the 12-byte signature with its terminating zero, a 1-based sequence
    // number, the chunk count, then the data. With the header's default of 65519 bytes the payload
    // reaches 65533, the most one JPEG segment holds. Markers go after jpeg_start_compress and
    // before the first scanline, as libjpeg requires.
    const QByteArray payload = QByteArray("ICC_PROFILE\0", 12) + char(k + 1) + char(chunks) + part;
    jpeg_write_marker(&cinfo, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(payload.constData()),
                      unsigned(payload.size()));
  }
  // One row of w times components bytes. pixel fills the samples of pixel x at its offset, and
  // rows are written top to bottom.
  std::vector<unsigned char> row(std::size_t(w) * std::size_t(components));
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < w; ++x) pixel(x, int(cinfo.next_scanline), row.data() + std::size_t(x) * components);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  QByteArray out(reinterpret_cast<const char*>(mem), qsizetype(size));
  std::free(mem);
  return out;
}

}  // namespace lcmskit

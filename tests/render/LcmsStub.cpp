// A stand-in for the colour engine library that lacks one of the entry points
// the program needs (cmsSaveProfileToMem).
extern "C" {
void* cmsOpenProfileFromMem(const void*, unsigned) { return nullptr; }
void* cmsCreate_sRGBProfile() { return nullptr; }
void* cmsCreateTransform(void*, unsigned, void*, unsigned, unsigned, unsigned) { return nullptr; }
void cmsDoTransform(void*, const void*, void*, unsigned) {}
int cmsCloseProfile(void*) { return 1; }
void cmsDeleteTransform(void*) {}
}

#pragma once
// The libjpeg error manager of the decoder and the writer: an error returns to
// the caller's setjmp point with libjpeg's message formatted. Include after
// <cstdio> and <jpeglib.h>.

#include <csetjmp>

struct TJpegError {
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->Message);
  std::longjmp(err->Jump, 1);
}

// PNG writing with libpng. libpng reports errors by longjmp, so the function that calls it keeps
// only plain values and pointers that need no destructor; C++ objects stay in the caller.
#include "app/platform/pngwrite.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace {

// What went wrong, kept where libpng's callbacks can reach it.
struct WriteState {
  std::FILE* out;
  int error;          // errno of the first failed write, or 0
  char message[160];  // libpng's own message, if it raised one
};

void writeData(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, state->out) != length) {
    state->error = errno != 0 ? errno : EIO;
    png_error(png, "write failed");
  }
}

void flushData(png_structp png) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  if (std::fflush(state->out) != 0) {
    state->error = errno != 0 ? errno : EIO;
    png_error(png, "write failed");
  }
}

void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Answers true when every byte reached the stream.
bool encode(WriteState* state, int width, int height, const unsigned char* rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, onError, onWarning);
  if (png == nullptr) {
    std::snprintf(state->message, sizeof state->message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, state, writeData, flushData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // PNG rows go top first; GL's come bottom first.
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  for (int y = height - 1; y >= 0; y--) {
    png_write_row(png, rgb + static_cast<std::size_t>(y) * stride);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string writePng(std::FILE* out, int width, int height, const unsigned char* rgb) {
  if (width <= 0 || height <= 0) {
    return "the picture is empty";
  }
  WriteState state = {out, 0, ""};
  errno = 0;
  const bool written = encode(&state, width, height, rgb);
  if (written && std::fflush(out) != 0) {
    state.error = errno != 0 ? errno : EIO;
  }
  if (state.error != 0) {
    return std::strerror(state.error);
  }
  if (!written) {
    return state.message;
  }
  return "";
}

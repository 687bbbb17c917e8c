#include "vcl/picturecodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <gif_lib.h>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace vcl {

namespace {

// libjpeg ends a fatal error by calling error_exit, which by default exits
// the process. Ours jumps back to the call that started the work; only
// libjpeg's own C frames lie between, so nothing is left undestroyed.
struct JpegError {
  // Must stay the first member: jpegErrorExit receives a pointer to it and casts that to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  // The text is formatted before the jump, while the error's details are at hand; fail() reads it
  // later.
  cinfo->err->format_message(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (corrupt data the decoder can step over) are not shown anywhere.
void jpegOutputMessage(j_common_ptr) {}

// Whole-image buffers (progressive JPEGs) above this fail instead of
// growing without limit.
constexpr long kJpegMemoryLimit = 96L * 1024 * 1024;

struct JpegDecoder {
  jpeg_decompress_struct cinfo;
  JpegError error;

  // cinfo starts zeroed so that the destructor can run even when jpeg_create_decompress was never
  // reached: libjpeg skips a null memory manager. cinfo.err points into this same object, so a
  // copy would refer to the wrong one.
  JpegDecoder() : cinfo{}, error{} {
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegErrorExit;
    error.mgr.output_message = jpegOutputMessage;
    error.message[0] = 0;
  }
  ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  [[noreturn]] void fail() const { throw EInvalidGraphic(String("JPEG error: ") + error.message); }
};

// libjpeg's source manager over a ByteSource, one block at a time. Its
// callbacks run inside libjpeg, between our setjmp and the library's
// error_exit, so they must not throw; ByteSource::read does not.
// The block is small beside the largest marker (64 KB), so that markers
// the decoder passes over are mostly skipped, not read.
struct JpegSource {
  jpeg_source_mgr manager;
  ByteSource* source;
  JOCTET block[4096];
};

void jpegInitSource(j_decompress_ptr) {}
void jpegTermSource(j_decompress_ptr) {}

boolean jpegFillInputBuffer(j_decompress_ptr cinfo) {
  auto* s = reinterpret_cast<JpegSource*>(cinfo->src);
  std::size_t got = s->source->read(s->block, sizeof s->block);
  if (got == 0) {
    // At the end, an end-of-image marker: the decoder then stops with a
    // warning, as libjpeg's own sources do.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    s->block[0] = 0xFF;
    s->block[1] = JPEG_EOI;
    got = 2;
  }
  s->manager.next_input_byte = s->block;
  s->manager.bytes_in_buffer = got;
  return TRUE;
}

void jpegSkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* s = reinterpret_cast<JpegSource*>(cinfo->src);
  auto wanted = static_cast<std::size_t>(count);
  if (wanted <= s->manager.bytes_in_buffer) {
    s->manager.next_input_byte += wanted;
    s->manager.bytes_in_buffer -= wanted;
    return;
  }
  s->source->skip(wanted - s->manager.bytes_in_buffer);
  s->manager.bytes_in_buffer = 0;
}

// The functions that call setjmp hold no object with a destructor.
bool jpegReadHeader(JpegDecoder& d, JpegSource& source) {
  if (setjmp(d.error.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  d.cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
  source.manager.init_source = jpegInitSource;
  source.manager.fill_input_buffer = jpegFillInputBuffer;
  source.manager.skip_input_data = jpegSkipInputData;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = jpegTermSource;
  source.manager.bytes_in_buffer = 0;
  source.manager.next_input_byte = nullptr;
  d.cinfo.src = &source.manager;
  jpeg_read_header(&d.cinfo, TRUE);
  return true;
}

// Chooses scale and colour space and works out the output size, but decodes nothing, so it may be
// called again with another denominator before jpegDecode.
bool jpegStart(JpegDecoder& d, int denominator, std::int64_t* pixels) {
  if (setjmp(d.error.jump)) return false;
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom = static_cast<unsigned>(denominator);
  bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but neither into RGB, so jpegDecode does that last step itself.
  d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  d.cinfo.dct_method = JDCT_IFAST;
  jpeg_calc_output_dimensions(&d.cinfo);
  *pixels = static_cast<std::int64_t>(d.cinfo.output_width) * d.cinfo.output_height;
  return true;
}

// out must have room for output_width * output_height pixels as jpegStart computed them.
bool jpegDecode(JpegDecoder& d, std::uint32_t* out) {
  if (setjmp(d.error.jump)) return false;
  jpeg_start_decompress(&d.cinfo);
  JDIMENSION width = d.cinfo.output_width;
  int components = d.cinfo.output_components;
  bool inverted = d.cinfo.saw_Adobe_marker;
  // The row belongs to libjpeg's image pool, so it is freed with the decoder even after an error
  // jump.
  JSAMPARRAY row = (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE,
                                                 width * static_cast<JDIMENSION>(components), 1);
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    std::uint32_t* line = out + static_cast<std::size_t>(d.cinfo.output_scanline) * width;
    jpeg_read_scanlines(&d.cinfo, row, 1);
    const JSAMPLE* p = row[0];
    for (JDIMENSION x = 0; x < width; ++x, p += components) {
      std::uint32_t r, g, b;
      if (components == 4) {
        // Adobe writes CMYK inverted; the product with K is then the colour.
        std::uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
        // Plain samples count ink and are turned over first: c 55 and k 127 become 200 and 128, so
        // r is 200 * 128 / 255 = 100.
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        r = c * k / 255, g = m * k / 255, b = y * k / 255;
      } else if (components == 3) {
        r = p[0], g = p[1], b = p[2];
      } else {
        r = g = b = p[0];
      }
      line[x] = r << 16 | g << 8 | b;
    }
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

struct GifSource {
  ByteSource& bytes;
  bool ended = false;  // a read came back short: the source is at its end
};

int gifRead(GifFileType* gif, GifByteType* buffer, int count) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  std::size_t n = source->bytes.read(buffer, static_cast<std::size_t>(count));
  if (n < static_cast<std::size_t>(count)) source->ended = true;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void gifFail(int error) {
  // GifErrorString gives null for a code it does not know.
  const char* text = GifErrorString(error);
  throw EInvalidGraphic(String("GIF error: ") + (text ? text : "unknown"));
}

// giflib keeps the address of source, so source must outlive the returned GifFile; callers declare
// it first.
GifFile gifOpen(GifSource& source) {
  int error = 0;
  GifFile gif(DGifOpen(&source, gifRead, &error));
  if (!gif) gifFail(error);
  if (gif->SWidth <= 0 || gif->SHeight <= 0) throw EInvalidGraphic("The GIF's logical screen has no size");
  return gif;
}

// giflib keeps a record of every frame it meets; a file of millions of
// empty frames would make that list grow with the file.
constexpr int kMaxGifFrames = 65536;

// Fetches the extension's code and first sub-block only. A null block means there is none, and the
// caller must read on to the null before asking for the next record.
void gifSkipExtension(GifFileType* gif, int* code, GifByteType** block) {
  if (DGifGetExtension(gif, code, block) == GIF_ERROR) gifFail(gif->Error);
}

void gifNextExtension(GifFileType* gif, GifByteType** block) {
  if (DGifGetExtensionNext(gif, block) == GIF_ERROR) gifFail(gif->Error);
}

}  // namespace

void ByteSource::skip(std::uint64_t count) {
  std::uint8_t scratch[4096];
  while (count > 0) {
    std::size_t got = read(scratch, static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof scratch)));
    if (got == 0) return;
    count -= got;
  }
}

std::size_t MemorySource::read(std::uint8_t* into, std::size_t count) {
  std::size_t n = std::min(count, bytes_.size() - pos_);
  std::copy_n(bytes_.data() + pos_, n, into);
  pos_ += n;
  return n;
}

void MemorySource::skip(std::uint64_t count) {
  pos_ += static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes_.size() - pos_));
}

PictureSize jpegSize(ByteSource& source) {
  // The block outlives the decoder that reads from it.
  auto block = std::make_unique<JpegSource>();
  block->source = &source;
  JpegDecoder d;
  if (!jpegReadHeader(d, *block)) d.fail();
  return {static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height)};
}

PictureSize jpegSize(ByteSpan file) {
  MemorySource source(file);
  return jpegSize(source);
}

Pixels decodeJpeg(ByteSpan file, int fitWidth, int fitHeight) {
  MemorySource source(file);
  return decodeJpeg(source, fitWidth, fitHeight);
}

Pixels decodeJpeg(ByteSource& source, int fitWidth, int fitHeight) {
  // The block outlives the decoder that reads from it.
  auto block = std::make_unique<JpegSource>();
  block->source = &source;
  JpegDecoder d;
  if (!jpegReadHeader(d, *block)) d.fail();
  std::int64_t w = d.cinfo.image_width, h = d.cinfo.image_height;
  int denominator = 1;
  for (int candidate : {8, 4, 2}) {
    if (candidate * static_cast<std::int64_t>(fitWidth) <= w || candidate * static_cast<std::int64_t>(fitHeight) <= h) {
      denominator = candidate;
      break;
    }
  }
  std::int64_t pixels = 0;
  for (;;) {
    if (!jpegStart(d, denominator, &pixels)) d.fail();
    if (pixels <= kMaxDecodedPixels) break;
    if (denominator == 8) throw EInvalidGraphic("The JPEG picture is too large to show");
    denominator *= 2;
  }
  Pixels out;
  out.width = static_cast<int>(d.cinfo.output_width);
  out.height = static_cast<int>(d.cinfo.output_height);
  out.rgb.resize(static_cast<std::size_t>(pixels));
  if (!jpegDecode(d, out.rgb.data())) d.fail();
  return out;
}

PictureSize gifSize(ByteSpan file) {
  MemorySource source(file);
  return gifSize(source);
}

Pixels decodeGifFirstFrame(ByteSpan file, std::uint32_t background) {
  MemorySource source(file);
  return decodeGifFirstFrame(source, background);
}

PictureSize gifSize(ByteSource& bytes) {
  GifSource source{bytes};
  GifFile gif = gifOpen(source);
  int images = 0;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
      if (images > 0 && source.ended) break;  // no trailer byte
      gifFail(gif->Error);
    }
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (++images > kMaxGifFrames) throw EInvalidGraphic("The GIF holds too many frames");
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) gifFail(gif->Error);
      int codeSize;
      GifByteType* block;
      if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR) gifFail(gif->Error);
      while (block)
        if (DGifGetCodeNext(gif.get(), &block) == GIF_ERROR) gifFail(gif->Error);
    } else if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* block;
      gifSkipExtension(gif.get(), &code, &block);
      while (block) gifNextExtension(gif.get(), &block);
    } else {
      throw EInvalidGraphic("The GIF holds an unknown record");
    }
  }
  if (images == 0) throw EInvalidGraphic("The GIF holds no image");
  return {gif->SWidth, gif->SHeight};
}

Pixels decodeGifFirstFrame(ByteSource& bytes, std::uint32_t background) {
  GifSource source{bytes};
  GifFile gif = gifOpen(source);
  std::int64_t pixels = static_cast<std::int64_t>(gif->SWidth) * gif->SHeight;
  if (pixels > kMaxDecodedPixels) throw EInvalidGraphic("The GIF picture is too large to show");
  Pixels out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  out.rgb.assign(static_cast<std::size_t>(pixels), background);
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) gifFail(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) throw EInvalidGraphic("The GIF holds no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* block;
      gifSkipExtension(gif.get(), &code, &block);
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
      }
      while (block) gifNextExtension(gif.get(), &block);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) throw EInvalidGraphic("The GIF holds an unknown record");
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) gifFail(gif->Error);
    const GifImageDesc& image = gif->Image;
    // LZW lets a small file describe a vast frame; its decoding time is
    // bounded as the screen's memory is.
    if (static_cast<std::int64_t>(image.Width) * image.Height > kMaxDecodedPixels)
      throw EInvalidGraphic("The GIF picture is too large to show");
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!map) throw EInvalidGraphic("The GIF has no colour table");
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    auto paint = [&](int y) {
      int top = image.Top + y;
      if (top < 0 || top >= out.height) return;
      for (int x = 0; x < image.Width; ++x) {
        int left = image.Left + x;
        int index = line[static_cast<std::size_t>(x)];
        if (left < 0 || left >= out.width || index == transparent || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        out.rgb[static_cast<std::size_t>(top) * out.width + left] =
            static_cast<std::uint32_t>(c.Red) << 16 | c.Green << 8 | c.Blue;
      }
    };
    auto read = [&](int y) {
      if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR) gifFail(gif->Error);
      paint(y);
    };
    if (image.Interlace) {
      // The four passes of GIF interlacing: every 8th row from 0, every 8th
      // from 4, every 4th from 2, every 2nd from 1.
      static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < image.Height; y += step[pass]) read(y);
    } else {
      for (int y = 0; y < image.Height; ++y) read(y);
    }
    return out;
  }
}

}  // namespace vcl

// Small real pictures of every kind the loader reads, made here: JPEG and
// GIF by the libraries' encoders, the others byte by byte from the formats'
// published layouts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace samples {

using Bytes = std::vector<std::uint8_t>;

Bytes jpeg(int width, int height, bool progressive = false);
// A JPEG of at least `length` bytes that any JPEG reader takes for the
// picture jpeg(width, height): the length is made up by application
// (APP1) markers between the start-of-image marker and the rest, or by
// bytes after the end-of-image marker.
enum class JpegPadding { Markers, Trailer };
Bytes paddedJpeg(int width, int height, std::size_t length, JpegPadding padding);

// A GIF of at least `length` bytes: gif(width, height) with a comment
// extension before its trailer.
Bytes paddedGif(int width, int height, std::size_t length);

// One frame filling the screen: left half colour index 0 (red), right half
// index 1 (blue).
Bytes gif(int width, int height, bool interlaced = false);
Bytes bitmap24(int width, int height, bool topDown = false);
Bytes bitmapCore8(int width, int height);
// 32-bit colour with an AND mask.
Bytes icon(int size);
// A placeable metafile whose box is right x bottom units at inch per inch.
Bytes placeableMetafile(int right, int bottom, int inch);
// A plain metafile with a SetWindowExt record of x by y.
Bytes plainMetafile(int x, int y);
// An enhanced metafile whose frame is frameWidth x frameHeight hundredths of a
// millimetre, on a device of 1000 x 800 pixels and 250 x 200 mm.
Bytes enhMetafile(int frameWidth, int frameHeight);

// A placeable Windows metafile of one inch square whose body is the given
// records, each whole (as metaRecord makes them), followed by META_EOF.
Bytes metafileOf(const std::vector<Bytes>& records);
// One record of a Windows metafile: its size in words, its function, its
// parameters (padded to a word).
Bytes metaRecord(unsigned function, const Bytes& params);
// An enhanced metafile (the frame of enhMetafile(5000, 2500)) whose
// records are the given ones, each whole (as emfRecord makes them),
// between its header and EMR_EOF.
Bytes enhMetafileOf(const std::vector<Bytes>& records);
// One record of an enhanced metafile: its type, its size, then body
// (padded to four bytes).
Bytes emfRecord(std::uint32_t type, const Bytes& body);

// A record kind whose parameters carry counts, twice: in a metafile whose
// record holds what its counts claim, and in one where they claim more
// than the record holds (hostile). Both are otherwise the same file. Also
// records that name objects past the metafile's object table, and records
// the loader refuses for what they are.
struct CountedRecord {
  const char* label;
  bool enhanced;  // an enhanced metafile, else a Windows metafile
  Bytes good;
  Bytes hostile;
};
// Every such record kind, Windows metafile and enhanced alike.
std::vector<CountedRecord> countedRecords();

// A placeable metafile of a few hundred bytes whose poly-polygon claims
// a hundred polygons of 32767 points each.
Bytes hostilePolyPolygon();

// Little-endian writers.
void put16(Bytes& b, unsigned v);
void put32(Bytes& b, std::uint32_t v);
void set32(Bytes& b, std::size_t at, std::uint32_t v);

}  // namespace samples

// What the records of a metafile claim, read a second time from the
// formats' layouts for the fuzzers: the number of bytes that the counts in
// a record's parameters reach (points, polygons, characters, colour
// tables, bitmap rows, region scans and rectangles, palette entries, data
// lengths). A field that lies outside the record reads as zero, and the
// claim then reaches at least past the field, so a record that cannot even
// hold its counts claims more than its size. Kinds without counts claim
// nothing here. The objects that records create and name must lie within
// the object table the header asks for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "tests/native/fuzz/fuzzing.h"

namespace claims {

using U64 = std::uint64_t;

class Fields {
 public:
  explicit Fields(fuzzing::Bytes bytes) : bytes_(bytes) {}
  U64 u8(U64 at) {
    reach(at + 1);
    return at < bytes_.size() ? bytes_[at] : 0;
  }
  U64 u16(U64 at) { return u8(at) | u8(at + 1) << 8; }
  U64 u32(U64 at) { return u16(at) | u16(at + 2) << 16; }
  std::int64_t s16(U64 at) { return static_cast<std::int16_t>(u16(at)); }
  std::int64_t s32(U64 at) { return static_cast<std::int32_t>(u32(at)); }
  // The claim so far: the furthest byte any field or count reached.
  void reach(U64 end) { furthest_ = std::max(furthest_, end); }
  U64 furthest() const { return furthest_; }

 private:
  fuzzing::Bytes bytes_;
  U64 furthest_ = 0;
};

// A DIB at `at`: its header, colour masks and colour table of `entry`
// bytes a colour (info, counted from `at`), and `lines` rows (all of them
// when negative) of pixels, or biSizeImage bytes when compressed.
struct Dib {
  U64 info;
  U64 pixels;
};
inline Dib dibClaim(Fields& f, U64 at, U64 entry, std::int64_t lines) {
  U64 header = f.u32(at);
  bool core = header == 12;
  std::int64_t width = core ? static_cast<std::int64_t>(f.u16(at + 4)) : f.s32(at + 4);
  std::int64_t height = core ? static_cast<std::int64_t>(f.u16(at + 6)) : f.s32(at + 8);
  U64 bitCount = f.u16(at + (core ? 10 : 14));
  U64 compression = core ? 0 : f.u32(at + 16);
  U64 colours = core ? 0 : f.u32(at + 32);
  if (colours == 0 && bitCount <= 8) colours = U64{1} << bitCount;
  if (core && entry == 4) entry = 3;
  U64 masks = header == 40 && compression == 3 ? 12 : header == 40 && compression == 6 ? 16 : 0;
  Dib dib{header + masks + colours * entry, 0};
  f.reach(at + dib.info);
  U64 rows = lines >= 0 ? static_cast<U64>(lines) : static_cast<U64>(height < 0 ? -height : height);
  U64 stride = (static_cast<U64>(width < 0 ? 0 : width) * bitCount + 31) / 32 * 4;
  bool packed = compression == 1 || compression == 2 || compression == 4 || compression == 5;
  // Beyond 2^40 every record is too small, and the product cannot wrap.
  dib.pixels = packed ? f.u32(at + 20) : rows && stride > (U64{1} << 40) / rows ? U64{1} << 40 : stride * rows;
  return dib;
}

// Windows metafile record parameters.
inline U64 metaClaim(std::uint16_t function, fuzzing::Bytes params) {
  Fields f(params);
  auto usage = [](U64 u) { return u == 1 ? U64{2} : u == 2 ? U64{0} : U64{4}; };
  auto bitmap16 = [&](U64 at, U64 bits) {
    U64 stride = std::max((f.u16(at + 2) * f.u8(at + 9) + 15) / 16 * 2, f.u16(at + 6));
    return bits + stride * f.u16(at + 4) * f.u8(at + 8);
  };
  auto dibEnd = [&](U64 at, U64 entry, std::int64_t lines) {
    Dib dib = dibClaim(f, at, entry, lines);
    return at + dib.info + dib.pixels;
  };
  bool noBitmap = params.size() == static_cast<U64>(function >> 8) * 2;
  switch (function) {
    case 0x0324:
    case 0x0325:
      f.reach(2 + 4 * f.u16(0));
      break;
    case 0x0538: {
      U64 polygons = f.u16(0), points = 0;
      for (U64 i = 0; i < polygons; ++i) points += f.u16(2 + 2 * i);
      f.reach(2 + 2 * polygons + 4 * points);
      break;
    }
    case 0x0521:
      f.reach(2 + (f.u16(0) + 1) / 2 * 2 + 4);
      break;
    case 0x0A32: {
      U64 length = f.u16(4);
      U64 string = 8 + ((f.u16(6) & 6) ? 8 : 0);
      U64 padded = string + (length + 1) / 2 * 2;
      f.reach(string + length);
      if (params.size() > padded) f.reach(padded + 2 * length);
      break;
    }
    case 0x0037:
    case 0x00F7:
    case 0x0436:
      f.reach(4 + 4 * f.u16(2));
      break;
    case 0x06FF: {
      U64 at = 22;
      for (U64 scans = f.u16(10); scans > 0 && at <= params.size(); --scans) at += 8 + 2 * f.u16(at);
      f.reach(at);
      break;
    }
    case 0x0626:
      f.reach(4 + f.u16(2));
      break;
    case 0x0940:
      if (!noBitmap) f.reach(dibEnd(16, 4, -1));
      break;
    case 0x0B41:
      if (!noBitmap) f.reach(dibEnd(20, 4, -1));
      break;
    case 0x0F43:
      f.reach(dibEnd(22, usage(f.u16(4)), -1));
      break;
    case 0x0D33:
      f.reach(dibEnd(18, usage(f.u16(0)), static_cast<std::int64_t>(f.u16(2))));
      break;
    case 0x0142:
      f.reach(dibEnd(4, f.u16(0) == 3 ? 4 : usage(f.u16(2)), -1));
      break;
    case 0x0922:
      if (!noBitmap) f.reach(bitmap16(16, 26));
      break;
    case 0x0B23:
      if (!noBitmap) f.reach(bitmap16(20, 30));
      break;
    case 0x01F9:
      f.reach(bitmap16(0, 32));
      break;
  }
  return f.furthest();
}

// A whole enhanced metafile record.
inline U64 enhMetaClaim(std::uint32_t type, fuzzing::Bytes record) {
  Fields f(record);
  auto usage = [](U64 u) { return u == 1 ? U64{2} : u == 2 ? U64{0} : U64{4}; };
  // offBmi, cbBmi, offBits, cbBits at `at`; the bitmap within both.
  auto bitmap = [&](U64 at, U64 use, std::int64_t lines) {
    U64 offBmi = f.u32(at), cbBmi = f.u32(at + 4), offBits = f.u32(at + 8), cbBits = f.u32(at + 12);
    f.reach(offBmi + cbBmi);
    f.reach(offBits + cbBits);
    if (cbBmi == 0) return;
    Fields info(record.subspan(std::min<U64>(offBmi, record.size())));
    Dib dib = dibClaim(info, 0, use, lines);
    // The header and colour table within cbBmi, the pixels within cbBits.
    if (info.furthest() > cbBmi || dib.pixels > cbBits) f.reach(record.size() + 1);
  };
  auto text = [&](U64 at, U64 charSize) {
    U64 chars = f.u32(at + 8);
    if (chars == 0) return;
    f.reach(f.u32(at + 12) + chars * charSize);
    f.reach(f.u32(at + 36) + chars * ((f.u32(at + 16) & 0x2000) ? 8 : 4));
  };
  auto region = [&](U64 at, U64 length) {
    f.reach(at + std::max<U64>(length, 32));
    Fields data(record.subspan(std::min<U64>(at, record.size())));
    if (32 + 16 * data.u32(8) > length) f.reach(record.size() + 1);
  };
  switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      f.reach(28 + 8 * f.u32(24));
      break;
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
      f.reach(28 + 4 * f.u32(24));
      break;
    case 7:
    case 8:
    case 90:
    case 91: {
      U64 polygons = f.u32(24), points = f.u32(28), counted = 0;
      for (U64 i = 0; i < polygons && 32 + 4 * i < record.size(); ++i) counted += f.u32(32 + 4 * i);
      f.reach(32 + 4 * polygons + std::max(points, counted) * (type < 90 ? 8 : 4));
      break;
    }
    case 56:
      f.reach(28 + 9 * f.u32(24));
      break;
    case 92:
      f.reach(28 + 5 * f.u32(24));
      break;
    case 14:
      if (f.u32(8)) f.reach(f.u32(12) + 4 * f.u32(8));
      break;
    case 49:
      f.reach(16 + 4 * f.u16(14));
      break;
    case 50:
      f.reach(20 + 4 * f.u32(16));
      break;
    case 70:
    case 102:
      f.reach(12 + f.u32(8));
      break;
    case 71:
      region(32, f.u32(24));
      break;
    case 72:
      region(40, f.u32(24));
      break;
    case 73:
    case 74:
      region(28, f.u32(24));
      break;
    case 75:
      if (f.u32(8)) region(16, f.u32(8));
      break;
    case 76:
    case 77:
    case 114:
    case 116:
      bitmap(84, usage(f.u32(80)), -1);
      break;
    case 78:
      bitmap(84, usage(f.u32(80)), -1);
      bitmap(112, usage(f.u32(108)), -1);
      break;
    case 79:
      bitmap(96, usage(f.u32(92)), -1);
      bitmap(124, usage(f.u32(120)), -1);
      break;
    case 80:
      bitmap(48, usage(f.u32(64)), static_cast<std::int64_t>(f.u32(72)));
      break;
    case 81:
      bitmap(48, usage(f.u32(64)), -1);
      break;
    case 93:
    case 94:
      bitmap(16, usage(f.u32(12)), -1);
      break;
    case 95:
      f.reach(52 + 4 * f.u32(48));
      break;
    case 83:
    case 84:
      text(36, type == 83 ? 1 : 2);
      break;
    case 96:
    case 97:
      f.reach(40 + 40 * f.u32(36));
      for (U64 i = 0, n = f.u32(36); i < n && 40 + 40 * i < record.size(); ++i) text(40 + 40 * i, type == 96 ? 1 : 2);
      break;
    case 108:
      f.reach(36 + ((f.u32(20) & 0x100) ? 0 : 16) + f.u32(16) * ((f.u32(20) & 0x200) ? 1 : 2));
      break;
    case 118: {
      U64 vertices = f.u32(24), shapes = f.u32(28), corners = f.u32(32) == 2 ? 3 : 2;
      U64 at = 36 + 16 * vertices;
      f.reach(at + 4 * corners * shapes);
      for (U64 i = 0; i < corners * shapes && at + 4 * i < record.size(); ++i)
        if (f.u32(at + 4 * i) >= vertices) f.reach(record.size() + 1);
      break;
    }
  }
  return f.furthest();
}

// Whether every record of an enhanced metafile, from the end of its
// header to EMR_EOF, lies within it and claims no more than its size.
inline bool enhMetaRecordsHold(fuzzing::Bytes file) {
  Fields header(file);
  U64 at = header.u32(4), end = std::min<U64>(header.u32(48), file.size()), handles = header.u16(56);
  for (;;) {
    Fields head(file.subspan(std::min<U64>(at, file.size())));
    U64 type = head.u32(0), size = head.u32(4);
    if (size < 8 || at + size > end) return false;
    if (enhMetaClaim(static_cast<std::uint32_t>(type), file.subspan(at, size)) > size) return false;
    // The object table: entry 0 is the metafile's own, stock objects have
    // the top bit.
    U64 object = head.u32(type == 71 || type == 72 ? 28 : 8);
    bool creates =
        type == 38 || type == 39 || type == 49 || type == 82 || (type >= 93 && type <= 95) || type == 99 || type == 122;
    bool names = type == 37 || type == 40 || type == 48 || type == 50 || type == 51 || type == 71 || type == 72 ||
                 type == 100 || type == 101 || type == 111;
    if (creates && (object == 0 || object >= handles)) return false;
    if (names && object < 0x80000000 && object >= handles) return false;
    if (type == 14) return true;
    at += size;
  }
}

// Whether every record of a Windows metafile's body (header and records),
// up to META_EOF, claims no more than its size, and so do the records of
// an enhanced metafile carried in its comments.
inline bool metaRecordsHold(fuzzing::Bytes body) {
  std::vector<std::uint8_t> embedded;
  // The object table as the players fill it: a new object in the lowest
  // free entry.
  U64 objects = Fields(body).u16(10);
  std::set<U64> live;
  for (U64 at = 18;;) {
    Fields head(body.subspan(std::min<U64>(at, body.size())));
    U64 words = head.u32(0), function = head.u16(4);
    fuzzing::check(words >= 3 && at + 2 * words <= body.size(), "the records lie within the metafile");
    if (function == 0) break;
    fuzzing::Bytes params = body.subspan(at + 6, 2 * words - 6);
    if (metaClaim(static_cast<std::uint16_t>(function), params) > params.size()) return false;
    Fields escape(params);
    switch (function) {
      case 0x00F7:
      case 0x0142:
      case 0x01F9:
      case 0x02FA:
      case 0x02FB:
      case 0x02FC:
      case 0x06FF: {
        U64 entry = 0;
        while (live.count(entry)) ++entry;
        if (entry >= objects) return false;
        live.insert(entry);
        break;
      }
      case 0x01F0:
        if (escape.u16(0) >= objects) return false;
        live.erase(escape.u16(0));
        break;
      case 0x012A:
      case 0x012B:
      case 0x012C:
      case 0x012D:
      case 0x0234:
        if (escape.u16(0) >= objects) return false;
        break;
      case 0x0228:
      case 0x0429:
        if (escape.u16(0) >= objects || escape.u16(2) >= objects) return false;
        break;
    }
    if (function == 0x0626 && escape.u16(0) == 0x000F && escape.u32(4) == 0x43464D57 && escape.u32(8) == 1) {
      U64 piece = escape.u32(26);
      if (38 + piece > params.size() || 34 + piece > escape.u16(2)) return false;
      embedded.insert(embedded.end(), params.begin() + 38, params.begin() + 38 + static_cast<std::ptrdiff_t>(piece));
    }
    at += 2 * words;
  }
  return embedded.empty() || enhMetaRecordsHold(embedded);
}

}  // namespace claims

// The records of both metafile kinds, each checked against its own size
// before any platform call sees the file. The platform's players trust the
// counts inside a record (points, polygons, characters, colour tables,
// bitmap rows, region rectangles) and read as far as they say, past the
// record and past the file; so every record kind the loader lets through
// has each count, length and offset it carries checked here, and a record
// of a kind it does not know is refused. Pure byte work, as
// pictureformats.h.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/pictureformats.h"

namespace vcl {

// The records of a Windows metafile, one after another: each record's
// counts against its size, and the objects it creates and names against
// the object table of `objects` entries that the header asks for, which
// the platform's player fills in the same order (a new object takes the
// first free entry).
class MetafileRecords {
 public:
  explicit MetafileRecords(std::uint16_t objects) : used_(objects, false) {}
  // A record's function and its parameters, the bytes after its six-byte
  // size and function. Raises EInvalidGraphic.
  void check(std::uint16_t function, ByteSpan params);

 private:
  std::vector<bool> used_;
};

// One record of an enhanced metafile, whole (type and size included), that
// is not its header; the objects it names are entries of a table of
// `handles` entries, or stock objects. Raises EInvalidGraphic.
void checkEnhMetaRecord(std::uint32_t type, ByteSpan record, std::uint32_t handles);

// The header record of an enhanced metafile, whole: its description and
// pixel format must lie within it.
void checkEnhMetaHeader(ByteSpan header);

// An enhanced metafile that a Windows metafile carries in its comment
// escapes, piece by piece; the platform may play it instead of the records
// around it, so it is gathered and checked as any enhanced metafile.
class EmbeddedEnhMetafile {
 public:
  // An escape record's parameters, whole; escapes other than these
  // comments are left alone.
  void add(ByteSpan params);
  // Raises EInvalidGraphic when the pieces do not make one whole enhanced
  // metafile that passes its own checks; nothing when there were none.
  void check() const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t total_ = 0;
  bool seen_ = false;
};

}  // namespace vcl

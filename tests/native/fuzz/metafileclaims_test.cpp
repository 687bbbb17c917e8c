// The fuzzers' second reading of what metafile records claim, over the
// table of counted record kinds: it finds every good record within its
// size, and every hostile record whose kind carries counts past it, so
// the fuzzers' check can fail where the loader's would.
#include "tests/native/fuzz/metafileclaims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/picturesamples.h"

namespace {

bool recordsHold(const samples::CountedRecord& c, const samples::Bytes& file) {
  fuzzing::Bytes bytes(file);
  // Every Windows metafile of the table has the placeable header.
  return c.enhanced ? claims::enhMetaRecordsHold(bytes) : claims::metaRecordsHold(bytes.subspan(22));
}

TEST(MetafileClaims, GoodRecordsHoldTheirClaimsAndHostileOnesDoNot) {
  // Hostile in what the second reading does not count: a record's fixed
  // part, its kind, a font's face name, the embedded metafile's pieces,
  // the header's description.
  const std::string uncounted[] = {
      "WMF CreateFontIndirect face name",      "WMF fixed record cut short", "WMF unknown record",
      "WMF embedded enhanced metafile pieces", "EMF header description",     "EMF unknown record"};
  for (const samples::CountedRecord& c : samples::countedRecords()) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(recordsHold(c, c.good));
    if (std::find(std::begin(uncounted), std::end(uncounted), c.label) == std::end(uncounted))
      EXPECT_FALSE(recordsHold(c, c.hostile));
  }
}

}  // namespace

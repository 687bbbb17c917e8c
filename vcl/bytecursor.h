// A bounds-checked reader over a block of bytes with explicit byte order.
// Every read past the end raises, so a header that lies about its lengths
// can never make a reader look outside the block it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vcl/sysutils.h"

namespace vcl {

// A picture whose content cannot be read; the text says why.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes, std::size_t offset = 0) : bytes_(bytes), pos_(offset) {
    if (offset > bytes.size()) overrun();
  }

  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  void seek(std::size_t offset) {
    if (offset > bytes_.size()) overrun();
    pos_ = offset;
  }
  void skip(std::size_t count) {
    need(count);
    pos_ += count;
  }

  std::uint8_t u8() {
    need(1);
    return bytes_[pos_++];
  }
  std::uint16_t u16le() {
    need(2);
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::uint32_t u32le() {
    need(4);
    std::uint32_t v = static_cast<std::uint32_t>(bytes_[pos_]) | static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8 |
                      static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16 |
                      static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  std::int16_t i16le() { return static_cast<std::int16_t>(u16le()); }
  std::int32_t i32le() { return static_cast<std::int32_t>(u32le()); }

 private:
  void need(std::size_t count) const {
    if (count > remaining()) overrun();
  }
  [[noreturn]] static void overrun() { throw EInvalidGraphic("The picture file is cut short"); }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_;
};

}  // namespace vcl

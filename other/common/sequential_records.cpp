/*
 * Reads and writes files of framed records, each being its byte length as a 4-byte little-endian
 * marker, then the bytes, then the same marker again. input measures the file once when it is
 * opened. That lets read refuse a length promising more bytes than remain, before making room for
 * them, while skip seeks past the body instead. output writes one frame per record and reports the
 * stream's state.
 */
#include "sequential_records.hpp"

namespace sequential_records {
namespace {

std::uint32_t from_little_endian(const unsigned char b[4]) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}

void to_little_endian(std::uint32_t v, char b[4]) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xffu);
}

}  // namespace

// The stream is cleared after measuring so that the rewind works. When no end position can be had,
// size_ stays unknown_size and left() turns the size check off.
input::input(const std::filesystem::path& file) : in_(file, std::ios::binary) {
  if (!in_.is_open()) return;
  in_.seekg(0, std::ios::end);
  const auto end = in_.tellg();
  in_.clear();
  in_.seekg(0);
  if (end >= 0) size_ = static_cast<std::uintmax_t>(end);
}

std::uintmax_t input::left() {
  const auto at = in_.tellg();
  if (at < 0 || size_ == unknown_size) return unknown_size;  // a stream without positions
  const auto pos = static_cast<std::uintmax_t>(at);
  return pos < size_ ? size_ - pos : 0;
}

// One length marker; end_of_file only when the file ends cleanly before it.
int input::frame(std::uint32_t& length) {
  unsigned char b[4];
  in_.read(reinterpret_cast<char*>(b), 4);
  // No byte at all at the end of the file is a clean end; one to three bytes is a marker cut
  // short.
  if (in_.gcount() == 0 && in_.eof()) return end_of_file;
  if (in_.gcount() != 4) return bad_frame;
  length = from_little_endian(b);
  return length > max_record_bytes ? bad_frame : 0;
}

int input::read(record& r) {
  r.clear();
  if (!in_.is_open()) return end_of_file;
  std::uint32_t head = 0, tail = 0;
  if (const int status = frame(head); status != 0) return status;
  // The body and its trailing marker must both fit. For example, with 12 bytes left after the
  // marker, a length of 10 needs 14 and gives bad_frame.
  if (std::uintmax_t{head} + 4 > left()) return bad_frame;
  r.bytes().resize(head);
  in_.read(reinterpret_cast<char*>(r.bytes().data()), head);
  if (static_cast<std::uint32_t>(in_.gcount()) != head) return bad_frame;
  if (frame(tail) != 0 || tail != head) return bad_frame;
  return 0;
}

int input::skip() {
  if (!in_.is_open()) return end_of_file;
  std::uint32_t head = 0, tail = 0;
  if (const int status = frame(head); status != 0) return status;
  in_.seekg(head, std::ios::cur);
  if (!in_ || frame(tail) != 0 || tail != head) return bad_frame;
  return 0;
}

output::output(const std::filesystem::path& file, bool append)
    : out_(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) {}

bool output::write(const record& r) {
  if (!out_.is_open() || r.size() > max_record_bytes) return false;
  char marker[4];
  to_little_endian(static_cast<std::uint32_t>(r.size()), marker);
  out_.write(marker, 4);
  out_.write(reinterpret_cast<const char*>(r.bytes().data()),
             static_cast<std::streamsize>(r.size()));
  out_.write(marker, 4);
  return static_cast<bool>(out_);
}

bool output::close() {
  if (!out_.is_open()) return false;
  out_.flush();
  const bool ok = static_cast<bool>(out_);
  out_.close();
  return ok && !out_.fail();
}

}  // namespace sequential_records

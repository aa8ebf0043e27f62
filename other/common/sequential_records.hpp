// Sequential record files: binary files made of records, each framed by its byte
// length as a 4-byte little-endian integer before and after the record's bytes. The
// unformatted mesh files (mum) and the unformatted result files use this layout.
//
// A record is built or taken apart in memory as a `record`: values are appended
// (put) or taken (get) in order, always little-endian whatever the host is. Files are
// read record after record with `input` and written with `output`.
//
// Writing:
//   sequential_records::record r;
//   r.put(nel); r.put(mm.vec()); r.put(z.vec());
//   sequential_records::output out("mesh.mum");
//   if (!out.write(r) || !out.close()) ...;
// Reading:
//   sequential_records::input in("mesh.mum");
//   sequential_records::record r;
//   if (!in.is_open() || in.read(r) != 0 || !r.get(header)) ...;
//
// A get that asks for more values than the record has left fails and takes nothing,
// as reading past the end of a record is an error; asking for fewer leaves the rest
// unread. Records are limited to 2^31 - 1 bytes (the frame is a signed 32-bit length).
#pragma once

#include <bit>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <type_traits>
#include <vector>

namespace sequential_records {

// Status of input::read besides 0.
inline constexpr int end_of_file = -1;  // no record left
inline constexpr int bad_frame = 1;     // the file ends inside a record, or the lengths differ

// Largest record the 4-byte frame can describe.
inline constexpr std::size_t max_record_bytes = 0x7fffffff;

template <class T>
concept plain_value = std::is_arithmetic_v<T>;

namespace detail {
template <class T>
struct complex_part {
  using type = void;
};
template <class T>
struct complex_part<std::complex<T>> {
  using type = T;
};
}  // namespace detail

// Integers and reals of any width, and complex values (stored as real part, then
// imaginary part).
template <class T>
concept value =
    plain_value<T> || (!std::is_void_v<typename detail::complex_part<T>::type> &&
                       plain_value<typename detail::complex_part<T>::type>);

class record {
 public:
  record() = default;

  std::size_t size() const { return bytes_.size(); }  // bytes held
  std::size_t remaining() const { return bytes_.size() - pos_; }  // bytes not yet taken
  const std::vector<std::byte>& bytes() const { return bytes_; }
  std::vector<std::byte>& bytes() { return bytes_; }

  // Empties the record (for building a new one).
  void clear() {
    bytes_.clear();
    pos_ = 0;
  }
  // Takes values from the start again.
  void rewind() { pos_ = 0; }

  template <value T>
  void put(const T& v) {
    put(std::span<const T>(&v, 1));
  }
  template <value T>
  void put(std::span<const T> values) {
    if (values.empty()) return;  // an empty span may have no data to copy from
    const std::size_t start = bytes_.size();
    bytes_.resize(start + values.size_bytes());
    std::memcpy(bytes_.data() + start, values.data(), values.size_bytes());
    to_little_endian<T>(start, values.size());
  }
  template <value T>
  void put(std::span<T> values) {
    put(std::span<const T>(values));
  }
  template <value T>
  void put(const std::vector<T>& values) {
    put(std::span<const T>(values));
  }

  // False (and nothing taken) when fewer bytes are left than the values need.
  template <value T>
  [[nodiscard]] bool get(T& v) {
    return get(std::span<T>(&v, 1));
  }
  template <value T>
  [[nodiscard]] bool get(std::span<T> values) {
    if (values.size_bytes() > remaining()) return false;
    if (values.empty()) return true;  // an empty span may have nowhere to copy to
    std::memcpy(values.data(), bytes_.data() + pos_, values.size_bytes());
    if constexpr (std::endian::native != std::endian::little) swap_values(values);
    pos_ += values.size_bytes();
    return true;
  }
  template <value T>
  [[nodiscard]] bool get(std::vector<T>& values) {
    return get(std::span<T>(values));
  }

 private:
  template <class T>
  static constexpr std::size_t scalar_size() {
    if constexpr (plain_value<T>)
      return sizeof(T);
    else
      return sizeof(typename detail::complex_part<T>::type);
  }
  static void reverse(std::byte* p, std::size_t n) {
    for (std::size_t i = 0, j = n - 1; i < j; ++i, --j) std::swap(p[i], p[j]);
  }
  template <class T>
  void to_little_endian(std::size_t start, std::size_t count) {
    if constexpr (std::endian::native != std::endian::little) {
      constexpr std::size_t w = scalar_size<T>();
      const std::size_t scalars = count * sizeof(T) / w;
      for (std::size_t i = 0; i < scalars; ++i) reverse(bytes_.data() + start + i * w, w);
    }
  }
  template <class T>
  static void swap_values(std::span<T> values) {
    constexpr std::size_t w = scalar_size<T>();
    auto* p = reinterpret_cast<std::byte*>(values.data());
    for (std::size_t i = 0; i < values.size_bytes() / w; ++i) reverse(p + i * w, w);
  }

  std::vector<std::byte> bytes_;
  std::size_t pos_ = 0;
};

// Reads the records of a file in order.
class input {
 public:
  explicit input(const std::filesystem::path& file);
  bool is_open() const { return in_.is_open(); }
  // The next record whole, its read position at the start: 0, end_of_file or bad_frame.
  int read(record& r);
  // Passes over the next record: 0, end_of_file or bad_frame.
  int skip();

 private:
  int frame(std::uint32_t& length);
  // Bytes of the file after the read position; a length marker that promises more is
  // refused before any room is made for the record (a file of another kind, read
  // by mistake, would otherwise ask for up to 2 GB).
  std::uintmax_t left();
  static constexpr std::uintmax_t unknown_size = UINTMAX_MAX;
  std::ifstream in_;
  std::uintmax_t size_ = unknown_size;
};

// Writes records to a file, replacing it, or after its last record with `append`.
class output {
 public:
  explicit output(const std::filesystem::path& file, bool append = false);
  bool is_open() const { return out_.is_open(); }
  // False when the record is too long for its frame or the file cannot be written.
  [[nodiscard]] bool write(const record& r);
  // Flushes and closes; false when anything written was lost.
  [[nodiscard]] bool close();

 private:
  std::ofstream out_;
};

}  // namespace sequential_records

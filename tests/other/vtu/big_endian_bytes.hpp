// The bytes a VTK file holds for values in big-endian order, for byte-exact checks.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <string>

namespace vtu_test {

template <class T>
std::string be(T value) {
  std::string bytes(sizeof(T), '\0');
  std::memcpy(bytes.data(), &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::little) std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

template <class T>
std::string be(std::initializer_list<T> values) {
  std::string out;
  for (const T v : values) out += be(v);
  return out;
}

}  // namespace vtu_test

// 1-based arrays for mesh and solver data. array2 is column-major (first index
// fastest), like the mesh files: mm(k, e) is the k-th vertex of element e. Both know
// whether they are allocated, and an allocated array may have extent 0.
#pragma once

#include <cassert>
#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace fem {

template <class T, class Allocator = std::allocator<T>>
class array1 {
 public:
  array1() = default;
  explicit array1(std::size_t n, const T& fill = T{}) : data_(n, fill), allocated_(true) {}

  bool allocated() const { return allocated_; }
  // Extent; 0 when unallocated.
  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }

  void allocate(std::size_t n, const T& fill = T{}) {
    data_.assign(n, fill);
    allocated_ = true;
  }
  void deallocate() {
    std::vector<T, Allocator>().swap(data_);
    allocated_ = false;
  }
  // Keeps the first min(n, size) values; new ones get `fill`.
  void resize(std::size_t n, const T& fill = T{}) {
    data_.resize(n, fill);
    allocated_ = true;
  }

  // vector<T>::reference is T& for every element type but bool, whose packed
  // storage hands out a proxy; logical arrays are indexed the same way.
  typename std::vector<T, Allocator>::reference operator()(std::size_t i) {
    assert(i >= 1 && i <= data_.size());
    return data_[i - 1];
  }
  typename std::vector<T, Allocator>::const_reference operator()(std::size_t i) const {
    assert(i >= 1 && i <= data_.size());
    return data_[i - 1];
  }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::span<T> span() { return data_; }
  std::span<const T> span() const { return data_; }
  std::vector<T, Allocator>& vec() { return data_; }
  const std::vector<T, Allocator>& vec() const { return data_; }
  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }

  bool operator==(const array1&) const = default;

 private:
  std::vector<T, Allocator> data_;
  bool allocated_ = false;
};

template <class T>
class array2 {
 public:
  array2() = default;
  array2(std::size_t n1, std::size_t n2, const T& fill = T{}) { allocate(n1, n2, fill); }

  bool allocated() const { return allocated_; }
  std::size_t extent1() const { return n1_; }
  std::size_t extent2() const { return n2_; }
  std::size_t size() const { return data_.size(); }

  void allocate(std::size_t n1, std::size_t n2, const T& fill = T{}) {
    data_.assign(n1 * n2, fill);
    n1_ = n1;
    n2_ = n2;
    allocated_ = true;
  }
  void deallocate() {
    std::vector<T>().swap(data_);
    n1_ = n2_ = 0;
    allocated_ = false;
  }
  // New extents keeping every value whose indices still exist; new ones get `fill`.
  void resize(std::size_t n1, std::size_t n2, const T& fill = T{}) {
    if (n1 == n1_) {
      data_.resize(n1 * n2, fill);
    } else {
      std::vector<T> next(n1 * n2, fill);
      for (std::size_t j = 0; j < std::min(n2, n2_); ++j)
        for (std::size_t i = 0; i < std::min(n1, n1_); ++i) next[i + j * n1] = data_[i + j * n1_];
      data_.swap(next);
    }
    n1_ = n1;
    n2_ = n2;
    allocated_ = true;
  }

  typename std::vector<T>::reference operator()(std::size_t i, std::size_t j) {
    assert(i >= 1 && i <= n1_ && j >= 1 && j <= n2_);
    return data_[(i - 1) + (j - 1) * n1_];
  }
  typename std::vector<T>::const_reference operator()(std::size_t i, std::size_t j) const {
    assert(i >= 1 && i <= n1_ && j >= 1 && j <= n2_);
    return data_[(i - 1) + (j - 1) * n1_];
  }
  // Column j (1-based) as a contiguous span of extent1() values.
  std::span<T> column(std::size_t j) { return std::span<T>(data_).subspan((j - 1) * n1_, n1_); }
  std::span<const T> column(std::size_t j) const {
    return std::span<const T>(data_).subspan((j - 1) * n1_, n1_);
  }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::vector<T>& vec() { return data_; }
  const std::vector<T>& vec() const { return data_; }

  bool operator==(const array2&) const = default;

 private:
  std::vector<T> data_;
  std::size_t n1_ = 0, n2_ = 0;
  bool allocated_ = false;
};

}  // namespace fem

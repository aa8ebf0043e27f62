/*
 * Checks the subdomain helpers. extract_subdomain picks the elements whose reference matches,
 * numbers their vertices anew and builds the maps back to the whole mesh. The extract_field
 * functions then use such a map to copy the values of the chosen entities.
 */
#include <gtest/gtest.h>

#include <vector>

#include "subdomains.hpp"

namespace {

TEST(Subdomains, OneReferenceSelectsItsElements) {
  fem::array2<int> mm(3, 3);
  mm.vec() = {4, 9, 2, 1, 3, 5, 2, 7, 9};
  const std::vector<int> nsd{5, 3, 5};
  fem::array2<int> mm_new;
  fem::array1<int> map, mapel;
  // Elements 1 and 3 carry reference 5. Their vertices 2, 4, 7 and 9 become 1..4, so element 1 (4,
  // 9, 2) turns into (2, 4, 1) and element 3 (2, 7, 9) into (1, 3, 4).
  subdomains_mod::extract_subdomain(9, mm, nsd, 5, mm_new, map, mapel);
  EXPECT_EQ(mapel.vec(), (std::vector<int>{1, 3}));
  EXPECT_EQ(map.vec(), (std::vector<int>{2, 4, 7, 9}));
  EXPECT_EQ(mm_new.vec(), (std::vector<int>{2, 4, 1, 1, 3, 4}));
  // No element has reference 4, so the outputs come back allocated but empty, keeping the 3 rows.
  subdomains_mod::extract_subdomain(9, mm, nsd, 4, mm_new, map, mapel);
  EXPECT_EQ(mm_new.extent1(), 3u);
  EXPECT_EQ(mm_new.extent2(), 0u);
  EXPECT_TRUE(map.allocated());
  EXPECT_EQ(map.size(), 0u);
}

TEST(Subdomains, FieldBuildingBlocks) {
  const std::vector<int> map{2, 4};
  fem::array2<double> f(2, 4);
  f.vec() = {1, 10, 2, 20, 3, 30, 4, 40};

  fem::array2<double> f2;
  subdomains_mod::extract_field_v(f, f2, map);
  EXPECT_EQ(f2.extent1(), 2u);
  EXPECT_EQ(f2.vec(), (std::vector<double>{2, 20, 4, 40}));
  subdomains_mod::extract_z(f, f2, map);
  EXPECT_EQ(f2.vec(), (std::vector<double>{2, 20, 4, 40}));

  fem::array1<double> flat;
  subdomains_mod::extract_field_c(f, flat, map);
  EXPECT_EQ(flat.vec(), (std::vector<double>{2, 20, 4, 40}));
  subdomains_mod::extract_field_n(f.vec(), flat, map, 2);
  EXPECT_EQ(flat.vec(), (std::vector<double>{2, 20, 4, 40}));
  subdomains_mod::extract_field_n(f.vec(), flat, std::vector<int>{2}, 3);  // 3 per entity
  EXPECT_EQ(flat.vec(), (std::vector<double>{20, 3, 30}));
  // map indexes the flat storage directly with one value per entity, so entries 2 and 4 give 10
  // and 20.
  subdomains_mod::extract_field_1(f.vec(), flat, map);
  EXPECT_EQ(flat.vec(), (std::vector<double>{10, 20}));
}

}  // namespace

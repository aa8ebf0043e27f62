/*
 * Writes framed binary records through sr::output, reads them back through sr::input and checks
 * the result codes. A sr::record collects values with put and returns them in the same order with
 * get. write frames the record's bytes between two copies of its length, and read and skip walk
 * that framing, returning 0, end_of_file or bad_frame. scratch_dir gives each test its own
 * directory for the files.
 */
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

#include "sequential_records.hpp"
#include "test_support.hpp"

namespace {

namespace sr = sequential_records;

TEST(SequentialRecords, FramesEachRecordWithItsLittleEndianLength) {
  test_support::scratch_dir dir("records");
  sr::record r;
  r.put(std::int32_t{258});
  r.put(1.0);
  sr::output out(dir / "a.bin");
  ASSERT_TRUE(out.write(r));
  ASSERT_TRUE(out.close());
  const std::string bytes = test_support::read_file(dir / "a.bin");
  // The payload is 4 bytes for the int32 258 plus 8 for the double 1.0. Its length 12 therefore
  // appears as four little-endian bytes both before and after it, 20 bytes in all.
  const std::string expected("\x0c\0\0\0\x02\x01\0\0\0\0\0\0\0\0\xf0\x3f\x0c\0\0\0", 20);
  EXPECT_EQ(bytes, expected);
}

TEST(SequentialRecords, ReadsBackValuesOfEveryKindAndStopsAtTheEnd) {
  test_support::scratch_dir dir("records");
  const std::vector<std::int32_t> ints{1, -2, std::numeric_limits<std::int32_t>::max()};
  const std::vector<double> reals{0.1, -1e300, std::numeric_limits<double>::denorm_min()};
  const std::vector<std::complex<double>> cplx{{1.5, -2.5}};
  {
    sr::output out(dir / "b.bin");
    sr::record r;
    r.put(ints);
    r.put(reals);
    ASSERT_TRUE(out.write(r));
    r.clear();
    ASSERT_TRUE(out.write(r));  // an empty record is a record
    r.put(cplx);
    ASSERT_TRUE(out.write(r));
    ASSERT_TRUE(out.close());
  }
  {
    // The second argument opens the existing file for appending, so the reads below find the three
    // earlier records followed by this one.
    sr::output more(dir / "b.bin", true);
    sr::record r;
    r.put(std::int64_t{-7});
    ASSERT_TRUE(more.write(r));
    ASSERT_TRUE(more.close());
  }
  sr::input in(dir / "b.bin");
  ASSERT_TRUE(in.is_open());
  sr::record r;
  ASSERT_EQ(in.read(r), 0);
  std::vector<std::int32_t> i2(3);
  std::vector<double> d2(3);
  ASSERT_TRUE(r.get(i2));
  ASSERT_TRUE(r.get(d2));
  EXPECT_EQ(i2, ints);
  EXPECT_EQ(d2, reals);
  int extra = 0;
  EXPECT_FALSE(r.get(extra));  // past the end of the record
  ASSERT_EQ(in.skip(), 0);      // the empty record
  ASSERT_EQ(in.read(r), 0);
  std::complex<double> c;
  ASSERT_TRUE(r.get(c));
  EXPECT_EQ(c, cplx[0]);
  ASSERT_EQ(in.read(r), 0);
  std::int64_t wide = 0;
  ASSERT_TRUE(r.get(wide));
  EXPECT_EQ(wide, -7);
  // After the fourth record, read reports end_of_file rather than bad_frame because the file ends
  // exactly on a frame boundary.
  EXPECT_EQ(in.read(r), sr::end_of_file);
}

TEST(SequentialRecords, BrokenFramesAreReported) {
  test_support::scratch_dir dir("records");
  struct broken {
    const char* what;
    std::string bytes;
  };
  const broken cases[] = {
      {"ends inside the length", std::string("\x04\0", 2)},
      {"ends inside the record", std::string("\x08\0\0\0\1\0\0\0", 8)},
      {"lengths differ", std::string("\x04\0\0\0\1\0\0\0\x05\0\0\0", 12)},
      {"no closing length", std::string("\x04\0\0\0\1\0\0\0", 8)},
      // A text mesh file taken for a record file: its first bytes promise 540 MB.
      {"a text file", "2 4 4 2 3 3 3 0\n1 2 3 1 3 4\n"},
  };
  for (const auto& c : cases) {
    test_support::write_file(dir / "c.bin", c.bytes);
    sr::input in(dir / "c.bin");
    sr::record r;
    EXPECT_EQ(in.read(r), sr::bad_frame) << c.what;
    // No more room is made for a record than the file can hold.
    EXPECT_LE(r.size(), c.bytes.size()) << c.what;
  }
  // A file that does not exist leaves the input closed rather than failing at construction.
  sr::input missing(dir / "none.bin");
  EXPECT_FALSE(missing.is_open());
}

}  // namespace

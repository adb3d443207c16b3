// The inline-first vector: the same contents as a std::vector through growth past the inline
// room, copies, moves and clearing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/util/small_vector.hpp"

namespace {

using Small = SmallVector<int, 2>;

std::vector<int> contents(const Small& v) {
  return {v.begin(), v.end()};
}

TEST(SmallVector, KeepsItsContentsThroughGrowthCopiesAndMoves) {
  for (int count : {0, 1, 2, 3, 9}) {
    SCOPED_TRACE(count);
    Small v;
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) {
      v.push_back(i * 10);
      expected.push_back(i * 10);
    }
    EXPECT_EQ(contents(v), expected);
    EXPECT_EQ(v.empty(), count == 0);

    Small copy(v);
    Small assigned;
    assigned.push_back(-1);
    assigned = v;
    EXPECT_EQ(contents(copy), expected);
    EXPECT_EQ(contents(assigned), expected);
    copy.push_back(99);  // a copy owns its storage
    EXPECT_EQ(contents(v), expected);

    Small moved(std::move(copy));
    expected.push_back(99);
    EXPECT_EQ(contents(moved), expected);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is empty and usable
    copy.push_back(7);
    EXPECT_EQ(contents(copy), std::vector<int>{7});

    if (count > 0) {
      moved[0] = moved.back();
      moved.pop_back();
      expected[0] = expected.back();
      expected.pop_back();
      EXPECT_EQ(contents(moved), expected);
    }
    moved.clear();
    EXPECT_TRUE(moved.empty());
    moved.push_back(5);
    EXPECT_EQ(contents(moved), std::vector<int>{5});
  }
}

// std::vector takes one of its own elements: growing must not free it before it is copied (ASan
// sees the read of the freed room).
TEST(SmallVector, PushingOneOfItsOwnElementsWhileGrowing) {
  SmallVector<int, 1> v;
  v.push_back(7);
  for (int i = 0; i < 3; ++i)
    v.push_back(v[0]);
  EXPECT_EQ((std::vector<int>(v.begin(), v.end())), (std::vector<int>{7, 7, 7, 7}));
}

TEST(SmallVector, ReservedRoomKeepsElementsInPlace) {
  Small v;
  v.reserve(5);
  v.push_back(1);
  const int* first = &v[0];
  for (int i = 2; i <= 5; ++i)
    v.push_back(i);
  EXPECT_EQ(&v[0], first);
  EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace

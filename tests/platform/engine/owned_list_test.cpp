#include "platform/engine/owned_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Notes its value when it is destroyed.
struct Item {
  Item(int value, std::vector<int>* gone) : value(value), gone(gone) {}
  ~Item() { gone->push_back(value); }
  int value;
  std::vector<int>* gone;
};

std::vector<int> Values(const OwnedList<Item>& list) {
  std::vector<int> values;
  for (const auto& item : list) {
    values.push_back(item->value);
  }
  return values;
}

TEST(OwnedListTest, KeepsOneItemInPlaceAndGrowsLikeAVector) {
  std::vector<int> gone;
  {
    OwnedList<Item> list;
    EXPECT_TRUE(list.empty());
    list.push_back(std::make_unique<Item>(0, &gone));
    EXPECT_EQ(Values(list), (std::vector<int>{0}));
    for (int i = 1; i < 9; ++i) {
      list.push_back(std::make_unique<Item>(i, &gone));
    }
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(list[4]->value, 4);
    EXPECT_EQ(list.back()->value, 8);
    EXPECT_THROW(list.at(9), std::out_of_range);
    EXPECT_TRUE(gone.empty());  // growing moves the items, it destroys none
    list.resize(6);
    EXPECT_EQ(gone, (std::vector<int>{8, 7, 6}));
    list.resize(10);  // never grows
    EXPECT_EQ(list.size(), 6u);
    // An item moved out leaves its place empty, for the owner to close up.
    std::unique_ptr<Item> taken = std::move(list[0]);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(taken->value, 0);
  }
  // The item taken out went first, then the list's own, from the last.
  EXPECT_EQ(gone, (std::vector<int>{8, 7, 6, 0, 5, 4, 3, 2, 1}));
}

TEST(OwnedListTest, ReservingFirstKeepsTheOrderOfWhatFollows) {
  std::vector<int> gone;
  OwnedList<Item> list;
  list.reserve(3);
  list.reserve(1);  // never shrinks
  for (int i = 0; i < 3; ++i) {
    list.push_back(std::make_unique<Item>(i, &gone));
  }
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2}));
}

}  // namespace

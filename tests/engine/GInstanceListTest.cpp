#include "engine/GInstanceList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A kind that finds all its instances; one may own another and take it along
// when it goes (an owned one that goes first lets its owner know).
struct Listed {
    static GInstanceList<Listed>& All()
    {
        static GInstanceList<Listed> all;
        return all;
    }
    explicit Listed(int n) : id(n) { All().Add(this); }
    ~Listed()
    {
        All().Remove(this);
        ++destroyed;
        if (takenBy)
            takenBy->takes = nullptr;
        if (takes)
            takes->takenBy = nullptr;
        delete takes;
    }
    void Take(Listed* other)
    {
        takes = other;
        other->takenBy = this;
    }
    int id;
    Listed* takes = nullptr;
    Listed* takenBy = nullptr;
    static int destroyed;
};
int Listed::destroyed = 0;

std::vector<int> Ids()
{
    std::vector<int> ids;
    for (const Listed* item : Listed::All())
        ids.push_back(item->id);
    return ids;
}

std::vector<Listed*> Make(int count)
{
    std::vector<Listed*> made;
    for (int i = 0; i < count; ++i)
        made.push_back(new Listed(i));
    return made;
}
} // namespace

TEST(GInstanceList, ObjectsLeaveFromAnywhereAndTheRestKeepTheirOrder)
{
    std::vector<Listed*> made = Make(7);
    delete made[0];
    delete made[6];
    delete made[3];
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5}));
    // One not listed leaves nothing.
    Listed outside(9);
    Listed::All().Remove(&outside);
    Listed::All().Remove(&outside);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5}));
    Listed::destroyed = 0;
    Listed::All().DestroyAll();
    EXPECT_TRUE(Listed::All().empty());
    EXPECT_EQ(Listed::destroyed, 4);
}

TEST(GInstanceList, DestroyIfTakesThePickedAndKeepsTheOthersInOrder)
{
    std::vector<Listed*> made = Make(10);
    // Two doomed ones take others with them: a survivor and another doomed one.
    made[1]->Take(made[4]);
    made[3]->Take(made[7]);
    Listed::destroyed = 0;
    Listed::All().DestroyIf([](const Listed* item) { return item->id % 2 == 1; });
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 6, 8}));
    EXPECT_EQ(Listed::destroyed, 6);
    Listed::All().DestroyIf([](const Listed*) { return false; });
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 6, 8}));
    Listed::All().DestroyAll();
    EXPECT_EQ(Listed::destroyed, 10);
}

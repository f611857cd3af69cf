/*
 * Checks a list whose copies share one set of items until one of them is changed. The tests
 * compare item addresses and ask whether two lists share, which tells a shared list from one that
 * merely holds equal items. They cover each way of changing a copy, a list that has become the
 * only owner again, and copies read on other threads during changes.
 */
#include "platform/base/SharedList.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using platform::SharedList;

TEST(SharedList, CopiesShareTheItemsUntilOneOfThemChanges)
{
    const SharedList<std::string> original(std::vector<std::string>{"a", "b"});
    // Each change of a copy, and what the copy then holds.
    const struct {
        const char* change;
        // The lambdas capture nothing, so they convert to plain function pointers, and each gets
        // the fresh copy made in the loop.
        void (*apply)(SharedList<std::string>&);
        std::vector<std::string> after;
    } cases[] = {
        {"push_back", [](SharedList<std::string>& list) { list.push_back("c"); }, {"a", "b", "c"}},
        {"insert at the end",
         [](SharedList<std::string>& list) {
             const std::vector<std::string> more{"c", "d"};
             list.insert(list.end(), more.begin(), more.end());
         },
         {"a", "b", "c", "d"}},
        {"erase", [](SharedList<std::string>& list) { list.erase(list.begin(), list.begin() + 1); }, {"b"}},
        {"edit", [](SharedList<std::string>& list) { list.edit().front() = "z"; }, {"z", "b"}},
        {"clear", [](SharedList<std::string>& list) { list.clear(); }, {}},
    };
    for (const auto& c : cases) {
        SharedList<std::string> copy = original;
        EXPECT_TRUE(copy.shares(original)) << c.change;
        // Reading through a list that is not const must not separate it; only a change may.
        EXPECT_EQ(&copy.front(), &original.front()) << c.change << ": a copy copies the items";
        c.apply(copy);
        EXPECT_FALSE(copy.shares(original)) << c.change;
        EXPECT_EQ(copy, c.after) << c.change;
        EXPECT_EQ(original, (std::vector<std::string>{"a", "b"})) << c.change << " changed the list copied";
    }
}

TEST(SharedList, AListNoOtherCopySharesChangesInPlace)
{
    SharedList<int> list{1, 2};
    const int* first = &list.front();
    {
        // This copy is gone at the closing brace, so the edit below finds a single owner and needs
        // no new storage.
        const SharedList<int> gone = list;
    }
    list.edit().front() = 3;
    EXPECT_EQ(&list.front(), first) << "copied though no copy shares it any more";
    EXPECT_EQ(list, (std::vector<int>{3, 2}));
    EXPECT_TRUE(SharedList<int>().empty());
    EXPECT_EQ(SharedList<int>(), SharedList<int>(std::vector<int>{}));
}

// Copies read on other threads while the list they came from changes: each keeps what it copied.
TEST(SharedList, CopiesOnOtherThreadsKeepWhatTheyCopied)
{
    SharedList<int> list(std::vector<int>(1000, 7));
    std::vector<std::thread> readers;
    // Each copy is captured on this thread before its reader starts, so all four hold the sevens
    // whatever the loop below does.
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([copy = list] {
            long sum = 0;
            for (int round = 0; round < 50; ++round)
                for (const int item : copy)
                    sum += item;
            // That is 350000; a single 1 seen in place of a 7 would make the sum smaller.
            EXPECT_EQ(sum, 50L * 1000 * 7);
        });
    for (int i = 0; i < 1000; ++i)
        list.edit()[static_cast<std::size_t>(i)] = 1;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(list, std::vector<int>(1000, 1));
}

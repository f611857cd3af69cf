// Rows of a gadget as a list model: the gadget's properties are the roles, and rows of the same keys
// change in place.
#include "Uninstall/quick/LogView/KeyedRows.h"
#include "Uninstall/quick/LogView/LogRowData.h"

#include <QAbstractItemModelTester>
#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using uninstall::quick::KeyedRows;
using uninstall::quick::LogDetailData;
using uninstall::quick::LogRowData;

// Checks a list model against the rows it was given and against the signals it sends while they
// are replaced. The helper builds rows that differ only in `runId`, the key, and `title`, so a
// test can change a row's identity and its content separately. Each test fills the model through
// `replace`, then reads it back by role or counts signals with spies, while a model tester watches
// for signals that do not fit the model's state.
LogRowData keyedRun(const char* id, const char* title)
{
    return {.runId = id,
            .title = title,
            .line = "",
            .trailing = "nothing",
            .canPutBack = false,
            .open = false,
            .details = {}};
}

TEST(KeyedRows, ReadsTheGadgetsPropertiesAsRoles)
{
    QObject owner;
    KeyedRows* rows = KeyedRows::of<LogRowData>(&owner);
    // In Fatal mode an inconsistency ends the whole test program at once instead of failing this
    // one test.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    LogRowData open = keyedRun("b", "Bar");
    open.open = true;
    open.details = {{.text = "Bar.app", .skip = false}};
    rows->replace(QList<LogRowData>{keyedRun("a", "Foo"), open});

    const QHash<int, QByteArray> names = rows->roleNames();
    // Roles count up from `Qt::UserRole` in the order of the gadget's properties: `runId` is +0,
    // `title` +1, `open` +5 and `details` +6, which makes seven. Reordering the properties would
    // shift the numbers used below.
    ASSERT_EQ(names.size(), 7);
    EXPECT_EQ(names.value(Qt::UserRole), "runId") << "the first role names each row";
    EXPECT_EQ(names.value(Qt::UserRole + 6), "details");
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->data(rows->index(0), Qt::UserRole + 1).toString(), "Foo");
    EXPECT_EQ(rows->data(rows->index(1), Qt::UserRole + 5).toBool(), true);
    EXPECT_EQ(rows->data(rows->index(1), Qt::UserRole + 6).value<QList<LogDetailData>>(), open.details);
    EXPECT_FALSE(rows->data(rows->index(0), Qt::UserRole + 7).isValid()) << "no role past the gadget's";
}

TEST(KeyedRows, ChangesRowsInPlaceWhileTheirKeysStand)
{
    QObject owner;
    KeyedRows* rows = KeyedRows::of<LogRowData>(&owner);
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows->replace(QList<LogRowData>{keyedRun("a", "Foo"), keyedRun("b", "Bar"), keyedRun("c", "Baz")});
    // The spies are attached after the first fill, so its signals are not counted.
    QSignalSpy resets(rows, &KeyedRows::modelReset);
    QSignalSpy changes(rows, &KeyedRows::dataChanged);

    rows->replace(QList<LogRowData>{keyedRun("a", "Foo"), keyedRun("b", "Bar 2"), keyedRun("c", "Baz")});
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1) << "only the changed row says so";
    EXPECT_EQ(changes.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(rows->data(rows->index(1), Qt::UserRole + 1).toString(), "Bar 2");

    // Clearing reports one reset; the count was still 0 after the replacement above.
    rows->clear();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rows->rowCount(), 0);
}

TEST(KeyedRows, InsertsRemovesAndMovesRowsByKeyAndResetsOnlyWhenNoKeyStays)
{
    QObject owner;
    KeyedRows* rows = KeyedRows::of<LogRowData>(&owner);
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows->replace(QList<LogRowData>{keyedRun("a", "A"), keyedRun("b", "B"), keyedRun("c", "C")});
    QSignalSpy resets(rows, &KeyedRows::modelReset);
    QSignalSpy inserted(rows, &KeyedRows::rowsInserted);
    QSignalSpy removed(rows, &KeyedRows::rowsRemoved);
    QSignalSpy moved(rows, &KeyedRows::rowsMoved);
    QSignalSpy changed(rows, &KeyedRows::dataChanged);
    struct Step {
        const char* what;
        QList<LogRowData> rows;
        /// Resets, rows inserted, removed, moved and changed.
        std::array<qsizetype, 5> told;
    };
    // Each step starts from the rows the step before it left, so their order matters. Counts left
    // out of `told` are zero, and they count signals, not rows: three neighbours inserted together
    // make 1. In the first step a, b, c become n, a, b: one insertion for n, one removal for c,
    // and nothing for a and b, which gives {0, 1, 1, 0, 0}.
    const Step steps[] = {
        {"a new run first, the oldest gone", {keyedRun("n", "N"), keyedRun("a", "A"), keyedRun("b", "B")}, {0, 1, 1}},
        {"one run gone from the middle", {keyedRun("n", "N"), keyedRun("b", "B")}, {0, 0, 1}},
        {"the rows swapped, one changed", {keyedRun("b", "B 2"), keyedRun("n", "N")}, {0, 0, 0, 1, 1}},
        {"a key twice", {keyedRun("b", "B 2"), keyedRun("b", "B 3"), keyedRun("n", "N")}, {0, 1}},
        {"the key once again", {keyedRun("b", "B 2"), keyedRun("n", "N")}, {0, 0, 1, 1}},
        // An opened group's items come in together, and go together when it closes.
        {"three new in the middle at once",
         {keyedRun("b", "B 2"), keyedRun("p", "P"), keyedRun("q", "Q"), keyedRun("r", "R"), keyedRun("n", "N")},
         {0, 1}},
        {"the three gone at once", {keyedRun("b", "B 2"), keyedRun("n", "N")}, {0, 0, 1}},
        {"no key stays", {keyedRun("x", "X"), keyedRun("y", "Y")}, {1}},
    };
    for (const Step& step : steps) {
        // Emptying the spies makes the counts those of this step alone.
        for (QSignalSpy* spy : {&resets, &inserted, &removed, &moved, &changed})
            spy->clear();
        rows->replace(step.rows);
        // The order here must match that of `told`, since the arrays are compared place by place.
        const std::array told{resets.count(), inserted.count(), removed.count(), moved.count(), changed.count()};
        EXPECT_EQ(told, step.told) << step.what;
        // Stops the test on a wrong size, because the loop below indexes `step.rows` by the
        // model's row count.
        ASSERT_EQ(rows->rowCount(), step.rows.size()) << step.what;
        for (int row = 0; row < rows->rowCount(); ++row) {
            // Right signal counts do not prove right contents, so the key and title of every row
            // are compared as well; with a key present twice, only the title tells the two rows
            // apart.
            EXPECT_EQ(rows->data(rows->index(row), Qt::UserRole).toString(), step.rows[row].runId) << step.what;
            EXPECT_EQ(rows->data(rows->index(row), Qt::UserRole + 1).toString(), step.rows[row].title) << step.what;
        }
    }
}

} // namespace

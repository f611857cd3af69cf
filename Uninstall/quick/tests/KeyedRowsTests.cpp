// Rows of a gadget as a list model: the gadget's properties are the roles, and rows of the same keys
// change in place.
#include "Uninstall/quick/LogView/KeyedRows.h"
#include "Uninstall/quick/LogView/LogRowData.h"

#include <QAbstractItemModelTester>
#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using uninstall::quick::KeyedRows;
using uninstall::quick::LogDetailData;
using uninstall::quick::LogRowData;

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
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    LogRowData open = keyedRun("b", "Bar");
    open.open = true;
    open.details = {{.text = "Bar.app", .skip = false}};
    rows->replace(QList<LogRowData>{keyedRun("a", "Foo"), open});

    const QHash<int, QByteArray> names = rows->roleNames();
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
    QSignalSpy resets(rows, &KeyedRows::modelReset);
    QSignalSpy changes(rows, &KeyedRows::dataChanged);

    rows->replace(QList<LogRowData>{keyedRun("a", "Foo"), keyedRun("b", "Bar 2"), keyedRun("c", "Baz")});
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1) << "only the changed row says so";
    EXPECT_EQ(changes.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(rows->data(rows->index(1), Qt::UserRole + 1).toString(), "Bar 2");

    rows->replace(QList<LogRowData>{keyedRun("a", "Foo"), keyedRun("c", "Baz")});
    EXPECT_EQ(resets.count(), 1) << "other keys make the rows anew";
    EXPECT_EQ(rows->rowCount(), 2);
    rows->clear();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(rows->rowCount(), 0);
}

} // namespace

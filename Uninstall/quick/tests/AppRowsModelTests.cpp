/*
 * Tests that the app list reaches its view as the smallest set of changes, and that icons survive
 * the trip from file path to drawn image. The row tests feed whole lists to `apply` and count the
 * signals that come out, with Qt's model tester watching that each one is consistent. The icon
 * tests check the encoded source and then ask the provider for a picture, expecting the
 * placeholder whenever no image can be read.
 */
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/AppsArea/AppRowsModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using uninstall::AppIdentity;
using uninstall::AppRow;
using uninstall::ItemPath;
using uninstall::quick::AppIconProvider;
using uninstall::quick::AppRowsModel;

namespace {

// The path is derived from the name, so two lists built from the same names hold the same apps,
// and a letter in the tests stands for one app throughout.
AppRowsModel::Entry rowsEntry(const std::string& name, std::int64_t size = 1000)
{
    AppIdentity app;
    app.path = ItemPath("/Applications/" + name + ".app");
    app.bundleID = "com.example." + name;
    app.name = name;
    return {.row = AppRow(std::move(app), size), .state = {}, .icon = std::nullopt};
}

std::vector<AppRowsModel::Entry> rowsEntries(const std::vector<std::string>& names)
{
    std::vector<AppRowsModel::Entry> entries;
    for (const auto& name : names)
        entries.push_back(rowsEntry(name));
    return entries;
}

// Reads through `data` as a view would, so it checks what is shown and not how the model stores
// it.
std::vector<std::string> rowsNames(const AppRowsModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.data(model.index(row), AppRowsModel::NameRole).toString().toStdString());
    return names;
}

} // namespace

TEST(AppRowsModel, AChangedRowIsOneRowChangeAndNothingIsEverReset)
{
    AppRowsModel model;
    // Follows the model's signals and aborts the test when they disagree with its rows, such as an
    // insertion announced with the wrong count.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.apply(rowsEntries({"A", "B", "C", "D"}));
    EXPECT_EQ(rowsNames(model), (std::vector<std::string>{"A", "B", "C", "D"}));

    auto next = rowsEntries({"A", "B", "C", "D"});
    // Only C differs, at row 2: its size goes from 1000 to 5000 and its text becomes "5 KB".
    next[2].row.size = 5000;
    model.apply(next);
    // The first fill arrived as insertions, so the one change counted here is C's.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 2);
    EXPECT_EQ(model.data(model.index(2), AppRowsModel::SizeRole).toString(), "5 KB");
    EXPECT_EQ(model.data(model.index(2), AppRowsModel::BytesRole).toDouble(), 5000) << "the number its text rolls from";
    model.apply(next);
    EXPECT_EQ(changes.size(), 1) << "equal rows tell nothing";
    EXPECT_EQ(resets.size(), 0);
}

TEST(AppRowsModel, NewOrdersAndSetsArriveAsMovesRemovalsAndInsertions)
{
    AppRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    model.apply(rowsEntries({"A", "B", "C", "D", "E"}));

    // A search narrows the list: the rows between go in runs.
    model.apply(rowsEntries({"A", "E"}));
    // B, C and D were rows 1 to 3, next to each other, so a single removal covers them.
    EXPECT_EQ(rowsNames(model), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(removed.size(), 1) << "B, C and D go in one step";
    // It widens again and the order turns round.
    inserted.clear();
    // The count was cleared because the first fill was an insertion too. From A, E one move swaps
    // the two, and D, C and B then land together between them.
    model.apply(rowsEntries({"E", "D", "C", "B", "A"}));
    EXPECT_EQ(rowsNames(model), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
    EXPECT_EQ(inserted.size(), 1) << "D, C and B arrive in one step";
    EXPECT_EQ(moved.size(), 1);
    // Rows that stay keep their place in the view's eyes: the model's index of E follows it.
    model.apply(rowsEntries({"X", "A", "Y", "E"}));
    // This step mixes all kinds: D, C and B leave, X and Y arrive, and A passes E.
    EXPECT_EQ(rowsNames(model), (std::vector<std::string>{"X", "A", "Y", "E"}));
    EXPECT_EQ(model.indexOf(QStringLiteral("/Applications/Y.app")), 2);
    EXPECT_EQ(model.indexOf(QStringLiteral("/Applications/Gone.app")), -1);
    // Emptying the list must also arrive as removals; the reset count below covers this step too.
    model.apply(std::vector<AppRowsModel::Entry>{});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(resets.size(), 0);
}

TEST(AppRowsModel, IconsTravelAsEncodedFilePaths)
{
    // An app without an icon file gets the bare prefix, which reaches the provider as an empty id,
    // tried in the next test.
    EXPECT_EQ(AppRowsModel::iconSource(std::nullopt), "image://appicon/");
    // The double slash is the prefix's own followed by the path's first. Slashes stay, while the
    // space becomes %20 and the # becomes %23; a bare # would start the URL's fragment and cut the
    // path short.
    EXPECT_EQ(AppRowsModel::iconSource(ItemPath("/Applications/A B.app/Contents/Resources/i#1.icns")),
              "image://appicon//Applications/A%20B.app/Contents/Resources/i%231.icns");
}

TEST(AppIconProvider, AnIconThatDoesNotDecodeDrawsThePlaceholder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString broken = folder.filePath(QStringLiteral("Broken App.icns"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This file exists and opens but holds no image, unlike the missing one tried below.
    file.write("icns\x7f\xff\xff\xff not an icon at all");
    file.close();
    const QString drawn = folder.filePath(QStringLiteral("Drawn.png"));
    // Larger than the 30 by 30 asked for later, so the provider has to scale it.
    QImage square(120, 120, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(drawn));

    AppIconProvider provider;
    const auto idOf = [](const QString& path) {
        // The QML engine hands a provider only what follows its prefix, so the test cuts the
        // prefix off as well.
        return AppRowsModel::iconSource(ItemPath(path.toStdString())).mid(QStringLiteral("image://appicon/").size());
    };
    const QImage placeholder = AppIconProvider::placeholder(30);
    // Three ways to have no icon: a file that doesn't decode, a file that isn't there, and no path
    // at all.
    for (const QString& id : {idOf(broken), idOf(folder.filePath(QStringLiteral("Missing.icns"))), QString()}) {
        QSize size;
        const QImage image = provider.requestImage(id, &size, QSize(30, 30));
        // Images in different pixel formats compare as unequal even when they look the same, so
        // the format is matched first.
        EXPECT_EQ(image.convertToFormat(placeholder.format()), placeholder) << id.toStdString();
        EXPECT_EQ(size, QSize(30, 30));
    }
    // A file that decodes is the icon itself, scaled to the size asked for.
    QSize size;
    const QImage image = provider.requestImage(idOf(drawn), &size, QSize(30, 30));
    EXPECT_EQ(size, QSize(30, 30));
    // The middle pixel lies away from the edges, where scaling could blend the colour.
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));
}

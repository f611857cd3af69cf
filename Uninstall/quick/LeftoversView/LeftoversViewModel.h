#pragma once

#include "Uninstall/model/executor/Task.h"
#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/LeftoversView/LeftoverRowData.h"
#include "Uninstall/quick/LogView/KeyedRows.h"
#include "Uninstall/views/LeftoversView/LeftoversView.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the leftovers area binds to, read from the model once per loop turn. It keeps which groups are
/// open, by name, for as long as their names stay in the list.
class LeftoversViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's model makes the leftovers area's.")
    /// "result", "searching", "list" or "nothing".
    Q_PROPERTY(QString pane READ pane NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(int ticked READ ticked NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    /// Empty while no status note applies.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    /// Empty while no ticked item needs the password.
    Q_PROPERTY(QString passwordText READ passwordText NOTIFY changed)
    /// The list's lines, its roles those of `leftoverLine`: the notes, then each section's heading, its
    /// groups and the items of its open groups. However many there are, a view builds only those shown.
    Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
    /// The removed apps' groups, and the installers' group (none or one).
    Q_PROPERTY(int goneCount READ goneCount NOTIFY changed)
    Q_PROPERTY(int installersCount READ installersCount NOTIFY changed)
    Q_PROPERTY(QString searchingText READ searchingText CONSTANT)
    Q_PROPERTY(QString noneTitle READ noneTitle CONSTANT)
    /// What a screen reader calls the list: the area's title.
    Q_PROPERTY(QString listTitle READ listTitle CONSTANT)
    Q_PROPERTY(QString noneLine READ noneLine CONSTANT)
    Q_PROPERTY(QString goneTitle READ goneTitle CONSTANT)
    Q_PROPERTY(QString goneNote READ goneNote CONSTANT)
    Q_PROPERTY(QString installersTitle READ installersTitle CONSTANT)
    Q_PROPERTY(QString installersNote READ installersNote CONSTANT)
    Q_PROPERTY(QString lockLabel READ lockLabel CONSTANT)
    Q_PROPERTY(QString shownText READ shownText CONSTANT)
    Q_PROPERTY(QString hiddenText READ hiddenText CONSTANT)
    Q_PROPERTY(QString quickLookTitle READ quickLookTitle CONSTANT)
    Q_PROPERTY(QString showInFinderTitle READ showInFinderTitle CONSTANT)
    /// The line of the list the keyboard stands on, -1 with none: a group's or an item's. The arrows move
    /// it; it follows its line while lines come and go above it.
    Q_PROPERTY(int currentLine READ currentLine NOTIFY spotChanged)
    /// Whether the keyboard stands on that group's chevron rather than its box.
    Q_PROPERTY(bool onChevron READ onChevron NOTIFY spotChanged)

public:
    /// Lists of this many items or more have their names worked out on a background job, while the pane
    /// goes on showing the search.
    static constexpr std::size_t namesOnJobFrom = 1'000;

    explicit LeftoversViewModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    QString pane() const { return pane_; }
    bool working() const { return working_; }
    int ticked() const { return ticked_; }
    int total() const { return total_; }
    QString statusSymbol() const { return statusSymbol_; }
    QString statusText() const { return statusText_; }
    QString passwordText() const { return passwordText_; }
    QAbstractItemModel* lines() const { return lines_; }
    int goneCount() const { return lines_->rowCount() > 0 ? static_cast<int>(sections_.gone.size()) : 0; }
    int installersCount() const { return lines_->rowCount() > 0 && sections_.installers ? 1 : 0; }
    QString searchingText() const;
    QString noneTitle() const;
    QString listTitle() const;
    QString noneLine() const;
    QString goneTitle() const;
    QString goneNote() const;
    QString installersTitle() const;
    QString installersNote() const;
    QString lockLabel() const;
    QString shownText() const;
    QString hiddenText() const;
    QString quickLookTitle() const;
    QString showInFinderTitle() const;
    int currentLine() const { return static_cast<int>(spot_.line); }
    bool onChevron() const { return views::onChevron(kinds_, spot_); }

    /// The bulk bar's buttons and Select All.
    Q_INVOKABLE void tickAll();
    Q_INVOKABLE void untickAll();
    /// A press of "a" in the list, with or without Command (Control here) and Shift; true when taken.
    Q_INVOKABLE bool pressA(bool command, bool shift);
    /// The arrows, Home, End and the page keys in the list, `page` lines a page; true when taken.
    Q_INVOKABLE bool pressKey(int key, int modifiers, int page);
    /// A click on a line's box or chevron: the keys go on from there.
    Q_INVOKABLE void choose(int line, bool chevron);
    /// The box of the group of that name.
    Q_INVOKABLE void toggleGroup(const QString& name);
    /// Opens or closes the group of that name.
    Q_INVOKABLE void toggleOpen(const QString& name);
    /// An item's box.
    Q_INVOKABLE void tickItem(const QString& path, bool on);
    /// Previews the item in the application's preview window.
    Q_INVOKABLE void quickLook(const QString& path);
    /// Shows the item in the file manager.
    Q_INVOKABLE void reveal(const QString& path);

    void refresh();

signals:
    void changed();
    /// After every refresh too: a view's current line may have moved with the lines.
    void spotChanged();

private:
    std::optional<views::LeftoverGroup> group(const QString& name) const;
    /// Starts working out the names of the plan's items, unless a job already does it for them.
    void nameOnJob(const Plan& plan);
    /// Puts the keyboard at `spot`, settled on a line that acts, and keeps its line's key.
    void standAt(views::LeftoverSpot spot);

    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    views::LeftoverNames names_;
    std::vector<ItemPath> naming_;
    std::optional<Task> namingJob_;
    /// Gone with this object, so that a late job's names are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    views::LeftoverSections sections_;
    /// The generation of the names the sections were worked out from, while they stand.
    std::optional<std::uint64_t> sectionsOf_;
    /// The header of each group, in the sections' order (the removed apps', then the installers'), but
    /// for its tick and whether it is open: worked out with the sections, not at every tick.
    QList<LeftoverLineData> headers_;
    std::set<std::string> open_;
    /// The kind of each line, for the keys.
    std::vector<views::LeftoverLineKind> kinds_;
    views::LeftoverSpot spot_;
    /// The key of the line the keyboard stands on, kept while the list is away (behind a result, say).
    QString spotKey_;
    /// The key of that line's group: the keyboard goes to it when its items close.
    QString spotGroupKey_;
    /// The keys of the lines, in order.
    QStringList keys_;
    KeyedRows* lines_;
    QString pane_;
    bool working_ = false;
    int ticked_ = 0;
    int total_ = 0;
    QString statusSymbol_;
    QString statusText_;
    QString passwordText_;
};

} // namespace uninstall::quick

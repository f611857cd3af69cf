#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// A section of the Show menu: its heading, if it has one, and its choices' ids.
struct ShowSectionData {
    Q_GADGET
    QML_VALUE_TYPE(showSection)
    Q_PROPERTY(bool titled MEMBER titled)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QStringList choices MEMBER choices)

public:
    bool titled = false;
    QString title;
    QStringList choices;

    bool operator==(const ShowSectionData&) const = default;
};

struct ShowSectionDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::ShowSectionData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::ShowSectionData)
};

/// The label of a menu's choice, by the choice's id.
struct ChoiceLabelData {
    Q_GADGET
    QML_VALUE_TYPE(choiceLabel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString id;
    QString label;

    bool operator==(const ChoiceLabelData&) const = default;
};

struct ChoiceLabelDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::ChoiceLabelData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::ChoiceLabelData)
};

/// The fixed words of the apps area: the find field's prompt, the menus' titles, the buttons.
struct AppsAreaTexts {
    Q_GADGET
    QML_VALUE_TYPE(appsAreaTexts)
    Q_PROPERTY(QString search MEMBER search)
    Q_PROPERTY(QString show MEMBER show)
    Q_PROPERTY(QString sort MEMBER sort)
    Q_PROPERTY(QString list MEMBER list)
    Q_PROPERTY(QString loading MEMBER loading)
    Q_PROPERTY(QString nothing MEMBER nothing)
    Q_PROPERTY(QString nothingLine MEMBER nothingLine)
    Q_PROPERTY(QString clear MEMBER clear)
    Q_PROPERTY(QString tickAllShown MEMBER tickAllShown)
    Q_PROPERTY(QString untickAll MEMBER untickAll)
    Q_PROPERTY(QString open MEMBER open)
    Q_PROPERTY(QString showInFinder MEMBER showInFinder)
    Q_PROPERTY(QString hide MEMBER hide)
    Q_PROPERTY(QString tick MEMBER tick)

public:
    QString search;
    QString show;
    QString sort;
    QString list;
    QString loading;
    QString nothing;
    QString nothingLine;
    QString clear;
    QString tickAllShown;
    QString untickAll;
    QString open;
    QString showInFinder;
    QString hide;
    QString tick;

    bool operator==(const AppsAreaTexts&) const = default;
};

} // namespace uninstall::quick

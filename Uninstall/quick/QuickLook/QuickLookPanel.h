#pragma once

#include "Uninstall/views/QuickLook/QuickLook.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace uninstall::quick {

/// The application's preview panel: the state of its one preview window, which reads the shared source's
/// item off the main thread each time it is reloaded. A reload replaces a read still running, whose
/// answer is then dropped. Made by the QML engine on first use; from then on `QuickLook::show` finds it.
class QuickLookPanel : public QObject, public views::QuickLook::PreviewPanel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    /// The preview has shown in this run: its window is made on its first show and kept from then on.
    Q_PROPERTY(bool shownOnce READ shownOnce NOTIFY shownChanged)
    /// "loading", "nameOnly", "text", "image", "folder" or "facts".
    Q_PROPERTY(QString shows READ shows NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString size READ size NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QImage image READ image NOTIFY changed)
    Q_PROPERTY(QStringList entries READ entries NOTIFY changed)
    /// "3 items", of a folder.
    Q_PROPERTY(QString entriesLine READ entriesLine NOTIFY changed)

public:
    explicit QuickLookPanel(QObject* parent = nullptr);
    ~QuickLookPanel() override;

    bool shown() const { return shown_; }
    bool shownOnce() const { return shownOnce_; }
    void setShown(bool shown);
    QString shows() const { return shows_; }
    QString name() const { return name_; }
    QString size() const { return size_; }
    QString text() const { return text_; }
    QImage image() const { return image_; }
    QStringList entries() const { return entries_; }
    QString entriesLine() const { return entriesLine_; }

    void setDataSource(const views::QuickLook::Source* source) override { source_ = source; }
    void reloadData() override;
    void makeKeyAndOrderFront() override;

    /// Waits for the read running now, if any; for tests and the end of the run.
    Q_INVOKABLE void waitForRead();

signals:
    void changed();
    void shownChanged();
    /// The window comes to the front and takes the keys.
    void front();

private:
    const views::QuickLook::Source* source_ = nullptr;
    QThreadPool reads_;
    std::int64_t generation_ = 0;
    bool shown_ = false;
    bool shownOnce_ = false;
    // The window that had the keyboard when the preview came up.
    QPointer<QWindow> giveBack_;
    QString shows_ = QStringLiteral("nameOnly");
    QString name_;
    QString size_;
    QString text_;
    QImage image_;
    QStringList entries_;
    QString entriesLine_;
};

} // namespace uninstall::quick

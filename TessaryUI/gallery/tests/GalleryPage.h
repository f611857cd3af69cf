#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QUrl>

class QQuickItem;
class QQuickView;

/// Loads the gallery page at `page` into `view` with the kit's modules imported and, once it made its
/// root, shows it and waits until it is on screen. The QML errors met on the way, empty when none.
QString openPage(QQuickView& view, const QUrl& page);

/// Every item below `item` made from the kit's QML type `type` ("KeyCap"), in the order drawn.
QList<QQuickItem*> piecesOf(QQuickItem* item, const char* type);

/// How far apart two colours are: the largest difference of one channel.
int distance(QRgb a, QRgb b);

/// Where the picture of a page goes: beside the gallery's, named `stem` and told apart by the scene
/// graph it was drawn with.
QString screenshotPath(const QString& stem);

/// A page drawn light on its left half and dark on its right, sampled every `step` pixels: how many
/// samples there were, how many differ between the halves, and how many show the light and the dark
/// accent.
struct Halves {
    int samples = 0;
    int differing = 0;
    int lightAccent = 0;
    int darkAccent = 0;
};
Halves compareHalves(const QImage& image, int step);

/*
 * Builds QML objects from text on the fixture's engine and finds them again by name, so the
 * fixture must outlive each object `make` hands back.
 */
#include "QmlFixture.h"

#include "TessaryUI/gallery/GalleryRender.h"

#include <QQuickItem>
#include <QUrl>

QmlFixture::QmlFixture() { tessary::ui::gallery::addKitImports(engine); }

std::unique_ptr<QObject> QmlFixture::make(const QByteArray& qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("file:///fixture.qml")));
    std::unique_ptr<QObject> object(component.create());
    errors.clear();
    for (const QQmlError& error : component.errors())
        errors += error.toString() + QLatin1Char('\n');
    return object;
}

QObject* QmlFixture::find(QObject* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Visual children come first, since an item's visual parent need not be its QObject parent;
    // findChild then reaches objects that are no items.
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (QObject* found = find(child, name))
                return found;
    return root->findChild<QObject*>(name);
}

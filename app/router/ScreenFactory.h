#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SceneNode;
class appmain;

// How the main window makes its screens: one entry per screen name, with the
// packaged view the screen is drawn with and a function that creates its
// controller. A new screen plugs in by adding its entry (see ScreenCatalog);
// the router itself does not change.
class ScreenFactory
{
public:
    enum class Lifetime
    {
        // A router screen: created on first use by getSceneNodeByName and kept.
        Kept,
        // Created fresh for each opening and removed when it is left.
        PerOpening,
    };

    // Creates the controller as a child of the main window. The router gives
    // it the entry's name and view when the creator leaves them unset.
    using Creator = std::function<SceneNode *(appmain &mainWindow)>;

    struct Entry
    {
        QString name;
        QString viewPath;
        Lifetime lifetime = Lifetime::Kept;
        Creator create;
    };

    // Adds an entry, replacing any earlier one of the same name.
    void add(const QString &name, const QString &viewPath, Lifetime lifetime, Creator create);
    void add(Entry entry);

    const Entry *find(const QString &name) const;
    const Entry *findByViewPath(const QString &viewPath) const;
    QStringList names() const;

private:
    QList<Entry> m_entries;
};

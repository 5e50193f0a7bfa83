/*
 * Keeps the screen entries in a list searched from the front by name or by view path. Adding keeps
 * names unique, but entries may share a view path, and then the earliest in the list is found.
 */
#include "ScreenFactory.h"

void ScreenFactory::add(const QString &name, const QString &viewPath, Lifetime lifetime,
                        Creator create)
{
    add(Entry{name, viewPath, lifetime, std::move(create)});
}

void ScreenFactory::add(Entry entry)
{
    for (Entry &existing : m_entries) {
        if (existing.name == entry.name) {
            // Replaced in place, so the entry keeps its position in names().
            existing = std::move(entry);
            return;
        }
    }
    m_entries.append(std::move(entry));
}

// The result points into the list; a later add() may move or overwrite it.
const ScreenFactory::Entry *ScreenFactory::find(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const ScreenFactory::Entry *ScreenFactory::findByViewPath(const QString &viewPath) const
{
    for (const Entry &entry : m_entries) {
        if (entry.viewPath == viewPath) {
            return &entry;
        }
    }
    return nullptr;
}

QStringList ScreenFactory::names() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries) {
        result.append(entry.name);
    }
    return result;
}

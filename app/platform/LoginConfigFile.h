#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The per-user sign-in file "qxlogin.cfg": sections in square brackets, then
// key=value lines, text values in double quotes, booleans true or false:
//
//   [Login]
//   isLoginNeed=false
//   username="13800138000"
//
// Reading is tolerant (blank lines, comments, spaces around "=", unquoted
// text); writing always produces the form above and replaces the file
// atomically, so a crash during a save leaves the old file or the new one.
class LoginConfigFile
{
public:
    // Loads a file; false when it is missing or cannot be read. Lines that do
    // not parse are skipped.
    bool load(const QString &path);
    // Writes every section and key in their order; false on any failure, in
    // which case the file on disk is unchanged.
    bool save(const QString &path) const;

    // A text or a bool; a missing key gives an invalid QVariant.
    QVariant value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QVariant &value);

    QString toText() const;
    static LoginConfigFile fromText(const QString &text);

private:
    struct Entry
    {
        QString key;
        QVariant value;
    };
    struct Section
    {
        QString name;
        QVector<Entry> entries;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QVector<Section> m_sections;
};

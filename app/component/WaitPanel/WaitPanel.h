#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The busy panel a screen shows while it waits for a reply: a busy
// animation over two lines of text. 1200 × 1000 design units; the screen
// that embeds it places it and shows or hides it.
class WaitPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    // False when the wait has ended in a failure the texts explain: no ring.
    Q_PROPERTY(bool busy READ isBusy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(QString introduceLabel1 READ introduceLabel1 WRITE setLabel1Text NOTIFY textChanged)
    Q_PROPERTY(QString introduceLabel2 READ introduceLabel2 WRITE setLabel2Text NOTIFY textChanged)
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)

public:
    static constexpr double Width = 1200.0;
    static constexpr double Height = 1000.0;

    explicit WaitPanel(QObject *parent = nullptr);

    Q_INVOKABLE void setText(const QString &strLabel1, const QString &strLabel2);
    Q_INVOKABLE void setLabel1Text(const QString &strText);
    Q_INVOKABLE void setLabel2Text(const QString &strText);

    QString introduceLabel1() const { return m_label1; }
    QString introduceLabel2() const { return m_label2; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    double width() const { return Width; }
    double height() const { return Height; }

signals:
    void visibleChanged();
    void busyChanged();
    void textChanged();

private:
    QString m_label1 = QStringLiteral("请稍候…");
    QString m_label2;
    bool m_visible = false;
    bool m_busy = true;
};

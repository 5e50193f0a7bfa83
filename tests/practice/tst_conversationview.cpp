#include "ConversationModel.h"
#include "RobotItem.h"
#include "TeacherItem.h"
#include "UserItem.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(KoutouPlugin)

// The conversation list's view: a bubble view per row with that bubble as
// its controller, oldest first, the end panel last, and the newest bubble
// scrolled into sight when the model asks for it.
class TestConversationView : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QList<QQmlError> m_warnings;

    static QVariantMap line(const QString &voiceId, const QString &en)
    {
        return {{QStringLiteral("voiceId"), voiceId}, {QStringLiteral("en"), en}};
    }

    // The items of the list's rows that are bubble views or the end panel, top first.
    static void collectRows(QQuickItem *item, QList<QQuickItem *> &found)
    {
        const bool bubble = item->property("controller").value<ConversationItem *>() != nullptr;
        if (bubble || item->objectName() == QLatin1String("EndPanel")) {
            found.append(item);
            return;
        }
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            collectRows(child, found);
        }
    }

    static QList<QQuickItem *> rows(QQuickItem *list)
    {
        QList<QQuickItem *> found;
        collectRows(list, found);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->parentItem()->y() < b->parentItem()->y();
        });
        return found;
    }

    struct ShownList
    {
        QQuickWindow window;
        std::unique_ptr<QObject> object;
        QQuickItem *list = nullptr;
    };

    void show(ShownList &shown, ConversationModel &model, int height)
    {
        QQmlComponent component(
            &m_engine, QUrl(QStringLiteral("qrc:/Koutou/common/ConversationListView.qml")));
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        shown.object.reset(component.createWithInitialProperties(
            {{QStringLiteral("conversation"), QVariant::fromValue(&model)}}));
        shown.list = qobject_cast<QQuickItem *>(shown.object.get());
        QVERIFY2(shown.list, qPrintable(component.errorString()));
        shown.window.resize(1200, height);
        shown.list->setSize(QSizeF(1200, height));
        shown.list->setParentItem(shown.window.contentItem());
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        connect(&m_engine, &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &w) { m_warnings += w; });
    }

    void cleanup()
    {
        const QString first = m_warnings.isEmpty() ? QString() : m_warnings.constFirst().toString();
        m_warnings.clear();
        QVERIFY2(first.isEmpty(), qPrintable(first));
    }

    void everyRowShowsItsBubble()
    {
        ConversationModel model;
        auto *teacher = new TeacherItem;
        teacher->updateContent(line(QStringLiteral("Hi."), QStringLiteral("Hi.")));
        auto *robot = new RobotItem;
        robot->updateContent(line(QStringLiteral("S#1#1"), QStringLiteral("Hello.")));
        auto *user = new UserItem;
        user->updateContent({{QStringLiteral("voiceId"), QStringLiteral("S#1#1")}});
        model.appendItem(teacher);
        model.appendItem(robot);
        model.appendItem(user);

        ShownList shown;
        show(shown, model, 2000);
        QTRY_COMPARE(rows(shown.list).size(), 4);
        const QList<QQuickItem *> shownRows = rows(shown.list);
        const QList<QPair<QObject *, const char *>> bubbles{
            {teacher, "TeacherItemView"}, {robot, "RobotItemView"}, {user, "UserItemView"}};
        for (int i = 0; i < bubbles.size(); ++i) {
            QCOMPARE(shownRows.at(i)->property("controller").value<QObject *>(),
                     bubbles.at(i).first);
            const QString view = QString::fromLatin1(shownRows.at(i)->metaObject()->className());
            QVERIFY2(view.startsWith(QLatin1String(bubbles.at(i).second)), qPrintable(view));
        }
        QCOMPARE(shownRows.at(3)->objectName(), QStringLiteral("EndPanel"));
        for (QQuickItem *row : shownRows) {
            QCOMPARE(row->width(), 1200.0);
        }
        QCOMPARE(shownRows.at(3)->height(), 60.0);
    }

    void followsTheNewestBubbleWhenAsked()
    {
        ConversationModel model;
        for (int i = 0; i < 30; ++i) {
            auto *robot = new RobotItem;
            robot->updateContent(
                line(QStringLiteral("S#1#%1").arg(i), QStringLiteral("Line %1.").arg(i)));
            model.appendItem(robot);
        }
        ShownList shown;
        show(shown, model, 600);
        QTRY_VERIFY(shown.list->property("contentHeight").toDouble() > 600);
        QVERIFY(!shown.list->property("atYEnd").toBool());
        model.requestScrollToEnd();
        QTRY_VERIFY(shown.list->property("atYEnd").toBool());
    }
};

QTEST_MAIN(TestConversationView)
#include "tst_conversationview.moc"

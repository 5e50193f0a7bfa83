/*
 * Builds the table from which the main window makes its screens. Each entry ties a name to a view
 * path, a lifetime and a creator, and no screen is constructed while the table is filled: a
 * creator runs later, when the main window first needs a Kept screen or when a PerOpening one is
 * asked for by name. A Kept entry can be opened with display() alone, while a PerOpening screen
 * has to be created and appended before display() can show it.
 */
#include "ScreenCatalog.h"

#include "AppInfo.h"
#include "ContactUs.h"
#include "ContentSelector.h"
#include "CourseHome.h"
#include "CourseTask.h"
#include "EnglishLevelResult.h"
#include "QXLevelTest.h"
#include "DialogScene.h"
#include "ImageTrans.h"
#include "ImageTrim.h"
#include "Mine.h"
#include "PracticeScreen.h"
#include "QXConstants.h"
#include "QXHhome.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"
#include "ReadAfterScene.h"
#include "Scene.h"
#include "SceneNode.h"
#include "Setting.h"
#include "UserFavorite.h"
#include "WeakSounds.h"
#include "UserHistory.h"
#include "appmain.h"

namespace {

// A screen with a view of its own (the factory gives it the entry's view).
template<class Screen> ScreenFactory::Creator screen(const QString &title)
{
    // The title is captured by value because the creator is stored in the factory and runs after
    // this call has returned.
    return [title](appmain &mainWindow) -> SceneNode * {
        // No name is set here; createScreen() fills in the entry's name and view path where the
        // screen has left them empty.
        auto *node = new Screen(&mainWindow);
        node->setTitle(title);
        return node;
    };
}

} // namespace

ScreenFactory ScreenCatalog::screens()
{
    using C = QXConstants;
    using L = ScreenFactory::Lifetime;
    ScreenFactory factory;

    // The four tab screens.
    factory.add(C::QXHOME_SCENE_NAME, C::QXHOME_SCENE_PATH, L::Kept,
                screen<QXHhome>(QStringLiteral("首页")));
    factory.add(C::QXSCENE_SCENE_NAME, C::QXSCENE_SCENE_PATH, L::Kept,
                screen<Scene>(QStringLiteral("场景")));
    factory.add(C::QXCOURSE_SCENE_NAME, C::QXCOURSE_SCENE_PATH, L::Kept,
                screen<CourseHome>(QStringLiteral("课程")));
    factory.add(C::QXMINE_SCENE_NAME, C::QXMINE_SCENE_PATH, L::Kept,
                screen<Mine>(QStringLiteral("我的")));

    // Practice.
    factory.add(C::QXDIALOG_SCENE_NAME, C::QXDIALOG_SCENE_PATH, L::Kept,
                screen<DialogScene>(QStringLiteral("对话练习")));
    // The router casts this screen and the dialog screen to PracticeTarget before it starts a
    // practice, so a class put in either place has to implement that interface.
    factory.add(C::QXREADAFTERSCENE_SCENE_NAME, C::QXREADAFTERSCENE_SCENE_PATH, L::Kept,
                screen<ReadAfterScene>(QStringLiteral("跟读练习")));

    // Courses and the level test, made for each opening.
    factory.add(CourseTask::SceneName, CourseTask::ViewPath, L::PerOpening,
                screen<CourseTask>(QStringLiteral("课程")));
    factory.add(QXLevelTest::SceneName, QXLevelTest::ViewPath, L::PerOpening,
                screen<QXLevelTest>(QStringLiteral("水平测试")));
    factory.add(EnglishLevelResult::SceneName, EnglishLevelResult::ViewPath, L::PerOpening,
                screen<EnglishLevelResult>(QStringLiteral("测试结果")));

    // Photos.
    factory.add(C::QXIMAGETRIM_SCENE_NAME, C::QXIMAGETRIM_SCENE_PATH, L::Kept,
                screen<ImageTrim>(QStringLiteral("拍照识别")));
    // Filled through ContentTarget before it is displayed; the cast in the router fails quietly if
    // the class does not implement it.
    factory.add(C::QXCONTENTSELECTOR_SCENE_NAME, C::QXCONTENTSELECTOR_SCENE_PATH, L::Kept,
                screen<ContentSelector>(QStringLiteral("内容选择")));
    factory.add(C::QXIMAGETRANS_SCENE_NAME, C::QXIMAGETRANS_SCENE_PATH, L::Kept,
                screen<ImageTrans>(QStringLiteral("拍照翻译")));

    // Sign-in.
    factory.add(C::QXLOGIN_SCENE_NAME, C::QXLOGIN_SCENE_PATH, L::Kept,
                screen<QXLogin>(QStringLiteral("登录")));
    // PerOpening, so a new sign-in code gets a fresh controller: the router removes the old code
    // screen and calls createScreen() again.
    factory.add(C::QXLOGINVERIFY_SCENE_NAME, C::QXLOGINVERIFY_SCENE_PATH, L::PerOpening,
                screen<QXLoginVerify>(QStringLiteral("验证码")));

    // Opened from the personal tab.
    factory.add(Setting::SceneName, Setting::ViewPath, L::PerOpening,
                screen<Setting>(QStringLiteral("练习设置")));
    factory.add(ContactUs::SceneName, ContactUs::ViewPath, L::PerOpening,
                screen<ContactUs>(QStringLiteral("联系我们")));
    factory.add(AppInfo::SceneName, AppInfo::ViewPath, L::PerOpening,
                screen<AppInfo>(QStringLiteral("关于口头英语")));

    // Opened from the personal screen, one per opening.
    factory.add(UserFavorite::SceneName, UserFavorite::ViewPath, L::PerOpening,
                [](appmain &mainWindow) -> SceneNode * { return new UserFavorite(&mainWindow); });
    // Unlike screen<>(), these creators set no title, so any title has to come from the class
    // itself.
    factory.add(UserHistory::SceneName, UserHistory::ViewPath, L::PerOpening,
                [](appmain &mainWindow) -> SceneNode * { return new UserHistory(&mainWindow); });
    factory.add(WeakSounds::SceneName, WeakSounds::ViewPath, L::PerOpening,
                [](appmain &mainWindow) -> SceneNode * { return new WeakSounds(&mainWindow); });

    return factory;
}

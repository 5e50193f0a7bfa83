#include "ScreenCatalog.h"

#include "ContentSelectorScreen.h"
#include "DialogScene.h"
#include "ReadAfterScene.h"
#include "ImageTransScreen.h"
#include "ImageTrimScreen.h"
#include "LoginVerifyScreen.h"
#include "PracticeScreen.h"
#include "QXConstants.h"
#include "SceneNode.h"
#include "appmain.h"

namespace {

// A screen of a role class that shows only its title.
template<class Screen> ScreenFactory::Creator placeholder(const QString &title)
{
    return [title](appmain &mainWindow) -> SceneNode * {
        auto *screen = new Screen(&mainWindow);
        screen->setTitle(title);
        screen->setViewUrl(QUrl(ScreenCatalog::PlaceholderView));
        return screen;
    };
}

// A screen with a view of its own (the factory gives it the entry's view).
template<class Screen> ScreenFactory::Creator screen(const QString &title)
{
    return [title](appmain &mainWindow) -> SceneNode * {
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
                placeholder<SceneNode>(QStringLiteral("首页")));
    factory.add(C::QXSCENE_SCENE_NAME, C::QXSCENE_SCENE_PATH, L::Kept,
                placeholder<SceneNode>(QStringLiteral("场景")));
    factory.add(C::QXCOURSE_SCENE_NAME, C::QXCOURSE_SCENE_PATH, L::Kept,
                placeholder<SceneNode>(QStringLiteral("课程")));
    factory.add(C::QXMINE_SCENE_NAME, C::QXMINE_SCENE_PATH, L::Kept,
                placeholder<SceneNode>(QStringLiteral("我的")));

    // Practice.
    factory.add(C::QXDIALOG_SCENE_NAME, C::QXDIALOG_SCENE_PATH, L::Kept,
                screen<DialogScene>(QStringLiteral("对话练习")));
    factory.add(C::QXREADAFTERSCENE_SCENE_NAME, C::QXREADAFTERSCENE_SCENE_PATH, L::Kept,
                screen<ReadAfterScene>(QStringLiteral("跟读练习")));

    // Photos.
    factory.add(C::QXIMAGETRIM_SCENE_NAME, C::QXIMAGETRIM_SCENE_PATH, L::Kept,
                placeholder<ImageTrimScreen>(QStringLiteral("拍照识别")));
    factory.add(C::QXCONTENTSELECTOR_SCENE_NAME, C::QXCONTENTSELECTOR_SCENE_PATH, L::Kept,
                placeholder<ContentSelectorScreen>(QStringLiteral("内容选择")));
    factory.add(C::QXIMAGETRANS_SCENE_NAME, C::QXIMAGETRANS_SCENE_PATH, L::Kept,
                placeholder<ImageTransScreen>(QStringLiteral("拍照翻译")));

    // Sign-in.
    factory.add(C::QXLOGIN_SCENE_NAME, C::QXLOGIN_SCENE_PATH, L::Kept,
                placeholder<SceneNode>(QStringLiteral("登录")));
    factory.add(C::QXLOGINVERIFY_SCENE_NAME, C::QXLOGINVERIFY_SCENE_PATH, L::PerOpening,
                placeholder<LoginVerifyScreen>(QStringLiteral("验证码")));

    return factory;
}

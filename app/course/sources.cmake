koutou_area(course
  SOURCES
    CourseText.h CourseText.cpp
    CourseSceneId.h CourseSceneId.cpp
    CourseImage.h CourseImage.cpp
    CoursePictureItem.h CoursePictureItem.cpp
    CourseItem.h CourseItem.cpp
    CourseItemModel.h CourseItemModel.cpp
    CourseHomeHead.h CourseHomeHead.cpp
    CourseHome.h CourseHome.cpp
    CourseTaskModel.h CourseTaskModel.cpp
    CourseTask.h CourseTask.cpp
    QXLevelTest.h QXLevelTest.cpp
    EnglishLevelResult.h EnglishLevelResult.cpp
  QML_FILES
    StudyStateBadge.qml
    CoursePicture.qml
    CourseItemView.qml
    CourseHomeHeadView.qml
    CourseListEnd.qml
    CourseHomeView.qml
    CourseTaskView.qml
    QXLevelTestView.qml
    EnglishLevelResultView.qml
)

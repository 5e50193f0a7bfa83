import QtQuick
import Koutou

// The report of a finished practice.
ReportPage {
    id: root

    required property ReportScene controller

    head: controller.head
    items: controller.items
    buttonText: "完成"
    onButtonReleased: controller.releaseFinish()
    onBackReleased: controller.releaseBack()
}

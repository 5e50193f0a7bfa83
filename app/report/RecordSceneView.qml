import QtQuick
import Koutou

// A stored report, shown again with "practise again".
ReportPage {
    id: root

    required property RecordScene controller

    head: controller.head
    items: controller.items
    buttonText: "再练一次"
    onButtonReleased: controller.releaseRepractice()
    onBackReleased: controller.releaseBack()
}

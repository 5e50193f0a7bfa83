import QtQuick
import Koutou

// One layer of an avatar as an image at its design-unit size.
Image {
    required property QXAvatarLayer avatarLayer

    x: avatarLayer.position.x
    y: avatarLayer.position.y
    source: Pictures.url(avatarLayer.source)
    visible: avatarLayer.visible
    smooth: true
    mipmap: true
    cache: true
}

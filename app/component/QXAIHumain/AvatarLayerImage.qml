import QtQuick
import Koutou

// One layer of an avatar as an image at its design-unit size.
Image {
    required property QXAvatarLayer layer

    x: layer.position.x
    y: layer.position.y
    source: layer.source
    visible: layer.visible
    smooth: true
    mipmap: true
    cache: true
}

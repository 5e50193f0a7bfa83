import QtQuick
import Koutou

// A short message over the sign-in screens (the error and notice panels),
// in the banner's look; an error unless told otherwise.
NoticeCard {
    error: true
}

pragma Singleton
import QtQuick

// The colours, type sizes and corner radii the views share, in design units.
// A view that needs a look not listed here adds it here, under a name that
// says what it is for.
QtObject {
    // Colours.
    readonly property color brand: "#00ac73"          // buttons, highlights, progress
    readonly property color brandPressed: "#00965F"
    readonly property color brandBright: "#01D28C"
    readonly property color brandTint: "#E6F6F0"      // pale green fills
    readonly property color brandTintPressed: "#D5F2E6"
    readonly property color screenBackground: "#F4F7F6"
    readonly property color surface: "#FFFFFF"        // cards and panels
    readonly property color controlBackground: "#F1F5F3"
    readonly property color textPrimary: "#1F2D3D"
    readonly property color textSecondary: "#5B6B66"
    readonly property color textMuted: "#8A949E"
    readonly property color textOnBrand: "#FFFFFF"
    readonly property color warning: "#FF8A1F"
    readonly property color divider: "#E4EBE8"
    readonly property color textCaption: "#4A5550"    // captions under round buttons, status lines
    readonly property color textHint: "#7A8580"       // what to do while recording
    readonly property color textOnBrandSoft: "#E6FFF4" // a quieter label on the green
    readonly property color cameraTint: "#FFF3E3"     // the home's photo entry
    readonly property color freeTalkTint: "#E8F1FF"   // the home's free-talk entry
    readonly property color error: "#E5484D"          // error texts on panels

    // Type sizes.
    readonly property int fontTitle: 72
    readonly property int fontHeading: 52
    readonly property int fontLarge: 46
    readonly property int fontBody: 40
    readonly property int fontSmall: 34

    // Corner radii.
    readonly property int radiusSmall: 16
    readonly property int radiusCard: 36
    readonly property int radiusButton: 60
}

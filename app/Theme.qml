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
    readonly property color courseUnit: "#694729"     // "Unit n:" of the recommended course
    readonly property color badgePending: "#8A949E"   // study-state badges
    readonly property color badgeStudying: "#FF8A1F"
    readonly property color badgeFinished: "#00ac73"
    readonly property color optionBorder: "#D7EFE5"   // answer buttons of the level test
    readonly property color textCaption: "#4A5550"    // captions under round buttons, status lines
    readonly property color textHint: "#7A8580"       // what to do while recording
    readonly property color textOnBrandSoft: "#E6FFF4" // a quieter label on the green
    readonly property color cameraTint: "#FFF3E3"     // the home's photo entry
    readonly property color freeTalkTint: "#E8F1FF"   // the home's free-talk entry
    readonly property color error: "#E5484D"          // error texts on panels
    readonly property color soundGood: "#00ac73"      // a word's sounds, as the sentence colours words
    readonly property color soundFair: "#faad14"
    readonly property color soundPoor: "#ff4d4f"
    readonly property color danger: "#E5484D"         // account deletion
    readonly property color dangerPressed: "#C93B40"
    readonly property color overlayDim: "#99000000"   // behind popups
    // Choice buttons of the settings: the highlighted look and the normal one.
    readonly property color choiceHighlighted: "#00ac73"
    readonly property color choiceHighlightedPressed: "#00965F"
    readonly property color choiceHighlightedText: "#FFFFFF"
    readonly property color choiceNormal: "#FFFFFF"
    readonly property color choiceNormalPressed: "#E6F6F0"
    readonly property color choiceNormalText: "#1F2D3D"
    readonly property color choiceBorder: "#D3DDD9"

    // Type sizes.
    readonly property int fontTitle: 72
    readonly property int fontHeading: 52
    readonly property int fontLarge: 46
    readonly property int fontBody: 40
    readonly property int fontSmall: 34
    readonly property int fontCaption: 30             // badges and captions on cards

    // Corner radii.
    readonly property int radiusSmall: 16
    readonly property int radiusCard: 36
    readonly property int radiusButton: 60

    // Photo screens.
    readonly property color photoBackground: "#20262B"   // behind a photo
    readonly property color photoDim: "#99000000"        // outside the crop frame
    readonly property color textBlockFrame: "#B300ac73"  // a text block on a photo
    readonly property color textBlockFocus: "#FF8A1F"    // the text block tapped
    readonly property color roleName: "#01D28C"          // a dialog role before its line

    // The weak-sounds screen: the chart's three series and the trends.
    readonly property color chartTotal: "#00ac73"
    readonly property color chartPron: "#FF8A1F"
    readonly property color chartFlu: "#3D7BF7"
    readonly property color chartGrid: "#E4EBE8"
    readonly property color trendBetter: "#00ac73"
    readonly property color trendWorse: "#E5484D"

    // The desktop host's own windows (photo picker, documents): a design
    // unit is half a pixel there, as in the main window at its first size.
    readonly property real desktopWindowScale: 0.5
}

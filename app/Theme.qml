pragma Singleton
import QtQuick

// The colours, type sizes and corner radii the views share, in design units.
// A view that needs a look not listed here adds it here, under a name that
// says what it is for.
QtObject {
    id: theme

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
    readonly property color brandDisabled: "#B7E5D3"      // a green button that cannot act yet
    readonly property color screenBackgroundClear: "#00F4F7F6" // the page's colour, see-through
    readonly property color overlayDimSoft: "#80000000"   // behind the deletion panel
    readonly property color noticeText: "#1F3A30"         // the banner's notice
    readonly property color noticeErrorText: "#8A1F1A"    // the banner's error
    readonly property color textSelection: "#0066FF"      // selected text in an input field
    readonly property color textOnSelection: "#090909"

    // The practice screens: the lines, their bubbles and the sentence card.
    readonly property color dashedRule: "#CACACA"         // the rule above a line's Chinese
    readonly property color reportRowRule: "#DADADA"      // between the report's rows
    readonly property color robotBubble: "#E8F8F1"
    readonly property color robotBubbleText: "#0B5E43"
    readonly property color learnerBubbleBorder: "#BFEBD9"
    readonly property color sentenceCardBorder: "#D7EFE5"

    // The soft green sky behind the teacher on home and behind the sign-in,
    // with the pale shapes drawn on it; the practice screens' sky turns into
    // the page's colour sooner, so that the conversation below the teacher
    // reads on the page.
    readonly property color skyTop: "#D7F2E7"
    readonly property color skyMiddle: "#EEF8F4"
    readonly property Gradient sky: Gradient {
        GradientStop { position: 0.0; color: theme.skyTop }
        GradientStop { position: 0.35; color: theme.skyMiddle }
        GradientStop { position: 1.0; color: theme.screenBackground }
    }
    readonly property color practiceSkyTop: "#DFF5EC"
    readonly property color practiceSkyMiddle: "#F4FAF7"
    readonly property Gradient practiceSky: Gradient {
        GradientStop { position: 0.0; color: theme.practiceSkyTop }
        GradientStop { position: 0.45; color: theme.practiceSkyMiddle }
        GradientStop { position: 1.0; color: theme.screenBackground }
    }
    readonly property color skyRing: "#12FFFFFF"
    readonly property color skyDisc: "#2EFFFFFF"
    readonly property color skyGlow: "#33FFFFFF"

    // Type sizes.
    readonly property int fontTitle: 72
    readonly property int fontHeading: 52
    readonly property int fontLarge: 46
    readonly property int fontBody: 40
    readonly property int fontSmall: 34
    readonly property int fontCaption: 30             // badges and captions on cards
    readonly property int fontButtonLabel: 32         // captions under the record panel's buttons
    readonly property int fontNote: 36                // the scores under the learner's line
    readonly property int fontRow: 38                 // a row's second line, hints, small ticks
    readonly property int fontMedium: 44              // the banner, labels on panels, ticks
    readonly property int fontScoreLabel: 48          // a score on the report's head
    readonly property int fontWait: 50                // the busy panel's first line
    readonly property int fontVerdict: 56             // a try's verdict
    readonly property int fontSentence: 60            // the sentence to read aloud
    readonly property int fontCodeDigit: 104          // a digit of the sign-in code
    readonly property int fontQuoteMark: 110          // the quote mark of a typed topic
    readonly property int fontLevel: 160              // the level the test found
    readonly property int fontTotalScore: 180         // the report's total score

    // Corner radii.
    readonly property int radiusSmall: 16
    readonly property int radiusCard: 36
    readonly property int radiusButton: 60

    // Photo screens.
    readonly property color photoBackground: "#20262B"   // behind a photo
    readonly property color photoDim: "#99000000"        // outside the crop frame
    readonly property color textBlockFrame: "#B300ac73"  // a text block on a photo
    readonly property color textBlockFocus: "#FF8A1F"    // the text block tapped
    readonly property color textBlockFocusFill: "#33FF8A1F"
    readonly property color roleName: "#01D28C"          // a dialog role before its line

    // The weak-sounds screen: the chart's three series and the trends.
    readonly property color chartTotal: "#00ac73"
    readonly property color chartPron: "#FF8A1F"
    readonly property color chartFlu: "#3D7BF7"
    readonly property color chartGrid: "#E4EBE8"
    readonly property color trendBetter: "#00ac73"
    readonly property color trendWorse: "#E5484D"

    // The developer screens (the avatar preview, the record lab).
    readonly property color previewBackground: "#E3F6EE"
    readonly property color previewText: "#1E2B27"
    readonly property color previewCaption: "#8A9893"
    readonly property int fontPreviewStatus: 44
    readonly property int fontPreviewCaption: 36
    readonly property int fontPreviewText: 60
    readonly property int fontLabSentence: 64

    // The desktop host's own windows (photo picker, documents): a design
    // unit is half a pixel there, as in the main window at its first size.
    readonly property real desktopWindowScale: 0.5
}

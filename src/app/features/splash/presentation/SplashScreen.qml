import QtQuick
import QtQuick.Controls
import Velmora

// The first page: a short brand animation (the mark shrinks and rises, then
// cross-fades into the full logo; the caption and the loader fade in), the
// version line, then on to the PIN screen or the sign-in page.
Rectangle {
    id: page
    objectName: "page.SplashScreen"
    color: ctl.systemDark ? "#0E1424" : "#0B2265"

    // The run of the 220 ms controller, 0 .. 1; m moves, c cross-fades.
    property real t: 0
    readonly property real m: easeOutCubic(t)
    readonly property real c: t <= 0.35 ? 0 : easeOutCubic((t - 0.35) / 0.65)
    property bool started: false
    readonly property bool ar: ctl.arabic

    function easeOutCubic(x) {
        const u = 1 - Math.max(0, Math.min(1, x))
        return 1 - u * u * u
    }

    function startRun() {
        if (started) return
        started = true
        if (!ctl.shown) return
        if (AppRoot && AppRoot.animationsDisabled) {
            page.t = 1
            ctl.goNext()
            return
        }
        // The page it goes on to is made while the animation plays, so that
        // its end waits for nothing.
        const navigator = page.StackView.view
        if (navigator && navigator.prepare) {
            const next = ctl.nextPage()
            navigator.prepare(next.source, next.properties)
        }
        run.start()
    }

    SplashController { id: ctl; router: AppRouter; prefs: Prefs }

    NumberAnimation {
        id: run
        target: page
        property: "t"
        from: 0
        to: 1
        duration: 220
        onFinished: ctl.goNext()
    }

    Component.onCompleted: ctl.loadVersion()
    Component.onDestruction: ctl.shown = false

    Connections {
        target: page.Window.window
        enabled: !page.started
        function onFrameSwapped() { page.startRun() }
    }

    Item {
        id: brand
        objectName: "splash.brand"
        width: parent.width
        height: 160
        y: page.height / 2 - 56 * page.m - 80
        Accessible.role: Accessible.Graphic
        Accessible.name: Tr.t("splash.brandName")

        PlatformBrandLogo {
            objectName: "splash.mark"
            branding: Branding
            logo: false
            anchors.centerIn: parent
            width: 160 - 48 * page.m
            height: width
            opacity: 1 - page.c
        }
        PlatformBrandLogo {
            objectName: "splash.logo"
            branding: Branding
            logo: true
            anchors.centerIn: parent
            width: 220
            height: 106.39117301560664
            opacity: page.c
        }
    }

    Column {
        id: caption
        x: 24
        width: parent.width - 48
        y: page.height / 2 - 56 + 53.19558650780332 + 16
        opacity: page.m

        Text {
            objectName: "splash.caption"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("splash.caption")
            color: "#D9FFFFFF"
            font.family: "Cairo"
            font.pixelSize: 20
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item { width: 1; height: 40 }
        DovikLoader {
            anchors.horizontalCenter: parent.horizontalCenter
            animationsDisabled: AppRoot ? AppRoot.animationsDisabled : false
            onRetry: ctl.goNext()
        }
    }

    Text {
        objectName: "splash.version"
        visible: ctl.versionText !== ""
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: ctl.versionText
        color: "#8CFFFFFF"
        font.family: "Inter"
        font.pixelSize: 12
        LayoutMirroring.enabled: false
    }
}

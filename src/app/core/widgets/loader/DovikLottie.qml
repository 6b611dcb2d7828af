import QtQuick
import Qt.labs.lottieqt
import Velmora.Core

// The brand mark animation fitted into its box, looping; its last frame
// while animations are off. The player draws at the composition's own size
// (512 x 512), so it is scaled down to the box.
Item {
    id: box
    property string animationSource
    // Its last frame only, as the platform asks (AppRoot.animationsDisabled).
    property bool animationsDisabled: false
    readonly property bool failed: anim.status === LottieAnimation.Error

    LottieAnimation {
        id: anim
        width: 512
        height: 512
        scale: Math.min(box.width, box.height) / 512
        transformOrigin: Item.TopLeft
        source: box.animationSource
        loops: LottieAnimation.Infinite
        autoPlay: false
        quality: LottieAnimation.HighQuality

        function follow() {
            if (status !== LottieAnimation.Ready) return
            if (box.animationsDisabled)
                anim.gotoAndStop(anim.endFrame)
            else
                anim.start()
        }
        onStatusChanged: follow()
        Connections {
            target: box
            function onAnimationsDisabledChanged() { anim.follow() }
        }
    }
}

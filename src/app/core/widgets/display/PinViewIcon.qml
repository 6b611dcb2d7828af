import QtQuick
import Velmora

// The few line icons these views need beyond the kit's: drawn on a 24 grid
// in one colour. Names the kit has (lock, backspace, warning, check_circle,
// circle, close) are passed through to KitIcon.
Item {
    id: icon
    property string name
    property color color: AppTokens.ink
    property bool mirrored: false
    implicitWidth: 24
    implicitHeight: 24

    readonly property var own: ["shield", "chevron", "phone", "mail", "chat", "sms", "at", "pos", "expand", "collapse"]
    readonly property bool drawn: own.indexOf(name) >= 0

    KitIcon {
        anchors.fill: parent
        visible: !icon.drawn
        name: icon.drawn ? "" : icon.name
        color: icon.color
        mirrored: icon.mirrored
    }
    Canvas {
        id: canvas
        anchors.fill: parent
        visible: icon.drawn
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.save()
            ctx.scale(width / 24, height / 24)
            if (icon.mirrored) { ctx.translate(24, 0); ctx.scale(-1, 1) }
            ctx.strokeStyle = icon.color
            ctx.fillStyle = icon.color
            ctx.lineWidth = 2
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.beginPath()
            switch (icon.name) {
            case "shield":
                ctx.moveTo(12, 2); ctx.lineTo(20, 5); ctx.lineTo(20, 11)
                ctx.bezierCurveTo(20, 16, 16.5, 20, 12, 22)
                ctx.bezierCurveTo(7.5, 20, 4, 16, 4, 11)
                ctx.lineTo(4, 5); ctx.closePath(); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(8.5, 12); ctx.lineTo(11, 14.5); ctx.lineTo(15.5, 9.5); ctx.stroke()
                break
            case "chevron":
                ctx.moveTo(9, 6); ctx.lineTo(15, 12); ctx.lineTo(9, 18); ctx.stroke()
                break
            case "expand":
                ctx.moveTo(6, 9); ctx.lineTo(12, 15); ctx.lineTo(18, 9); ctx.stroke()
                break
            case "collapse":
                ctx.moveTo(6, 15); ctx.lineTo(12, 9); ctx.lineTo(18, 15); ctx.stroke()
                break
            case "phone":
                ctx.roundedRect(7, 2, 10, 20, 2, 2); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(11, 18); ctx.lineTo(13, 18); ctx.stroke()
                break
            case "mail":
                ctx.rect(3, 5, 18, 14); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(3, 6); ctx.lineTo(12, 13); ctx.lineTo(21, 6); ctx.stroke()
                break
            case "chat":
                ctx.moveTo(4, 4); ctx.lineTo(20, 4); ctx.lineTo(20, 16); ctx.lineTo(9, 16)
                ctx.lineTo(4, 20); ctx.closePath(); ctx.stroke()
                break
            case "sms":
                ctx.rect(3, 5, 18, 12); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(7, 11); ctx.lineTo(17, 11); ctx.stroke()
                break
            case "at":
                ctx.arc(12, 12, 4, 0, 2 * Math.PI); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(16, 8); ctx.lineTo(16, 13)
                ctx.bezierCurveTo(16, 16, 21, 16, 21, 12)
                ctx.arc(12, 12, 9, 0, 1.7 * Math.PI, true); ctx.stroke()
                break
            case "pos":
                ctx.rect(4, 3, 16, 8); ctx.stroke()
                ctx.beginPath(); ctx.rect(2, 13, 20, 8); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(7, 17); ctx.lineTo(17, 17); ctx.stroke()
                break
            }
            ctx.restore()
        }
        Connections {
            target: icon
            function onColorChanged() { canvas.requestPaint() }
            function onNameChanged() { canvas.requestPaint() }
            function onMirroredChanged() { canvas.requestPaint() }
        }
    }
}

import QtQuick
import Velmora

// The mounted root view: the listeners around the application shell and the
// chain every page is drawn inside, outermost first: UI zoom (which applies
// the text scale clamped to 0.9 .. 1.3 through ScreenUtil), the app-wide
// notice host, the update gate, the sync-only banner layer, the new-order
// alert host and the loading-overlay host, with the cart's sheets, the split
// tender sheet, the paid success view, the card terminal settings and the
// manager approval dialog over the pages.
Item {
    id: shell
    objectName: "appShell"

    Component.onCompleted: {
        AppRoot.rootViewCreated()
        AppRoot.refreshArabicFlag()
    }
    Connections {
        target: I18n
        function onLocaleChanged() { AppRoot.refreshArabicFlag() }
    }

    OrderCompletionResetListener {
        anchors.fill: parent
        TableOrderSyncListener {
            anchors.fill: parent
            UiZoom {
                anchors.fill: parent
                zoom: ScreenUtil.zoom
                AppNoticeHost {
                    anchors.fill: parent
                    reduceMotion: NavFeedback ? NavFeedback.reduceMotion() : false
                    AppUpdateStartupGate {
                        anchors.fill: parent
                        cubit: AppProviders.appUpdateCubit
                        updateRequired: UpdateRequired
                        SyncOnlyBannerLayer {
                            anchors.fill: parent
                            syncOnly: StoreSyncOnly
                            prefs: Prefs
                            NewOrderAlertHost {
                                anchors.fill: parent
                                banner: NewOrderBanner
                                LoadingOverlayHost {
                                    anchors.fill: parent
                                    overlay: LoadingOverlay
                                    AppNavigator {
                                        anchors.fill: parent
                                    }
                                    // Over every page: the cart's sheets and
                                    // dialogs, then the manager approval a
                                    // guarded action asks for (also over a
                                    // sheet that asked for it).
                                    CartSheetsHost {}
                                    AssignDriverSheetHost {}
                                    CoursePickerHostView { picker: CoursePicker }
                                    FloorPickerHost { till: FloorTill }
                                    SplitTenderSheetHost {}
                                    QrWaitDialogHost {}
                                    PaidSuccessViewHost {}
                                    ReceiptPreviewDialogHost {}
                                    RetailReceiptChoiceHost {}
                                    OrderDetailsDialogHostView { host: OrderDetailsDialogs }
                                    AcceptOrderSheetHostView { host: AcceptSheets }
                                    CardTerminalSheetHost { panel: CardTerminalPanel }
                                    CardChargeSheetHost {}
                                    CardReconciliationSheetHost {}
                                    ManagerApprovalHostView { host: AppProviders.approvals; feedback: PinPadFeedback }
                                    // The change-PIN dialog: the settings row, or a forgotten PIN.
                                    ChangePinHostView { host: ChangePinHost }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

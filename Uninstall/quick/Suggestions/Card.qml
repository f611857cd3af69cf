import QtQuick
import TessaryUI
import Uninstall

// One suggestion: its symbol, title and detail, the bytes it stands for, Remove for the sure leftovers
// and a round button that opens it. A click anywhere else on the card opens it too.
Item {
    id: card

    required property SuggestionsModel suggestions
    required property suggestionCard facts

    implicitHeight: Math.max(texts.implicitHeight, 26) + 24

    Accessible.role: Accessible.Grouping
    Accessible.name: card.facts.title

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        radius: 14
        continuous: true
        fillTop: Environment.surface.card
        fillBottom: Environment.surface.card
        strokeTop: Environment.surface.cardStroke
        strokeBottom: Environment.surface.cardStroke
        strokeWidth: 1
    }
    MouseArea {
        objectName: "cardClicks"
        anchors.fill: parent
        onClicked: card.suggestions.openCard(card.facts.kind)
    }

    SymbolImage {
        id: symbol
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        name: card.facts.symbol
        pointSize: 15
        weight: Font.DemiBold
        color: Environment.accentInk
        Accessible.ignored: true
    }
    Column {
        id: texts
        anchors.left: symbol.right
        anchors.leftMargin: 12
        anchors.right: size.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            objectName: "cardTitle"
            width: parent.width
            text: card.facts.title
            textFormat: Text.PlainText
            font: WindowFonts.cardTitle
            color: Environment.ink.primary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "cardDetail"
            width: parent.width
            text: card.facts.detail
            textFormat: Text.PlainText
            font: WindowFonts.captionText
            color: Environment.ink.secondary
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }
    }
    Text {
        id: size
        objectName: "cardSize"
        anchors.right: remove.visible ? remove.left : open.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: card.facts.size
        textFormat: Text.PlainText
        font: WindowFonts.roundedSmall
        color: Environment.ink.secondary
    }
    PillButton {
        id: remove
        objectName: "cardRemove"
        anchors.right: open.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: card.facts.removable
        enabled: !card.suggestions.working
        text: card.suggestions.removeTitle
        onClicked: card.suggestions.removeSureLeftovers()
    }
    Item {
        id: open
        objectName: "cardOpen"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        Accessible.role: Accessible.Button
        Accessible.name: card.facts.openName
        Accessible.focusable: true
        Accessible.onPressAction: card.suggestions.openCard(card.facts.kind)

        // Tab reaches the card's way in; Space or Return opens it.
        activeFocusOnTab: true
        Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                card.suggestions.openCard(card.facts.kind)
            }
        }
        FocusRing {
            radius: 13
        }

        Rectangle {
            anchors.fill: parent
            radius: 13
            color: Environment.surface.control
        }
        SymbolImage {
            anchors.centerIn: parent
            name: "chevron.right"
            pointSize: 12
            weight: Font.Bold
            color: Environment.ink.secondary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: card.suggestions.openCard(card.facts.kind)
        }
    }
}

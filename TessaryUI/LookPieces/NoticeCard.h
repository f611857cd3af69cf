#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// How a piece of work ended, as the notice card's badge shows it.
enum class NoticeOutcome { done, failed, locked };

/// A floating result card: a badge for the outcome, a title that is also said to the screen reader, an
/// optional preview and detail line, an optional link that shows a folder, and at most two buttons. It
/// floats on a blurred, translucent background of its own; where nobody sees it (offscreen) it is drawn
/// opaque, without the blur, and says nothing.
struct NoticeCard {
    struct Action {
        std::string title;
        bool prominent = false;
        std::function<void()> run;
    };
    struct Folder {
        /// The folder's display name.
        std::string name;
        /// Shows the folder.
        std::function<void()> open;
    };

    static constexpr std::size_t maxActions = 2;

    /// Keeps the first two actions of more.
    NoticeCard(NoticeOutcome outcome, std::optional<std::string> symbol, std::string title,
               std::optional<std::string> preview, std::optional<std::string> detail, std::optional<Folder> folder,
               std::vector<Action> actions, double width);

    NoticeOutcome outcome;
    /// The symbol of a done card's badge; without one a done card draws its check mark.
    std::optional<std::string> symbol;
    std::string title;
    std::optional<std::string> preview;
    std::optional<std::string> detail;
    std::vector<Action> actions;
    std::optional<Folder> folder;
    /// The card's fixed width in points.
    double width;

    /// The folder link's accessibility label and help tip: "Show Downloads in Finder".
    std::optional<std::string> folderLabel() const;
    /// Called when the card comes on screen: says the title, unless nobody sees the card.
    void appeared(bool offscreen) const;
};

/// The 32-point round badge, hidden from screen readers.
struct NoticeBadgeLook {
    enum class Mark {
        /// A symbol on a filled circle.
        symbol,
        /// The drawn check mark, at the badge's size.
        check,
    };

    double size = 32;
    Mark mark = Mark::symbol;
    std::string symbol;
    Gradient fill;
    FontToken symbolFont{14, FontWeight::semibold, FontDesign::standard};
    Color symbolColor;
    /// A ring stroked inside the circle's edge.
    Color edge;
    double edgeWidth = 1;
    Shadow shadow;

    friend bool operator==(const NoticeBadgeLook&, const NoticeBadgeLook&) = default;
};

NoticeBadgeLook noticeBadgeLook(NoticeOutcome outcome, const std::optional<std::string>& symbol, const Accent& accent);

/// The card around the badge and the text. Numbers are points.
struct NoticeCardLook {
    double spacing = 12;
    double textSpacing = 3;
    double buttonSpacing = 8;
    double paddingX = 16;
    double paddingY = 14;
    Shape shape = Shape::roundedRectangle(18);
    /// The behind-window blur of the heads-up material; the opaque fill alone while offscreen.
    bool blur = true;
    Gradient fill;
    /// A radial glow from `glow` to clear, centred on the top edge at `glowX` of the width.
    Color glow;
    double glowX = 0.08;
    double glowStartRadius = 2;
    double glowEndRadius = 220;
    Color stroke;
    /// A second stroke, from `sheen` at the top to clear at the middle.
    Color sheen;
    double strokeWidth = 1;
    Shadow shadow;

    FontToken titleFont = Font::buttonLabel;
    Color titleColor;
    int titleLines = 2;
    FontToken previewFont{12.5, FontWeight::regular, FontDesign::standard};
    Color previewColor;
    int previewLines = 2;
    FontToken detailFont = Font::captionText;
    Color detailColor;
    int detailLines = 2;
    FontToken folderFont = Font::captionText.weighted(FontWeight::medium);
    Color folderColor;

    friend bool operator==(const NoticeCardLook&, const NoticeCardLook&) = default;
};

NoticeCardLook noticeCardLook(const Accent& accent, ColorScheme scheme, bool offscreen);

} // namespace tessary::ui

#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of an action bar: spacing, padding, minHeight, background, hairline, hairlineHeight,
/// textSpacing, lineFont, lineColor, noteFont, noteColor, minSpacer; and which keys run the action now
/// (returnRuns, commandReturnRuns) and whether the button shows (showsButton).
class ActionBarStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool actionEnabled READ actionEnabled WRITE setActionEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool returnKey READ returnKey WRITE setReturnKey NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY inputsChanged)
    Q_PROPERTY(bool noteIsLink READ noteIsLink WRITE setNoteIsLink NOTIFY inputsChanged)

public:
    explicit ActionBarStyle(QObject* parent = nullptr);

    bool actionEnabled() const { return actionEnabled_; }
    void setActionEnabled(bool enabled);
    bool returnKey() const { return returnKey_; }
    void setReturnKey(bool returnKey);
    bool busy() const { return busy_; }
    void setBusy(bool busy);
    bool noteIsLink() const { return noteIsLink_; }
    void setNoteIsLink(bool link);

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    bool actionEnabled_ = true;
    bool returnKey_ = true;
    bool busy_ = false;
    bool noteIsLink_ = false;
};

} // namespace tessary::ui::quick

/*
 * Applies the "FormFont" setting and the raised tool-button look to one window.
 */
#include "common/widgets/FormLook.h"

#include "common/FontText.h"
#include "platform/Errors.h"
#include "settings/ProgramSettings.h"

#include <QToolButton>
#include <QWidget>

void ApplyFormFont(QWidget& window, const ProgramSettings& settings)
{
    const TFormLayoutCfgRec& look = settings.FormLayoutCfg;
    if (look.UseSystemFont || look.FormFont.trimmed().isEmpty())
        return;
    FontText font;
    // Starting from the window's current font means fields missing from the setting keep the
    // window's values.
    font.font = window.font();
    try {
        TextToFont(look.FormFont, font);
    } catch (const ConversionError&) {
        // the fields before the colour have been read
    }
    // Set even after a ConversionError, because the name, size and style read before the colour
    // still count.
    window.setFont(font.font);
    // System colours, clDefault and clNone leave the palette alone, so the desktop's text colours
    // stay.
    if (!Colours::isSystemColour(font.colour) && font.colour != Colours::clDefault && font.colour != Colours::clNone) {
        QPalette palette = window.palette();
        const QColor colour = font.qColor(palette);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) // disabled text stays grey
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, colour);
        window.setPalette(palette);
    }
}

void ClassicSpeedButtons(QWidget& window)
{
    // findChildren searches recursively, so buttons inside nested widgets are included.
    const QList<QToolButton*> buttons = window.findChildren<QToolButton*>();
    for (QToolButton* button : buttons)
        button->setAutoRaise(false);
}
